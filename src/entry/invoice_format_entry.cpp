// FORMENTR. Its rules keep the blocks of the invoice page apart, which INVPRINT relies on.
#include "entry/control_file_program.h"
#include "entry/programs.h"

namespace ordax {
namespace {

using enum FieldType;
using enum RecordOp;

// Field numbers are positions in the list of InvoiceFormatForm, counted from 1. The first six are
// the line numbers, and LineNumberFault relies on their order.
constexpr int kLinesToPrint = 2, kTitleLine = 3, kClientNameLine = 4, kSeparatorLine = 5, kHeadingLine = 6;
// Fields 7 to 14 are the five address lines and the three title lines, which are centred together.
constexpr int kFirstAddressLine = 7, kLastTitleLine = 14, kDiscountPhrase = 17, kTotalDuePhrase = 19;

FieldDefinition LineNumber(FieldValue value, int column, const char* usual, const char* least) {
    return {value, NumericField, 3, column, kRequired | kZeroFill, 0, usual, least, "99"};
}

// The first background string is on screen row 3. The empty second string leaves row 4 free for
// the line number messages, and the "Discount phrase:" label on row 17 leaves room from column 20
// for the phrase's message.
FormDefinition InvoiceFormatForm(InvoiceFormat& format) {
    return {"Invoice Control Information",
            {
                "  LPP __  LTP __  Title __  Client name __  Separator __  Column heading __",
                "",
                "  Company name & address:   __________________________________________________",
                "                            __________________________________________________",
                "                            __________________________________________________",
                "                            __________________________________________________",
                "                            __________________________________________________",
                "",
                "  Invoice title lines:      ______________________________",
                "                            ______________________________",
                "                            ______________________________",
                "  Column headings:",
                "_______________________________________________________________________________",
                "_______________________________________________________________________________",
                "  Discount phrase:",
                "        ______________________________________________________________________",
                "",
                "  Markup phrase:            __________________________________________________",
                "  Total amount due phrase:  __________________________________________________",
                "  Commission rebate phrase: __________________________________________________",
            },
            {
                LineNumber(format.linesPerPage, 7, "66", "25"),
                LineNumber(format.linesToPrint, 15, "60", "25"),
                LineNumber(format.titleLine, 25, "8", "1"),
                LineNumber(format.clientNameLine, 41, "13", "0"),
                LineNumber(format.separatorLine, 55, "20", "0"),
                LineNumber(format.columnHeadingLine, 74, "21", "0"),
                {format.companyAddress[0], TextField, 5, 29},
                {format.companyAddress[1], TextField, 6, 29},
                {format.companyAddress[2], TextField, 7, 29},
                {format.companyAddress[3], TextField, 8, 29},
                {format.companyAddress[4], TextField, 9, 29},
                {format.invoiceTitle[0], TextField, 11, 29},
                {format.invoiceTitle[1], TextField, 12, 29},
                {format.invoiceTitle[2], TextField, 13, 29},
                {format.columnHeading[0], TextField, 15, 1},
                {format.columnHeading[1], TextField, 16, 1},
                {format.discountPhrase, TextField, 18, 9},
                {format.markupPhrase, TextField, 20, 29, kRequired},
                {format.totalDuePhrase, TextField, 21, 29},
                {format.rebatePhrase, TextField, 22, 29},
            }};
}

// The "^" is the 24th character, so text begun 22 columns left of a field puts it under the
// field's second digit: for the title at column 25 it starts at 3 and the mark falls on 26. The
// other messages carry their own padding and start at column 1.
constexpr std::string_view kNotBelowLinesToPrint = " Must be less than LTP ^";

/// What is wrong with the line number in `field`; empty when nothing is. The "^" points at the field.
std::string_view LineNumberFault(const InvoiceFormat& format, int field, double value) {
    // Each rule compares a field with ones before it on the form, so a change to an earlier number
    // can upset a later one that was already accepted. The usual values pass: 60 is below 66, 13
    // is at least 8 + 4, 20 is at least 13 + 7, and 21 is above 20.
    const int clientName = format.clientNameLine.integer();
    const int separator = format.separatorLine.integer();
    if (field >= kTitleLine && value >= format.linesToPrint.integer()) return kNotBelowLinesToPrint;
    if (field == kLinesToPrint && value >= format.linesPerPage.integer()) {
        return "               ^ The Lines To Print must be less than the Lines Per Page.";
    }
    if (field == kClientNameLine && value < format.titleLine.integer() + 4) {
        return "                                         ^ Must be 4 greater than the title";
    }
    if (field == kSeparatorLine && value > 0 && value < clientName + 7) {
        return "         Must be 0 or 7 greater than the Client Name ^";
    }
    if (field == kHeadingLine && separator > 0 && value <= separator) {
        return "                            This number must be larger than the Separator ^";
    }
    if (field == kHeadingLine && separator == 0 && value < clientName + 7) {
        return "                       This number must be 7 greater than the Client Name ^";
    }
    return "";
}

// The phrase must hold both a "$" and the date code in the station's own order. The amount is
// looked for first, so a phrase lacking both, such as a blank one, gets the message about "$".
std::string DiscountPhraseFault(std::string_view phrase, DateOrder order) {
    const std::string dateCode = DateInOrder("mm", "dd", "yy", order);
    const auto holds = [phrase](std::string_view text) {
        return phrase.find(text) != std::string_view::npos;
    };
    if (!holds("$")) return "* Missing Amount code '$'in discount phrase. *";
    // The code may be wholly in small letters or wholly in capitals; a mixture is not recognised.
    if (holds(dateCode) || holds(UpperCase(dateCode))) return "";
    return Concat("* Missing Date format code (", UpperCase(dateCode), ") in discount phrase. *");
}

class InvoiceFormatProgram final : public ControlFileProgram<InvoiceFormat> {
public:
    explicit InvoiceFormatProgram(Workstation& workstation) : ControlFileProgram{workstation, "FORMENTR"} {}

