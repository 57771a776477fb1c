/*
 * On a network station, pushes a program's file through to the server before other stations rely
 * on it, and hands out file numbers from the in-use table in the CommonBlock.
 */
#include "store/shared_files.h"

namespace ordax {
namespace {

// The search starts at element 1, so number 0 is never given out. The result refers to the table's
// own slot, which the destructor of `FileNumber` clears.
int& AllocateFileNumber(CommonBlock& block) {
    auto* const free = std::find(block.fileNumberInUse.begin() + 1, block.fileNumberInUse.end(), 0);
    if (free == block.fileNumberInUse.end()) throw ProgramError{ErrNoFileNumber, "No file number is free."};
    return *free = 1;
}

}  // namespace

bool PrepareSharedFile(Workstation& station, std::string_view name) {
    if (!station.block.station.networkFlag()) return true;
    try {
        station.files.Open(name, OpenMode::Update).Sync();
        return true;
    } catch (const ProgramError&) {
        return false;
    }
}

void CheckNetworkCommit(Workstation& station, std::string_view name) {
    if (!PrepareSharedFile(station, name)) {
        throw ProgramError{ErrNetworkCommit, Concat(name, ": has not reached the network")}.About(name);
    }
}

FileNumber::FileNumber(CommonBlock& block) : inUse_{AllocateFileNumber(block)} {}

}  // namespace ordax
