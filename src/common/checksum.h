// A 64-bit checksum that is quick enough to take of whole data files.
//
// It tells a torn, cut or changed file from the one that was meant, and one content from another. It is no
// defence against someone who sets out to forge a file: whoever can write the data directory is trusted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ordax {

class Checksum {
public:
    /// The bytes may come in pieces of any length: the value is that of all of them one after the other.
    Checksum& Add(std::string_view bytes);
    std::uint64_t value() const;

private:
    static constexpr std::size_t kBlock = 32;  ///< Four lanes of eight bytes.
    using Lanes = std::array<std::uint64_t, 4>;

    static void AddBlock(Lanes& lanes, const char* block);

    Lanes lanes_{0x243F6A8885A308D3, 0x13198A2E03707344, 0xA4093822299F31D0, 0x082EFA98EC4E6C89};
    std::array<char, kBlock> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

std::uint64_t ChecksumOf(std::string_view bytes);

/// Sixteen hexadecimal digits, in capitals.
std::string ChecksumText(std::uint64_t checksum);
/// Nothing unless the text is exactly that.
std::optional<std::uint64_t> ChecksumFromText(std::string_view text);

}  // namespace ordax
