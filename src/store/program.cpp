#include "store/program.h"

#include "platform/commit.h"
#include "platform/process.h"
#include "records/keyed_files.h"
#include "store/reindex.h"
#include "store/save_record.h"

namespace ordax {
namespace {

std::string HasBeenCompleted(std::string_view job) {
    return Concat("An interrupted ", job, " has been completed.");
}

/// Whether jobs of the books write the file in place. Live files that a commit replaces need only the
/// directory; the files of the sibling modules are changed only by an import, which replaces them.
bool IsWrittenInPlace(std::string_view name) {
    static const std::vector<std::string> kBases{
        MasterFile().name,    MediaTypeFile().name, ApprovalFile().name,  ControlFile().name,
        GlSummaryFile().name, ArChargeFile().name,  ApCrossRefFile().name};
    const std::string upper = UpperCase(name);
    if (upper == kSuiteParameterFile || upper == kArControlFile) return true;
    const std::size_t dot = upper.find('.');
    const std::string_view base = std::string_view{upper}.substr(0, dot);
    const std::string_view suffix = dot == std::string::npos ? "" : std::string_view{upper}.substr(dot);
    return (suffix == ".DAT" || suffix == ".IDX") &&
           (std::ranges::count(kBases, base) > 0 || IsAuditLogName(base));
}

/// Returns the reason, if there is one, for going back to the menu.
std::optional<std::string> TakeBooks(Workstation& station, Access access) {
    // Exclusive access that was handed on is one job going on: a commit record is then that job's own.
    const bool jobGoesOn = access == Access::Exclusive && station.locks.held() == Access::Exclusive;
    // Before the lock, which needs the lock file written and would otherwise say only that.
    if (access == Access::Exclusive && !jobGoesOn) RequireWritableBooks(station.files, access);
    if (!station.locks.Take(access)) return std::string{kFilesInUse};
    if (jobGoesOn || access == Access::None) return std::nullopt;
    if (!Commit::IsPending(station.files) && !IsSavePending(station.files)) return std::nullopt;
    // Keys typed ahead were meant for the program, and at the menu they would start it again.
    const auto back = [&](std::string reason) {
        station.console.ClearTypeAhead();
        return reason;
    };
    if (std::optional<std::string> news = FinishInterruptedJob(station)) return back(*news);
    // A save that its writer completed meanwhile keeps nobody out.
    if (Commit::IsPending(station.files)) return back(std::string{kFilesInUse});
    return std::nullopt;
}

}  // namespace

int RunProgram(Program program, Access access) {
    return RunProcess(ReceiveInheritance(),
                      [=](Workstation& station) { return EnterProgram(station, program, access); });
}

HandOver EnterProgram(Workstation& station, Program program, Access access) {
    if (station.block.dataPath.empty()) return program(station);

    std::optional<std::string> reason;
    try {
        reason = TakeBooks(station, access);
    } catch (const ProgramError& error) {
        reason = error.what();
    }
    if (!reason) return program(station);
    station.block.suite.menuMessage = *reason;
    return station.HandOverTo(kMenuProgram);
}

void RequireWritableBooks(const Files& files, Access access) {
    std::vector<std::string> names = files.List();
    std::erase_if(names, [](const std::string& name) { return !IsWrittenInPlace(name); });
    if (access == Access::Exclusive) names.emplace_back(kLockFile);
    try {
        files.RequireWritable(names);
    } catch (const ProgramError& error) {
        throw ProgramError{error.number(), Concat("The books can only be read here.  ", error.what())}.About(
            error.file());
    }
}

std::optional<std::string> FinishInterruptedJob(Workstation& station) {
    std::optional<std::string> news;
    // A save needs no more than the access of a program that reads the books.
    if (IsSavePending(station.files) &&
        (station.locks.held() != Access::None || station.locks.Take(Access::Shared))) {
        if (const std::optional<std::string> job = CompleteSaves(station.files))
            news = HasBeenCompleted(*job);
    }
    if (!Commit::IsPending(station.files) || !station.locks.Take(Access::Exclusive)) return news;
    const std::optional<Commit> commit = Commit::Pending(station.files);
    if (!commit) return news;  // Its owner finished it before letting go.
    std::optional<std::string> outOfStep;
    try {
        // Every step is checked before any is carried out.
        outOfStep = commit->FileOutOfStep(station.files);
        if (!outOfStep) commit->Finish(station.files, CommitReindexer());
    } catch (const ProgramError& error) {
        throw CannotBeCompletedYet(error, commit->job());
    }
    // Not as a job that cannot be completed yet: a record of other books never can be.
    if (outOfStep) throw Commit::NotOfTheseBooks(*outOfStep);
    return HasBeenCompleted(commit->job());
}

std::string CannotBeCompletedYet(std::string_view job) {
    return Concat("The interrupted ", job, " cannot be completed yet.");
}

ProgramError CannotBeCompletedYet(const ProgramError& error, std::string_view job) {
    return ProgramError{error.number(), Concat(CannotBeCompletedYet(job), ' ', error.what()), error.place()}
        .About(error.file())
        .LeavesJob();
}

std::optional<std::string> UnfinishedJob(const Files& files) {
    try {
        if (!Commit::IsPending(files)) return std::nullopt;
    } catch (const ProgramError&) {
        return std::nullopt;  // Without the data directory there is no job.
    }
    try {
        const std::optional<Commit> commit = Commit::Pending(files);
        if (commit) return CannotBeCompletedYet(commit->job());
        return std::nullopt;
    } catch (const ProgramError& error) {
        // A record that cannot be read is as much past the point of no return, and says so itself.
        return error.what();
    }
}

}  // namespace ordax
