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
inline constexpr std::string_view NotChained{};
inline constexpr std::string_view FromMenu = "MENU";
inline constexpr std::string_view FirstStep = "1";
inline constexpr std::string_view SecondStep = "2";
inline constexpr std::string_view CopiesMade = "COPYED";
inline constexpr std::string_view ReindexDone = "AUTO";
inline constexpr std::string_view DateOnly = "9";
inline constexpr std::string_view TodayDate = "S";
}  // namespace RunState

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
    std::string runState;
    std::string screenTitle;
    std::string programName;
    std::string nextProgram;
    std::string reportOptions;
    std::string headerText;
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
    std::string dataPath;
    int prInstalled = 0;
    int glInstalled = 0;
    int arInstalled = 0;
    int billingInstalled = 0;
    int apInstalled = 0;
    int clientRecordLength = 0;
    int cursorStopLine = 0;
    int cursorStartLine = 0;
    int inputForeColor = 0;
    int inputBackColor = 0;
    std::string workDate;
    std::string runDate;
    std::string utilityParameter;
    int sortRecordLength = 0;
    int sortKeyCount = 0;
    std::string sortOutputFile;
    int sortKeyLength = 0;
    int sortPending = 0;
    std::string sortKeyPositions;
    StationString station;
    std::string menuProgram;
    std::string formFeedString;
    std::string pageSetupString;
    std::string printerResetString;
    std::string invoicePrintMode;
    int lineForeColor = 0;
    int lineBackColor = 0;
    int textForeColor = 0;
    int textBackColor = 0;
    int fieldForeColor = 0;
    int fieldBackColor = 0;
    std::array<int, 41> fileNumberInUse{};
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
