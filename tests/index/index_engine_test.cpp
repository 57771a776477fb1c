/*
 * Tests the index engine at two levels: small cases whose exact bytes, node numbers and error
 * codes are known, and long random runs compared with a multimap. The fixture creates or opens an
 * index in an office without other contents, and closes it before its file is read. TreeReader
 * then takes the bytes apart independently of the engine, so the two cannot share a mistake in
 * reading. Damage is made by patching the closed file and opening it again.
 */
#include "index/index_engine.h"

#include <random>

#include "index/index_builder.h"
#include "support/office.h"
#include "tree_reader.h"

namespace ordax::test {
namespace {

using namespace std::string_literals;
using testing::AnyOf;
using testing::ElementsAre;
using testing::FieldsAre;

constexpr std::string_view kName = "TEST.IDX";

auto Found(int recordNumber) { return FieldsAre(IndexStatus::IndexOk, recordNumber); }
auto NotFoundAt(int recordNumber) { return FieldsAre(IndexStatus::IndexNotFound, recordNumber); }

/// Keys that ascend with their numbers.
std::string Key(int number) { return ZeroFilled(number, 16); }

class Index : public testing::Test {
protected:
    IndexEngine Create(int keyLength) const {
        return IndexEngine::IndexCreate(office.files(), kName, keyLength);
    }
    IndexEngine Open() const { return IndexEngine::IndexOpen(office.files(), kName); }

    IndexEngine WithKeysUpTo(int last) const {
        IndexEngine index = Create(16);
        // The keys go in ascending, so on a new index each gets its own number as record number;
        // later deletions by key and number rely on this.
        for (int number = 1; number <= last; ++number) index.IndexAdd(Key(number));
        return index;
    }

    std::string BytesOf(IndexEngine&& index) const {
        index.IndexClose();
        return office.Read(kName);
    }

    // The engine can be used again after IndexClose, and several tests go on with the same index.
    TreeReader TreeOf(IndexEngine& index) const {
        index.IndexClose();
        return TreeReader{office.Read(kName)};
    }

    // Record and byte both count from 1: record 3, byte 21 is offset 2 * 256 + 20 = 532.
    void Patch(int record, int byte, std::string_view bytes) const {
        office.files().Open(kName, OpenMode::Update).Write((record - 1) * 256 + byte - 1, bytes);
    }

