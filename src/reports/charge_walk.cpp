/*
 * Follows the master's index from a media type's first charge, keeping the last charge read and an
 * end flag. Start has to come first, as it sets the key that withinType() compares.
 */
#include "reports/charge_walk.h"

namespace ordax {

bool ChargeWalk::Start(const MediaTypeRecord& type) {
    typeKey_ = MediaTypeKey(type.clientCode, type.mediaType);
    const IndexResult first =
        master_.index().IndexFindPrefix(BillingKeyPrefix(type.clientCode, type.mediaType));
    if (first) charge_ = master_.Read(first);
    atEndOfIndex_ = false;
    return static_cast<bool>(first);
}

bool ChargeWalk::withinType() const {
    return !atEndOfIndex_ && MediaTypeKey(charge_.clientCode, charge_.mediaType) == typeKey_;
}

void ChargeWalk::Next() {
    const IndexResult entry = master_.index().IndexNext();
    atEndOfIndex_ = !entry;
    if (entry) charge_ = master_.Read(entry);
}

void ChargeWalk::NextUnbilled() {
    const std::string sentinel = SentinelKey(MasterFile().keyLength());
    for (Next(); !atEndOfIndex_ && charge_.chargeStatus() == ChargeStatus::Invoiced; Next()) {
        // Outside the media type and below the remembered key, the walk stops early. The charge
        // may then still be an invoiced one, but withinType() is false.
        if (!withinType() && master_.index().key() < endOfInvoicedRun_) {
            atEndOfIndex_ = endOfInvoicedRun_ == sentinel;
            return;
        }
    }
    if (!withinType()) endOfInvoicedRun_ = atEndOfIndex_ ? sentinel : std::string{master_.index().key()};
}

}  // namespace ordax
