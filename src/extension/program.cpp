#include "extension/program.h"

#include "extension/reindex.h"
#include "platform/commit.h"
#include "platform/process.h"

namespace ordax {
namespace {

bool TakeAccess(Workstation& station, Access access) {
    // Exclusive access that was handed on is one job going on: a commit record is then that job's own.
    const bool jobGoesOn = access == Access::Exclusive && station.locks.held() == Access::Exclusive;
    if (jobGoesOn) return true;
    if (!station.locks.take(access)) return false;
    return access == Access::None || (FinishInterruptedJob(station) && station.locks.take(access));
}

}  // namespace

int RunProgram(Program program, Access access) {
    return RunProcess(ReceiveInheritance(),
                      [=](Workstation& station) { return EnterProgram(station, program, access); });
}

HandOver EnterProgram(Workstation& station, Program program, Access access) {
    if (station.block.dataPath.empty()) return program(station);

    std::string refusal;
    try {
        if (!TakeAccess(station, access)) refusal = kFilesInUse;
    } catch (const ProgramError& error) {
        refusal = error.what();
    }
    if (refusal.empty()) return program(station);
    station.block.suite.menuMessage = refusal;
    return station.handOver(kMenuProgram);
}

bool FinishInterruptedJob(Workstation& station) {
    if (!Commit::isPending(station.files)) return true;
    if (!station.locks.take(Access::Exclusive)) return false;
    if (const std::optional<Commit> commit = Commit::pending(station.files)) {
        try {
            commit->finish(station.files, ReindexFile);
        } catch (const ProgramError& error) {
            throw ProgramError{error.number(), Concat("The interrupted ", commit->job(),
                                                      " cannot be completed yet. ", error.what())};
        }
        station.block.suite.menuMessage = Concat("An interrupted ", commit->job(), " has been completed.");
    }
    return true;
}

}  // namespace ordax
