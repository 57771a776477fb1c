/*
 * Turns failures of the host's file calls into the program's own errors, flushes folders and reads
 * whole files up to a bound. The functions here hold what they open in a `Descriptor`, so that it
 * is closed on every way out, a throw included.
 */
#include "platform/descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/text.h"

namespace ordax {
namespace {

ErrorNumber NumberOf(int hostError) {
    switch (hostError) {
        case ENOENT:
        case ENOTDIR: return ErrFileNotFound;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ErrDiskFull;
        case EMFILE:
        case ENFILE: return ErrTooManyFiles;
        case EACCES:
        case EPERM:
        case EROFS: return ErrPermissionDenied;
        default: return ErrDeviceIo;
    }
}

}  // namespace

Descriptor::~Descriptor() {
    if (number_ >= 0) ::close(number_);
}

// Reads `errno`, so call it straight after the call that failed, before another can overwrite it.
ProgramError LastHostError(std::string_view name, int place) {
    // A file that could only be opened for reading answers a write or a write lock with EBADF.
    const int hostError = errno == EBADF ? EACCES : errno;
    return ProgramError{NumberOf(hostError), Concat(name, ": ", std::strerror(hostError)), place}.About(name);
}

bool SyncFolder(const std::string& path) {
    const Descriptor folder{::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Some network file systems have no such call, and need none.
    return folder && (::fsync(folder.get()) == 0 || errno == EINVAL);
}

std::string ReadHostFile(const std::string& path, std::uint64_t most) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (!file) throw LastHostError(path);
    std::string content;
    std::array<char, 16384> chunk;
    // Zero, at the end of the file, ends the loop; -1 counts as true and so reaches the check
    // below.
    while (const ssize_t got = ::read(file.get(), chunk.data(), chunk.size())) {
        if (got < 0) throw LastHostError(path);
        content.append(chunk.data(), got);
        // Counts what was really read, so at most one chunk beyond `most` is ever held. A file of
        // exactly `most` bytes passes.
        if (content.size() > most)
            throw ProgramError{ErrIllegalValue, Concat(path, " is larger than its format allows.")};
    }
    return content;
}

}  // namespace ordax
