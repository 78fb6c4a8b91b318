#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "branches/branch_list.h"
#include "branches/compact_network.h"
#include "support/compact_list.h"

namespace wayp {
namespace {

// The network in one line: stages by " | ", nodes in the order of their places by "; ", each
// as NAME(PLACE_OF_END:COST ...) with costs in the network's unit.
std::string shape(const CompactNetwork& network) {
    std::string text;
    for (std::size_t s = 0; s < network.stageCount(); ++s) {
        text += s > 0 ? " | " : "";
        for (std::uint32_t p = network.stageStart[s]; p < network.stageStart[s + 1]; ++p) {
            const std::uint32_t node = network.atPlace[p];
            EXPECT_EQ(network.place[node], p - network.stageStart[s]);
            text += p > network.stageStart[s] ? "; " : "";
            text += std::string(network.name(node)) + "(";
            for (std::uint32_t b = 0; b < network.branchCount[node]; ++b) {
                const CompactBranch& branch = network.branches[network.firstBranch[node] + b];
                EXPECT_EQ(branch.from, node);
                text += b > 0 ? " " : "";
                text +=
                    std::to_string(network.place[branch.to]) + ":" + std::to_string(branch.cost);
            }
            text += ")";
        }
    }
    return text;
}

TEST(CompactReader, ReadsTheStagesAndPlacesOfTheList) {
    // a is named before b, so it comes first in its stage, though o's branch to b comes first;
    // the lines do not come stage by stage.
    const std::string list = "a,c,2\no,b,1\no,a,3\nb,c,4\nb,d,5\nd,e,6\nc,e,7\n";
    for (const std::size_t threads : {1, 3}) {
        for (const std::uint64_t piece : {1, 5, 64}) {
            const std::optional<CompactNetwork> network = readCompactText(list, threads, piece);
            ASSERT_TRUE(network.has_value()) << threads << " " << piece;
            EXPECT_EQ(shape(*network), "o(0:3 1:1) | a(0:2); b(0:4 1:5) | c(0:7); d(0:6) | e()");
            EXPECT_EQ(network->costScale, 0u);
        }
    }
}

TEST(CompactReader, ScalesEveryCostToTheMostPlaces) {
    const std::optional<CompactNetwork> network =
        readCompactText("o,a,1.5\no,b,-0.125\na,d,2.50\nb,d,+3.\n", 2);
    ASSERT_TRUE(network.has_value());
    EXPECT_EQ(network->costScale, 3u);
    EXPECT_EQ(shape(*network), "o(0:1500 1:-125) | a(0:2500); b(0:3000) | d()");
    EXPECT_EQ(network->largestCost, 3000u);
}

TEST(CompactReader, TakesTheLineFormsOfAList) {
    const std::string lists[] = {
        "\xEF\xBB\xBF"
        "From , To,COST\r\n# a comment\r\n\r\n o ,\ta , 1 \r\n a,d,2",
        "# first a comment\n\n  \nfrom,to,cost\no,a,1\na,d,2\n",
        "o,a,1\n   # an indented comment\na,d,2\n\n\n",
        "o,a,.5\na,d,5.\n",
    };
    for (const std::string& list : lists) {
        for (const std::uint64_t piece : {1, 2, 7, 1024}) {
            EXPECT_TRUE(readCompactText(list, 2, piece).has_value()) << list << piece;
        }
    }
}

// A list the general reader finds an error in is never taken; nor one of another form (quoted
// names, costs with exponents or more digits than 64 bits hold), which that reader reads.
TEST(CompactReader, LeavesEveryOtherListToTheGeneralReader) {
    struct Case {
        const char* list;
        bool valid;
    };
    const Case cases[] = {
        {"", false},
        {"# nothing but a comment\n", false},
        {"from,to,cost\n", false},
        {"o,a,1\nb,a,1\na,d,1\n", false},         // two origins
        {"o,a,1\no,b,1\na,d,1\n", false},         // two destinations
        {"o,a,1\na,b,1\nb,d,1\no,b,1\n", false},  // skips a stage
        {"o,a,1\na,b,1\nb,a,1\nb,d,1\n", false},  // a cycle
        {"o,a,1\no,a,2\na,d,1\n", false},         // a branch twice
        {"o,a,1\no,a,1\na,d,1\n", false},
        {"o,a,x\na,d,1\n", false},
        {"o,a,\na,d,1\n", false},
        {"o,a,1,2\na,d,1\n", false},
        {"o,a\na,d,1\n", false},
        {"o,a,1\nfrom,to,cost\na,d,1\n", false},  // a header after the first line
        {"o,,1\n,d,1\n", false},
        {"o,a\xFF,1\na\xFF,d,1\n", false},
        {"o,a,1\na,d,1\r", false},  // a CR without its LF is the cost's
        {"o,a,1 2\na,d,1\n", false},
        {"o,a,1\n\"a\",d,1\n", true},
        {"o,a,1e3\na,d,1\n", true},
        {"o,a,123456789012345678\na,d,1\n", true},
        {"o,a,0.0000000000000000001\na,d,1\n", true},
        {"o,a,10000\na,d,0.00000000000000001\n", true},  // 10^21 units
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readBranchList(c.list).errors.empty(), c.valid) << c.list;
        for (const std::uint64_t piece : {1, 1024}) {
            EXPECT_FALSE(readCompactText(c.list, 2, piece).has_value()) << c.list;
        }
    }
}

// A route's sum must fit 64 bits: 17 digits on each of a hundred branches do not.
TEST(CompactReader, LeavesCostsThatSumPast64BitsToTheGeneralReader) {
    const auto chain = [](const char* cost) {
        std::string list;
        for (int k = 0; k < 100; ++k) {
            // Appended a part at a time: g++ 12 warns falsely of a chain of + on strings.
            list += 'n';
            list += std::to_string(k);
            list += ",n";
            list += std::to_string(k + 1);
            list += ',';
            list += cost;
            list += '\n';
        }
        return list;
    };
    EXPECT_TRUE(readCompactText(chain("99999999999999"), 2).has_value());
    EXPECT_FALSE(readCompactText(chain("99999999999999999"), 2).has_value());
    EXPECT_TRUE(readBranchList(chain("99999999999999999")).errors.empty());
}

TEST(CompactReader, ReadsNamesAsTheyAre) {
    const std::optional<CompactNetwork> network =
        readCompactText("Z\xC3\xBCrich,a\tb,1\na\tb,x\x01y,1\nx\x01y,back\\slash,1\n", 2, 3);
    ASSERT_TRUE(network.has_value());
    EXPECT_EQ(shape(*network), "Z\xC3\xBCrich(0:1) | a\tb(0:1) | x\x01y(0:1) | back\\slash()");
}

}  // namespace
}  // namespace wayp
