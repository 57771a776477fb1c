// The values that the menu fills in and that every program receives, changes and hands on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/station_string.h"
#include "common/text.h"

namespace ordax {

/// The words of `CommonBlock::runState`. They tell a program that is started again which step is due.
namespace RunState {
inline constexpr std::string_view NotChained{};  ///< The program was started alone.
inline constexpr std::string_view FromMenu = "MENU";
inline constexpr std::string_view FirstStep = "1";        ///< Posting or verifying is due.
inline constexpr std::string_view SecondStep = "2";       ///< A report or a close has done its work.
inline constexpr std::string_view CopiesMade = "COPYED";  ///< BILLRUN is to extract.
inline constexpr std::string_view ReindexDone = "AUTO";   ///< BILLPOST or MASTFIX is to finish.
inline constexpr std::string_view DateOnly = "9";         ///< The period advances, and no journal is closed.
inline constexpr std::string_view TodayDate = "S";        ///< From another module: the work date is today.
}  // namespace RunState

/// The words of `CommonBlock::invoicePrintMode`.
namespace InvoicePrintMode {
inline constexpr std::string_view Reprint = "1";      ///< The operator is asked where to start.
inline constexpr std::string_view NewInvoices = "2";  ///< From the first, without asking.
}  // namespace InvoicePrintMode

inline constexpr std::string_view kMenuProgram = "ORDMENU";
inline constexpr std::string_view kOptionsProgram = "QLXROPTS";
inline constexpr std::string_view kViewerProgram = "QLXDISPL";
inline constexpr std::string_view kFormFeed = "\f";

/// The members that belong to the menu and its utilities.
struct SuiteMembers {
    std::string printer;       ///< The folder or device behind "LPT1:".
    std::string printCommand;  ///< Is given each finished job file.
    std::string pageSetup;     ///< As configured; some reports change the block's own copy.
    std::string printerReset;  ///< Likewise.
    std::string menuMessage;   ///< What the menu is to tell the operator next.
    std::string lastPrintJob;  ///< The file that the last print job went to, if it was finished.
    std::string menuKey;       ///< The menu entry chosen last.
    int messageOnScreen = 0;   ///< A report left a message that the operator has yet to read.
};

/// A program that was not started through the suite has this block as it is constructed.
struct CommonBlock {
    // The course of the job. The menu sets these, and each program changes them before it hands over.
    std::string runState;     ///< One of `RunState`.
    std::string screenTitle;  ///< Shown by the header rows and the title boxes.
    std::string programName;  ///< Names the help file, the print job, and whose options QLXROPTS asks for.
    std::string nextProgram;  ///< Where a utility or an entry program goes when it is done.

    // Set by QLXROPTS, in a layout of records/selections.h. Read by the billing run or the report.
    std::string reportOptions;

    // The company's name. Set by the menu, and read by the header rows.
    std::string headerText;

    // Messages. Set by the menu, and read by the batch and report programs and their error traps.
    std::string indexCleanupErrorText;
    std::string noRecordsText;
    std::string printerErrorText;
    std::string permissionDeniedText;
    std::string diskNotReadyText;
    std::string diskFullText;
    std::string tooManyFilesText;
    std::string deviceIoErrorText;
    std::string diskMediaErrorText;
    std::string fileNotFoundText;
    std::string indexDamagedText;

    // The data directory, with its closing slash. Set by the menu, and read as every program starts.
    std::string dataPath;

    // Not 0 for a module that is in use: profit reporting, general ledger, receivables, media billing itself,
    // payables. Set by the menu from the settings, and read by the access blocks and the billing cycle.
    int prInstalled = 0;
    int glInstalled = 0;
    int arInstalled = 0;
    int billingInstalled = 0;
    int apInstalled = 0;

    // Set by INVPRINT for the suite's other modules. No program of ours reads it.
    int clientRecordLength = 0;

    // The look of the field that is being typed. Set by the menu, and put right by AUDITPR if unusable. The
    // line editors read the colours; a terminal's cursor has no scan lines.
    int cursorStopLine = 0;
    int cursorStartLine = 0;
    int inputForeColor = 0;
    int inputBackColor = 0;

    // The date that a job works with, and the day on which it ran. Set by the batch programs; no result
    // depends on them.
    std::string workDate;
    std::string runDate;

    // A request to a utility. BILLRUN sets it all for QLXSORT2.
    // BILLPOST and MASTFIX set only the first, for QLXREIDX.
    std::string utilityParameter;  ///< The file to sort, or the list of files to re-index.
    int sortRecordLength = 0;
    int sortKeyCount = 0;
    std::string sortOutputFile;
    int sortKeyLength = 0;
    int sortPending = 0;  ///< Cleared by a good sort. Until then nothing is posted and no month closed.
    std::string sortKeyPositions;  ///< An `Int16` for each key.

    // The workstation and its menu. Set by the menu; every program reads the first, the reports the second.
    StationString station;
    std::string menuProgram;

    // Printer controls. Set by the menu, and read by all that print. MONTHEND and RECONPR blank the last two.
    std::string formFeedString;
    std::string pageSetupString;
    std::string printerResetString;

    // One of `InvoicePrintMode`. Set by the menu and by BILLPOST, and read by INVPRINT.
    std::string invoicePrintMode;

    // Copies of the station's colours, made by the entry programs and the lists. Only other modules read
    // them.
    int lineForeColor = 0;
    int lineBackColor = 0;
    int textForeColor = 0;
    int textBackColor = 0;
    int fieldForeColor = 0;
    int fieldBackColor = 0;

    // By file number, from 1. Set and read by `FileNumber`, and cleared by the menu.
    std::array<int, 41> fileNumberInUse{};

    // The index header of a file to be created. Set by CHGENTRY for its log, and read by the record manager.
    Text<256> newFileHeader;

    SuiteMembers suite;

    bool startedBySuite() const { return runState != RunState::NotChained; }
    /// Raises `ErrNotStartedByMenu` unless the program was started through the suite.
    void RequireSuite() const;
    /// The message that the block holds for a file or device error; nothing for any other error.
    std::optional<std::string> fileErrorText(ErrorNumber number) const;
    Colour inputColours() const { return MakeColour(inputForeColor, inputBackColor); }

    /// Gives every member to `archive`, which stores or loads it.
    template <typename Archive>
    void Transfer(Archive& archive) {
        archive(runState, screenTitle, programName, nextProgram, reportOptions, headerText,
                indexCleanupErrorText, noRecordsText, printerErrorText, permissionDeniedText,
                diskNotReadyText, diskFullText, tooManyFilesText, deviceIoErrorText, diskMediaErrorText,
                fileNotFoundText, indexDamagedText, dataPath, prInstalled, glInstalled, arInstalled,
                billingInstalled, apInstalled, clientRecordLength, cursorStopLine, cursorStartLine,
                inputForeColor, inputBackColor, workDate, runDate, utilityParameter, sortRecordLength,
                sortKeyCount, sortOutputFile, sortKeyLength, sortPending, sortKeyPositions, station.text,
                menuProgram, formFeedString, pageSetupString, printerResetString, invoicePrintMode,
                lineForeColor, lineBackColor, textForeColor, textBackColor, fieldForeColor, fieldBackColor,
                fileNumberInUse, newFileHeader);
        archive(suite.printer, suite.printCommand, suite.pageSetup, suite.printerReset, suite.menuMessage,
                suite.lastPrintJob, suite.menuKey, suite.messageOnScreen);
    }
};

}  // namespace ordax
