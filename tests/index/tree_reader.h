// Reads an index from its bare bytes, without the engine's help, and checks the rules of the tree on the way.
#pragma once

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace ordax::test {

using KeyAndNumber = std::pair<std::string, int>;

// The constructor does all the reading: first the tree from its root, then the list of free nodes,
// then the pages of free record numbers. Rules that do not hold are reported as test failures, and
// the lists below are filled as far as the walk gets.
class TreeReader {
public:
    explicit TreeReader(std::string bytes) : bytes_{std::move(bytes)}, keyLength_{number(1, 6)} {
        EXPECT_EQ(kind(1), 'C');
        EXPECT_EQ(std::ssize(bytes_), 256 * number(1, 16));
        ReadNode(number(1, 2), 0);
        EXPECT_EQ(entries.back(), KeyAndNumber(std::string(keyLength_, '\xFF'), 0));
        entries.pop_back();
        // Claim refuses a record that was met before, so a list that loops or runs into the tree
        // ends here.
        for (int node = number(1, 18); node != 0 && Claim(node, "U"); node = number(node, 2))
            freeNodes.push_back(node);
        for (int page = number(1, 14); page != 0 && Claim(page, "P"); page = number(page, 2)) ReadPage(page);
    }

    /// Records and the bytes within them count from 1.
    char kind(int record) const { return bytes_.at((record - 1) * 256); }
    int number(int record, int byte) const {
        const std::size_t at = (record - 1) * 256 + byte - 1;
        // The low byte comes first and the high byte carries the sign: FF 7F is 255 + 256 * 127 =
        // 32767, and 01 80 is -32767.
        return static_cast<unsigned char>(bytes_.at(at)) + 256 * static_cast<signed char>(bytes_.at(at + 1));
    }

    std::vector<KeyAndNumber> EntriesOf(int node) const {
        const int used = number(node, 2);
        EXPECT_TRUE(used > 0 && used <= number(1, 8) && used % (keyLength_ + 2) == 0) << "node " << node;
        std::vector<KeyAndNumber> listed;
        // With keys of 16 bytes the first key is in bytes 4 to 19, its number in 20 and 21, and
        // the next key starts at 22.
        for (int byte = 4; byte < 4 + used; byte += keyLength_ + 2) {
            listed.emplace_back(bytes_.substr((node - 1) * 256 + byte - 1, keyLength_),
                                number(node, byte + keyLength_));
        }
        return listed;
    }

    std::vector<KeyAndNumber> entries;  ///< Of all leaves, in order, without the sentinel.
    std::vector<int> freeNodes;
    std::vector<int> freeNumbers;  ///< In the order in which they will be handed out.
    int leafDepth = -1;

private:
    bool Claim(int record, std::string_view kinds) {
        const bool good = kinds.find(kind(record)) != std::string_view::npos && seen_.insert(record).second;
        EXPECT_TRUE(good) << "record " << record << " is of the wrong kind, or is used twice";
        return good;
    }

    void ReadNode(int node, int depth) {
        if (!Claim(node, "DI")) return;
        if (kind(node) == 'D' && leafDepth < 0) leafDepth = depth;
        // The first leaf met sets the depth; from then on each leaf must be at that depth, and no
        // inner node may be.
        EXPECT_EQ(kind(node) == 'D', depth == leafDepth) << "node " << node;
        for (const auto& [key, pointer] : EntriesOf(node)) {
            if (kind(node) == 'D') {
                entries.emplace_back(key, pointer);
            } else {
                ReadNode(pointer, depth + 1);
                // The child has just been read, so the last entry collected is its highest, which
                // the key above it must equal.
                EXPECT_EQ(key, entries.back().first) << "node " << node;
            }
        }
    }

    void ReadPage(int page) {
        EXPECT_LE(number(page, 4), (number(1, 8) - 2) / 2);
        // Byte 4 has the count and the numbers start at byte 6. They are read backwards because
        // the last one added is handed out first.
        for (int place = number(page, 4); place > 0; --place)
            freeNumbers.push_back(number(page, 4 + 2 * place));
    }

    // Must stay before keyLength_, whose initialiser reads these bytes.
    std::string bytes_;
    int keyLength_;
    std::set<int> seen_;
};

}  // namespace ordax::test
