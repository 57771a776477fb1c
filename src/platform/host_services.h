// Two small services of the operating system: the limit on open files, and a test for a readable file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace ordax {

/// The process's limit on open files. The limit it started with comes back when this object dies.
class HandleTable {
public:
    enum Status { Done = 0, Refused = 1, BadCount = 2, NothingSaved = 3 };

    /// What the programs that hold many files ask for.
    static constexpr int kUsualCount = 40;

    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable() { HandleTableExtension(0); }

    /// Raises the limit to at least `handleCount` (20 to 255); 0 puts the earlier limit back.
    Status HandleTableExtension(int handleCount = kUsualCount);

private:
    std::optional<std::uint64_t> savedLimit_;
};

enum class OpenTestResult {
    Readable = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    NoHandleFree = 4,
    AccessDenied = 5
};

/// Whether a file of the data directory can be opened for reading. Raises no error.
OpenTestResult FileOpenTest(const Files& files, std::string_view name);

}  // namespace ordax
