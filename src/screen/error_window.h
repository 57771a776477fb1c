// The window in which the data-entry programs, the lists and the utilities report an error.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// Shows the error and waits for a key. `lastOperation` says what the program was doing, if that is known.
void ShowErrorReport(Workstation& station, const ProgramError& error, std::string_view lastOperation = "");

/// After an error on the way out. True when the operator wants to try again; Esc gives up.
bool HandleShutdownError(Workstation& station, const ProgramError& error);

}  // namespace ordax
