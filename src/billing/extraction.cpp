/*
 * Walks the master in key order and settles for each charge whether it is invoiced, carried into
 * the new master or dropped. Run hands a copy of each charge to Extract, which looks up the media
 * type, checks the accounts and the approval, and lets FateOf turn the answers into what is
 * written. The keys refer to the other outputs by record number, so the order of the writes within
 * Extract matters. A walk that is stopped, or that yields no key, returns before the outputs are
 * flushed.
 */
#include "billing/extraction.h"

#include <cmath>

#include "billing/charge_fate.h"
#include "billing/run_files.h"
#include "store/keyed_file.h"

namespace ordax {
namespace {

constexpr int kMasterSlot = 1, kMediaTypeSlot = 2, kApprovalSlot = 3;

/// What the first line that has an amount lacks; empty when nothing is missing.
std::string_view CheckChargeAccounts(const BillingRecord& charge, const CommonBlock& block) {
    const std::array<BillingLine, 4> lines = charge.billingLines();
    const auto anyLineLacks = [&](auto field) {
        return std::ranges::any_of(
            lines, [&](const BillingLine& line) { return field(line).blank() && line.amount.number() != 0; });
    };
    // Categories are checked on all four lines before any ledger account is, so a charge that
    // lacks both is reported for its categories alone. Lines with a zero amount may stay blank.
    if (block.prInstalled != 0 && anyLineLacks([](const BillingLine& line) { return line.category; })) {
        return "Profit Reporting categories";
    }
    if (block.glInstalled != 0 && anyLineLacks([](const BillingLine& line) { return line.glAccount; })) {
        return "General Ledger account numbers";
    }
    return "";
}

void ShowAccountsMissing(Console& console, const BillingRecord& charge, std::string_view missing) {
    ClearWorkArea(console);
    ShowCentredMessage(
        console, 14,
        Concat("Can not Bill client ", charge.clientCode, " media type ", charge.mediaType, '.'));
    ShowCentredMessage(console, 16, Concat(missing, "  are blank. Correct and retry."));
    ShowCentredMessage(console, 18, "Press  ESC to return to the menu.");
    // The answer is ignored, since Extract stops the run whichever key was pressed.
    FlushAndWaitEscOrEnter(console);
}

/// True when the operator goes on without billing the charge.
bool ShowMissingMediaType(Console& console, const BillingRecord& charge, bool billsAllDue) {
    ClearWorkArea(console);
    console.SetColour(kNormal);
    console.Locate(6, 1);
    console.PrintLines({
        Concat("      Client         ", charge.clientCode),
        Concat("      Media Type     ", charge.mediaType),
        Concat("      Billing Mo     ", charge.billingMonth, '/', charge.billingYear),
        Concat("      Contract       ", charge.contractNumber),
        Concat("      Desc           ", charge.description[0]),
        Concat("                     ", charge.description[1]),
        Concat("                     ", charge.description[2]),
        Concat("                     ", charge.description[3]),
        Concat("      Mkup/Com Amt   ",
               charge.markupAmount.number() != 0 ? charge.markupAmount : charge.commissionAmount),
        Concat("      Net Amount     ", charge.netAmount),
        "",
    });
    console.SetColour(kBright);
    if (billsAllDue) {
        console.PrintLines({"   This charge cannot be invoiced because there is no such media type",
                            "   for this client. If you continue the above record will not be billed"});
    } else {
        console.PrintLines({"   There is no such media type for this client. If this client and media",
                            "   type have been approved for invoicing, this record will NOT be billed,"});
    }
    console.PrintLines({"   but it will be kept in the media master file.", ""});
    console.Beep();
    console.Print("   Press ESC to return to the menu or press ENTER to continue.");
    const bool goOn = FlushAndWaitEscOrEnter(console) == key::Enter;
    ClearWorkArea(console);
    return goOn;
}

Text<5> RecordNumberText(int number) { return Text<5>{RightJustify(std::to_string(number), 5)}; }

class Extraction {
public:
    Extraction(Workstation& station, const BillingOptions& options, RunPosition& position)
        : station_{station}, options_{options}, position_{position} {
        // Left empty when the run bills all that is due; Extract then takes no approval to be
        // needed.
        if (!options.billsAllDue()) approvals_.emplace(files_, ApprovalFile());
        if (station.block.prInstalled != 0)
            profitPostings_.emplace(files_, kNewProfitPostings, OpenMode::Update, Buffering::LastPass);
    }

