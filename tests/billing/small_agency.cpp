/*
 * Builds a small office on disk whose bills can be worked out by hand, and reads its files back in
 * a form that tests can compare. The constructor stores the settings, clients, media types and
 * charges. The setters then rewrite whole files or fixed bytes in them, so they have to be called
 * before the run that should see the change. They are const because they change files and not the
 * object. The readers cut fixed-length records into fields, collect the live files, or split a
 * print job into pages.
 */
#include "small_agency.h"

namespace ordax::test {
namespace {

// An empty amount becomes ten blanks, not a zero.
std::string Amount(std::string_view text) { return RightJustify(text, 10); }

/// `letters` are the method, the group, the markup presentation and whether the contract is shown.
MediaTypeRecord MediaType(std::string_view client, std::string_view name, std::string_view description,
                          std::string_view letters, std::string_view numbers = "",
                          std::string_view attention = "") {
    // The fields are 4, 12, 47, 32, 20 and 4 bytes wide, 119 in all. The client code is not
    // padded, so it must have four characters. The attention name comes before the numbers in the
    // record, though it is the last parameter.
    return RecordFrom<MediaTypeRecord>(Concat(client, LeftJustify(name, 12), LeftJustify(description, 47),
                                              LeftJustify(attention, 32), LeftJustify(numbers, 20), letters));
}

}  // namespace

BillingRecord Charge::Record() const {
    BillingRecord charge;
    charge.clientCode = client;
    charge.mediaType = mediaType;
    charge.contractNumber = contract;
    // "BC" gives status B and source C, and "0326" below gives month 03 and year 26. An empty text
    // here, or a month text of fewer than two characters, makes substr throw.
    charge.status = statusAndSource.substr(0, 1);
    charge.source = statusAndSource.substr(1);
    charge.billingMonth = mmyy.substr(0, 2);
    charge.billingYear = mmyy.substr(2);
    charge.description[0] = "Order " + contract;
    charge.netAmount = Amount(net);
    // Accounts and categories are set even where the amount is blank, so a test that needs a
    // missing one must clear it with ChangeCharge.
    charge.netGlAccount = "4000.00";
    charge.netCategory = "100";
    charge.commissionAmount = Amount(commission);
    charge.commissionGlAccount = "4010.05";
    charge.commissionCategory = "110";
    charge.markupAmount = Amount(markup);
    charge.markupGlAccount = "4020.00";
    charge.markupCategory = "120";
    charge.rebateAmount = Amount(rebate);
    charge.rebateGlAccount = "4030.00";
    charge.rebateCategory = "130";
    charge.discountAmount = Amount(discount);
    charge.discountExpires = RecordFrom<StoredDate>(discountExpires);
    charge.vendorCode = vendor;
    charge.vendorInvoiceNumber = vendorInvoice;
    return charge;
}

// The charges start with client 0002 and are not in key order, while the files of a run list them
// by client, media type and month. N2, for February, therefore comes before N1.
SmallAgency::SmallAgency() : Office{Contents::Fresh} {
    // Account 1200.00 is the one that the journal debits for each billed charge.
    Store(ControlRecord{.arGlAccount = Text<7>{"1200.00"}, .billingPeriod = BillingPeriod::Of(3, 2026)});
    // The layout is read first and then changed, so the fields not named here keep the values of a
    // fresh office.
    InvoiceFormat layout = Format();
    layout.titleLine = "07";
    layout.clientNameLine = "11";
    layout.separatorLine = "17";
    layout.columnHeadingLine = "18";
    layout.companyAddress[0] = "Small Agency";
    layout.invoiceTitle[0] = "INVOICE";
    layout.columnHeading[0] = "DESCRIPTION";
    Store(layout);
    Import("clients",
           "code,name,address1,address2,city_line,contact,total_due_phrase\n"
           "1,Acme Tools,1 Main St,,Dayton OH,Pat Lee,\n"
           "2,Birch Foods,2 Elm St,Suite 9,Salem OR,,PLEASE PAY\n");
    // BOARDS and MAGS have the group letter A, which puts them on one invoice. The row named GROUP
    // A supplies the description of that invoice, Spring campaign.
    Fill(MediaTypeFile(), {
                              MediaType("0001", "NEWS", "Newspapers", "N  Y", "PO-1"),
                              MediaType("0001", "RADIO", "Radio spots", "G SN"),
                              MediaType("0001", "TV", "Television", "G CN", "", "Kim Day"),
                              MediaType("0002", "GROUP A", "Spring campaign", "N  N", "PO-2", "Sam Roe"),
                              MediaType("0002", "BOARDS", "Billboards", "CA N", "PO-3"),
                              MediaType("0002", "MAGS", "Magazines", "BA N"),
                              MediaType("0002", "MAIL", "Direct mail", "R  N"),
                              MediaType("0002", "WEB", "Web banners", "O  N"),
                          });
    // clang-format off
    SetCharges({
        {"0002", "WEB",    "W1", "BC", "0326", "85.00", "15.00", "17.00", "-15.00", "", "", "0456", "0000000001"},
        {"0002", "MAIL",   "D1", "BI", "0326", "255.00", "45.00", "45.00", "", "", "", "0456", ""},
        {"0002", "MAGS",   "M1", "BC", "1225", "340.00", "60.00", "51.00", "-60.00"},
        {"0002", "BOARDS", "B1", "BC", "0326", "425.00", "75.00", "88.25", "0.00"},
        {"0001", "NEWS",   "N1", "BC", "0326", "100.00", "15.00", "", "", "2.00", "033126"},
        {"0001", "NEWS",   "N2", "BA", "0226", "-30.00", "", "", "", "", "", "0123", "0000004711"},
        {"0001", "NEWS",   "N3", "HC", "0326", "3.00"},
        {"0001", "NEWS",   "N4", "CC", "0326", "40.00"},
        {"0001", "NEWS",   "N5", "IC", "0326", "5.00"},
        {"0001", "NEWS",   "N6", "IA", "0326", "6.00"},
        {"0001", "NEWS",   "N7", "BC", "0426", "700.00"},
        {"0001", "NEWS",   "N8", "CC", "0426", "8.00"},
        {"0001", "NEWS",   "N9", "II", "0426", "9.00"},
        {"0001", "RADIO",  "R1", "BI", "0326", "850.00", "150.00", "50.00", "-20.00", "10.00", "032026", "0123", "0000004711"},
        {"0001", "RADIO",  "R2", "BI", "0326", "170.50", "30.00", "", "", "5.00", "031026", "0123", "0000004711"},
        {"0001", "TV",     "T1", "BC", "0326", "2000.00", "300.00", "100.00", "", "9.00", "030426"},
    });
    // clang-format on
}

void SmallAgency::SetCharges(const std::vector<Charge>& charges) const {
    std::vector<BillingRecord> master;
    for (const Charge& charge : charges) master.push_back(charge.Record());
    // The given charges replace the whole master, so those of the constructor are gone.
    Fill(MasterFile(), master);
}

void SmallAgency::ChangeCharge(std::string_view contract,
                               const std::function<void(BillingRecord&)>& change) const {
    std::vector<BillingRecord> master = Records(MasterFile());
    for (BillingRecord& charge : master) {
        // The stored number is padded, so it is trimmed before the comparison. Each charge with
        // this number is changed. If there is none, nothing is reported and the master is written
        // back as it was.
        if (TrimRight(charge.contractNumber) == contract) change(charge);
    }
    Fill(MasterFile(), master);
}

void SmallAgency::SetNextInvoiceNumber(std::string_view digits) const {
    // The counter is in bytes 10 to 14, where NextInvoiceNumber reads it. The text must be five
    // characters long, or the bytes after it would shift.
    Write("ORPARM.DAT", Read("ORPARM.DAT").replace(9, 5, digits));
}

void SmallAgency::SetPeriod(std::string_view period) const {
    // These are bytes 70 to 75, which Period reads back. The text must have six characters.
    Write("MBCTL.DAT", Read("MBCTL.DAT").replace(69, 6, period));
}

std::vector<std::string> SmallAgency::Listing(std::string_view name, std::size_t recordLength,
                                              const std::vector<Bytes>& fields) const {
    const std::string content = Read(name);
    std::vector<std::string> lines;
    // Records follow each other without a separator, so the length must be exact and not zero.
    // Field positions count from 1: in the second record of 476 bytes, byte 31 is byte 507 of the
    // file.
    for (std::size_t start = 0; start < content.size(); start += recordLength) {
        std::string line;
        for (const auto& [first, last] : fields)
            line += Concat(Mid(content, start + first, last - first + 1), '|');
        // Drops the bar after the last field, so at least one field must be asked for.
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string SmallAgency::Contracts(std::string_view name) const {
    std::string all;
    // The third byte is the blank after a two-character contract number, and it serves as the
    // separator.
    for (const std::string& contract : Listing(name, 476, {{31, 33}})) all += contract;
    return all;
}

std::map<std::string, std::string> SmallAgency::Books() const {
    std::map<std::string, std::string> live = Snapshot(".DAT");
    live.merge(Snapshot(".IDX"));
    // This working file has the endings of live files and would otherwise count as one.
    std::erase_if(live, [](const auto& file) { return file.first.starts_with("MBMASNEW"); });
    return live;
}

std::vector<std::string> PagesOf(std::string_view job) {
    std::vector<std::string> pages{"\n"};
    int number = 0;
    for (const std::string& line : LinesOf(job)) {
        ++number;
        // The next line is number 2 of the new page. Text before the form feed is dropped.
        if (line.ends_with('\f')) {
            pages.emplace_back("\n");
            number = 1;
        } else if (!line.empty()) {
            // Blank lines are left out but still counted, so A, a blank line and B give 01|A and
            // 03|B.
            pages.back() += Concat(ZeroFilled(number, 2), '|', line, '\n');
        }
    }
    // A form feed at the end of the job opens a page with nothing on it, which is removed. An
    // empty job gives no pages, while an empty page in the middle stays.
    if (pages.back() == "\n") pages.pop_back();
    return pages;
}

}  // namespace ordax::test
