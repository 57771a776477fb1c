// How every program begins: it takes the access to the data directory that it declares, and completes
// whatever commit a dead process has left, before its own code runs.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// The whole of a program's `main`.
int RunProgram(Program program, Access access);

/// Runs `program` if it can have its access; otherwise changes nothing and goes back to the menu. It goes
/// back as well when it has had to complete a commit: the operator chose `program` without knowing of that.
HandOver EnterProgram(Workstation& station, Program program, Access access);

/// Raises error 70, in words for the operator, unless this user may change the books: write in the data
/// directory and write the files that jobs change in place (and the lock file, for exclusive access). A
/// program that may change the books calls it as it starts, before anything is typed; reports never do.
void RequireWritableBooks(const Files& files, Access access);

/// Completes the saves and the commit that dead processes left, and returns what the operator is to be told
/// of them. Nothing when there are none, or another workstation has the files. Afterwards this one may hold
/// exclusive access.
std::optional<std::string> FinishInterruptedJob(Workstation& station);

/// What the operator is told of a job that has passed its point of no return and has failed: it can only be
/// completed now, which the menu does once the fault is put right, and it must never be run again.
std::string CannotBeCompletedYet(std::string_view job);
/// `error`, in those words: its `jobLeft()` is true.
ProgramError CannotBeCompletedYet(const ProgramError& error, std::string_view job);
/// Those words for the commit whose record lies in the data directory; nothing while there is none. Every
/// failure of a job is reported with them once its commit record is on the disk.
std::optional<std::string> UnfinishedJob(const Files& files);

}  // namespace ordax
