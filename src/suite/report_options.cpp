// QLXROPTS: for each program that takes a selection, a form with one field for each member of it.
#include <map>

#include "engine/field_editor.h"
#include "records/selections.h"
#include "suite/programs.h"

namespace ordax {
namespace {

using enum FieldType;

// Screen columns, counted from 1, that match the underscores in the form texts: 33 characters
// stand before the first blank, so it begins at column 34. Text and constant have to change
// together.
constexpr int kFromColumn = 34;
constexpr int kToColumn = 58;

// `usual` is the default that EditSelection puts into the field before any saved options are laid
// over it.
FieldDefinition Output(FieldValue value, int row, const char* usual) {
    return {value, TextField, row, kFromColumn, kRequired | kUpperCase, 0, usual, "", "", "SP"};
}

// Month and year share one four-digit field here. The bounds hold the month to 01 through 12,
// since 1305 lies above 1299 and 0025 below 0100.
FieldDefinition Mmyy(FieldValue value, int row, int column) {
    return {value, NumericField, row, column, kZeroFill, 0, "", "0100", "1299"};
}

// The fields refer to members of `options`, so it has to outlive the form. A date is one field for
// each part, 3 columns apart to pass over the dash: the invoice date has its month at 34, day at
// 37 and year at 40. Bill-through and profit months may stay blank, unlike the invoice date.
FormDefinition BillingForm(BillingOptions& options) {
    return {"Bill Clients and Print Invoices",
            {
                "",
                "",
                "     Billing mode                _   1 = all that is due, 2 = approved only",
                "",
                "     Invoice date                __-__-__",
                "",
                "     Bill through month          __-__   Blank = the invoice month",
                "",
                "     Profit reporting month      __-__   Blank = the bill-through month",
                "",
                "     Output                      _   P = printer",
            },
            {
                {options.modeCode, TextField, 5, kFromColumn, kRequired, 0, "1", "", "", "12"},
                {options.invoiceDate.month, DateMonth, 7, kFromColumn, kRequired, 0, kToday},
                {options.invoiceDate.day, DateDay, 7, kFromColumn + 3, kRequired, 0, kToday},
                {options.invoiceDate.year, DateYear, 7, kFromColumn + 6, kRequired, 0, kToday},
                {options.billThrough.month, DateMonth, 9, kFromColumn},
                {options.billThrough.year, DateYear, 9, kFromColumn + 3},
                {options.profit.month, DateMonth, 11, kFromColumn},
                {options.profit.year, DateYear, 11, kFromColumn + 3},
                Output(options.outputDevice, 13, "P"),
            }};
}

// Row numbers count the blank lines too, with the first line on row 3. "Account executive" is the
// seventh line, so its fields lie on row 9; a line put in above it moves the rows of all the
// fields below.
FormDefinition WorksheetForm(WorksheetSelection& selection) {
    return {"Billing Worksheets",
            {
                "",
                "",
                "     Bill through month          __-__",
                "     Show future billing         _   Y = yes",
                "",
                "                                 From (blank = all)      To (blank = the same)",
                "     Account executive           ___                     ___",
                "     Client code                 ____                    ____",
                "     Media type                  ____________            ____________",
                "",
                "     Output                      _   S = screen, P = printer",
            },
            {
                {selection.billThrough.month, DateMonth, 5, kFromColumn, kRequired, 0, kToday},
                {selection.billThrough.year, DateYear, 5, kFromColumn + 3, kRequired, 0, kToday},
                {selection.futureBilling, TextField, 6, kFromColumn, kUpperCase, 0, "", "", "", "YN"},
                {selection.acctExecFrom, TextField, 9, kFromColumn, kCode},
                {selection.acctExecTo, TextField, 9, kToColumn, kCode},
                {selection.clientFrom, TextField, 10, kFromColumn, kCode},
                {selection.clientTo, TextField, 10, kToColumn, kCode},
                {selection.mediaTypeFrom, TextField, 11, kFromColumn, kUpperCase},
                {selection.mediaTypeTo, TextField, 11, kToColumn, kUpperCase},
                Output(selection.outputDevice, 13, "S"),
            }};
}

/// The beginning of a list's form: the ranges of clients and of media types.
template <typename Selection>
FormDefinition ListForm(const char* title, Selection& selection) {
    // Fits any selection type that has these four members. The five lines fill rows 3 to 7, so
    // whatever a caller appends begins on row 8.
    return {title,
            {
                "",
                "",
                "                                 From (blank = all)      To (blank = the same)",
                "     Client code                 ____                    ____",
                "     Media type                  ____________            ____________",
            },
            {
                {selection.clientFrom, TextField, 6, kFromColumn, kCode},
                {selection.clientTo, TextField, 6, kToColumn, kCode},
                {selection.mediaTypeFrom, TextField, 7, kFromColumn, kUpperCase},
                {selection.mediaTypeTo, TextField, 7, kToColumn, kUpperCase},
            }};
}

// Has to be applied last, for it takes the row from the number of lines, counted after its own two
// are in. The media type list has 5 + 2 = 7 lines, which puts the field on row 3 + 7 - 1 = 9.
FormDefinition EndingWithOutput(FormDefinition form, FieldValue outputDevice) {
    form.lines.insert(form.lines.end(), {"", "     Output                      _   S = screen, P = printer"});
    form.fields.push_back(Output(outputDevice, kFirstFormRow + static_cast<int>(form.lines.size()) - 1, "S"));
    return form;
}

FormDefinition MasterListForm(MasterListSelection& selection) {
    FormDefinition form = ListForm("Master File List", selection);
    form.lines.insert(form.lines.end(),
                      {"     Billing month (MMYY)        ____                    ____",
                       "     Contract number             __________________      __________________"});
    // These rows are fixed numbers that follow on from ListForm: its last line is on row 7, so the
    // month goes on 8 and the contract on 9. The output field then lands on row 11.
    form.fields.insert(form.fields.end(), {Mmyy(selection.billingMonthFrom, 8, kFromColumn),
                                           Mmyy(selection.billingMonthTo, 8, kToColumn),
                                           {selection.contractFrom, TextField, 9, kFromColumn, kUpperCase},
                                           {selection.contractTo, TextField, 9, kToColumn, kUpperCase}});
    return EndingWithOutput(std::move(form), selection.outputDevice);
}

FormDefinition TypeListForm(TypeListSelection& selection) {
    return EndingWithOutput(ListForm("Media Type List", selection), selection.outputDevice);
}

FormDefinition ReconciliationForm(ReportSelection& selection) {
    // The single blank line and the one that EndingWithOutput adds put the only field on row 5.
    return EndingWithOutput({"Reconciliation Report", {""}, {}}, selection.outputDevice);
}

FormDefinition AuditForm(ReportSelection& selection) {
    return EndingWithOutput({"Data Entry Verification List", {""}, {}}, selection.outputDevice);
}

/// Edits the selection that the form lies over. False after Esc.
bool EditSelection(Workstation& station, FormDefinition definition, std::span<char> selection) {
    CommonBlock& block = station.block;
    // Copied before the definition is moved into the form below.
    block.screenTitle = definition.title;
    Form form{station};
    form.LoadFormDefinition(std::move(definition));
    // Defaults go in first, so that options saved in the block replace them. The fields lie over
    // the bytes of `selection`, so storing into those bytes changes the fields as well. Fields are
    // numbered from 1.
    for (int field = 1; field <= form.fieldCount(); ++field) form[field].value.Set(form[field].defaultValue);
    // Options that have been used carry a marker in their first byte, and the selection then
    // starts at the second. A selection of 20 bytes is read from bytes 2 to 21 if marked, and from
    // 1 to 20 if not.
    if (!block.reportOptions.empty())
        Store(selection,
              Mid(block.reportOptions, block.reportOptions[0] == kOptionsUsed ? 2 : 1, selection.size()));

    FormHooks noHooks;
    form.PaintFormPage();
    RedisplayFields(form, noHooks);
    if (!block.suite.lastPrintJob.empty())
        EntryScreen{station}.ShowMessageLine(kMessageRow - 1,
                                             Concat("Printed to ", block.suite.lastPrintJob));
    // Makes a year required once the month just before it is filled in, and optional again when
    // that month is cleared. The invoice date is not touched, because its day stands between the
    // two.
    const auto monthNeedsYear = [&](FieldExit exit) {
        if (form.isType(exit.field, DateMonth) && form.isType(exit.field + 1, DateYear)) {
            form[exit.field + 1].SetRequired(!form[exit.field].value.blank());
        }
        return HookResult::Accept;
    };
    FieldEditor editor{station, form, noHooks};
    if (editor.EditRecordFields({"<F9>=Start   <Esc>=Menu", monthNeedsYear}) == EditOutcome::Escaped)
        return false;
    // Not reached after Esc, which leaves the block's earlier options as they were. The new
    // options are stored without the marker.
    block.reportOptions = ViewOf(selection);
    return true;
}

template <RecordLayout Selection>
std::function<bool(Workstation&)> ScreenOf(FormDefinition (*formOf)(Selection&)) {
    // Captures just the function pointer, so the result can be kept after ScreenOf returns. It
    // hides the selection's type, which lets forms over different types share one map.
    return [formOf](Workstation& station) {
        // Storage for both the form's fields and the bytes that EditSelection saves. It lasts for
        // one call; the answers leave through the block's reportOptions.
        Selection selection;
        return EditSelection(station, formOf(selection), BytesOf(selection));
    };
}

}  // namespace

HandOver ReportOptions(Workstation& station) {
    return RunUtility(station, kOptionsProgram, [&] {
        const std::map<std::string_view, std::function<bool(Workstation&)>> screens{
            {"BILLRUN", ScreenOf(BillingForm)},        {"WSHEETPR", ScreenOf(WorksheetForm)},
            {"RECONPR", ScreenOf(ReconciliationForm)}, {"AUDITPR", ScreenOf(AuditForm)},
            {"MASTLIST", ScreenOf(MasterListForm)},    {"TYPELIST", ScreenOf(TypeListForm)},
        };
        CommonBlock& block = station.block;
        // Gives the user time to read a message left by the previous program before the form
        // covers it.
        if (block.suite.messageOnScreen != 0) station.console.WaitKey();
        block.suite.messageOnScreen = 0;
        // A program that has no screen here, such as MASTFIX, asks its own questions.
        const auto screen = screens.find(block.programName);
        // A program without a form starts at once, and `screen` is not dereferenced then. With a
        // form, F9 starts the program and Esc leads back to the menu.
        const bool start = screen == screens.end() || screen->second(station);
        return station.HandOverTo(start ? block.programName : kMenuProgram);
    });
}

}  // namespace ordax
