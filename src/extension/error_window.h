// The window in which the data-entry programs, the lists and the utilities report an error.
#pragma once

#include "extension/record_manager.h"
#include "platform/workstation.h"

namespace ordax {

/// Shows the error, with what the record manager was last asked if there is a `call`, and waits for a key.
void ShowErrorReport(Workstation& station, const ProgramError& error, const RecordCall* call = nullptr);

/// After an error on the way out. True when the operator wants to try again; Esc gives up.
bool HandleShutdownError(Workstation& station, const ProgramError& error);

}  // namespace ordax