    FormDefinition DefineForm() override { return InvoiceFormatForm(control.record); }
    HookResult HookOpenFiles() override { return AcceptIf(control.Succeeds(OpenFile)); }
    void HookCloseFiles() override { control.Close(); }

    /// The engine's first record is the invoice format, which is created if there is none.
    RecordStatus HookAccessMainFile(RecordOp op) override {
        // Both reads are turned into a read by the fixed key of the invoice format, so ReadFirst
        // cannot bring up the control record that precedes it. Other operations pass through
        // unchanged.
        if (op != ReadFirst && op != ReadByKey) return control.Perform(op);
        control.record.recordKey = InvoiceFormat::kRecordKey;
        if (control.Succeeds(ReadByKey)) return RecordStatus::StatusOk;
        // The control record must be the first in the file, so a blank one goes before ours if there is none.
        control.record = {};
        control.Perform(AddRecord);
        // The key is set again because clearing the record for the blank one wiped it.
        control.record.recordKey = InvoiceFormat::kRecordKey;
        control.Perform(AddRecord);
        // The results of the two additions are not looked at; reading the record back decides what
        // the caller is told.
        return control.Perform(ReadByKey);
    }

    HookResult HookValidateField(FieldExit exit) override {
        const FieldDefinition& field = form[exit.field];
        const FieldValue& value = field.value;
        // Both message places are cleared before the checks, so a message from an earlier attempt
        // does not outlast its cause. They must match the positions given to RefuseFor below: row
        // 3 + 1 = 4, and row 18 - 1 = 17 from column 20.
        screen.ClearRow(4);
        screen.Show(17, 20, Blanks(60));
        if (exit.field <= kHeadingLine) {
            const std::string_view fault = LineNumberFault(control.record, exit.field, value.number());
            return RefuseFor(fault, field.row + 1, fault == kNotBelowLinesToPrint ? field.column - 22 : 1);
        }
        if (exit.field == kDiscountPhrase) {
            // The message is a temporary string that lives until this whole expression ends, long
            // enough for RefuseFor to show it. A view of it must not be kept beyond that.
            return RefuseFor(DiscountPhraseFault(value.text(), station.block.station.dateOrder()),
                             field.row - 1, 20);
        }
        // Trailing blanks are trimmed first; left in place, they would count as text and hold the
        // phrase away from the right edge.
        if (exit.field == kTotalDuePhrase) value.Set(RightJustify(TrimRight(value.text()), value.length()));
        if (exit.field >= kFirstAddressLine && exit.field <= kLastTitleLine)
            value.Set(CentredIn(value.text(), value.length()));
        return HookResult::Accept;
    }

private:
    // An empty fault writes nothing and means acceptance, so callers pass on the result of a check
    // without testing it.
    HookResult RefuseFor(std::string_view fault, int row, int column) {
        screen.Show(row, column, fault);
        return AcceptIf(fault.empty());
    }
};

}  // namespace

HandOver InvoiceFormatEntry(Workstation& station) {
    InvoiceFormatProgram program{station};
    return RunEntryProgram(program);
}

}  // namespace ordax
