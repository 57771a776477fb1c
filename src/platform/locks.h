// Locks between workstations. They are the host's own, so they die with their process and leave nothing.
#pragma once

#include <string_view>

#include "platform/files.h"

namespace ordax {

/// What a program does with the data directory as a whole.
enum class Access {
    None,       ///< Reads nothing that a job could replace under it.
    Shared,     ///< Works beside other workstations.
    Exclusive,  ///< Replaces live files; nobody else may be at work.
};

inline constexpr std::string_view kLockFile = "ORDAX.LCK";
inline constexpr std::string_view kFilesInUse = "The billing files are in use at another workstation.";

/// The locks of one workstation: all are bytes of the lock file, held through one descriptor that is
/// handed from program to program.
class Locks {
public:
    explicit Locks(const Files& files, std::string_view stationCode = "", Descriptor inherited = Descriptor{},
                   Access held = Access::None);

    Access held() const { return held_; }
    int descriptor() const { return descriptor_.get(); }

    /// Changes the access in one step, without waiting. When refused, the access stays as it was.
    /// A lock file that has been deleted or restored from a backup keeps nobody out, so the locks first move
    /// to the one that has its name now.
    [[nodiscard]] bool Take(Access access);
    /// Raises error 249 when another terminal is using the station code.
    void ClaimStation();

    /// Waits for its turn. False when the lock cannot be had.
    [[nodiscard]] bool AcquireNamedLock(std::string_view lockName);
    void ReleaseNamedLock(std::string_view lockName);

private:
    int LockFile();
    bool MoveToNewLockFile(Access access);

    const Files& files_;
    std::string stationCode_;
    Descriptor descriptor_;
    Access held_;
};

/// Holds one file, against readers too if `Exclusive`, for as long as it lives. Waits for its turn.
class FileLock {
public:
    FileLock(const File& file, Access access);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    int descriptor_;
};

}  // namespace ordax
