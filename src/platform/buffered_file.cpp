/*
 * Serves reads and writes from blocks kept in memory, or reads from one image of the whole file.
 * `Read` and `Write` cut a range at block borders and get each piece from `BlockAt`, which loads a
 * block on first use. `Write` only marks bytes as dirty; `Flush` carries them to the file, and in
 * the streaming modes `BlockAt` brings that about when its blocks run out.
 */
#include "platform/buffered_file.h"

#include <algorithm>
#include <cstring>

namespace ordax {
namespace {

constexpr std::size_t kSmallBlock = 4096;
constexpr std::size_t kLargeBlock = 65536;
// A stream holds at most 16 * 65,536 bytes, or 1 MiB, before its blocks are recycled.
constexpr std::size_t kStreamBlocks = 16;

}  // namespace

BufferedFile::BufferedFile(File file, Buffering buffering)
    : file_{std::move(file)},
      buffering_{buffering},
      blockSize_{buffering == Buffering::Sparse ? kSmallBlock : kLargeBlock},
      size_{file_.size()} {}

void BufferedFile::Read(std::uint64_t offset, std::span<char> bytes) {
    if (buffering_ == Buffering::Mapped && !whole_) LoadAll();
    if (whole_ && offset + bytes.size() <= size_) {
        std::memcpy(bytes.data(), whole_.get() + offset, bytes.size());
        return;
    }
    while (!bytes.empty()) {
        // With large blocks, 10 bytes at offset 65,530 are taken as 6 from block 0 and 4 from
        // block 1.
        const std::size_t within = offset % blockSize_;
        const std::size_t length = std::min(bytes.size(), blockSize_ - within);
        std::memcpy(bytes.data(), &BlockAt(offset / blockSize_).bytes[within], length);
        bytes = bytes.subspan(length);
        offset += length;
    }
}

void BufferedFile::Write(std::uint64_t offset, std::string_view bytes) {
    // The image lacks the new bytes, so it must not answer later reads.
    whole_.reset();
    while (!bytes.empty()) {
        const std::size_t within = offset % blockSize_;
        const std::size_t length = std::min(bytes.size(), blockSize_ - within);
        Block& block = BlockAt(offset / blockSize_);
        std::memcpy(&block.bytes[within], bytes.data(), length);
        // A `dirtyTo` of 0 means clean, and `dirtyFrom` is then stale. Writes to 10-20 and 50-60
        // give 10-60; the bytes between are as loaded.
        block.dirtyFrom = block.dirtyTo == 0 ? within : std::min(block.dirtyFrom, within);
        block.dirtyTo = std::max(block.dirtyTo, within + length);
        bytes.remove_prefix(length);
        offset += length;
        size_ = std::max(size_, offset);
    }
}

std::string_view BufferedFile::LoadAll() {
    size_ = file_.size();
    whole_ = buffering_ == Buffering::Mapped ? file_.Map() : nullptr;
    if (!whole_) {
        const std::shared_ptr<char[]> copy = std::make_unique_for_overwrite<char[]>(size_);
        file_.Read(0, {copy.get(), size_});
        whole_ = {copy, copy.get()};
    }
    return {whole_.get(), size_};
}

void BufferedFile::Prefetch(std::uint64_t offset, std::size_t length) const {
    constexpr std::size_t kCacheLine = 64;
    if (!whole_ || offset + length > size_) return;
    for (std::size_t at = 0; at < length; at += kCacheLine) __builtin_prefetch(whole_.get() + offset + at);
}

void BufferedFile::Flush() {
    std::uint64_t start = 0;
    for (Block& block : blocks_) {
        if (block.dirtyTo > 0) {
            file_.Write(start + block.dirtyFrom,
                        {&block.bytes[block.dirtyFrom], block.dirtyTo - block.dirtyFrom});
            // Cleared only after the write, so that a block whose write throws stays dirty.
            block.dirtyTo = 0;
        }
        start += blockSize_;
    }
}

void BufferedFile::RecycleBlocks() {
    Flush();
    if (buffering_ == Buffering::LastPass) file_.StartWriteBack(0, blocks_.size() * blockSize_);
    for (Block& block : blocks_) {
        if (block.bytes) spare_.push_back(std::move(block.bytes));
    }
    blocks_.clear();
    resident_ = 0;
}

// The reference lasts until the next call, which may resize or clear `blocks_`.
BufferedFile::Block& BufferedFile::BlockAt(std::size_t index) {
    if (index < blocks_.size() && blocks_[index].bytes) return blocks_[index];
    const bool streaming = buffering_ == Buffering::Stream || buffering_ == Buffering::LastPass;
    if (streaming && resident_ == kStreamBlocks) RecycleBlocks();
    if (spare_.empty()) spare_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
    // Comes before the block is entered: if this throws, the memory stays spare and no unfilled
    // block counts as loaded.
    file_.Read(index * blockSize_, {spare_.back().get(), blockSize_});

    if (index >= blocks_.size()) blocks_.resize(index + 1);
    blocks_[index].bytes = std::move(spare_.back());
    spare_.pop_back();
    ++resident_;
    return blocks_[index];
}

}  // namespace ordax
