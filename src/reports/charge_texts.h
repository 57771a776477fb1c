// Pieces of a charge as the master file list and the verification list both print them.
#pragma once

#include "records/billing_record.h"

namespace ordax {

/// A percentage as it is stored, with its sign; a blank when there is none.
inline std::string PercentText(const Text<5>& percent) {
    return percent.number() > 0 ? Concat(percent, '%') : " ";
}

inline std::string ExpiryText(const BillingRecord& charge, DateOrder order) {
    const std::string date = charge.discountExpires.shown(order);
    return date.starts_with("  ") ? " " : date;
}

/// The four description lines and the comments.
inline std::array<Text<50>, 5> TextsOf(const BillingRecord& charge) {
    const auto& [first, second, third, fourth] = charge.description;
    return {first, second, third, fourth, charge.comments};
}

}  // namespace ordax
