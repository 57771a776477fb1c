// What the tests of the forms have in common: keys that are often typed, and places on the screen.
#pragma once

#include "support/operator.h"

namespace ordax::test {

inline std::string Times(int count, std::string_view key) {
    std::string keys;
    while (count-- > 0) keys += key;
    return keys;
}

/// Leaves so many fields as they are.
inline std::string Pass(int fields) { return Times(fields, "<Enter>"); }

/// A row that has nothing but this text, in its middle.
inline std::string Centred(std::string_view text) {
    return Concat(Blanks((80 - Length(text)) / 2), TrimRight(text));
}

/// For rows without box characters.
inline std::string TextAt(const Operator& someone, int row, int column, int width) {
    return LeftJustify(Mid(someone.row(row), column, width), width);
}

MATCHER_P2(HasCursorAt, row, column, "") {
    *result_listener << "has it at " << arg.cursor().first << ", " << arg.cursor().second;
    return arg.screen().cursorShown && arg.cursor() == std::pair{row, column};
}

inline auto IsAtEntryMenu() { return Shows("<F1>=Add   <F4>=Search"); }
inline auto IsAtRecordMenu() { return Shows("<F2>=Chg <F3>=Del"); }

// The form of CHGENTRY

/// From the client code to the first line of the description, and to the gross amount.
inline const std::string kToDescription = Pass(7);
inline const std::string kToGross = Pass(13);

/// From the entry menu to the record menu over a charge.
inline std::string FindContract(std::string_view contract) { return Concat("<F4><Enter>", contract, "<F9>"); }

inline std::string ContractShown(const Operator& someone) {
    return std::string{Trim(TextAt(someone, 4, 18, 18))};
}

/// Fills in a new charge as far as its gross amount.
inline std::string NewCharge(std::string_view client, std::string_view mediaType,
                             std::string_view contract = "k1") {
    return Concat(client, "<Enter>", contract, "<Enter>", mediaType, Pass(3), "c", Pass(2), "Spots", Pass(6));
}

}  // namespace ordax::test
