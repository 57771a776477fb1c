/*
 * Makes the block with which a station starts, and the text of the two settings files for a new
 * data directory. NewCommonBlock has the settings read straight into the block, adds the station
 * code, colours, keys and messages, and ends with ResetCommonBlock, which copies some of what was
 * read and so must come after it. Settings are stored by small reader functions that hold a
 * reference to their target. A reader returns an empty text when it accepts a value, and otherwise
 * words that say what was expected.
 */
#include "suite/settings.h"

#include <charconv>

#include "common/code_page.h"
#include "store/settings_file.h"

namespace ordax {
namespace {

/// Nothing when a backslash does not begin "\xNN".
std::optional<std::string> Unescaped(std::string_view value) {
    // Positions in Mid count from 1 and those of find from 0, hence at + 2 for the x and at + 3
    // for the digits. With \x1BE, at is 0, the digits are 1B, the byte is 27, and E remains to be
    // copied as it stands.
    std::string bytes;
    for (std::size_t at = value.find('\\'); at != std::string_view::npos; at = value.find('\\')) {
        const std::string_view digits = Mid(value, at + 3, 2);
        unsigned char byte = 0;
        // The pointer must reach the end of the digits, since from_chars is content with a valid
        // beginning: 1G would otherwise pass as 1. A backslash too near the end of the value fails
        // on the size.
        if (Mid(value, at + 2, 1) != "x" || digits.size() != 2 ||
            std::from_chars(digits.begin(), digits.end(), byte, 16).ptr != digits.end()) {
            return std::nullopt;
        }
        bytes += Concat(value.substr(0, at), static_cast<char>(byte));
        // Drops the escape's four characters and what precedes them. The decoded byte is already
        // in the other string and is not searched again, so \x5C yields a plain backslash that
        // begins no new escape.
        value.remove_prefix(at + 4);
    }
    return bytes.append(value);
}

SettingReader Either(int& flag, std::string_view on, std::string_view off, std::string_view expected) {
    // The target is held by reference and must outlive the reader. The views are copied but not
    // their text, which is why they should point to literals, as they do below.
    return [=, &flag](std::string_view value) {
        // Case does not matter. Whatever is not the "on" word stores 0, even a value that is then
        // rejected.
        flag = UpperCase(value) == UpperCase(on) ? 1 : 0;
        return flag != 0 || UpperCase(value) == UpperCase(off) ? "" : expected;
    };
}

SettingReader YesOrNo(int& flag) { return Either(flag, "yes", "no", "yes or no"); }

SettingReader Converted(std::string& text, std::optional<std::string> (*convert)(std::string_view),
                        std::string_view expected) {
    return [=, &text](std::string_view value) {
        const std::optional<std::string> converted = convert(value);
        // A value that cannot be converted leaves the target empty, besides returning the
        // expectation.
        text = converted.value_or("");
        return converted ? "" : expected;
    };
}

SettingReader Plain(std::string& text) {
    return [&text](std::string_view value) {
        text = value;
        return "";
    };
}

void ReadSettings(const Files& files, CommonBlock& block) {
    constexpr std::string_view kEscapes = R"(text in which each backslash begins \xNN)";
    // These two go into the station string by SetCode, so the readers need an int to refer to in
    // the meantime. The initial values here and below agree with the file that SettingsText
    // writes; change a default in both.
    int network = 0;
    int monthFirst = 1;
    block.glInstalled = block.arInstalled = block.apInstalled = block.prInstalled = block.billingInstalled =
        1;
    ReadSettingsFile(
        files, kSettingsFile,
        {{"company", Converted(block.headerText, FromUtf8, "text that the PC's character set can show")},
         {"general_ledger", YesOrNo(block.glInstalled)},
         {"receivables", YesOrNo(block.arInstalled)},
         {"payables", YesOrNo(block.apInstalled)},
         {"profit_reporting", YesOrNo(block.prInstalled)},
         {"network", YesOrNo(network)},
         {"date_order", Either(monthFirst, "month-first", "day-first", "month-first or day-first")},
         {"printer", Plain(block.suite.printer)},
         {"print_command", Plain(block.suite.printCommand)},
         {"page_setup", Converted(block.suite.pageSetup, Unescaped, kEscapes)},
         {"printer_reset", Converted(block.suite.printerReset, Unescaped, kEscapes)}});
    // Has to wait until the file has been read, as only then is it known that no printer was
    // named.
    if (block.suite.printer.empty()) block.suite.printer = kPrintFolder;
    block.station.SetCode(StationString::NetworkFlag, network);
    block.station.SetCode(StationString::DateOrderFlag, monthFirst);
}

// A pair is foreground, then background, in the PC's sixteen colours: 15 on 1 is white on blue, 14
// on 4 yellow on red.
void SetLookAndKeys(StationString& station) {
    station.SetColours(StationString::HeaderColours, {15, 1});
    station.SetCode(StationString::HeaderBorderColor, 11);
    station.SetColours(StationString::LineColours, {3, 0});
    station.SetColours(StationString::TextColours, kNormal);
    station.SetColours(StationString::FieldColours, {15, 1});
    station.SetColours(StationString::WarningColours, {14, 4});
    station.SetColours(StationString::PromptColours, {11, 0});
    station.SetCode(StationString::ListKey, key::F5.code);
    station.SetCode(StationString::ListKey2, key::AltL.code);
    station.SetCode(StationString::UtilityKey, key::F12.code);
    station.SetCode(StationString::UtilityKey2, key::AltC.code);
}

// The billing tests compare several of these to the letter, including the two spaces before
// "Press", so new wording has to be changed there too.
void SetMessageTexts(CommonBlock& block) {
    block.indexCleanupErrorText = "The key file could not be cleaned up.  Press <Esc>.";
    block.noRecordsText = "There are no records to print.";
    block.printerErrorText = "Problem with printer.  Press <Enter> to retry or <Esc> to give up.";
    block.permissionDeniedText = "Permission denied: a file or its folder is write-protected.  Press <Esc>.";
    block.diskNotReadyText = "The disk is not ready.  Press <Esc>.";
    block.diskFullText = "The disk or the file is full.  Press <Esc>.";
    block.tooManyFilesText = "Too many files are open.  Press <Esc>.";
    block.deviceIoErrorText = "A file could not be read or written.  Press <Esc>.";
    block.diskMediaErrorText = "The disk is damaged.  Press <Esc>.";
    block.fileNotFoundText = "File not found.  Press <Esc>.";
    block.indexDamagedText = "An index is missing or damaged.  Press <Esc>, then choose Rebuild Indexes.";
}

}  // namespace

std::string SettingsText(std::string_view company) {
    // The name is inserted as it is, between two raw strings. It should be a single line of UTF-8,
    // because ReadSettings converts it from UTF-8 when it reads the file back.
    return Concat(R"(# Ordax Media Billing settings. They are read when ordax starts.

# The agency's name, for the top of the screen. (Invoices take theirs from Invoice Format in the menu.)
company = )",
                  company, R"(

# Which of the suite's other modules are in use: yes or no.
# Accounts are checked as they are entered, and the month end writes glpost.dat.
general_ledger = yes
# A billing run adds each invoice to ARCHARG.DAT.
receivables = yes
# A billing run ties vendor invoices to client invoices in APXREF.DAT.
payables = yes
# Categories are checked as they are entered, and a billing run adds to PRPOST.DAT.
profit_reporting = yes

# Whether this directory is on a file server: yes or no. Workstations keep out of each other's way in
# either case; yes adds a check that each replaced file has reached the server.
network = no

# How dates are entered and shown: month-first or day-first.
date_order = month-first

# Where printing goes: a folder, which gets one file for each job, or a device such as /dev/usb/lp0.
printer = print
# A command that is given each finished job file. To print through CUPS use ordax-lp, which takes the
# options of lp and puts each page on one sheet: ordax-lp -d office
print_command =

# Control strings for the printer, sent at the top of each page and at the end of each report.
# Write a control character as \xNN, for instance \x1B for escape.
page_setup =
printer_reset =
)");
}

