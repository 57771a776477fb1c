// The list from which the operator picks a code for a field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/workstation.h"

namespace ordax {

struct LookupEntry {
    std::string code;
    std::string name;
};

struct LookupList {
    std::string title;
    std::vector<LookupEntry> entries;  ///< In order of their codes.
};

/// Starts at `current`, scrolls, and jumps to the code or name that the operator types.
/// Returns the code that was chosen; nothing after Esc.
std::optional<std::string> RunLookupWindow(Workstation& station, const LookupList& list,
                                           std::string_view current);

}  // namespace ordax
