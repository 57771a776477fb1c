// The invented agency of `ordax init --sample`. Its charges are worked out by the rules of the entry form.
#include <map>

#include "records/charge_amounts.h"
#include "suite/data_directory.h"
#include "suite/import.h"
#include "suite/sample_files.h"

namespace ordax {
namespace {

// Describes a field for reading CSV cells, not for a screen, hence row and column 0.
FieldDefinition Number(FieldValue value, unsigned flags) {
    return {value, FieldType::NumericField, 0, 0, flags, 2};
}
FieldDefinition Code(FieldValue value) { return {.value = value, .flags = kCode}; }

// Counts months from year 0 so that the year carries over: November 2024 plus 3 is 24298 + 3 =
// 24301, which gives 2025 and month 2. The day is left alone, so 31 January plus 1 would be 31
// February; callers use only month and year, or set the day themselves.
DateTime MonthsAfter(DateTime moment, int months) {
    const int serial = moment.year * 12 + moment.month - 1 + months;
    moment.year = serial / 12;
    moment.month = serial % 12 + 1;
    return moment;
}

Agency SampleAgency(const DateTime& today) {
    Agency agency = Agency::Unnamed();
    agency.company = "Harlow & Finch Advertising";
    for (std::size_t line = 0;
         const std::string_view text :
         {"HARLOW & FINCH ADVERTISING", "48 Lantern Wharf", "Port Ellery, ME 04101", "(207) 555-0148"}) {
        // Centres the text in the full width of an address line. `at` throws if there are more
        // texts than lines.
        agency.format.companyAddress.at(line++) = CentredIn(text, sizeof agency.format.companyAddress[0]);
    }
    ControlRecord& control = agency.control;
    control.defaultBillingMethod = "G";
    control.defaultMarkupPresentation = "C";
    control.defaultContractShown = "Y";
    // A reference into the agency, so the values below land in its control record.
    // SampleMediaTypes starts its records from the same defaults.
    LineDefaults& defaults = control.defaults;
    defaults.markupPercent = "17.65";
    defaults.commissionPercent = "15.00";
    defaults.netGlAccount = "4000.00";
    defaults.netCategory = "100";
    defaults.commissionGlAccount = "4100.00";
    defaults.commissionCategory = "200";
    defaults.markupGlAccount = "4200.00";
    defaults.markupCategory = "300";
    defaults.rebateGlAccount = "4300.00";
    defaults.rebateCategory = "400";
    control.arGlAccount = "1200.00";
    control.billingPeriod = BillingPeriod::Of(today.month, today.year);
    return agency;
}

/// By their keys.
std::map<std::string, MediaTypeRecord> SampleMediaTypes(const LineDefaults& defaults, const DateTime& today) {
    // The one record that each row is read into, since the columns below refer to its members.
    // What no column covers, such as the stamp and the account numbers, stays the same for all the
    // types.
    MediaTypeRecord type{.defaults = defaults,
                         .stamp = {StoredDate::Of(today), Text<2>{ZeroFilled(today.hour, 2)},
                                   Text<2>{ZeroFilled(today.minute, 2)}}};
    const std::vector<Column> columns{{"client", Code(type.clientCode)},
                                      {"media_type", {type.mediaType}},
                                      {"description", {type.description}},
                                      {"executive", Code(type.accountExecutive)},
                                      {"attention", {type.attention}},
                                      {"client_numbers", {type.clientNumbers}},
                                      {"method", {type.billingMethod}},
                                      {"group", {type.billingGroup}},
                                      {"presentation", {type.markupPresentation}},
                                      {"contract_shown", {type.contractShown}},
                                      {"markup", Number(type.defaults.markupPercent, kZeroFill)},
                                      {"commission", Number(type.defaults.commissionPercent, kZeroFill)}};
    std::map<std::string, MediaTypeRecord> types;
    for (const CsvRow& row : RowsOf(SampleFile("media_types"), columns)) {
        FillFields(row, columns);
        // Stores a copy, so the next row can reuse `type`. A repeated key keeps the later row.
        types[MediaTypeFile().Key(type)] = type;
    }
    return types;
}

/// Fills in what the entry form would: the defaults, the amounts, and a discount that lasts into next month.
BillingRecord Completed(BillingRecord charge, const MediaTypeRecord& type, const DateTime& billed) {
    // `charge` is a copy, so nothing worked out here reaches the record that SampleCharges reads
    // its rows into.
    charge.billingMonth = billed.mm();
    charge.billingYear = billed.yy();
    const LineDefaults& all = type.defaults;
    // For a type that bills net only, the markup, commission and rebate accounts stay blank. The
    // commission percent is kept because the amounts are worked out from it.
    const LineDefaults netOnly{.commissionPercent = all.commissionPercent,
                               .netGlAccount = all.netGlAccount,
                               .netCategory = all.netCategory};
    ApplyLineDefaults(charge, type.billsNetOnly() ? netOnly : all);
    // A leading zero becomes a space: "05.00" turns into " 5.00", while "15.00" stays as it is.
    for (Text<5>* percent : {&charge.markupPercent, &charge.commissionPercent}) {
        if (percent->letter() == '0') percent->bytes()[0] = ' ';
    }
    // Needs the percentages from the defaults above. `value` throws if no amounts can be worked
    // out, which stops init.
    charge = RecomputeAmounts(charge, AmountChange::GrossOrCommissionPercent, type.method()).value();
    if (!charge.discountPercent.blank()) {
        // Follows the recomputing, because the discount is worked out from the completed charge.
        charge.discountAmount = ComputeDiscountAmount(charge);
        charge.discountExpires = StoredDate::Of(MonthsAfter(billed, 1));
        // Replaces the day carried over from today, which next month may not have. A charge billed
        // in December 2024 has a discount until 15 January 2025.
        charge.discountExpires.day = "15";
    }
    return charge;
}

std::string SampleCharges(const std::map<std::string, MediaTypeRecord>& types, const DateTime& today) {
    // Filled anew from each row; its stamp, set once, goes into all the charges. `monthsAhead` is
    // kept apart because it is not part of the record.
    BillingRecord entered;
    Text<2> monthsAhead;
    entered.SetStamp(today);
    const std::vector<Column> columns{{"client", Code(entered.clientCode)},
                                      {"media_type", {entered.mediaType}},
                                      {"months_ahead", {monthsAhead}},
                                      {"contract", {entered.contractNumber}},
                                      {"source", {entered.source}},
                                      {"status", {entered.status}},
                                      {"description", {entered.description[0]}},
                                      {"description2", {entered.description[1]}},
                                      {"vendor", Code(entered.vendorCode)},
                                      {"vendor_invoice", Code(entered.vendorInvoiceNumber)},
                                      {"gross", Number(entered.grossAmount, kRightJustify)},
                                      {"discount", Number(entered.discountPercent, kRightJustify)},
                                      {"comments", {entered.comments}}};
    std::string records;
    for (const CsvRow& row : RowsOf(SampleFile("charges"), columns)) {
        FillFields(row, columns);
        // `at` throws if a charge names a client and media type that the media types do not hold.
        const MediaTypeRecord& type = types.at(MediaTypeKey(entered.clientCode, entered.mediaType));
        // In March 2025, a row with 2 months ahead is billed for May 2025.
        records += ImageOf(Completed(entered, type, MonthsAfter(today, monthsAhead.integer())));
    }
    return records;
}

}  // namespace

// The order matters: the directory is set up before anything is loaded into it, and the media
// types are read before the charges, which take their method and defaults from them.
void InitSampleAgency(const Files& files, const DateTime& today) {
    const Agency agency = SampleAgency(today);
    InitDataDirectory(files, agency);
    // The kind's name also picks the sample file, so each kind of import needs a sample under its
    // own name.
    for (const ImportKind& kind : ImportKinds()) kind.load(files, SampleFile(kind.name));

    const std::map<std::string, MediaTypeRecord> types = SampleMediaTypes(agency.control.defaults, today);
    std::string typeRecords;
    // The map hands the records over in the order of their keys, whatever the order of the CSV
    // rows.
    for (const auto& [key, type] : types) typeRecords += ImageOf(type);
    WriteKeyedFile(files, MediaTypeFile().name, typeRecords);
    WriteKeyedFile(files, MasterFile().name, SampleCharges(types, today));
    files.SyncDirectory();
}

}  // namespace ordax