std::string_view SupervisorSettingsText() {
    return R"(# Who may change the billing period by hand. While either value is unset, nobody may.
# Keep this file readable by its owner only.

# The supervisor's station code: three letters or digits.
supervisor_station =
# The word that confirms the change: two letters.
period_change_word =
)";
}

CommonBlock NewCommonBlock(const Files& files, std::string_view stationCode) {
    CommonBlock block;
    ReadSettings(files, block);
    ReadSupervisorSettings(files);  // Only so that a mistake in it shows now.
    block.dataPath = files.dataPath();
    block.station.SetStationCode(UpperCase(stationCode));
    SetLookAndKeys(block.station);
    SetMessageTexts(block);
    // Must follow ReadSettings, whose page setup and printer reset it copies.
    ResetCommonBlock(block);
    return block;
}

void ResetCommonBlock(CommonBlock& block) {
    block.runState = RunState::FromMenu;
    block.programName = block.nextProgram = block.menuProgram = kMenuProgram;
    block.reportOptions = block.utilityParameter = block.sortOutputFile = "";
    block.sortPending = 0;
    block.invoicePrintMode = InvoicePrintMode::Reprint;
    block.formFeedString = kFormFeed;
    // Programs work with these copies. The suite's own strings are not touched here, so a later
    // reset can restore what the settings file said.
    block.pageSetupString = block.suite.pageSetup;
    block.printerResetString = block.suite.printerReset;
    // A block cursor swaps the two, and may cover a whole field. So neither is the colour of the screen or
    // of the other fields.
    constexpr Colour kWhiteOnMagenta{15, 5};
    block.inputForeColor = kWhiteOnMagenta.fore;
    block.inputBackColor = kWhiteOnMagenta.back;
    block.cursorStartLine = 6;  // The lowest two of eight scan lines: an underline.
    block.cursorStopLine = 7;
    block.fileNumberInUse = {};
    block.station.SetCode(StationString::OptionsRequest1, 0);
    block.station.SetCode(StationString::OptionsRequest2, 0);
    block.suite.messageOnScreen = 0;
}

}  // namespace ordax
