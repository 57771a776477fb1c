// Groups of fields that several records have.
#pragma once

#include "common/dates.h"
#include "common/text.h"

namespace ordax {

/// A date stored month first, two digits a part.
struct StoredDate {
    Text<2> month;
    Text<2> day;
    Text<2> year;

    static StoredDate Of(const DateTime& moment) {
        return {Text<2>{moment.mm()}, Text<2>{moment.dd()}, Text<2>{moment.yy()}};
    }

    /// The form in which dates are compared. A blank date is below every other.
    std::string yymmdd() const { return Concat(year, month, day); }
    std::string shown(DateOrder order) const { return DateInOrder(month, day, year, order); }
};

/// When a record was last added or changed.
struct ChangeStamp {
    StoredDate date;
    Text<2> hour;
    Text<2> minute;
};

/// Where `field` lies in `record`, counting from 0.
template <RecordLayout Record, RecordLayout Field>
std::size_t OffsetIn(const Record& record, const Field& field) {
    return ImageOf(field).data() - ImageOf(record).data();
}

}  // namespace ordax
