// The walk through one media type's charges that a worksheet makes, in the order of the master's index.
#pragma once

#include "store/keyed_file.h"

namespace ordax {

class ChargeWalk {
public:
    explicit ChargeWalk(const Files& files) : master_{files, MasterFile()} {}

    /// Goes to the media type's first charge. False when it has none.
    bool Start(const MediaTypeRecord& type);

    /// The charge at the position; at the end of the index, the last one.
    const BillingRecord& charge() const { return charge_; }
    bool atEndOfIndex() const { return atEndOfIndex_; }
    /// Whether the position is still on a charge of the media type.
    bool withinType() const;

    void Next();
    /// Moves on to the next charge that is not invoiced, of whichever media type.
    void NextUnbilled();

private:
    KeyedFile<BillingRecord> master_;
    std::string typeKey_;
    BillingRecord charge_;
    bool atEndOfIndex_ = false;
    /// The key at which the last run of invoiced charges ended: the sentinel, if it ran to the end. A master
    /// of invoiced contracts would otherwise be walked to its end once for every media type.
    std::string endOfInvoicedRun_;
};

}  // namespace ordax
