/*
 * Checks what a newly set up data directory holds, for a fresh office, for the default sample and
 * for a sample built on a chosen date. Data files are read back as bytes or fixed-length records,
 * and their indexes are opened separately, so each half of a file is checked by itself. Every test
 * makes its own Office, so none depends on what another left.
 */
#include "suite/data_directory.h"

#include <filesystem>
#include <set>

#include "index/index_engine.h"
#include "support/office.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

TEST(Init, WritesEveryFileThatTheProgramsExpect) {
    const Office office{Contents::Fresh};
    for (const std::string name : {"MBMASTER", "MBTYPE", "MBAPPRVD", "MB2GL", "ARCHARG", "APXREF", "CLIENT",
                                   "EMPLOYEE", "GLACCTNN", "PRCAT"}) {
        EXPECT_EQ(office.Read(name + ".DAT"), "") << name;
        EXPECT_FALSE(IndexEngine::IndexOpen(office.files(), name + ".IDX").IndexFirst()) << name;
    }
    EXPECT_EQ(office.Read("ORPARM.DAT").size(), 256);
    EXPECT_EQ(office.Read("ARCTLGL.DAT").size(), 512);

    const auto control = office.Records<Text<750>>("MBCTL.DAT");
    // An assertion that ends the test, because control[1] is read below.
    ASSERT_EQ(control.size(), 2);
    EXPECT_TRUE(control[0].blank());
    EXPECT_EQ(control[1].letter(), '2');

    std::vector<std::string> described;
    // BytesAt counts from 1 and includes both ends: bytes 1 to 12 are a name padded to eight and a
    // length right-aligned in four, as in "MB2GL     48".
    for (const auto& entry : office.Records<Text<379>>("ORIDX.DAT"))
        described.push_back(BytesAt(entry, 1, 12));
    EXPECT_THAT(described, IsSupersetOf({"MBMASTER 476", "MBMASNEW 476", "MBLOG?   484", "MB2GL     48",
                                         "ARCHARG  256", "APXREF    64"}));

    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(office.path("SUPERVSR.INI")).permissions(),
              perms::owner_read | perms::owner_write);
}

TEST(Init, TheSampleIsIndexedByTheKeysThatTheBatchProgramsSearch) {
    const Office office;
    // The trailing blanks belong to the key, since the comparison takes its full width.
    const std::pair<const char*, const char*> firstKeys[]{
        {"MBMASTER.IDX", "10012MAGAZINE    2603BF-2001           "},
        {"MBTYPE.IDX", "0012*DEFAULT    "},
        {"CLIENT.IDX", "00012"},
        {"EMPLOYEE.IDX", "101"},
    };
    for (const auto& [name, key] : firstKeys) {
        IndexEngine index = IndexEngine::IndexOpen(office.files(), name);
        ASSERT_TRUE(index.IndexFirst()) << name;
        EXPECT_EQ(index.key(), key);
    }
}

TEST(Init, TheSampleHasEveryMethodAndItsFutureChargesCrossTheYearEnd) {
    const Office office{Contents::Nothing};
    InitSampleAgency(office.files(), {2026, 12, 31});
    std::set<char> methods;
    for (const MediaTypeRecord& type : office.Records(MediaTypeFile()))
        methods.insert(type.billingMethod.letter());
    EXPECT_THAT(methods, ElementsAre('B', 'C', 'G', 'N', 'O', 'R'));
    std::set<std::string> months;
    for (const BillingRecord& charge : office.Records(MasterFile())) months.insert(BytesAt(charge, 27, 30));
    // A set of strings sorts by month before year, so December 2026 comes after both months of
    // 2027.
    EXPECT_THAT(months, ElementsAre("0127", "0227", "1226"));
}

}  // namespace
}  // namespace ordax::test
