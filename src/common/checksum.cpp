#include "common/checksum.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace ordax {
namespace {

constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kStir = 0xC2B2AE3D27D4EB4F;

/// Eight bytes, read the same way on every host, so that a checksum written on one is good on another.
std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

std::uint64_t Stir(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kStir, 31) * kSpread;
}

/// Lets every bit of the value depend on every bit that went into it.
std::uint64_t Settle(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCD;
    value ^= value >> 29;
    value *= kStir;
    return value ^ value >> 32;
}

}  // namespace

void Checksum::AddBlock(Lanes& lanes, const char* block) {
    for (std::size_t lane = 0; lane < lanes.size(); ++lane)
        lanes[lane] = Stir(lanes[lane], WordAt(block + lane * sizeof(std::uint64_t)));
}

Checksum& Checksum::Add(std::string_view bytes) {
    length_ += bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(bytes.size(), kBlock - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes.data(), taken);
        pendingSize_ += taken;
        bytes.remove_prefix(taken);
        if (pendingSize_ < kBlock) return *this;
        AddBlock(lanes_, pending_.data());
        pendingSize_ = 0;
    }
    // The lanes are kept apart, so that the processor can work on all four at once.
    auto [a, b, c, d] = lanes_;
    for (; bytes.size() >= kBlock; bytes.remove_prefix(kBlock)) {
        a = Stir(a, WordAt(bytes.data()));
        b = Stir(b, WordAt(bytes.data() + 8));
        c = Stir(c, WordAt(bytes.data() + 16));
        d = Stir(d, WordAt(bytes.data() + 24));
    }
    lanes_ = {a, b, c, d};
    std::memcpy(pending_.data(), bytes.data(), bytes.size());
    pendingSize_ = bytes.size();
    return *this;
}

std::uint64_t Checksum::value() const {
    Lanes lanes = lanes_;
    if (pendingSize_ > 0) {
        // Padded with zeros: the length, which goes in too, tells it from a block that ends in zeros.
        std::array<char, kBlock> last{};
        std::memcpy(last.data(), pending_.data(), pendingSize_);
        AddBlock(lanes, last.data());
    }
    std::uint64_t value = length_ * kSpread;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane)
        value = std::rotl(value, 27) ^ Settle(lanes[lane] + lane);
    return Settle(value);
}

std::uint64_t ChecksumOf(std::string_view bytes) { return Checksum{}.Add(bytes).value(); }

std::string ChecksumText(std::uint64_t checksum) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string text(16, '0');
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, checksum >>= 4)
        *digit = kHex[checksum % 16];
    return text;
}

std::optional<std::uint64_t> ChecksumFromText(std::string_view text) {
    std::uint64_t checksum = 0;
    const bool capitals =
        std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), checksum, 16);
    if (text.size() != 16 || !capitals || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return checksum;
}

}  // namespace ordax
