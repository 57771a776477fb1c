/*
 * Turns each lock into a one-byte range of a file, set through `fcntl` with open-file-description
 * locks. Such a lock belongs to the open file rather than to the process, so it can pass to
 * another program with the descriptor. The lock file is opened on first need, and access, station
 * and named locks all go through that one descriptor.
 */
#include "platform/locks.h"

#include <fcntl.h>

#include <cerrno>

#include "common/text.h"

namespace ordax {
namespace {

// Which byte of the lock file stands for what.
constexpr off_t kAccessByte = 0;
constexpr off_t kStationBytes = 1;
// Hashes stay below 2^24, so station bytes end before 2^25 and can't meet the named ones.
constexpr off_t kNamedBytes = off_t{1} << 25;

// The zeroed start matters: open-file-description commands require `l_pid` to be 0.
struct flock OneByte(int type, off_t position) {
    struct flock range = {};
    range.l_type = static_cast<short>(type);
    range.l_whence = SEEK_SET;
    range.l_start = position;
    range.l_len = 1;
    return range;
}

bool SetLock(int descriptor, int command, int type, off_t position) {
    const struct flock range = OneByte(type, position);
    return ::fcntl(descriptor, command, &range) == 0;
}

int LockType(Access access) {
    if (access == Access::None) return F_UNLCK;
    return access == Access::Shared ? F_RDLCK : F_WRLCK;
}

/// Below 2^24, and different for any two texts of three characters.
off_t Hash(std::string_view text) {
    constexpr off_t kPrimeBelow24Bits = 16777213;
    off_t hash = 0;
    // "AB" gives 65 * 256 + 66 = 16706. Longer texts can collide and then share a byte.
    for (const char character : text)
        hash = (hash * 256 + static_cast<unsigned char>(character)) % kPrimeBelow24Bits;
    return hash;
}

}  // namespace

Locks::Locks(const Files& files, std::string_view stationCode, Descriptor inherited, Access held)
    : files_{files}, stationCode_{stationCode}, descriptor_{std::move(inherited)}, held_{held} {}

bool Locks::Take(Access access) {
    if (access != Access::None && descriptor_ && !files_.StandsFor(kLockFile, descriptor()))
        return MoveToNewLockFile(access);
    if (access == held_) return true;
    if (!SetLock(LockFile(), F_OFD_SETLK, LockType(access), kAccessByte)) {
        // These two mean that another holder is in the way; any other error is thrown.
        if (errno == EAGAIN || errno == EACCES) return false;
        throw LastHostError(kLockFile);
    }
    held_ = access;
    return true;
}

// Claims everything on a second object first, so a refusal leaves the old descriptor and access
// untouched. Named locks are not carried over.
bool Locks::MoveToNewLockFile(Access access) {
    Locks moved{files_, stationCode_};
    if (!stationCode_.empty()) moved.ClaimStation();
    if (!moved.Take(access)) return false;
    descriptor_ = std::move(moved.descriptor_);
    held_ = access;
    return true;
}

void Locks::ClaimStation() {
    // A read lock and a look for other holders: that works in a write-protected directory too.
    const off_t position = kStationBytes + Hash(UpperCase(stationCode_));
    // Asks who would block a write lock; our own read lock doesn't count. Because each side locks
    // before it looks, two simultaneous claims can both fail but never both succeed.
    struct flock other = OneByte(F_WRLCK, position);
    if (!SetLock(LockFile(), F_OFD_SETLK, F_RDLCK, position) ||
        ::fcntl(LockFile(), F_OFD_GETLK, &other) != 0) {
        throw LastHostError(kLockFile);
    }
    if (other.l_type == F_UNLCK) return;
    SetLock(LockFile(), F_OFD_SETLK, F_UNLCK, position);
    throw ProgramError{
        ErrLockFailed,
        Concat("station ", stationCode_, " is in use at another terminal; choose another with --station")};
}

bool Locks::AcquireNamedLock(std::string_view lockName) {
    return SetLock(LockFile(), F_OFD_SETLKW, F_WRLCK, kNamedBytes + Hash(lockName));
}

void Locks::ReleaseNamedLock(std::string_view lockName) {
    SetLock(descriptor(), F_OFD_SETLK, F_UNLCK, kNamedBytes + Hash(lockName));
}

int Locks::LockFile() {
    if (!descriptor_) descriptor_ = files_.Open(kLockFile, OpenMode::UpdateOrCreate).TakeDescriptor();
    return descriptor_.get();
}

// Borrows the file's descriptor, so the file must stay open while this object lives.
FileLock::FileLock(const File& file, Access access) : descriptor_{file.descriptor()} {
    if (!SetLock(descriptor_, F_OFD_SETLKW, LockType(access), 0)) throw LastHostError(file.name());
}

FileLock::~FileLock() { SetLock(descriptor_, F_OFD_SETLK, F_UNLCK, 0); }

}  // namespace ordax
