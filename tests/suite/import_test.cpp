/*
 * Loads CSV text of four kinds into an office and compares the fixed-length records byte by byte.
 * The accepted inputs show how codes are filled out, text is converted and existing records are
 * updated. The refused ones must throw a LineError that begins with the line at fault, and must
 * leave every file as it was, including when earlier rows were good.
 */
#include "suite/import.h"

#include "index/index_engine.h"
#include "support/office.h"

namespace ordax::test {
namespace {

using testing::StartsWith;
using testing::ThrowsMessage;

constexpr std::string_view kClientHeader = "code,name,address1,address2,city_line,contact,total_due_phrase\n";

TEST(Import, ShapesCodesAsTheFormsDoAndPutsEachColumnInItsPlace) {
    const Office office{Contents::Fresh};
    // The code a7 is raised to upper case and filled with zeros to four characters, 00A7, and é is
    // stored as the single byte \x82. The quotes let the city line contain a comma.
    office.Import("clients", Concat(kClientHeader, "a7,Café Nord,1 Quay,Floor 2,\"Bath, ME\",Jo,PAY THIS\n"));
    office.Import("employees", "code,name\r\n7,Ann Lee\r\n");
    office.Import("accounts", "account,name,type\n120.5,Cash,n\n");
    office.Import("categories", "code,name\n5,Print");

    // Contact and phrase are 25 characters each; the 66 and 74 added to them are bytes that no
    // column supplies, which are left blank in a new record.
    EXPECT_EQ(
        office.Read("CLIENT.DAT"),
        Concat("00A7", LeftJustify("Caf\x82 Nord", 32), LeftJustify("1 Quay", 32), LeftJustify("Floor 2", 32),
               LeftJustify("Bath, ME", 30), LeftJustify("Jo", 25 + 66), LeftJustify("PAY THIS", 25 + 74)));
    EXPECT_EQ(office.Read("EMPLOYEE.DAT"), LeftJustify("007Ann Lee", 96));
    EXPECT_EQ(office.Read("GLACCTNN.DAT"), LeftJustify("0120.50Cash", 37) + "N       ");
    EXPECT_EQ(office.Read("PRCAT.DAT"), LeftJustify("005Print", 33));
    // The index key is one character longer than the code, with a further zero in front.
    EXPECT_TRUE(IndexEngine::IndexOpen(office.files(), "CLIENT.IDX").IndexFind("000A7"));
}

TEST(Import, ReplacesByKeyAndKeepsTheBytesThatBelongToTheOwningModule) {
    const Office office{Contents::Fresh};
    // Code and name fill the first 28 bytes. "payroll" stands just behind them, where no column
    // reaches, and must survive the replacement.
    office.Fill(EmployeeFile(), {RecordFrom<EmployeeRecord>(LeftJustify("007Old name", 28) + "payroll")});
    // One record replaced and one added: both are stored, and both are counted.
    EXPECT_EQ(office.Import("employees", "code,name\n8,Second\n7,Ann\n"), 2);
    // Record 7 keeps its place at the front although the CSV gives 8 first.
    EXPECT_EQ(office.Read("EMPLOYEE.DAT"),
              LeftJustify("007Ann", 28) + LeftJustify("payroll", 68) + LeftJustify("008Second", 96));
}

TEST(Import, TakesASpreadsheetsEmptyRowsAndPunctuation) {
    const Office office{Contents::Fresh};
    // Rows with nothing but commas and blanks are passed over, even with more columns than the
    // header. The no-break space after 7 is trimmed, the one inside the name becomes a plain
    // blank, and curly quotes and the dash become their plain forms.
    office.Import("employees", "code,name\n,\n7\u00A0,“Jo”\u00A0O’Neil–Day\n , \n,,,\n");
    EXPECT_EQ(office.Read("EMPLOYEE.DAT"), LeftJustify("007\"Jo\" O'Neil-Day", 96));
}

TEST(Import, ABadRowIsNamedByItsLineAndNothingIsLoaded) {
    const Office office;
    const auto before = office.Snapshot("");
    const std::tuple<const char*, std::string, const char*> cases[]{
        {"employees", "", "line 1: the header row must be code,name"},
        {"employees", "name,code\nAnn,7", "line 1: the header row must be code,name"},
        {"employees", "code,name\n7,Ann\n\n8", "line 4: expected 2 columns"},
        {"employees", "code,name\n7,Ann\n ,Bo", "line 3: code is missing"},
        {"employees", "code,name\n1234,Bo", "line 2: code is longer than 3"},
        {"employees", "code,name\n7," + Repeat('n', 26), "line 2: name is longer than 25"},
        {"employees", "code,name\n7,\033[2J", "line 2: name holds the control character U+001B,"},
        {"employees", "code,name\n7,\"Ann\nLee\"", "line 2: name holds a line break,"},
        {"employees", "code,name\n7,Łucja", "line 2: name holds \"Ł\" (U+0141), which cannot be stored"},
        {"employees", "code,name\né,Ann", "line 2: code holds \"é\""},
        {"employees", "code,name\n7,Ann\n8,Ren\xE9 Roy", "line 3: the file is not UTF-8"},
        {"accounts", "account,name,type\n10000,Cash,N", "line 2: account"},
        {"accounts", "account,name,type\n12x,Cash,N", "line 2: account"},
        {"categories", "code,name\n0,None", "line 2: code"},
        // One key twice, however it is written: which of the two was meant cannot be known.
        {"clients", Concat(kClientHeader, "93,A,,,,,\n94,B,,,,,\n0093,C,,,,,\n"),
         "line 4: code 0093 is on line 2 too"},
        {"clients", Concat(kClientHeader, "a7,A,,,,,\n\n00A7,C,,,,,\n"),
         "line 4: code 00A7 is on line 2 too"},
        {"employees", "code,name\n7,Ann\n8,Bo\n007,Cy", "line 4: code 007 is on line 2 too"},
        {"accounts", "account,name,type\n120.5,Cash,N\n130,Bank,N\n0120.50,Till,N",
         "line 4: account 0120.50 is on line 2 too"},
        {"categories", "code,name\n5,Print\n6,Radio\n005,Press", "line 4: code 005 is on line 2 too"},
    };
    for (const auto& [kind, csv, message] : cases)
        EXPECT_THAT([&] { office.Import(kind, csv); }, ThrowsMessage<LineError>(StartsWith(message))) << csv;
    // One comparison after the loop covers all the cases, since whatever any of them stored would
    // still be there.
    EXPECT_EQ(office.Snapshot(""), before);
}

}  // namespace
}  // namespace ordax::test
