// An open descriptor of the host that closes itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/errors.h"

namespace ordax {

class Descriptor {
public:
    explicit Descriptor(int number = -1) : number_{number} {}
    Descriptor(Descriptor&& other) noexcept : number_{other.Release()} {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor();

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }
    int Release() { return std::exchange(number_, -1); }

private:
    int number_;
};

/// The error that the host call which just failed on `name` stands for.
ProgramError LastHostError(std::string_view name, int place = __builtin_LINE());

/// Returns when the names in a folder of the host are on the disk. False, with `errno` set, on failure.
[[nodiscard]] bool SyncFolder(const std::string& path);

/// All of a file, or of a pipe, that is named by a path of the host rather than by the data directory. One
/// that holds more than `most` bytes is refused once that much has been read.
std::string ReadHostFile(const std::string& path, std::uint64_t most);

}  // namespace ordax
