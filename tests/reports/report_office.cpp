/*
 * Builds the records and the office that the report tests print from, and turns print jobs into
 * lines that can be compared. A test makes charges and media types, passes them to an office, and
 * has an operator print through the options screen; the last job comes back split into lines. The
 * remaining helpers write expected lines by column and cut pieces out of printed ones. Amounts of
 * the charges agree with one another, so tests can derive their totals from them.
 */
#include "report_office.h"

namespace ordax::test {

// The month is taken apart by position: "0326" becomes month 03 and year 26.
BillingRecord Charge(std::string_view client, std::string_view mediaType, std::string_view mmyy,
                     std::string_view contract, char status) {
    BillingRecord charge;
    charge.clientCode = client;
    charge.mediaType = mediaType;
    charge.billingMonth = mmyy.substr(0, 2);
    charge.billingYear = mmyy.substr(2);
    charge.contractNumber = contract;
    charge.SetStamp({2026, 2, 27, 9, 45, 0});
    charge.description[0] = "Morning spots";
    charge.source = "C";
    charge.status = Concat(status);
    // Amounts are stored as text, padded on the left to the width of ten characters.
    charge.grossAmount = "   1000.00";
    charge.vendorCommission = "    140.00";
    charge.vendorNet = "    860.00";
    // The figures belong together: 17.65 % of 1,000.00 is 176.50, and 850.00 net plus 150.00
    // commission is the gross again. With the markup and the rebate of -50.00 the total is
    // 1,126.50, which the worksheet tests expect.
    charge.markupPercent = "17.65";
    charge.netAmount = "    850.00";
    charge.netGlAccount = "4000.00";
    charge.netCategory = "100";
    charge.commissionAmount = "    150.00";
    charge.commissionGlAccount = "4100.00";
    charge.commissionCategory = "200";
    charge.markupAmount = "    176.50";
    charge.markupGlAccount = "4200.00";
    charge.markupCategory = "300";
    charge.rebateAmount = "    -50.00";
    charge.rebateGlAccount = "4300.00";
    charge.rebateCategory = "400";
    return charge;
}

std::vector<BillingRecord> RadioCharges(int count, char status) {
    std::vector<BillingRecord> charges;
    for (int number = 1; number <= count; ++number)
        charges.push_back(Charge("0012", "RADIO", "0326", "C-" + ZeroFilled(number, 3), status));
    return charges;
}

// Works on its own copy, so calls can be nested around Charge. The 17.00 is 2 % of the net amount
// of 850.00.
BillingRecord Discounted(BillingRecord charge, std::string_view mmddyy) {
    charge.discountPercent = " 2.00";
    charge.discountAmount = "     17.00";
    charge.discountExpires = RecordFrom<StoredDate>(mmddyy);
    return charge;
}

BillingRecord Wordy(BillingRecord charge) {
    charge.description[1] = "Second";
    charge.description[2] = "Third";
    charge.description[3] = "Fourth";
    charge.comments = "Ask Dana";
    return charge;
}

// "GS" is split into method G and presentation S, while "N" leaves the presentation empty. The
// method needs at least one letter, since substr(1) throws on an empty view.
MediaTypeRecord MediaType(std::string_view client, std::string_view name, std::string_view method) {
    MediaTypeRecord type;
    type.clientCode = client;
    type.mediaType = name;
    type.description = "Spring campaign";
    type.accountExecutive = "101";
    type.attention = "Dana Whitcombe";
    type.clientNumbers = "PO 7731";
    type.billingMethod = method.substr(0, 1);
    type.markupPresentation = method.substr(1);
    // Percentage, account and category run together without separators: " 7.50", "4200.00", "300"
    // for the markup, then the commission, then the net without a percentage. Accounts and
    // categories match those in Charge; the markup percentage does not.
    type.defaults = RecordFrom<LineDefaults>(Concat(" 7.504200.00300", "15.004100.00200", "4000.00100"));
    return type;
}

AuditRecord Logged(const BillingRecord& charge, std::string_view action) {
    return {charge, Text<7>{action}, {}};
}

// The printer strings are set here so that the tests can recognise them in the output as readable
// marks.
ReportOffice::ReportOffice(const std::vector<BillingRecord>& charges,
                           const std::vector<MediaTypeRecord>& types)
    : Office{Contents::Fresh} {
    Set("page_setup", kSetup);
    Set("printer_reset", kReset);
    Import("clients",
           "code,name,address1,address2,city_line,contact,total_due_phrase\n"
           "12,Birchwood Furniture,,,,,\n25,Cobalt Cycles,,,,,\n");
    Import("employees", "code,name\n101,Alice Harlow\n");
    Fill(MasterFile(), charges);
    Fill(MediaTypeFile(), types);
}

// Returns whatever job is last. If this run prints nothing, that is an earlier job of the same
// office, or no lines if there is none.
Lines ReportOffice::Print(std::string_view program, std::string_view selection) const {
    Operator{*this, Choosing(program, selection)}.Type("<F9>");
    return LastJob();
}

Lines ReportOffice::LastJob() const {
    const std::vector<std::string> jobs = PrintJobs();
    return jobs.empty() ? Lines{} : PrintedLines(jobs.back());
}

// Copies both texts into the closure, because the views may be gone by the time the launch is
// prepared.
Launch Choosing(std::string_view program, std::string_view selection) {
    return {.program = "QLXROPTS",
            .prepare = [name = std::string{program}, options = std::string{selection}](CommonBlock& block) {
                block.programName = name;
                block.reportOptions = options;
            }};
}

// Pads the line to the column before each piece, so pieces must come in ascending order. {1,
// "0326"} and {44, "P"} give 0326, 39 blanks and P. A piece may follow directly on the one before;
// an overlap fails the test but the line is still built.
std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    std::string line;
    for (const auto& [column, text] : pieces) {
        EXPECT_LT(Length(line), column) << text << " would overlap " << line;
        line = Concat(LeftJustify(line, column - 1), text);
    }
    return line;
}

std::string At(int column, std::string_view text) { return At({{column, text}}); }

Lines PrintedLines(std::string_view printed) {
    Lines lines;
    while (!printed.empty()) {
        // Without a further line end, find returns npos and substr takes the rest. A line end at
        // the very end adds no empty line after it.
        const std::string_view line = printed.substr(0, printed.find("\r\n"));
        lines.emplace_back(IsBlank(line) ? line : TrimRight(line));
        // The last line may lack its line end, so the two extra characters must not go beyond what
        // is left.
        printed.remove_prefix(std::min(line.size() + 2, printed.size()));
    }
    return lines;
}

// Both ends are clipped to the lines there are, so tests can pass 99 for "to the end", and a start
// beyond the last line gives nothing. The first must be at least 1.
Lines Between(const Lines& lines, int first, int last) {
    const int count = static_cast<int>(lines.size());
    return {lines.begin() + std::min(first - 1, count), lines.begin() + std::min(last, count)};
}

Lines From(const Lines& lines, std::string_view text, int count) {
    const auto found = std::ranges::find_if(
        lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
    // If the text is not found, this is an empty range and the result has no lines.
    return Between({found, lines.end()}, 1, count);
}

// Lines without the text are skipped, so the result also tells how many lines contain it. Columns
// 57 to 64 yield up to eight characters.
Lines Column(const Lines& lines, std::string_view text, int first, int last) {
    Lines pieces;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            pieces.emplace_back(Trim(Mid(line, first, last - first + 1)));
    }
    return pieces;
}

Lines Joined(std::initializer_list<Lines> parts) {
    Lines lines;
    for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

}  // namespace ordax::test
