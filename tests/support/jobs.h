// The jobs that the system tests interrupt, typed at the real programs, and the books by which they judge
// what an interruption left.
#pragma once

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/office.h"

namespace ordax::test {

/// What the menu shows at the foot of its screen.
inline constexpr std::string_view kMenu = "<Esc>=Leave";

/// A save in charge entry at station A01.
struct Save {
    const char* name;
    const char* keys;  ///< From the menu to the key that saves, which comes last.
};

/// An add of NEW-1, a change of BF-2001's description, a delete of BF-2001, and a save of BF-2001 that
/// changes nothing, on the sample's books.
extern const std::array<Save, 4> kSaves;

inline void PrintTo(const Save& save, std::ostream* stream) { *stream << save.name; }

/// Types the keys of the save, and then leaves. The exit status of the run.
int RunSave(std::vector<std::string> command, const Save& save);

/// A charge, or an entry of a log, which begins with one, with the date and the time of its stamp blotted
/// out, since the programs read the clock; a record of zeros as it is.
std::string WithoutItsMoment(std::string charge);

/// What a save changes: the charges of the master and the entries of station A01's log, each record with
/// the moment of its stamp blotted out. A record cut short is "a piece".
struct ChargeBooks {
    std::vector<std::string> master;
    std::vector<std::string> log;

    explicit ChargeBooks(const Office& office);
    bool operator==(const ChargeBooks&) const = default;
};

/// `cp -a FROM/. TO/`: a copy of a data directory, or a backup restored over the files that are there, as
/// the operator does it.
void CopyInto(const Office& from, const Office& to);

/// Starts the menu, and leaves it. What it showed as it came up.
std::string MenuShown(const Office& office);

/// Bills all that is due from the menu, and leaves without printing. The exit status of the run.
int Bill(std::vector<std::string> command);

/// Bills all that is due from the menu, prints it and says that it printed well, and leaves.
void BillAndPrint(const Office& office);

/// Every file, with the moments of a billing run blotted out: when the receivables were posted, and when
/// the invoices were made.
std::map<std::string, std::string> BilledBooks(const Office& office);

/// Every file but one, which may be too large to read, and but the print folder.
std::map<std::string, std::string> BooksBut(const Office& office, std::string_view large);

/// The names of the files that differ between two sets of books, or that only one of them holds.
std::string Differences(const std::map<std::string, std::string>& left,
                        const std::map<std::string, std::string>& right);

}  // namespace ordax::test
