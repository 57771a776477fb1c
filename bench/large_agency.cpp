/*
 * Writes a made-up agency in which the number of a charge decides nearly everything about it: 32
 * charges share a media type, and five types share a client. MakeLargeAgency creates the sample
 * agency first, because it takes the line defaults from that agency's control record. It then
 * builds its own records in key order and shuffles the charges just before they are turned into
 * images. MakeJournal uses the same numbering of clients but replaces the journal alone.
 */
#include "large_agency.h"

#include <random>

#include "platform/clock.h"
#include "platform/record_file.h"
#include "records/charge_amounts.h"
#include "records/keyed_files.h"
#include "suite/data_directory.h"

namespace ordax::bench {
namespace {

constexpr int kChargesPerType = 32;
constexpr std::array kMediaTypes{"MAGAZINE", "NEWSPAPER", "OUTDOOR", "RADIO", "TV"};

// Type 7 belongs to client 1 + 7 / 5 = 2, written 0002.
Text<4> ClientOf(int typeNumber) {
    return Text<4>{ZeroFilled(1 + typeNumber / static_cast<int>(kMediaTypes.size()), 4)};
}

MediaTypeRecord MediaType(int number, const LineDefaults& defaults) {
    MediaTypeRecord type{.clientCode = ClientOf(number), .defaults = defaults};
    type.mediaType = kMediaTypes.at(number % kMediaTypes.size());
    type.description = Concat(TrimRight(type.mediaType), " advertising");
    type.accountExecutive = "101";
    type.billingMethod =
        Concat(static_cast<char>(kBillingMethods.at(number % kBillingMethods.size()).method));
    type.markupPresentation = "S";
    type.contractShown = "Y";
    return type;
}

BillingRecord Charge(int number, const MediaTypeRecord& type, const DateTime& today) {
    // Numbers 0 to 5 of each 32 are due now. The others get the same month of next year; in 1999
    // the remainder by 100 turns 2000 into 00.
    const int withinType = number % kChargesPerType;
    const bool due = withinType < 6;
    BillingRecord charge{.clientCode = type.clientCode, .mediaType = type.mediaType};
    charge.SetStamp(today);
    charge.billingMonth = today.mm();
    charge.billingYear = ZeroFilled((today.year + (due ? 0 : 1)) % 100, 2);
    charge.contractNumber = "K" + ZeroFilled(number, 5);
    charge.description[0] = "Placement number " + std::to_string(number);
    charge.source = number % 2 == 0 ? "C" : "I";
    // Even numbers from 16 up get I, which makes 8 in each 32, so the charges that are due keep B.
    charge.status = withinType >= 16 && number % 2 == 0 ? "I" : "B";
    charge.vendorCode = ZeroFilled(number % 97, 4);
    charge.vendorInvoiceNumber = ZeroFilled(number, 10);
    charge.grossAmount = RightJustify(ChargeAmountText(100 + number % 900), charge.grossAmount.size());
    ApplyLineDefaults(charge, type.defaults);
    // The gross amount and the defaults must be set before this, as the other amounts are computed
    // from them. If there is no result, value() throws and no record is made.
    return RecomputeAmounts(charge, AmountChange::GrossOrCommissionPercent, type.method()).value();
}

}  // namespace

void MakeLargeAgency(const Files& files, int charges) {
    const DateTime today = SystemClock{}.now();
    InitSampleAgency(files, today);
    const LineDefaults defaults = RecordFile<ControlRecord>{files, ControlFile().dataFile()}.Read(1).defaults;

    std::string clients;
    std::string types;
    std::vector<BillingRecord> master;
    for (int number = 0; number < charges; ++number) {
        const MediaTypeRecord type = MediaType(number / kChargesPerType, defaults);
        if (number % kChargesPerType == 0) types += ImageOf(type);
        // The charges still come in order here, so a client that differs from the last one is new
        // and is written once.
        if (master.empty() || master.back().clientCode != type.clientCode) {
            clients += ImageOf(ClientRecord{type.clientCode, Text<32>{Concat("Client ", type.clientCode)}});
        }
        master.push_back(Charge(number, type, today));
    }
    // Before the shuffle the last element is still the last in key order. At least one charge is
    // needed, or there is no last element.
    master.back().description[0] = "The needle";
    // The fixed seed repeats the same order from run to run, so that figures can be compared.
    std::ranges::shuffle(master, std::mt19937{1});

    std::string records;
    std::string log;
    for (const BillingRecord& charge : master) {
        records += ImageOf(charge);
        log += ImageOf(AuditRecord{charge, Text<7>{AuditAction::Added}});
    }
    WriteKeyedFile(files, ClientFile().name, clients);
    WriteKeyedFile(files, MediaTypeFile().name, types);
    WriteKeyedFile(files, MasterFile().name, records);
    WriteKeyedFile(files, AuditLogName("A01"), log);
}

void MakeJournal(const Files& files, int lines) {
    RecordFile<GlTransactionRecord> journal{files, kJournalFile, OpenMode::Replace};
    for (int number = 0; number < lines; ++number) {
        // Debits and credits of 100.00 alternate, so an even number of lines balances. Credits
        // fall on odd numbers and go to accounts 4001.00 to 4039.00.
        const bool debit = number % 2 == 0;
        GlTransactionRecord line{Text<7>{debit ? "1200.00" : ZeroFilled(4000 + number % 40, 4) + ".00"},
                                 ClientOf(number / kChargesPerType)};
        line.mediaType = kMediaTypes.at(number % kMediaTypes.size());
        (debit ? line.debitAmount : line.creditAmount) = "    100.00";
        journal.Append(line);
    }
    journal.Sync();
}

}  // namespace ordax::bench
