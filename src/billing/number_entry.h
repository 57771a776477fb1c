// The editor in which the operator types the number of the first invoice to print.
#pragma once

#include <optional>

#include "platform/workstation.h"

namespace ordax {

/// Edits an empty numeric field at the cursor. Returns what was typed, closed up; nothing after Esc.
std::optional<std::string> EditScreenField(Workstation& station, int length);

}  // namespace ordax
