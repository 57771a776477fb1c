// The suite around the billing programs: the menu and five utilities.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// ORDMENU.
HandOver Menu(Workstation& station);
/// QLXROPTS: asks for the selection of the program named in `programName`, and starts that program.
HandOver ReportOptions(Workstation& station);
/// QLXDISPL: shows the station's report file.
HandOver ReportViewer(Workstation& station);

/// QLXCOPY2: makes the copies in the station's copy list. A missing source gives an empty copy.
HandOver CopyFiles(Workstation& station);
/// QLXSORT2: carries out the block's sort request, and clears `sortPending` if it succeeds.
HandOver SortFile(Workstation& station);
/// QLXREIDX: rebuilds the indexes listed in the file that `utilityParameter` names, or else all of them.
HandOver RebuildIndexes(Workstation& station);

/// The error trap of a utility. No caller hears of a utility's failure, so after an error it shows the
/// error and returns to the menu, and never starts the next program on a half-made file.
HandOver RunUtility(Workstation& station, std::string_view name, const std::function<HandOver()>& work);

}  // namespace ordax