    const Office office{Contents::Nothing};
};

TEST_F(Index, ANewOneIsAHeaderAndALeafWithTheSentinel) {
    office.Write(kName, Repeat('x', 2000));
    const std::string bytes = BytesOf(Create(16));
    ASSERT_EQ(bytes.size(), 512);
    // The s suffix is needed: without it the text would end at its first zero byte. Numbers have
    // their low byte first: root 2, key length 16, entry area 252 (14 entries of 16 + 2 bytes),
    // split at 126 (7 entries), and 2 records in the file.
    EXPECT_EQ(bytes.substr(0, 19), "C\2\0\0\1\x10\0\xFC\0\x7E\0\0\0\0\0\2\0\0\0"s);
    EXPECT_EQ(bytes.substr(256, 255), "D\x12\0"s + Repeat('\xFF', 16) + "\0\0"s + Blanks(234));
    EXPECT_THAT(Open().IndexFirst(), NotFoundAt(0));

    // The area is as many whole entries as fit, and the split is half of them, rounded down: keys
    // of 11 bytes make entries of 13, so 19 fit in 247 bytes and 9 of them make 117.
    for (const auto& [keyLength, area, split] : {std::tuple{18, 240, 120}, {27, 232, 116}, {11, 247, 117}}) {
        const TreeReader tree{BytesOf(Create(keyLength))};
        EXPECT_EQ(tree.number(1, 8), area);
        EXPECT_EQ(tree.number(1, 10), split);
    }
}

TEST_F(Index, AFullRootGivesItsLowerHalfToANewNodeUnderANewRoot) {
    // Thirteen keys and the sentinel are exactly the 14 entries a leaf can hold, so the next key
    // has to split it.
    EXPECT_EQ(BytesOf(WithKeysUpTo(13)).size(), 512);
    Patch(1, 21, "the manager's");
    IndexEngine index = Open();
    EXPECT_EQ(index.IndexAdd(Key(14)), 14);

    const TreeReader tree = TreeOf(index);
    EXPECT_EQ(tree.number(1, 2), 4);
    // The lower seven keys moved to node 3, while 8 to 14 and the sentinel stayed in node 2. An
    // inner entry carries the highest key of its child.
    EXPECT_THAT(tree.EntriesOf(4), ElementsAre(KeyAndNumber{Key(7), 3}, KeyAndNumber{Repeat('\xFF', 16), 2}));
    EXPECT_EQ(tree.EntriesOf(3).size(), 7);
    EXPECT_EQ(tree.EntriesOf(2).size(), 8);
    EXPECT_EQ(office.Read(kName).substr(20, 13), "the manager's");
}

TEST_F(Index, ALeafThatEmptiesIsTheNextNodeToBeUsed) {
    IndexEngine index = WithKeysUpTo(14);
    for (int number = 7; number >= 1; --number) index.IndexDelete(Key(number), number);
    EXPECT_THAT(TreeOf(index).freeNodes, ElementsAre(3));
    // Node 2 has 8 to 14 and the sentinel, so 15 to 20 fill it and 21 splits it. Its lower half,
    // ending in 14, must go to the freed node 3 rather than to a new node 5.
    for (int number = 15; number <= 21; ++number) index.IndexAdd(Key(number));
    EXPECT_THAT(TreeOf(index).EntriesOf(4).front(), KeyAndNumber(Key(14), 3));
}

TEST_F(Index, FindsPadTheirKeyPrefixesDoNotAndWalksStopAtEitherEnd) {
    IndexEngine index = Create(4);
    // Padded with blanks to four bytes, the key with \x01 sorts before plain AB, since 1 is below
    // the blank's 32. So the whole key AB is record 2, but the first key that begins with AB is
    // record 1.
    for (const char* key : {"AB\x01", "AB", "C"}) index.IndexAdd(key);
    EXPECT_THAT(index.IndexFind("AB"), Found(2));
    EXPECT_THAT(index.IndexFindPrefix("AB"), Found(1));
    EXPECT_THAT(index.IndexPrevious(), NotFoundAt(1));
    EXPECT_THAT(index.IndexNext(), Found(2));

    // A prefix that is not found still leaves the position at the next higher key, here C. Walking
    // past either end reports the entry it stays on; beyond the last key that is the sentinel,
    // with number 0.
    EXPECT_THAT(index.IndexFindPrefix("B"), NotFoundAt(3));
    EXPECT_THAT(index.IndexNext(), NotFoundAt(3));
    EXPECT_THAT(index.IndexPrevious(), Found(2));

    EXPECT_THAT(index.IndexFind("D"), NotFoundAt(0));
    EXPECT_THAT(index.IndexNext(), NotFoundAt(0));
}

TEST_F(Index, AFileThatIsMissingOrBeginsWithZeroHoldsNoIndexAndIsLeftSo) {
    EXPECT_FALSE(Open().holdsIndex());
    EXPECT_FALSE(office.files().Exists(kName));
    office.Write(kName, "\0rest"s);
    EXPECT_EQ(ErrorOf([&] { Open().IndexFirst(); }), 247);
    EXPECT_EQ(BytesOf(Open()), "\0rest"s);
}

TEST_F(Index, NeedingRecord32768OfEitherFileIsError61AndChangesNothing) {
    for (const int counter : {12, 16}) {  // The last data record, and the last node.
        BytesOf(WithKeysUpTo(13));
        // Either 32767 data records are in use, and one more is needed, or 32766 records of the
        // index file are: the first new node would still fit as 32767, but the second would not.
        // The file was lengthened above because a count beyond its end is itself an error.
        office.files().Open(kName, OpenMode::Update).Reserve(32767 * 256);
        // A root that splits needs two nodes.
        Patch(1, counter, counter == 12 ? "\xFF\x7F" : "\xFE\x7F");
        const std::string before = office.Read(kName);
        IndexEngine index = Open();
        EXPECT_EQ(ErrorOf([&] { index.IndexAdd(Key(14)); }), 61);
        // Compared as a bool, since a failing EXPECT_EQ would print two texts of eight megabytes.
        EXPECT_TRUE(BytesOf(std::move(index)) == before);
    }
}

// Damage

void UseInEveryWay(IndexEngine index) {
    // Both walks end on a result that converts to false. With the 14 keys of the damage test,
    // twenty more exceed the 28 entries its two leaves can hold, which forces a split and so a
    // look at the free nodes.
    for (IndexResult at = index.IndexFirst(); at;) at = index.IndexNext();
    for (IndexResult at = index.IndexLast(); at;) at = index.IndexPrevious();
    for (int number = 1; number <= 20; ++number) index.IndexAdd(Key(number));
    for (int number = 1; number <= 40; ++number) index.IndexDeleteAndFree(Key(number), number);
}

TEST_F(Index, EachKindOfDamageIsError247) {
    // The root is record 4, over the leaves 3 and 2.
    const std::string sound = BytesOf(WithKeysUpTo(14));
    // Several values are chosen to pass one check and fail another. A used length of 270 is 15
    // whole entries of 18 but more than the area of 252, whereas 19 fits the area but ends inside
    // an entry. A used length of 126 is valid for node 2 in itself, but cuts off its last entry,
    // the sentinel.
    const std::tuple<const char*, int, int, std::string> cases[]{
        {"not a header", 1, 1, "X"},
        {"root outside the file", 1, 2, "\x09"},
        {"no key length", 1, 6, "\0"s},
        {"entry area that does not fit the keys", 1, 8, "\xFD"},
        {"free page that is a leaf", 1, 14, "\x02"},
        {"file cut short", 1, 16, "\x05"},
        {"free node that is in use", 1, 18, "\x02"},
        {"unknown kind of node", 3, 1, "?"},
        {"used length beyond the node", 3, 2, "\x0E\x01"},
        {"used length within an entry", 3, 2, "\x13"},
        {"negative record number", 3, 21, "\x80"},
        {"child outside the file", 4, 20, "\x09"},
        {"cycle", 4, 20, "\x04"},
        {"no sentinel", 2, 2, "\x7E"},
    };
    for (const auto& [damage, record, byte, bytes] : cases) {
        office.Write(kName, sound);
        Patch(record, byte, bytes);
        EXPECT_EQ(ErrorOf([&] { UseInEveryWay(Open()); }), 247) << damage;
    }
}

TEST_F(Index, NoScramblingMakesItCrashOrWalkForEver) {
    IndexEngine index = WithKeysUpTo(130);
    for (int number = 50; number < 70; ++number) index.IndexDeleteAndFree(Key(number), number);
    const std::string sound = BytesOf(std::move(index));
    std::mt19937 random{7};
    for (int trial = 0; trial < 400; ++trial) {
        std::string bytes = sound;
        for (int hit = 0; hit < 8; ++hit) {
            // Lengths and pointers, rather than keys, and mostly with values that could be true.
            const std::size_t within = random() % 4 == 0 ? random() % 19 : 1 + random() % 15 * 18;
            bytes[random() % (bytes.size() / 256) * 256 + within] = static_cast<char>(random() % 24);
        }
        office.Write(kName, bytes);
        EXPECT_THAT(ErrorOf([&] { UseInEveryWay(Open()); }), AnyOf(0, 247)) << trial;
    }
}

// Against a model

class IndexAndModel : public Index, public testing::WithParamInterface<int> {
protected:
    /// Few enough that many are equal, and with bytes above 127.
    std::string AnyKey() {
        // The length is given because the first byte is zero. Three bytes out of seven make at
        // most 343 keys, against as many as 1800 entries.
        constexpr std::string_view kBytes{"\0 AZ\x7F\x80\xFE", 7};
        std::string key;
        for (int i = 0; i < 3; ++i) key += kBytes[random() % kBytes.size()];
        return LeftJustify(key, GetParam());
    }

