// How every program begins: it takes the access to the data directory that it declares, and completes
// whatever commit a dead process has left, before its own code runs.
#pragma once

#include "platform/workstation.h"

namespace ordax {

inline constexpr std::string_view kFilesInUse = "The billing files are in use at another workstation.";

/// The whole of a program's `main`.
int RunProgram(Program program, Access access);

/// Runs `program` if it can have its access; otherwise changes nothing and goes back to the menu.
HandOver EnterProgram(Workstation& station, Program program, Access access);

/// Completes a pending commit and leaves word of it for the menu. False when its owner is still at work.
/// Afterwards the workstation may hold exclusive access.
bool FinishInterruptedJob(Workstation& station);

}  // namespace ordax