    ExtractionResult Run() {
        IndexEngine& index = master_.index();
        position_.UseIndex(kMasterSlot, index.name());
        const IndexResult first = index.IndexFindPrefix(MasterFile().keyNumber);
        for (IndexResult entry = first; entry;) {
            // Noted before entry moves on, so that while Extract works the position names this
            // charge and not the next.
            position_.recordNumber = entry.recordNumber;
            const BillingRecord charge = master_.Read(entry);
            // Key order jumps about the file, and fetching a charge takes longer than dealing with it.
            entry = index.IndexNext();
            if (entry) master_.data().Prefetch(entry.recordNumber);
            if (!Extract(charge)) return ExtractionResult::NothingToBill;
            progress_.UpdateProgress();
            // Extract leaves the position on another index, so it is set back before IndexNext
            // uses the master's again.
            position_.UseIndex(kMasterSlot, index.name());
        }
        if (!first) return ExtractionResult::NoBillingRecords;
        if (keys_.count() == 0) return ExtractionResult::NothingToBill;
        newMaster_.Flush();
        invoiceCharges_.Flush();
        keys_.Flush();
        if (profitPostings_) profitPostings_->Flush();
        return ExtractionResult::KeysWritten;
    }

private:
    /// False when the run is to stop.
    bool Extract(BillingRecord charge) {
        position_.UseIndex(kMediaTypeSlot, types_.index().name());
        const std::optional<MediaTypeRecord> type =
            types_.Find(Concat(charge.clientCode, UpperCase(charge.mediaType)));
        if (!type) {
            if (!ShowMissingMediaType(station_.console, charge, options_.billsAllDue())) return false;
            progress_.ShowProgressScreen();
        } else if (type->billsNetOnly()) {
            // Blanked before the accounts are checked and anything is written, so the invoice
            // copy, the postings and a charge kept in the new master all carry the blanks.
            charge.commissionAmount = charge.markupAmount = charge.rebateAmount = "";
        }
        // Tested before the fate is known, so a charge on hold or not yet due stops the run as
        // well.
        if (const std::string_view missing = CheckChargeAccounts(charge, station_.block); !missing.empty()) {
            ShowAccountsMissing(station_.console, charge, missing);
            return false;
        }

        // The bill-through month itself still counts as due. The approval file is searched last,
        // and only for a charge that has passed the other tests.
        const bool billable =
            type && charge.period() <= billThrough_ && (!approvals_ || FindApproval(charge));
        // A billable contract charge with status Bill comes out as invoiced, AsInvoiced and All:
        // it gets a key and postings, and stays in the master marked as invoiced. On a later run
        // that status gives no new key. A charge from another source is dropped from the master
        // once billed.
        const ChargeFate fate = FateOf(billable, charge.chargeStatus(), charge.chargeSource());
        // Comes before the append to the new master, because the key foretells that record's
        // number from the count so far, and before the status changes, so the invoice copy keeps
        // the status it was read with. FateOf sets invoiced only for a billable charge, so type is
        // present here.
        if (fate.invoiced) WriteInvoiceKey(charge, *type, fate.inNewMaster != InNewMaster::Dropped);
        if (fate.inNewMaster == InNewMaster::AsInvoiced)
            charge.status = Concat(static_cast<char>(ChargeStatus::Invoiced));
        if (fate.inNewMaster != InNewMaster::Dropped) newMaster_.Append(charge);
        if (profitPostings_ && fate.profitLines != ProfitLines::None)
            WriteProfitPostings(charge, fate.profitLines);
        return true;
    }

    bool FindApproval(const BillingRecord& charge) {
        position_.UseIndex(kApprovalSlot, approvals_->index().name());
        // A key with an empty media type finds the client's general approval, which serves when
        // the media type has none of its own.
        return approvals_->Find(MediaTypeKey(charge.clientCode, charge.mediaType)) ||
               approvals_->Find(MediaTypeKey(charge.clientCode, {}));
    }

    void WriteInvoiceKey(const BillingRecord& charge, const MediaTypeRecord& type, bool staysInMaster) {
        // With 7 records in the new master so far the key is given 8, the number the charge takes
        // when Extract appends it next; 00000 marks a charge that does not stay.
        keys_.Append({.clientCode = charge.clientCode,
                      .groupCode = type.billingGroup,
                      .mediaType = charge.mediaType,
                      .billingYear = charge.billingYear,
                      .billingMonth = charge.billingMonth,
                      .contractNumber = charge.contractNumber,
                      .chargeRecordNumber = RecordNumberText(invoiceCharges_.Append(charge)),
                      .newMasterRecordNumber =
                          staysInMaster ? RecordNumberText(newMaster_.count() + 1) : Text<5>{"00000"}});
    }

    void WriteProfitPostings(const BillingRecord& charge, ProfitLines lines) {
        const MonthAndYear period = options_.profitPeriod();
        for (const BillingLine& line : charge.billingLines()) {
            if (std::abs(line.amount.number()) >= kSmallestPosting) {
                profitPostings_->Append({.clientCode = charge.clientCode,
                                         .periodYear = period.year,
                                         .periodMonth = period.month,
                                         .category = line.category,
                                         .amount = Text<12>{RightJustify(line.amount, 12)}});
            }
            // Stands outside the amount test, so that NetOnly ends after the first line even when
            // that line was too small to post.
            if (lines == ProfitLines::NetOnly) return;
        }
    }

    Workstation& station_;
    const BillingOptions& options_;
    RunPosition& position_;
    // Members are initialised in the order declared, so this has to stand above the files opened
    // through it, as master_ has to stand above progress_, which takes its count.
    const Files& files_ = station_.files;
    const int billThrough_ = options_.billThroughPeriod().period();

    KeyedFile<BillingRecord> master_{files_, MasterFile(), Buffering::Mapped};
    KeyedFile<MediaTypeRecord> types_{files_, MediaTypeFile()};
    std::optional<KeyedFile<ApprovalRecord>> approvals_;
    RecordFile<BillingRecord> newMaster_{files_, kNewMaster, OpenMode::Replace, Buffering::Stream};
    RecordFile<BillingRecord> invoiceCharges_{files_, kNewInvoiceCharges, OpenMode::Replace,
                                              Buffering::LastPass};
    RecordFile<InvoiceKeyRecord> keys_{files_, kUnsortedKeys, OpenMode::Replace, Buffering::Stream};
    std::optional<RecordFile<ProfitPostingRecord>> profitPostings_;
    Progress progress_{station_, master_.data().count()};
};

}  // namespace

ExtractionResult ExtractCharges(Workstation& station, const BillingOptions& options, RunPosition& position) {
    return Extraction{station, options, position}.Run();
}

}  // namespace ordax