    void ExpectToHandOut(int number, const std::string& key) {
        // A freed number has to be used before a new one is taken, and lastNumber rises only in
        // the latter case.
        ASSERT_EQ(number, freed.empty() ? ++lastNumber : freed.front());
        if (!freed.empty()) freed.erase(freed.begin());
        model.emplace_hint(model.lower_bound(key), key, number);  // Before its equals.
    }

    void DeleteAny(IndexEngine& index) {
        const auto entry = std::next(model.begin(), random() % model.size());
        // A copy, because the entry is erased from the model before its key is used for the last
        // time.
        const auto [key, number] = *entry;
        // The key exists but not with this number, so nothing may be deleted or freed.
        ASSERT_EQ(index.IndexDeleteAndFree(key, lastNumber + 1), IndexStatus::IndexNotFound);
        model.erase(entry);
        if (random() % 4 == 0) {
            // IndexDelete does not free the number, so it can be inserted again under another key.
            ASSERT_EQ(index.IndexDelete(key, number), IndexStatus::IndexOk);
            const std::string other = AnyKey();
            index.IndexInsert(other, number);
            model.emplace_hint(model.lower_bound(other), other, number);
        } else {
            ASSERT_EQ(index.IndexDeleteAndFree(key, number), IndexStatus::IndexOk);
            freed.insert(freed.begin(), number);
        }
    }

