/*
 * Holds a form's definition and current page, and draws both onto the screen. Loading settles
 * today's defaults and the day-first columns once, while InputOrder works out the visiting order
 * at each call from the types as they then are. PaintFormPage clears the screen and draws the
 * fixed lines, so field values must be shown after it.
 */
#include "engine/form.h"

#include <numeric>

namespace ordax {

using enum FieldType;

void Form::LoadFormDefinition(FormDefinition definition) {
    definition_ = std::move(definition);
    const DateTime today = station_.clock.now();
    for (int number = 1; number <= fieldCount(); ++number) {
        FieldDefinition& field = (*this)[number];
        if (field.defaultValue == kToday && IsDatePart(field.type)) {
            field.defaultValue = field.type == DateMonth ? today.mm()
                                 : field.type == DateDay ? today.dd()
                                                         : today.yy();
        }
        // Only the columns trade places, so month and day need to share a row. The field numbers
        // keep their meaning.
        if (yieldsToDay(number)) std::swap(field.column, (*this)[number + 1].column);
    }
}

bool Form::isType(int field, FieldType type) const {
    return field >= 1 && field <= fieldCount() && (*this)[field].type == type;
}

bool Form::yieldsToDay(int field) const {
    return station_.block.station.dateOrder() == DateOrder::DayFirst && isType(field, DateMonth) &&
           isType(field + 1, DateDay);
}

std::vector<int> Form::InputOrder() const {
    std::vector<int> order(fieldCount());
    std::iota(order.begin(), order.end(), 1);
    for (int field = 1; field < fieldCount(); ++field) {
        if (yieldsToDay(field)) std::swap(order[field - 1], order[field]);
    }
    return order;
}

void Form::TurnPage(int direction) {
    const int pages = 1 + static_cast<int>(std::ranges::count(definition_.lines, kEndOfPage));
    // Adding `pages` keeps the sum from going negative: from page 0 of 3, a step of -1 gives (0 +
    // 3 - 1) % 3 = 2.
    currentPage_ = (currentPage_ + pages + direction) % pages;
}

void Form::PaintFormPage() const {
    const EntryScreen screen{station_};
    screen.ClearScreenWithHeader();
    int page = 0;
    int row = kFirstFormRow;
    for (const std::string& line : definition_.lines) {
        if (line == kEndOfPage) {
            ++page;
        } else if (page == currentPage_ && row <= kCommandRow) {
            screen.Show(row++, 1, line);
        }
    }
}

void Form::DisplayField(int field) const {
    const FieldDefinition& shown = (*this)[field];
    if (shown.row == 0) return;
    const EntryScreen screen{station_};
    // Blanks of the field's full width hide the input and wipe what stood there.
    screen.Show(shown.row, shown.column, shown.hidden() ? Blanks(shown.value.length()) : shown.value.text(),
                screen.field());
}

}  // namespace ordax
