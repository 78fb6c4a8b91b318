#include "branches/branch_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"
#include "numbers/decimal.h"

namespace wayp {
namespace {

// The network in one line: stages by " | ", nodes by "; ", each node as LABEL(TO:COST ...).
std::string shape(const ExactNetwork& network) {
    std::string text;
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        text += s > 0 ? " | " : "";
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            const ExactNode& node = network.stages[s][j];
            text += j > 0 ? "; " : "";
            text += node.label + "(";
            for (std::size_t b = 0; b < node.branches.size(); ++b) {
                text += b > 0 ? " " : "";
                text += std::to_string(node.branches[b].to) + ":" + node.branches[b].cost.text();
            }
            text += ")";
        }
    }
    return text;
}

std::string shapeOf(const std::string& list) {
    const BranchListReading reading = readBranchList(list);
    std::string errors;
    for (const BranchListError& error : reading.errors) {
        errors += std::to_string(error.line) + ":" + std::to_string(error.column) + ": " +
                  error.text + "\n";
    }
    EXPECT_EQ(errors, "") << list;
    return reading.network ? shape(*reading.network) : "no network";
}

TEST(BranchList, ReadsStagesInTheOrderOfTheList) {
    const BranchListReading reading =
        readBranchList("a,c,2\no,b,1\no,a,3\nb,c,4\nb,d,5\nd,e,6\nc,e,7\n");
    ASSERT_TRUE(reading.network.has_value());
    const ExactNetwork& network = *reading.network;
    // a is named before b, so it comes first in its stage, though o's branch to b comes first.
    EXPECT_EQ(shape(network), "o(0:3 1:1) | a(0:2); b(0:4 1:5) | c(0:7); d(0:6) | e()");
    EXPECT_TRUE(network.fromBranchList);
    EXPECT_FALSE(network.labelsAreNumbers);
    EXPECT_FALSE(network.run.has_value());
    EXPECT_EQ(network.title, "");
}

