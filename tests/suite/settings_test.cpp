/*
 * Checks how the text of ORDAX.INI and SUPERVSR.INI becomes settings. The ORDAX.INI tests write a
 * file into a fresh data directory, build a block for station b07 from it and look at the block's
 * fields, while the supervisor's settings are read by a call of their own. The office belongs to
 * one test, so what one step writes is still there for the next step of that test.
 */
#include "suite/settings.h"

#include "store/settings_file.h"
#include "support/office.h"

namespace ordax::test {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

class Settings : public testing::Test {
protected:
    CommonBlock BlockFrom(std::string_view file, std::string_view text) const {
        office.Write(file, text);
        return NewCommonBlock(office.files(), "b07");
    }

    const Office office{Contents::Fresh};
};

TEST_F(Settings, AsInitWritesThemAreTheDefaults) {
    // The list is built before the loop writes anything, so the first pass holds the text that the
    // fresh directory came with. The second pass has an empty file and must give the same block.
    for (const std::string& text : {office.Read("ORDAX.INI"), std::string{}}) {
        const CommonBlock block = BlockFrom("ORDAX.INI", text);
        EXPECT_TRUE(block.glInstalled && block.arInstalled && block.apInstalled && block.prInstalled &&
                    block.billingInstalled);
        EXPECT_GE(block.station.text.size(), 301);
        // The station was given as "b07" and stands here in capitals after a zero byte. In the
        // next test, whose file sets network and date_order, bytes 0 and 105 come out the other
        // way round.
        EXPECT_EQ(block.station.text.substr(0, 4), Concat('\0', "B07"));
        EXPECT_NE(block.station.text[105], '\0');
        EXPECT_EQ(block.suite.printer, "print");
        EXPECT_EQ(block.suite.printCommand + block.pageSetupString + block.printerResetString, "");
    }
}

TEST_F(Settings, ReachTheBlockHoweverTheEditorWroteTheFile) {
    // One file mixes a byte order mark, both kinds of line end, a tab, an empty line, missing
    // blanks around the sign, and a last line without an end.
    const CommonBlock block = BlockFrom("ORDAX.INI",
                                        "\xEF\xBB\xBF# Ours\r\n"
                                        "company = Café #4 # by the door\r\n"
                                        "\tgeneral_ledger=NO\n\n"
                                        "payables = no\n"
                                        "network = yes\n"
                                        "date_order = day-first\n"
                                        R"(printer_reset = \x1b@\x00)");
    // The two UTF-8 bytes of the é become the single byte 0x82. The # before the 4 belongs to the
    // value, while the one with a blank after it starts a comment.
    EXPECT_EQ(block.headerText, "Caf\x82 #4");
    EXPECT_TRUE(!block.glInstalled && block.arInstalled && !block.apInstalled && block.prInstalled);
    EXPECT_NE(block.station.text[0], '\0');
    EXPECT_EQ(block.station.text[105], '\0');
    // The zero byte is joined on as a character, because a plain literal would be compared only up
    // to its first zero.
    EXPECT_EQ(block.printerResetString, Concat("\x1B@", '\0'));
}

TEST_F(Settings, AMistakeIsNamedByItsLineAndNeverShowsASecretOrAControlCode) {
    const std::tuple<const char*, const char*, const char*> cases[]{
        {"ORDAX.INI", "colour = blue", "unknown key \"colour\""},
        {"ORDAX.INI", "\033[2J\a = 1", "unknown key \"?[2J?\""},
        {"ORDAX.INI", "network", "expected \"key = value\""},
        {"ORDAX.INI", "network = maybe", "network must be yes or no"},
        {"ORDAX.INI", R"(page_setup = \x1)",
         R"(page_setup must be text in which each backslash begins \xNN)"},
        {"SUPERVSR.INI", "supervisor_station = A/1", "supervisor_station must be three letters or digits"},
        {"SUPERVSR.INI", "period_change_word = SECRET", "period_change_word must be two letters"},
    };
    for (const auto& [file, line, problem] : cases) {
        EXPECT_THAT([&] { BlockFrom(file, Concat("# First\n\n", line)); },
                    ThrowsMessage<ProgramError>(StrEq(Concat(file, ", line 3: ", problem))));
        // Later cases turn to the other file, and a mistake left in this one could be reported in
        // its place.
        office.Write(file, "");
    }
}

TEST_F(Settings, TheSupervisorHasNoBuiltInStationOrWord) {
    // Each call reads the file again. Joining the two settings lets one comparison cover both: s01
    // and ok give "S01OK".
    const auto both = [&] {
        const SupervisorSettings settings = ReadSupervisorSettings(office.files());
        return settings.supervisorStationCode + settings.periodChangeWord;
    };
    EXPECT_EQ(both(), "");
    office.Write("SUPERVSR.INI", "supervisor_station = s01\nperiod_change_word = ok\n");
    EXPECT_EQ(both(), "S01OK");
    office.files().Remove("SUPERVSR.INI");
    EXPECT_EQ(both(), "");
}

}  // namespace
}  // namespace ordax::test
