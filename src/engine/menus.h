// The two command levels of a data-entry program: the entry menu over the empty form, and the record menu
// over a record that a search has found.
#pragma once

#include "engine/record_flows.h"

namespace ordax {

/// Returns when the operator leaves the entry menu.
void RunEntryMenu(EntryProgram& program, FieldEditor& editor);

}  // namespace ordax