    void FindAndWalk(IndexEngine& index) {
        const std::string prefix = AnyKey().substr(0, 1 + random() % 3);
        // The first entry not below the prefix is where the engine must stop, whether or not it
        // begins with the prefix.
        auto entry = model.lower_bound(prefix);
        const IndexResult found = index.IndexFindPrefix(prefix);
        ASSERT_EQ(found.recordNumber, entry == model.end() ? 0 : entry->second);
        if (entry == model.end()) return;
        ASSERT_EQ(static_cast<bool>(found), entry->first.starts_with(prefix));
        for (const bool forward : {true, false}) {
            for (int steps = random() % 20; steps > 0; --steps) {
                const bool moves = entry != (forward ? std::prev(model.end()) : model.begin());
                if (moves) std::advance(entry, forward ? 1 : -1);
                const IndexResult result = forward ? index.IndexNext() : index.IndexPrevious();
                ASSERT_TRUE(static_cast<bool>(result) == moves && result.recordNumber == entry->second);
            }
        }
    }

    /// Adds and deletes at random until the index has `size` entries, and then checks the file.
    void DriftTo(std::size_t size) {
        IndexEngine index = Open();
        // A failed ASSERT only leaves the helper it is in, so HasFailure is needed to end the loop
        // once index and model differ.
        while (model.size() != size && !HasFailure()) {
            if (model.empty() || random() % 10 < (model.size() < size ? 7U : 2U)) {
                const std::string key = AnyKey();
                ExpectToHandOut(index.IndexAdd(key), key);
            } else {
                DeleteAny(index);
            }
            if (random() % 4 == 0) FindAndWalk(index);
        }
        const TreeReader tree = TreeOf(index);
        EXPECT_EQ(tree.entries, std::vector<KeyAndNumber>(model.begin(), model.end()));
        EXPECT_EQ(tree.freeNumbers, freed);
        EXPECT_EQ(tree.number(1, 12), lastNumber);
        deepest = std::max(deepest, tree.leafDepth);

        // Records without an entry keep an empty key, as Audit reports them.
        std::vector<std::string_view> keys(lastNumber);
        for (const auto& [key, number] : model) keys.at(number - 1) = key;
        EXPECT_EQ(index.Audit(), keys);
    }

    std::mt19937 random{static_cast<unsigned>(GetParam())};
    std::multimap<std::string, int> model;
    std::vector<int> freed;  ///< The next to be handed out is the first.
    int lastNumber = 0;
    int deepest = 0;
};

TEST_P(IndexAndModel, AgreeWhileTheTreeGrowsEmptiesAndGrowsAgain) {
    Create(GetParam()).IndexClose();
    for (const int size : {30, 200, 900, 1800, 900, 300, 20, 0, 500, 100, 1000}) DriftTo(size);
    // The root has depth 0, so this makes sure that inner nodes below the root were reached too.
    EXPECT_GE(deepest, 2);
}

TEST_P(IndexAndModel, AgreeOnAnIndexThatWasBuiltAtOnceAndChangedAfterwards) {
    IndexBuilder builder{GetParam()};
    // Kept apart from freed until the building is done, because ExpectToHandOut would otherwise
    // expect these numbers to be used first.
    std::vector<int> empty;
    for (int number = 1; number <= 900; ++number) {
        if (random() % 3 == 0) {
            builder.AddEmptyRecord();
            empty.push_back(++lastNumber);
        } else {
            const std::string key = AnyKey();
            builder.AddRecord(key);
            ExpectToHandOut(number, key);
        }
    }
    freed = empty;
    File file = office.files().Open(kName, OpenMode::Replace);
    std::move(builder).WriteTo(file);
    // The first size is the present one, so that round changes nothing and checks the file just as
    // the builder wrote it.
    for (const std::size_t size : {model.size(), std::size_t{1000}, std::size_t{0}}) DriftTo(size);
}

// From 50 entries in a node down to 4. Three is the least that holds the random bytes of AnyKey.
INSTANTIATE_TEST_SUITE_P(KeyLength, IndexAndModel, testing::Values(3, 11, 16, 39, 61),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace ordax::test
