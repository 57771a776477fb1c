#include "common/station_string.h"

#include "common/text.h"

namespace ordax {
namespace {

constexpr std::size_t kStationCodeLength = 3;

}  // namespace

int StationString::code(std::size_t position) const {
    return position <= text.size() ? static_cast<unsigned char>(text[position - 1]) : 0;
}

void StationString::SetCode(std::size_t position, int value) {
    if (text.size() < OptionsRequest2) text.resize(OptionsRequest2, ' ');
    text[position - 1] = static_cast<char>(value);
}

Colour StationString::colours(Position pair) const {
    const Colour colour = MakeColour(code(pair), code(pair + 1));
    return colour.fore == colour.back ? kNormal : colour;
}

void StationString::SetColours(Position pair, Colour colour) {
    SetCode(pair, colour.fore);
    SetCode(pair + 1, colour.back);
}

std::string StationString::stationCode() const {
    return std::string{Mid(text, StationCode, kStationCodeLength)};
}

void StationString::SetStationCode(std::string_view stationCode) {
    for (std::size_t i = 0; i < kStationCodeLength; ++i) SetCode(StationCode + i, stationCode.at(i));
}

bool StationString::isKey(KeyCode pressed, Position position) const {
    return pressed != key::Unknown && pressed == ExtendedKey(code(position));
}

bool IsStationCode(std::string_view text) {
    return text.size() == kStationCodeLength &&
           UpperCase(text).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
}

}  // namespace ordax
