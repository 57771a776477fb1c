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

/// The locks of one workstation: all are bytes of the lock file, held through one descriptor that is
/// handed from program to program.
class Locks {
public:
    explicit Locks(const Files& files, Descriptor inherited = Descriptor{}, Access held = Access::None);

    Access held() const { return held_; }
    int descriptor() const { return descriptor_.get(); }

    /// Changes the access in one step, without waiting. When refused, the access stays as it was.
    [[nodiscard]] bool take(Access access);
    /// False when another terminal is using the station code.
    [[nodiscard]] bool claimStation(std::string_view stationCode);

    /// Waits for its turn. False when the lock cannot be had.
    [[nodiscard]] bool AcquireNamedLock(std::string_view lockName);
    void ReleaseNamedLock(std::string_view lockName);

private:
    int lockFile();

    const Files& files_;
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
