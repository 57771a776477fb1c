// What a billing run does with each charge of the master.
#pragma once

#include "records/billing_record.h"

namespace ordax {

enum class InNewMaster { Dropped, Unchanged, AsInvoiced };
enum class ProfitLines { None, NetOnly, All };

struct ChargeFate {
    bool invoiced = false;
    InNewMaster inNewMaster = InNewMaster::Dropped;
    ProfitLines profitLines = ProfitLines::None;

    bool operator==(const ChargeFate&) const = default;
};

/// A charge is billable when its media type is on file, its month is due and, if the run asks for that,
/// it is approved.
constexpr ChargeFate FateOf(bool billable, ChargeStatus status, ChargeSource source) {
    using enum InNewMaster;
    if (!billable) {
        const bool finished = status == ChargeStatus::Cancelled ||
                              (status == ChargeStatus::Invoiced && source == ChargeSource::Invoice);
        return {false, finished ? Dropped : Unchanged};
    }
    const InNewMaster onceBilled = source == ChargeSource::Contract ? AsInvoiced : Dropped;
    switch (status) {
        case ChargeStatus::Bill: return {true, onceBilled, ProfitLines::All};
        case ChargeStatus::Invoiced: return {false, onceBilled};
        case ChargeStatus::Hold: return {false, Unchanged};
        case ChargeStatus::Cancelled: return {false, Dropped, ProfitLines::NetOnly};
    }
    return {};
}

}  // namespace ordax
