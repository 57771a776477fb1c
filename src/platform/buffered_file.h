// A file that is read and written in large blocks. What is written reaches the file at `Flush()`;
// a BufferedFile that is dropped without it leaves the file as the last flush left it.
#pragma once

#include <memory>
#include <vector>

#include "platform/files.h"

namespace ordax {

enum class Buffering {
    Whole,     ///< Every block that was touched stays in memory, and nothing is written before `Flush()`.
    Sparse,    ///< As `Whole` with small blocks, for a few reads and writes here and there.
    Stream,    ///< For passing through a large file: blocks are written and reused as memory fills.
    LastPass,  ///< As `Stream`, for a file that is flushed next: the disk keeps up with the pass.
    Mapped,    ///< For reading a file that nobody else is writing: no copy of it is made.
};

class BufferedFile {
public:
    explicit BufferedFile(File file, Buffering buffering = Buffering::Whole);

    const std::string& name() const { return file_.name(); }
    Buffering buffering() const { return buffering_; }
    File& file() { return file_; }
    /// Includes what has not been flushed.
    std::uint64_t size() const { return size_; }

    /// What lies past the end reads as zeros.
    void Read(std::uint64_t offset, std::span<char> bytes);
    void Write(std::uint64_t offset, std::string_view bytes);

    /// Reads the whole file as it is now, so that later changes by others are not seen. Nothing
    /// may have been written yet, and the bytes that are returned last until something is.
    std::string_view LoadAll();
    /// A hint that these bytes of a file that is in memory as a whole are soon to be read.
    void Prefetch(std::uint64_t offset, std::size_t length) const;
    void Flush();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t dirtyFrom = 0;
        std::size_t dirtyTo = 0;
    };

    Block& BlockAt(std::size_t index);
    /// Writes all blocks and keeps their memory for others.
    void RecycleBlocks();

    File file_;
    Buffering buffering_;
    std::size_t blockSize_;
    std::uint64_t size_;
    std::shared_ptr<const char> whole_;  ///< What `LoadAll` has read or mapped.
    std::vector<Block> blocks_;
    std::vector<std::unique_ptr<char[]>> spare_;
    std::size_t resident_ = 0;
};

}  // namespace ordax
