// The screens of BILLRUN and BILLPOST: the work area, the progress display and the error trap.
#pragma once

#include "batch/batch_screen.h"
#include "platform/workstation.h"

namespace ordax {

void ShowBillRunHeader(Workstation& station);
/// Rows 5 to 23.
void ClearWorkArea(Console& console);
void ShowStepTitle(Console& console, std::string_view title);
/// Keys that were typed ahead do not count.
KeyCode FlushAndWaitEscOrEnter(Console& console);

/// The count of records, with an estimate of the time that is left.
class Progress {
public:
    /// Shows the progress screen.
    Progress(Workstation& station, int total);

    /// Starts the timing afresh; the count goes on.
    void ShowProgressScreen();
    void UpdateProgress();

private:
    Console& console_;
    Clock& clock_;
    int total_;
    int done_ = 0;
    int startSecond_ = 0;
};

/// Where the work stands, for the error reports.
struct RunPosition {
    int slot = 0;  ///< The number by which the support staff know the index in use.
    std::string indexFile;
    int recordNumber = 0;          ///< BILLRUN: of the master. BILLPOST: of the invoice keys.
    std::string reportText = " ";  ///< BILLPOST: what it was working on.
    int indexStatus = 0;           ///< An `IndexStatus`, shown as "RC".
    int payablesOperation = 0;     ///< A `RecordOp`, shown as "OP".

    void UseIndex(int number, std::string_view name) {
        slot = number;
        indexFile = name;
    }
};

enum class RunProgramName { BillRun, BillPost };

/// Reports the error and waits. False when the operator answers with the log-off key, "~": the program
/// then returns to the menu and leaves its working files for the support staff.
bool ReportRunError(Workstation& station, RunProgramName program, const ProgramError& error,
                    const RunPosition& position);

}  // namespace ordax
