// The parameters of a workstation, at fixed positions of one string that travels in the CommonBlock.
#pragma once

#include <string>
#include <string_view>

#include "common/colour.h"
#include "common/dates.h"
#include "common/keys.h"

namespace ordax {

/// Every position of an empty string reads as 0.
struct StationString {
    /// 1-based. A colour pair is its foreground followed by its background.
    enum Position : std::size_t {
        NetworkFlag = 1,
        StationCode = 2,
        HeaderColours = 62,
        LineColours = 64,
        HeaderBorderColor = 66,
        TextColours = 67,
        FieldColours = 69,
        WarningColours = 71,
        PromptColours = 73,
        DateOrderFlag = 106,
        ListKey = 174,
        UtilityKey = 175,
        UtilityKey2 = 176,
        ListKey2 = 177,
        NoPromptCycle = 180,
        OptionsRequest1 = 300,
        OptionsRequest2 = 301,
    };

    std::string text;

    int code(std::size_t position) const;
    void SetCode(std::size_t position, int value);
    /// A pair that could not be read, as in an empty string, gives the normal colours.
    Colour colours(Position pair) const;
    void SetColours(Position pair, Colour colour);

    bool networkFlag() const { return code(NetworkFlag) != 0; }
    std::string stationCode() const;
    void SetStationCode(std::string_view stationCode);
    DateOrder dateOrder() const {
        return code(DateOrderFlag) == 0 ? DateOrder::DayFirst : DateOrder::MonthFirst;
    }
    bool noPromptCycle() const { return code(NoPromptCycle) == 'X'; }
    bool isListKey(KeyCode pressed) const { return isKey(pressed, ListKey) || isKey(pressed, ListKey2); }
    bool isUtilityKey(KeyCode pressed) const {
        return isKey(pressed, UtilityKey) || isKey(pressed, UtilityKey2);
    }

private:
    bool isKey(KeyCode pressed, Position position) const;
};

/// Three letters or digits.
bool IsStationCode(std::string_view text);

}  // namespace ordax