TEST(BranchList, ReadsTheFormsOfALine) {
    struct FormCase {
        std::string list;
        std::string shape;
    };
    const FormCase cases[] = {
        // A header in any case, with blanks; comments and blank lines anywhere.
        {"\n  # costs\n\t FROM , To,cOsT \n\no,d,1\n  \n# end\n", "o(0:1) | d()"},
        // A header is the first line that is not blank or a comment only.
        {"from,to,cost\no,from,1\nfrom,to,2\nto,cost,3\n", "o(0:1) | from(0:2) | to(0:3) | cost()"},
        // CR LF, and a last line without its line end.
        {"from,to,cost\r\no,a,1\r\na,d,2", "o(0:1) | a(0:2) | d()"},
        // A CR not before an LF is part of a name.
        {"o,a\r,1\na\r,d,2\n", "o(0:1) | a\r(0:2) | d()"},
        // Blanks around fields go, blanks within a name stay.
        {" \tNew  York\t, \" Los Angeles \" ,\t 2.5 \t\n", "New  York(0:2.5) |  Los Angeles ()"},
        // Quoted names with commas and "" for a quote; the same name with and without quotes.
        {"\"Turin, Piedmont\",\"say \"\"hi\"\"\",1\n\"say \"\"hi\"\"\",\"\"\"\",2\n",
         "Turin, Piedmont(0:1) | say \"hi\"(0:2) | \"()"},
        {"\"o\",a,1\na,\"d\",2\no,b,3\nb,d,4\n", "o(0:1 1:3) | a(0:2); b(0:4) | d()"},
        // A quote within an unquoted name is part of it; names are any UTF-8.
        {"5\" pipe,Zürich,1\nZürich,東京,2\n", "5\" pipe(0:1) | Zürich(0:2) | 東京()"},
        // Costs as written, exactly.
        {"o,a,-0.10\no,b,1e2\na,d,.5\nb,d,5.\n", "o(0:-0.1 1:100) | a(0:0.5); b(0:5) | d()"},
        // A single branch.
        {"o,d,0", "o(0:0) | d()"},
        // A byte order mark before the header, as spreadsheets write it.
        {"\xEF\xBB\xBF"
         "from,to,cost\no,d,1\n",
         "o(0:1) | d()"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(shapeOf(c.list), c.shape) << c.list;
    }
}

struct ExpectedError {
    std::size_t line;
    std::size_t column;
    // Words the text holds.
    std::vector<std::string> words;
};

struct ErrorCase {
    std::string list;
    std::vector<ExpectedError> errors;
};

TEST(BranchList, FindsEachErrorAtItsPlace) {
    const ErrorCase cases[] = {
        {"", {{1, 1, {"empty"}}}},
        {"# nothing\n\nfrom,to,cost\n", {{1, 1, {"empty"}}}},
        // The form of a line.
        {"a,b\n", {{1, 4, {"2 fields"}}}},
        {"a,b\r\n", {{1, 4, {"2 fields"}}}},
        {"o,a,1\nab\n", {{2, 3, {"1 field"}}}},
        {"a,b,1,2\n", {{1, 6, {"more than 3 fields"}}}},
        {"a,b,\"1,2\",3\n", {{1, 10, {"more than 3 fields"}}}},
        {"a,\"b,1\n", {{1, 3, {"without its closing quote"}}}},
        {"\"a\" x,b,1\n", {{1, 5, {"after the closing quote"}}}},
        {"a,,1\n", {{1, 3, {"empty name"}}}},
        {"  \"\" ,b,1\n", {{1, 3, {"empty name"}}}},
        {"a, \t,1\n", {{1, 5, {"empty name"}}}},
        {"a\xFF"
         "b,c,1\n",
         {{1, 2, {"UTF-8"}}}},
        {"a,\"x\"\"\xC3\",1\n", {{1, 7, {"UTF-8"}}}},
        {"a,\xED\xA0\x80,1\n", {{1, 3, {"UTF-8"}}}},  // a surrogate
        {"a,\xC0\xAF,1\n", {{1, 3, {"UTF-8"}}}},      // an overlong slash
        // Costs.
        {"o,a,1\na,d, 1.2.3\n", {{2, 6, {"bad cost", "\"1.2.3\""}}}},
        {"o,d,--1\n", {{1, 5, {"bad cost", "\"--1\""}}}},
        {"o,d,\"1\"\n", {{1, 5, {"bad cost"}}}},
        {"o,d,\n", {{1, 5, {"bad cost", "none"}}}},
        {"o,d,1e999999999\n", {{1, 5, {"bad cost", "out of range", "1000"}}}},
        {"o,d,\x1B[2J\n", {{1, 5, {"bad cost", "\"\\x1B[2J\""}}}},
        // The same branch twice, at the second.
        {"o,a,1\na,d,2\no,a,1\n", {{3, 1, {"\"o\" to \"a\"", "twice", "line 1"}}}},
        // Cycles, at the branch that closes them, and nothing that only follows from them.
        {"o,a,1\na,b,1\nb,a,1\nb,d,1\n", {{3, 1, {"\"b\" to \"a\"", "closes a cycle of 2"}}}},
        {"o,a,1\na,a,1\na,d,1\n", {{2, 1, {"\"a\" to \"a\"", "cycle of 1 branch"}}}},
        {"o,a,1\na,b,1\nb,c,1\nc,a,1\nc,x,1\nx,y,1\ny,d,1\nx,d,1\n",
         {{4, 1, {"\"c\" to \"a\"", "cycle of 3"}}}},
        {"a,b,1\nb,a,1\n", {{1, 1, {"no origin and no destination"}}, {2, 1, {"cycle"}}}},
        {"a,b,1\nb,a,1\nb,d,1\n", {{1, 3, {"no origin"}}, {2, 1, {"cycle"}}}},
        {"o,a,1\na,b,1\nb,a,1\n", {{1, 1, {"no destination"}}, {3, 1, {"cycle"}}}},
        // Stages.
        {"o,a,1\na,b,1\nb,d,1\no,d,5\n",
         {{4,
           1,
           {"\"o\" to \"d\"", "skips stages 2 to 3", "\"o\" is in stage 1", "\"d\" in stage 4"}}}},
        {"o,a,1\na,d,1\no,b,1\nb,c,1\nc,d,1\n",
         {{2, 1, {"\"a\" to \"d\"", "skips stage 3", "stage 2", "stage 4"}}}},
        // More than one origin or destination, at the first line of the first one named.
        {"x,a,1\na,d,1\nb,a,1\n", {{1, 1, {"more than one origin", "\"x\" and \"b\""}}}},
        {"o,a,1\no,b,1\no,c,1\n",
         {{1, 3, {"more than one destination", "\"a\", \"b\" and \"c\""}}}},
        {"a,z,1\nb,z,1\nc,z,1\nd,z,1\ne,z,1\nf,z,1\ng,z,1\n",
         {{1, 1, {"more than one origin", "\"a\", \"b\", \"c\", \"d\", \"e\" and 2 more"}}}},
        // A branch whose ends are unknown could change the origin and the destination: only
        // its own line is wrong. A bad cost leaves the ends known.
        {"o,a,1\nb,d\na,d,1\n", {{2, 4, {"2 fields"}}}},
        {"o,a,1\na,,1\n", {{2, 3, {"empty name"}}}},
        {"o,a,1\no,b,x\nb,d,1\na,d,1\n", {{2, 5, {"bad cost"}}}},
        {"o,a,1\no,b,1\nb,c,x\n", {{1, 3, {"more than one destination"}}, {3, 5, {"bad cost"}}}},
        // One error a line, the line's own first.
        {"o,d,1\no,d,x\n", {{2, 5, {"bad cost"}}}},
        {"a,c,1\nb,c,1\na,c,1\nc,d,x\n",
         {{1, 1, {"more than one origin"}}, {3, 1, {"twice"}}, {4, 5, {"bad cost"}}}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.list);
        const BranchListReading reading = readBranchList(c.list);
        EXPECT_FALSE(reading.network.has_value());
        ASSERT_EQ(reading.errors.size(), c.errors.size());
        for (std::size_t k = 0; k < c.errors.size(); ++k) {
            const BranchListError& error = reading.errors[k];
            EXPECT_EQ(error.line, c.errors[k].line) << error.text;
            EXPECT_EQ(error.column, c.errors[k].column) << error.text;
            for (const std::string& word : c.errors[k].words) {
                EXPECT_NE(error.text.find(word), std::string::npos) << error.text;
            }
        }
    }
}

TEST(BranchList, ShowsControlCharactersInNamesAsTheirBytes) {
    const BranchListReading reading = readBranchList("o,a,1\n\"x\x1B]0;\xC2\x9B\",a,1\n");
    ASSERT_EQ(reading.errors.size(), 1u);
    EXPECT_NE(reading.errors[0].text.find("\"x\\x1B]0;\\xC2\\x9B\""), std::string::npos)
        << reading.errors[0].text;
}

// A name as a list writes it: in quotes where it needs them.
std::string written(const std::string& name) {
    const bool quote = name.find_first_of(",\"") != std::string::npos || name.front() == ' ' ||
                       name.back() == ' ' || name.front() == '#';
    if (!quote) {
        return name;
    }
    std::string text = "\"";
    for (const char c : name) {
        text += c == '"' ? "\"\"" : std::string(1, c);
    }
    return text + "\"";
}

TEST(BranchList, ReadsARandomLayeredNetworkBackInAnyOrderOfLines) {
    std::mt19937 random(20240611);
    const std::string decorations[] = {"", ", Italy", " \"old\"", " é", "#2", " x "};
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        // stages[s][j]: the names; every node gets a branch into it and one out of it.
        const std::size_t stageCount = 2 + random() % 5;
        std::vector<std::vector<std::string>> names(stageCount);
        for (std::size_t s = 0; s < stageCount; ++s) {
            const std::size_t count = s == 0 || s + 1 == stageCount ? 1 : 1 + random() % 5;
            for (std::size_t j = 0; j < count; ++j) {
                names[s].push_back(decorations[random() % 6] + "n" + std::to_string(s) + "." +
                                   std::to_string(j) + decorations[random() % 6]);
            }
        }
        // FROM, TO and COST as written, and with the cost as Decimal::text() gives it.
        using Branch = std::tuple<std::string, std::string, std::string>;
        std::vector<Branch> lines;
        std::set<Branch> expected;
        for (std::size_t s = 0; s + 1 < stageCount; ++s) {
            const std::size_t from = names[s].size();
            const std::size_t to = names[s + 1].size();
            std::set<std::pair<std::size_t, std::size_t>> pairs;
            for (std::size_t j = 0; j < from; ++j) {
                pairs.insert({j, random() % to});
            }
            for (std::size_t k = 0; k < to; ++k) {
                pairs.insert({random() % from, k});
            }
            for (std::size_t extra = random() % 4; extra > 0; --extra) {
                pairs.insert({random() % from, random() % to});
            }
            for (const auto& [j, k] : pairs) {
                // Hundredths, as "-3.07" or "0.50".
                const std::uint64_t cents = random() % 1001;
                const bool negative = random() % 3 == 0;
                std::string cost = negative ? "-" : "";
                cost +=
                    std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
                lines.push_back({names[s][j], names[s + 1][k], cost});
                expected.insert(
                    {names[s][j], names[s + 1][k], Decimal::fromParts(negative, cents, -2).text()});
            }
        }
        std::shuffle(lines.begin(), lines.end(), random);
        std::string list;
        std::map<std::string, std::size_t> firstNamed;
        for (const auto& [from, to, cost] : lines) {
            list += written(from) + "," + written(to) + "," + cost + "\n";
            firstNamed.emplace(from, firstNamed.size());
            firstNamed.emplace(to, firstNamed.size());
        }

        const BranchListReading reading = readBranchList(list);
        ASSERT_TRUE(reading.errors.empty()) << reading.errors[0].text << "\n" << list;
        const ExactNetwork& network = *reading.network;
        ASSERT_EQ(network.stages.size(), stageCount);
        std::set<Branch> read;
        for (std::size_t s = 0; s < stageCount; ++s) {
            const std::vector<ExactNode>& stage = network.stages[s];
            std::set<std::string> labels;
            for (std::size_t j = 0; j < stage.size(); ++j) {
                labels.insert(stage[j].label);
                if (j > 0) {
                    EXPECT_LT(firstNamed[stage[j - 1].label], firstNamed[stage[j].label]);
                }
                for (std::size_t b = 0; b < stage[j].branches.size(); ++b) {
                    const ExactBranch& branch = stage[j].branches[b];
                    ASSERT_LT(branch.to, network.stages[s + 1].size());
                    if (b > 0) {
                        EXPECT_LT(stage[j].branches[b - 1].to, branch.to);
                    }
                    read.insert({stage[j].label, network.stages[s + 1][branch.to].label,
                                 branch.cost.text()});
                }
            }
            EXPECT_EQ(labels, std::set<std::string>(names[s].begin(), names[s].end()));
        }
        EXPECT_EQ(read, expected);
    }
}

TEST(BranchList, TheExampleIsAStagedNetworkWithTies) {
    std::ifstream file(std::string(WAYP_EXAMPLES) + "/highway.csv", std::ios::binary);
    const std::string list{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(list.empty());
    const BranchListReading reading = readBranchList(list);
    ASSERT_TRUE(reading.network.has_value());
    const ExactNetwork& network = *reading.network;
    ASSERT_EQ(network.stages.size(), 5u);
    EXPECT_EQ(network.stages[0][0].label, "Origin");
    EXPECT_EQ(network.stages[1][1].label, "Turin, Piedmont");
    EXPECT_EQ(network.stages[4][0].label, "Rome");

    const ExactSolution solution = solveExact(network, Goal::Minimum, 0);
    ASSERT_EQ(solution.routes.size(), 2u);
    for (const ExactRoute& route : solution.routes) {
        EXPECT_EQ(route.cost.text(), "6.7");
    }
}

}  // namespace
}  // namespace wayp
