// The library's services for files that a program opens itself.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// On a network station, makes sure that a file which was just renamed or rewritten has reached the
/// server, where the other workstations see it. False when it has not.
bool PrepareSharedFile(Workstation& station, std::string_view name);

/// `PrepareSharedFile`, raising error 248 on failure.
void CheckNetworkCommit(Workstation& station, std::string_view name);

/// A file number that is marked in the CommonBlock as in use for as long as this object lives.
class FileNumber {
public:
    /// Raises error 246 when none is free.
    explicit FileNumber(CommonBlock& block);
    FileNumber(const FileNumber&) = delete;
    FileNumber& operator=(const FileNumber&) = delete;
    ~FileNumber() { inUse_ = 0; }

private:
    int& inUse_;
};

}  // namespace ordax
