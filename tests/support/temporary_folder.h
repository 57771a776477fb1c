// A folder that is removed, with all that is in it, when the object dies.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ordax::test {

class TemporaryFolder {
public:
    /// By default in memory where the host offers that, since tests flush thousands of times.
    explicit TemporaryFolder(const std::string& parent = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                                         : "/tmp")
        : path_{parent + "/ordax-XXXXXX"} {
        if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error{"cannot make a folder in " + parent};
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    /// With its closing slash.
    std::string path() const { return path_ + '/'; }

private:
    std::string path_;
};

}  // namespace ordax::test
