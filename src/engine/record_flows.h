// Adding, changing and deleting records while other workstations do the same.
//
// No update is lost: a record that another user has changed since it was read is shown as it is stored,
// and the operator decides again; one that another user has removed ends the operation.
#pragma once

#include "engine/search.h"

namespace ordax {

/// Adds one record after another until Esc.
void RunAddLoop(EntryProgram& program, FieldEditor& editor);

/// Changes the record that is shown. True when browsing goes on with the record now in the buffer.
bool ChangeRecord(EntryProgram& program, FieldEditor& editor, Search& search);

/// Deletes the record that is shown, if the operator confirms. Returns as `ChangeRecord`.
bool AskAndDeleteRecord(EntryProgram& program, Search& search);

/// Changes the file's first record once, creating it if the file is empty.
void RunSingleRecordMode(EntryProgram& program, FieldEditor& editor);

}  // namespace ordax
