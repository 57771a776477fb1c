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

/// Completes a pending commit, and returns what the operator is to be told of it. Nothing when there is
/// none, or another workstation has the files. Afterwards this one may hold exclusive access.
std::optional<std::string> FinishInterruptedJob(Workstation& station);

}  // namespace ordax
