/*
 * Feeds raw terminal bytes to TakeKey and to a Console, and checks the keys, screen cells and
 * frames that come out. ConsoleOnAScript is at once the terminal and the clock of the console it
 * tests: keys are decoded from the text in typed, and time passes when a test or Sleep adds to it,
 * so no test really waits.
 */
#include "platform/console.h"

#include <gmock/gmock.h>

#include "platform/key_decoder.h"

namespace ordax::test {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;

// Takes a copy because TakeKey removes what it decodes. The false says that no more bytes will
// come, so a lone Esc is a key and not the start of a sequence.
std::vector<KeyCode> KeysIn(std::string input) {
    std::vector<KeyCode> keys;
    while (const std::optional<KeyCode> pressed = TakeKey(input, false)) keys.push_back(*pressed);
    return keys;
}

TEST(KeyDecoder, KnowsTheKeysOfEachFamilyOfTerminals) {
    // An octal escape ends after three digits, so "\0331" is Esc followed by the digit 1.
    const std::pair<const char*, int> scanCodes[]{
        {"\033OP", 59},   {"\033[11~", 59}, {"\033[[A", 59}, {"\0331", 59},   {"\033[20~", 67},
        {"\033[21~", 68}, {"\0330", 68},    {"\033[2~", 82}, {"\033[3~", 83}, {"\033[5~", 73},
        {"\033[6~", 81},  {"\033[F", 79},   {"\033[4~", 79}, {"\033OA", 72},  {"\033[Z", 15},
    };
    for (const auto& [bytes, code] : scanCodes)
        EXPECT_THAT(KeysIn(bytes), ElementsAre(ExtendedKey(code))) << bytes + 1;
    EXPECT_THAT(KeysIn("\033\033x\177\n"),
                ElementsAre(key::Esc, key::Esc, CharacterKey('x'), key::Backspace, key::Enter));
}

TEST(KeyDecoder, TypesNothingOfAnUnknownSequenceOrAWideCharacter) {
    const std::vector<KeyCode> keys = KeysIn("\033[15;2~€a");
    // The unknown sequence and the three bytes of the euro sign in UTF-8 each count as one key,
    // which leaves "a" as the third.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_FALSE(keys[0].printable() || keys[0] == key::Esc || keys[1].printable());
    EXPECT_EQ(keys[2], CharacterKey('a'));
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceThatComesInPieces) {
    std::string input;
    // With true, an unfinished sequence yields nothing and stays in input, so the next call sees
    // it with one more byte.
    for (const char byte : std::string_view{"\033[20"}) EXPECT_EQ(TakeKey(input += byte, true), std::nullopt);
    EXPECT_EQ(TakeKey(input += '~', true), key::F9);
}

class ConsoleOnAScript : public testing::Test, Terminal, Clock {
protected:
    std::string typed;
    milliseconds time{0};
    int frames = 0;
    // Declared after the fields that the overrides use, so that they exist for as long as the
    // console does.
    Console console{*this, *this};

private:
    void Show(const Screen& /*screen*/) override { ++frames; }
    std::optional<KeyCode> WaitKey(std::optional<milliseconds> /*timeout*/) override { return PollKey(); }
    /// The descriptor is ready once the script has been typed.
    std::optional<KeyCode> WaitKeyOr(int /*descriptor*/) override { return PollKey(); }
    std::optional<KeyCode> PollKey() override { return TakeKey(typed, false); }
    void DiscardKeys() override { typed.clear(); }
    void Beep() override {}
    void Tone(int /*hertz*/, milliseconds /*duration*/) override {}
    DateTime now() override { return {}; }
    milliseconds elapsed() override { return time; }
    void Sleep(milliseconds duration) override { time += duration; }
};

TEST_F(ConsoleOnAScript, TextWrapsAtColumn80AndNeverScrolls) {
    // Rows and columns count from 1 and cells from 0. The "b" wraps to the start of row 25; the
    // "d" has no row to go to and is dropped, where scrolling would have moved the "a".
    console.PrintAt(24, 80, "ab");
    console.PrintAt(25, 80, "cd");
    const auto& cells = console.screen().cells;
    EXPECT_EQ((std::string{cells[23][79].glyph, cells[24][0].glyph, cells[24][79].glyph}), "abc");
}

TEST_F(ConsoleOnAScript, ACounterIsShownAtMostThirtyTimesASecondAndAlwaysBeforeAWait) {
    for (; time <= milliseconds{1000}; ++time) console.PollKey();
    EXPECT_THAT(frames, testing::AllOf(testing::Ge(20), testing::Le(30)));
    frames = 0;
    // A frame is due before a wait even if the last one was shown a moment ago.
    console.WaitKey(milliseconds{1});
    EXPECT_EQ(frames, 1);
}

TEST_F(ConsoleOnAScript, FunctionKeysTypeDigitsWhereAProgramAsksForThat) {
    console.SetFunctionKeys(FunctionKeys::Digits);
    typed = "\033OP\033[21~\033[A";
    for (const KeyCode expected : {CharacterKey('1'), CharacterKey('0'), key::Up})
        EXPECT_EQ(console.WaitKey(), expected);
}

TEST_F(ConsoleOnAScript, LookingForEscKeepsOtherKeysUnlessEscIsAmongThem) {
    typed = "ab";
    EXPECT_FALSE(console.TakeEscape());
    EXPECT_EQ(console.WaitKey(), CharacterKey('a'));
    // The "b" is still kept from before. Finding Esc discards it, so the poll afterwards has
    // nothing to return.
    typed = "\033";
    EXPECT_TRUE(console.TakeEscape());
    EXPECT_EQ(console.PollKey(), std::nullopt);

    // Waiting on something else is the same, and a function key is typed as the program has asked.
    console.SetFunctionKeys(FunctionKeys::Digits);
    typed = "a\033[21~";
    EXPECT_FALSE(console.AwaitUnlessEscape(-1));
    EXPECT_EQ(console.WaitKey(), CharacterKey('a'));
    EXPECT_EQ(console.WaitKey(), CharacterKey('0'));
    typed = "a\033\033[21~";
    EXPECT_TRUE(console.AwaitUnlessEscape(-1));
    // Reading stops at Esc: the "a" before it is dropped, but the function key after it is still
    // unread.
    EXPECT_EQ(typed, "\033[21~");
    EXPECT_EQ(console.PollKey(), CharacterKey('0'));
}

}  // namespace
}  // namespace ordax::test
