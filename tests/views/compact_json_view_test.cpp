/*
 * Checks that two ways from a branch list to its JSON view give the same bytes. The general route
 * reads the list into an ExactNetwork and solves it in exact decimals, and its text is the
 * reference. The compact route reads, solves and writes the same list with a chosen number of
 * threads. The lists are random small networks in many line forms, networks with more tied routes
 * than 64 bits can count, and one large enough to share among threads.
 */
#include "views/compact_json_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "branches/branch_list.h"
#include "branches/compact_solver.h"
#include "exact/exact_solver.h"
#include "support/compact_list.h"
#include "views/json_view.h"

namespace wayp {
namespace {

// The quotes need escaping in JSON, so a title written raw by one route shows as a difference.
constexpr const char* TITLE = "list \"1\".csv";

// The view by the general route: the list read whole, solved in exact decimals.
std::string generalJson(const std::string& list, Goal goal) {
    BranchListReading reading = readBranchList(list);
    // Both helpers return empty text when a reading fails, but they record a failure first, so two
    // empty texts cannot pass as equal.
    if (!reading.network) {
        ADD_FAILURE() << "the general reader finds an error in " << list << ": "
                      << (reading.errors.empty() ? "" : reading.errors[0].text);
        return {};
    }
    // The compact route gets this title as an argument, so it has to be set here for the two texts
    // to match.
    reading.network->title = TITLE;
    return jsonView(*reading.network, solveExact(*reading.network, goal, 0));
}

// The view by the compact route, on `threads` threads.
std::string compactJson(const std::string& list, Goal goal, std::size_t threads,
                        std::uint64_t pieceBytes = 0) {
    // threads applies to reading, solving and writing alike, pieceBytes to the reading alone.
    const std::optional<CompactNetwork> network = readCompactText(list, threads, pieceBytes);
    if (!network) {
        ADD_FAILURE() << "the compact reader does not take " << list;
        return {};
    }
    std::string json;
    // The text arrives in pieces; appended in the order of the calls, they must give the whole
    // view.
    writeCompactJson(*network, solveCompact(*network, goal, threads), TITLE, threads,
                     [&](std::string_view piece) { json += piece; });
    return json;
}

// Built with += alone: g++ 12 warns falsely of a text put before a string with +.
std::string numbered(const char* prefix, long number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// The result ends with exactly one LF. randomList relies on this when it puts a CR before that LF
// or cuts the line end off.
std::string line(const std::string& from, const std::string& to, const std::string& cost) {
    return from + "," + to + "," + cost + "\n";
}

// A random staged network as a list in the plain form, with the line forms a list may take.
std::string randomList(std::mt19937& random) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int stages = pick(2, 7);
    // In about a third of the lists the costs come from a few values, so that equal totals are
    // common and the listing of tied routes is compared too.
    const bool ties = pick(0, 2) == 0;
    static const char* const ODD_NAMES[] = {"Z\xC3\xBCrich", "a\tb",    "x\x01y",
                                            "back\\slash",   "del\x7F", "\xE2\x82\xAC"};
    std::vector<std::vector<std::string>> names(static_cast<std::size_t>(stages));
    for (int s = 0; s < stages; ++s) {
        // The first and last stages get one node, the origin and the destination; those between
        // get one to six.
        const int count = s == 0 || s + 1 == stages ? 1 : pick(1, 6);
        for (int j = 0; j < count; ++j) {
            // Stage and index make each name unique, as in n2_3, before an odd ending is added, so
            // two nodes cannot fall together.
            std::string name = numbered("n", s);
            name += numbered("_", j);
            if (pick(0, 9) == 0) {
                name += ODD_NAMES[pick(0, 5)];
            }
            names[static_cast<std::size_t>(s)].push_back(name);
        }
    }
    const auto cost = [&] {
        const int places = pick(0, 3);
        std::string text = pick(0, 6) == 0 ? "-" : pick(0, 6) == 0 ? "+" : "";
        text += std::to_string(ties ? pick(0, 3) : pick(0, 999));
        // A point may also stand with no digit after it, as in "12.". With ties the digits are 0
        // or 5, otherwise 0 to 9.
        if (places > 0 || pick(0, 5) == 0) {
            text += '.';
            for (int k = 0; k < places; ++k) {
                text += static_cast<char>('0' + pick(0, ties ? 1 : 9) * (ties ? 5 : 1));
            }
        }
        return text;
    };
    std::vector<std::string> lines;
    for (std::size_t s = 0; s + 1 < names.size(); ++s) {
        const std::vector<std::string>& here = names[s];
        const std::vector<std::string>& next = names[s + 1];
        std::vector<std::vector<bool>> used(here.size(), std::vector<bool>(next.size(), false));
        // Each node a branch out and each node of the next stage one in, then some more.
        for (std::size_t j = 0; j < here.size(); ++j) {
            used[j][static_cast<std::size_t>(pick(0, static_cast<int>(next.size()) - 1))] = true;
        }
        for (std::size_t k = 0; k < next.size(); ++k) {
            used[static_cast<std::size_t>(pick(0, static_cast<int>(here.size()) - 1))][k] = true;
        }
        for (std::size_t j = 0; j < here.size(); ++j) {
            for (std::size_t k = 0; k < next.size(); ++k) {
                // Each pair is visited once, so no branch is listed twice. A pair not marked above
                // gets a branch one time in three.
                if (used[j][k] || pick(0, 2) == 0) {
                    lines.push_back(line(here[j], next[k], cost()));
                }
            }
        }
    }
    if (pick(0, 2) == 0) {
        std::shuffle(lines.begin(), lines.end(), random);
    }
    std::string list = pick(0, 5) == 0 ? "\xEF\xBB\xBF" : "";
    // Header, note and blank lines end with LF even when the branch lines below get CR LF, so one
    // list can mix both line ends.
    if (pick(0, 3) == 0) {
        list += pick(0, 1) == 0 ? "from,to,cost\n" : "# costs\n From ,TO, cost\n";
    }
    const bool crlf = pick(0, 3) == 0;
    for (std::string text : lines) {
        if (pick(0, 8) == 0) {
            list += pick(0, 1) == 0 ? "# a note\n" : "\n";
        }
        if (pick(0, 5) == 0) {
            // The names hold no comma, so the first one ends the first name: n0_0,n1_0,5 gets a
            // blank before n0_0, and a blank before and a tab after that comma.
            const std::size_t comma = text.find(',');
            std::string spaced(" ");
            spaced += text.substr(0, comma);
            spaced += " ,\t";
            spaced += text.substr(comma + 1);
            text = spaced;
        }
        // This comes after the blanks are added, since the CR must stand directly before the final
        // LF.
        if (crlf) {
            text.insert(text.size() - 1, "\r");
        }
        list += text;
    }
    if (!list.empty() && pick(0, 4) == 0) {
        // No line end after the last line (a CR alone would be part of its cost).
        list.resize(list.size() - (crlf ? 2 : 1));
    }
    return list;
}

TEST(CompactJsonView, WritesTheBytesOfTheGeneralRoute) {
    std::mt19937 random(29);
    for (int round = 0; round < 400; ++round) {
        const std::string list = randomList(random);
        const Goal goal = round % 3 == 0 ? Goal::Maximum : Goal::Minimum;
        const std::string expected = generalJson(list, goal);
        // Threads go from 1 to 4. Odd rounds, which have 2 or 4 threads, ask for pieces of 1 to 37
        // bytes, small enough to end inside a line.
        const std::size_t threads = 1 + round % 4;
        const std::uint64_t piece = round % 2 == 0 ? 0 : 1 + round % 37;
        ASSERT_EQ(compactJson(list, goal, threads, piece), expected) << list;
    }
}

// 2^69 best routes: their count outgrows 64 bits, and a thousand of them are listed; with 2000
// stages the list stops at half a million route nodes.
TEST(CompactJsonView, CountsAndListsRoutesPast64Bits) {
    // With 70 there are 70 layers of two nodes between o and d, each joined fully to the next,
    // which makes 2^70 routes. Each costs 1.5, so all of them tie.
    for (const int stages : {70, 2000}) {
        std::string list = line("o", "a0", "0") + line("o", "b0", "0");
        for (int s = 1; s < stages; ++s) {
            for (const char* from : {"a", "b"}) {
                for (const char* to : {"a", "b"}) {
                    list += line(numbered(from, s - 1), numbered(to, s), "0.0");
                }
            }
        }
        list += line(numbered("a", stages - 1), "d", "1.5");
        list += line(numbered("b", stages - 1), "d", "1.5");
        EXPECT_EQ(compactJson(list, Goal::Minimum, 3), generalJson(list, Goal::Minimum));
    }
}

// A stage of 3000 nodes and 75 000 branches is solved on many threads, with the bytes of one.
TEST(CompactJsonView, WritesTheSameOnAnyNumberOfThreads) {
    std::mt19937 random(7);
    std::string list;
    for (int j = 0; j < 3000; ++j) {
        list += line("o", numbered("m", j), std::to_string(random() % 50));
    }
    for (int j = 0; j < 3000; ++j) {
        for (int k = 0; k < 25; ++k) {
            // 7 and 30 share no factor, so the 25 values of k lead to 25 different nodes and no
            // branch is repeated.
            list += line(numbered("m", j), numbered("w", (j + k * 7) % 30),
                         std::to_string(random() % 100) + "." + std::to_string(random() % 10));
        }
    }
    for (int k = 0; k < 30; ++k) {
        list += line(numbered("w", k), "d", std::to_string(random() % 20));
    }
    // Agreement between thread counts alone would miss an error they share, so the last line
    // compares the one-thread text with the general route.
    const std::string single = compactJson(list, Goal::Minimum, 1);
    EXPECT_EQ(compactJson(list, Goal::Minimum, 8), single);
    EXPECT_EQ(compactJson(list, Goal::Minimum, 5, 4096), single);
    EXPECT_EQ(single, generalJson(list, Goal::Minimum));
}

}  // namespace
}  // namespace wayp
