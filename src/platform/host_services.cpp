/*
 * Raises and restores this process's soft limit on open files, and turns a trial open into a
 * result code.
 */
#include "platform/host_services.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace ordax {

HandleTable::Status HandleTable::HandleTableExtension(int handleCount) {
    if (handleCount != 0 && (handleCount < 20 || handleCount > 255)) return BadCount;
    if (handleCount == 0 && !savedLimit_) return NothingSaved;

    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return Refused;
    // The limit saved first is kept through later raises: from 16, asking for 40 and then 60 still
    // leaves 16 to go back to.
    const std::uint64_t first = savedLimit_.value_or(limit.rlim_cur);
    limit.rlim_cur = handleCount == 0 ? first : std::max<rlim_t>(limit.rlim_cur, handleCount);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return Refused;
    savedLimit_ = handleCount == 0 ? std::nullopt : std::optional{first};
    return Done;
}

OpenTestResult FileOpenTest(const Files& files, std::string_view name) {
    try {
        files.Open(name, OpenMode::Read);
        return OpenTestResult::Readable;
    } catch (const ProgramError& error) {
        if (error.number() == ErrTooManyFiles) return OpenTestResult::NoHandleFree;
        if (error.number() != ErrFileNotFound) return OpenTestResult::AccessDenied;
        // A missing file and a missing directory can both arrive as this error, so the directory
        // is asked for by itself.
        return ::access(files.dataPath().c_str(), F_OK) == 0 ? OpenTestResult::FileNotFound
                                                             : OpenTestResult::PathNotFound;
    }
}

}  // namespace ordax
