// An agency of any size, for measuring.
#pragma once

#include "platform/files.h"

namespace ordax::bench {

/// Fills an empty directory. Three charges in sixteen are due, the master is in no order, the last charge in
/// key order has the word "needle" in its description, and station A01's log has an entry for each charge.
void MakeLargeAgency(const Files& files, int charges);

/// Puts a journal of that many lines in the place of the month's.
void MakeJournal(const Files& files, int lines);

}  // namespace ordax::bench
