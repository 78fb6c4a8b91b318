/*
 * Builds small networks, solves them with solveExact and checks the JSON text that jsonView makes
 * of the network and its solution. Two tests compare the whole text to pin the layout; the others
 * mostly parse it with the reader defined here and look at single members. The reader keeps
 * numbers as text, so exact costs and a route count of 31 digits are compared as written. Networks
 * built from stage tables show cells and a branchCosts table, while those marked fromBranchList
 * show the branches of each node instead. A last test checks that time and size grow with the
 * number of branches.
 */
#include "views/json_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wayp {
namespace {

// A rendering linear in the branches takes milliseconds; this bound catches one that grows
// with their square, also in a build that checks every access and runs many times slower.
#ifdef NDEBUG
constexpr auto RENDER_BOUND = std::chrono::seconds(1);
#else
constexpr auto RENDER_BOUND = std::chrono::seconds(5);
#endif

// A parsed JSON value, for reading a view back. Numbers keep their text, so exact values are
// compared as written.
struct Json {
    // The kind decides which fields count: boolean for Bool, text for String and Number, items for
    // Array, keys and values for Object. The others keep their defaults, so the text of a Null is
    // empty.
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;
    std::vector<Json> items;
    // An object's keys and their values, in their order (a vector of an incomplete type may be
    // declared, a pair of one may not).
    std::vector<std::string> keys;
    // values[i] belongs to keys[i]; the reader adds to both together.
    std::vector<Json> values;

    // A missing key throws instead of giving a null value, so a misspelt or dropped member cannot
    // pass an isNull check, and tests can prove that a member is absent. If a key is repeated, the
    // first one is found.
    const Json& operator[](std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return values[i];
            }
        }
        throw std::out_of_range("no member " + std::string(key));
    }
    // A literal 0 as index selects this overload, because int converts to size_t directly while a
    // string_view would need a user-defined conversion. An index past the end throws.
    const Json& operator[](std::size_t i) const { return items.at(i); }
    bool isNull() const { return kind == Kind::Null; }
};

// A strict reader of the JSON grammar: any text it accepts is valid JSON.
class JsonReader {
  public:
    // Keeps a view of the text, which must outlive the reader. The Json it returns owns its
    // strings and does not depend on the text. A reader serves for one document, as its position
    // is not set back.
    explicit JsonReader(std::string_view in) : in_(in) {}

    // After one value nothing but blanks may follow. In "[1] 2" the value ends at byte 3, the
    // blank is passed, and the 2 at byte 4 is an error.
    Json document() {
        Json value = read();
        blanks();
        if (at_ != in_.size()) {
            fail("text after the value");
        }
        return value;
    }

  private:
    // Each grammar error ends here and gives up the whole document. Since it does not return, the
    // callers need no code for going on after an error.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(why + " at byte " + std::to_string(at_));
    }
    // JSON allows just these four characters between tokens, so a form feed or a no-break space is
    // left standing and fails as the next token.
    void blanks() {
        while (at_ < in_.size() &&
               std::string_view(" \t\n\r").find(in_[at_]) != std::string::npos) {
            ++at_;
        }
    }
    // The '\0' stands for the end of the text. A real NUL byte looks the same, which does no harm
    // because no rule of the grammar accepts one outside a string, and string() reads its plain
    // characters directly.
    char peek() const { return at_ < in_.size() ? in_[at_] : '\0'; }
    void expect(char c) {
        if (peek() != c) {
            fail(std::string("expected ") + c);
        }
        ++at_;
    }
    // For an optional character, where expect is for a required one: it moves on only when the
    // character is there. The loops over members and items end when it finds no comma.
    bool skip(char c) {
        if (peek() != c) {
            return false;
        }
        ++at_;
        return true;
    }
    // Moves on only after a full match, so one word can be tried after another. What follows the
    // word is not looked at here: in truex the x fails as the next token.
    bool literal(std::string_view word) {
        if (in_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }
    bool digit() const { return peek() >= '0' && peek() <= '9'; }
    // Takes one digit at least, so a number cannot end in a point or an exponent sign.
    void digits() {
        if (!digit()) {
            fail("expected a digit");
        }
        while (digit()) {
            ++at_;
        }
    }

    // Picks the rule by the first character and calls itself for nested values, one level of
    // recursion per bracket. Each branch leaves the position just after its value.
    Json read() {
        blanks();
        Json value;
        const char c = peek();
        if (c == '{') {
            value.kind = Json::Kind::Object;
            ++at_;
            blanks();
            // Empty objects and arrays are settled before their loops, because a comma must be
            // followed by another member or item. So "[1,]" fails: after the comma, read() meets
            // the bracket and looks for a number.
            if (peek() == '}') {
                ++at_;
                return value;
            }
            do {
                blanks();
                std::string key = string();
                blanks();
                expect(':');
                // The key is stored before its value is read; if the value fails, the exception
                // discards both.
                value.keys.push_back(std::move(key));
                value.values.push_back(read());
                blanks();
            } while (skip(','));
            expect('}');
        } else if (c == '[') {
            value.kind = Json::Kind::Array;
            ++at_;
            blanks();
            if (peek() == ']') {
                ++at_;
                return value;
            }
            do {
                value.items.push_back(read());
                blanks();
            } while (skip(','));
            expect(']');
        } else if (c == '"') {
            value.kind = Json::Kind::String;
            value.text = string();
        } else if (literal("true") || literal("false")) {
            value.kind = Json::Kind::Bool;
            // c was taken before literal() moved on, so it is still the first letter of the word.
            value.boolean = c == 't';
        } else if (literal("null")) {
            value.kind = Json::Kind::Null;
        } else {
            // Whatever fits no other rule is tried as a number, so a stray character or the end of
            // the text fails with "expected a digit".
            value.kind = Json::Kind::Number;
            value.text = number();
        }
        return value;
    }

    // Returns the characters as they stand, with no conversion that could round them.
    std::string number() {
        const std::size_t start = at_;
        if (peek() == '-') {
            ++at_;
        }
        // A leading 0 must be the whole integer part. "01" gives the number 0, and the 1 left over
        // is then an error for the caller. ".6" fails in digits(), as a point cannot come first.
        if (peek() == '0') {
            ++at_;
        } else {
            digits();
        }
        if (peek() == '.') {
            ++at_;
            digits();
        }
        // A plus sign is accepted here and nowhere else, as in 1e+10, which a test below expects.
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') {
                ++at_;
            }
            digits();
        }
        return std::string(in_.substr(start, at_ - start));
    }

    std::uint32_t hex4() {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            const std::size_t d =
                std::string_view("0123456789abcdef")
                    .find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
            if (c == '\0' || d == std::string::npos) {
                fail("bad \\u escape");
            }
            code = code * 16 + static_cast<std::uint32_t>(d);
            ++at_;
        }
        return code;
    }

    // Puts the lowest six bits in the last byte, the next six in the one before, and the rest
    // beside the length mark of the first byte. 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3
    // A9.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Returns the content without its quotes and with the escapes resolved. Keys and string values
    // both come through here, so a member that does not begin with a quote fails in expect.
    std::string string() {
        expect('"');
        std::string out;
        while (true) {
            if (at_ >= in_.size()) {
                fail("unterminated string");
            }
            const char c = in_[at_++];
            if (c == '"') {
                return out;
            }
            // The cast matters where char is signed: the bytes of é would be negative there, count
            // as below 0x20 and be rejected.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("raw control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = peek();
            // The letter is passed before the switch, so hex4 starts at the first digit. At the
            // end of the text the letter is '\0', which falls to the default and fails.
            ++at_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    appendUtf8(out, hex4());
                    break;
                default:
                    fail("bad escape");
            }
        }
    }

    std::string_view in_;
    std::size_t at_ = 0;
};

// The view's text read back; a failure when it is not valid JSON laid out as the view writes it.
Json readBack(const std::string& text) {
    // A view must end with LF and hold no CR. These checks and a parse error are recorded without
    // ending the test. After a parse error the caller gets a Null value, in which looking up a
    // member throws.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ('\n', text.empty() ? '\0' : text.back());
    EXPECT_EQ(std::string::npos, text.find('\r'));
    try {
        return JsonReader(text).document();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what() << " in\n" << text;
        return {};
    }
}

// Tests the reader itself, since the tests below rely on it to refuse bad output. The last text
// holds \x1B as an escape, which C++ knows and JSON does not; the one with \x01 holds the control
// byte itself.
TEST(JsonViewReader, RejectsWhatJsonDoesNot) {
    for (const char* text : {".6", "[1,]", "{\"a\" 1}", "\"a\x01\"", "01", "[1] 2", "\"\\x1B\""}) {
        EXPECT_THROW(JsonReader(text).document(), std::runtime_error) << text;
    }
    EXPECT_EQ("a\x1B\xC3\xA9", JsonReader("\"a\\u001b\\u00e9\"").document().text);
}

// Gives the items of an array as text for one comparison. A null has no text of its own and is
// shown as the word null, so a missing cost stays visible in its place.
std::vector<std::string> texts(const Json& array) {
    std::vector<std::string> out;
    for (const Json& item : array.items) {
        out.push_back(item.isNull() ? "null" : item.text);
    }
    return out;
}

// Builds a decimal from sign, magnitude and exponent -1, so 25 becomes exactly 2.5 and no binary
// fraction enters the expected costs.
Decimal tenths(std::int64_t value) {
    return Decimal::fromParts(value < 0, static_cast<std::uint64_t>(value < 0 ? -value : value),
                              -1);
}

// One branch by positions from 0: from is a node of stage, to a node of the stage after it. {1, 2,
// 0, 25} leads from the third node of the second stage to the first node of the third, at cost
// 2.5. The view counts the same positions from 1.
struct Branch {
    std::size_t stage, from, to;
    std::int64_t tenths;
};

// Makes the nodes first, because the branches are placed by index into them. The indices are not
// checked and must exist. A pair of nodes not named has no branch, which the view shows as null.
// The run is left unset, so the report members stay empty unless a test sets it.
ExactNetwork network(std::vector<std::vector<std::string>> labels,
                     const std::vector<Branch>& branches) {
    ExactNetwork made;
    made.labelsAreNumbers = true;
    for (const auto& stage : labels) {
        made.stages.emplace_back();
        for (const std::string& label : stage) {
            made.stages.back().push_back({label, {}});
        }
    }
    for (const Branch& b : branches) {
        made.stages[b.stage][b.from].branches.push_back({b.to, tenths(b.tenths)});
    }
    return made;
}

// Labels 1 | 2 3 4 7 | 5 6. The least cost 0.3 twice, 0.1 + 0.2 by 2 and 0.3 + 0 by 3; the
// most costly 1 + 2.5 by 4; node 7 leads only to 6, which is not the destination.
ExactNetwork tiedNetwork() {
    ExactNetwork made = network({{"1"}, {"2", "3", "4", "7"}, {"5", "6"}}, {{0, 0, 0, 1},
                                                                            {0, 0, 1, 3},
                                                                            {0, 0, 2, 10},
                                                                            {0, 0, 3, 50},
                                                                            {1, 0, 0, 2},
                                                                            {1, 1, 0, 0},
                                                                            {1, 2, 0, 25},
                                                                            {1, 2, 1, 0},
                                                                            {1, 3, 1, 10}});
    made.title = "Two ties";
    // The run is given the second of the two tied routes by position, so the view has to find the
    // route by its labels and not just mark the first one.
    made.run = RunResult{{"1", "3", "5"}, 0.3f, true};
    return made;
}

// Pins key order, spacing and number form along with the values. A cell is the branch cost plus
// the cost to go of the next node: 1 + 2.5 = 3.5 for label 4. Node 7 shows why cells and
// branchCosts differ: its branch to 6 costs 1, but its cell is null because 6 leads to no
// destination. The report's route comes first in the list although its position 2 is the higher
// one.
TEST(JsonView, WritesEveryPartInItsLayout) {
    const ExactNetwork net = tiedNetwork();
    const std::string text = jsonView(net, solveExact(net, Goal::Minimum, 0));
    EXPECT_EQ(R"({
  "title": "Two ties",
  "goal": "minimum",
  "routesWanted": 0,
  "stageCount": 3,
  "emptyStage": null,
  "noRoute": null,
  "stages": [
    {"stage": 1, "nodes": [
      {"label": 1, "costToGo": 0.3, "role": "reachable", "bestNext": [1, 2], "bestNextLabels": [2, 3], "cells": [0.3, 0.3, 3.5, null]}
    ]},
    {"stage": 2, "nodes": [
      {"label": 2, "costToGo": 0.2, "role": "reachable", "bestNext": [1], "bestNextLabels": [5], "cells": [0.2, null]},
      {"label": 3, "costToGo": 0, "role": "reachable", "bestNext": [1], "bestNextLabels": [5], "cells": [0, null]},
      {"label": 4, "costToGo": 2.5, "role": "reachable", "bestNext": [1], "bestNextLabels": [5], "cells": [2.5, null]},
      {"label": 7, "costToGo": null, "role": "unreachable", "bestNext": [], "bestNextLabels": [], "cells": [null, null]}
    ]},
    {"stage": 3, "nodes": [
      {"label": 5, "costToGo": 0, "role": "destination", "bestNext": [], "bestNextLabels": [], "cells": []},
      {"label": 6, "costToGo": null, "role": "outside", "bestNext": [], "bestNextLabels": [], "cells": []}
    ]}
  ],
  "branchCosts": [
    [
      [0.1, 0.3, 1, 5]
    ],
    [
      [0.2, null],
      [0, null],
      [2.5, 0],
      [null, 1]
    ]
  ],
  "routeCount": 2,
  "routes": [
    {"nodes": [1, 2, 1], "labels": [1, 3, 5], "cost": 0.3, "isReportRoute": true},
    {"nodes": [1, 1, 1], "labels": [1, 2, 5], "cost": 0.3, "isReportRoute": false}
  ],
  "routesCut": false,
  "reportRoute": [1, 3, 5],
  "reportRouteListed": true,
  "reportRouteCost": 0.3,
  "minimumCost": 0.3,
  "minimumCostReachable": true,
  "reportMinimumCost": 0.3
}
)",
              text);
    readBack(text);
}

// Keeps three costs apart: 3.5 is what the branches of the report's route add up to (1 + 2.5),
// 0.3000001 is the figure the run gave, and 0.3 is the true minimum. The route is not in the list,
// so no listed route may be marked as the report's.
TEST(JsonView, GivesTheReportsRouteWhenItIsNotBest) {
    ExactNetwork net = tiedNetwork();
    net.run = RunResult{{"1", "4", "5"}, 0.3000001f, true};
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, 0)));
    EXPECT_FALSE(json["reportRouteListed"].boolean);
    EXPECT_EQ("3.5", json["reportRouteCost"].text);
    EXPECT_EQ("0.3", json["minimumCost"].text);
    EXPECT_EQ("0.3000001", json["reportMinimumCost"].text);
    EXPECT_EQ((std::vector<std::string>{"1", "4", "5"}), texts(json["reportRoute"]));
    for (const Json& route : json["routes"].items) {
        EXPECT_FALSE(route["isReportRoute"].boolean);
    }
}

// Asking for 1 gives two routes, since the second ties with the last one wanted. Asking for 3 adds
// the route of 3.5. lastCostCount says how many routes share the last listed cost: 2 in the first
// case, 1 in the second.
TEST(JsonView, ListsTheKBestWithTheTieAtTheLast) {
    const ExactNetwork net = tiedNetwork();
    struct Case {
        std::size_t wanted;
        std::vector<std::string> costs;
        std::size_t lastCostCount;
    };
    for (const Case& c : {Case{1, {"0.3", "0.3"}, 2}, Case{3, {"0.3", "0.3", "3.5"}, 1}}) {
        const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, c.wanted)));
        EXPECT_EQ(std::to_string(c.wanted), json["routesWanted"].text);
        std::vector<std::string> costs;
        for (const Json& route : json["routes"].items) {
            costs.push_back(route["cost"].text);
        }
        EXPECT_EQ(c.costs, costs);
        EXPECT_EQ(std::to_string(c.lastCostCount), json["lastCostCount"].text);
        EXPECT_TRUE(json["lastCostCountComplete"].boolean);
    }
}

// The member names stay the same for the maximum, so minimumCost holds the greatest cost, 3.5.
// bestNext gives the position 3 from 1, bestNextLabels the label 4 at that position.
TEST(JsonView, WritesTheMostCostlyRoutesForTheMaximum) {
    const ExactNetwork net = tiedNetwork();
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Maximum, 0)));
    EXPECT_EQ("maximum", json["goal"].text);
    EXPECT_EQ("3.5", json["minimumCost"].text);
    const Json& origin = json["stages"][0]["nodes"][0];
    EXPECT_EQ((std::vector<std::string>{"3"}), texts(origin["bestNext"]));
    EXPECT_EQ((std::vector<std::string>{"4"}), texts(origin["bestNextLabels"]));
    ASSERT_EQ(1u, json["routes"].items.size());
    EXPECT_EQ((std::vector<std::string>{"1", "4", "5"}), texts(json["routes"][0]["labels"]));
    EXPECT_FALSE(json["reportRouteListed"].boolean);
}

// The empty stage is named by its number from 1. With no route even the node of the last stage has
// no cost to go, and with no run set the report members are empty or null.
TEST(JsonView, ShowsNoRouteForAnEmptyStage) {
    const ExactNetwork net = network({{"1"}, {}, {"5"}}, {});
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, 0)));
    EXPECT_EQ("2", json["emptyStage"].text);
    EXPECT_EQ("stage 2 has no nodes: there is no route", json["noRoute"].text);
    EXPECT_EQ("0", json["routeCount"].text);
    EXPECT_TRUE(json["routes"].items.empty());
    EXPECT_TRUE(json["minimumCost"].isNull());
    EXPECT_FALSE(json["minimumCostReachable"].boolean);
    EXPECT_TRUE(json["reportRoute"].items.empty());
    EXPECT_TRUE(json["reportMinimumCost"].isNull());
    EXPECT_TRUE(json["reportRouteCost"].isNull());
    EXPECT_TRUE(json["stages"][0]["nodes"][0]["costToGo"].isNull());
    EXPECT_EQ("unreachable", json["stages"][0]["nodes"][0]["role"].text);
    EXPECT_TRUE(json["stages"][2]["nodes"][0]["costToGo"].isNull());
    EXPECT_TRUE(json["stages"][1]["nodes"].items.empty());
}

// The destination is the first node of the last stage, label 3, and the one branch into that stage
// goes to 4. So the origin's cell is null although its branch to 2 exists. The run's own 1e+10 is
// still shown, apart from the minimum, which is null.
TEST(JsonView, ShowsNoMinimumWhenEveryRouteNeedsAMissingBranch) {
    ExactNetwork net = network({{"1"}, {"2"}, {"3", "4"}}, {{0, 0, 0, 5}, {1, 0, 1, 5}});
    net.run = RunResult{{"1", "2", "3"}, 1e10f, false};
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, 0)));
    EXPECT_TRUE(json["emptyStage"].isNull());
    EXPECT_EQ("no route leads from the origin to the destination", json["noRoute"].text);
    EXPECT_TRUE(json["minimumCost"].isNull());
    EXPECT_FALSE(json["minimumCostReachable"].boolean);
    EXPECT_EQ("0", json["routeCount"].text);
    EXPECT_TRUE(json["routes"].items.empty());
    EXPECT_EQ("1e+10", json["reportMinimumCost"].text);
    EXPECT_EQ((std::vector<std::string>{"null"}), texts(json["stages"][0]["nodes"][0]["cells"]));
    EXPECT_EQ((std::vector<std::string>{"null", "0.5"}), texts(json["branchCosts"][1][0]));
}

// The title comes back unchanged but for the byte FF, which is not UTF-8 and becomes U+FFFD. The
// run's labels are the raw ones and must still match the best route, 0.1 + 0.1 = 0.2 through b\s.
TEST(JsonView, EscapesTheTitleAndTextLabels) {
    ExactNetwork net = network({{"A\"q"}, {"b\\s", "\xC3\xA9"}, {"\x01z"}},
                               {{0, 0, 0, 1}, {0, 0, 1, 2}, {1, 0, 0, 1}, {1, 1, 0, 1}});
    net.labelsAreNumbers = false;
    net.title = "say \"hi\" \\ \x1B[31m\xFF\n\t\x7F end";
    net.run = RunResult{{"A\"q", "b\\s", "\x01z"}, 0.2f, true};
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, 0)));
    EXPECT_EQ("say \"hi\" \\ \x1B[31m\xEF\xBF\xBD\n\t\x7F end", json["title"].text);
    const Json& origin = json["stages"][0]["nodes"][0];
    EXPECT_EQ(Json::Kind::String, origin["label"].kind);
    EXPECT_EQ("A\"q", origin["label"].text);
    EXPECT_EQ((std::vector<std::string>{"b\\s"}), texts(origin["bestNextLabels"]));
    EXPECT_EQ((std::vector<std::string>{"A\"q", "b\\s", "\x01z"}),
              texts(json["routes"][0]["labels"]));
    EXPECT_EQ(Json::Kind::String, json["reportRoute"][0].kind);
    EXPECT_TRUE(json["reportRouteListed"].boolean);
}

// Both labels count as numbers in the network, but JSON allows no leading zeros, so 007 has to be
// written as a string to keep the view valid.
TEST(JsonView, WritesNumberLabelsAsNumbersOnlyWhenJsonReadsThem) {
    const ExactNetwork net = network({{"-5"}, {"007"}}, {{0, 0, 0, 1}});
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, 0)));
    EXPECT_EQ(Json::Kind::Number, json["stages"][0]["nodes"][0]["label"].kind);
    EXPECT_EQ("-5", json["stages"][0]["nodes"][0]["label"].text);
    EXPECT_EQ(Json::Kind::String, json["stages"][1]["nodes"][0]["label"].kind);
    EXPECT_EQ("007", json["stages"][1]["nodes"][0]["label"].text);
}

TEST(JsonView, WritesARouteCountBeyondAnyMachineNumber) {
    // 30 stages of ten nodes between origin and destination, every branch costing 1: 10^30 tied
    // routes.
    ExactNetwork net;
    net.labelsAreNumbers = true;
    // The origin and destination stages have one node each, so the 30 stages between them make 31
    // steps of cost 1, and the minimum is 31.
    net.stages.push_back({{"0", {}}});
    for (std::size_t s = 1; s <= 30; ++s) {
        net.stages.emplace_back();
        for (std::size_t j = 0; j < 10; ++j) {
            net.stages[s].push_back({std::to_string(j + 1), {}});
        }
    }
    net.stages.push_back({{"99", {}}});
    for (std::size_t s = 0; s + 1 < net.stages.size(); ++s) {
        for (ExactNode& node : net.stages[s]) {
            for (std::size_t k = 0; k < net.stages[s + 1].size(); ++k) {
                node.branches.push_back({k, Decimal::fromInteger(1)});
            }
        }
    }
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Minimum, 0)));
    // Compared as text, since 10^30 is far beyond 64 bits and a double would not hold it exactly.
    EXPECT_EQ("1" + std::string(30, '0'), json["routeCount"].text);
    EXPECT_EQ("31", json["minimumCost"].text);
}

// A branch list's names: Zürich | a,b  R&D|x | say "hi"; least cost 0.2 through R&D|x; no run.
ExactNetwork branchList() {
    // The quotes in the last name must be escaped, while the comma, & and | pass into JSON
    // unchanged. Through a,b the cost is 0.1 + 0.2 = 0.3, through R&D|x it is 0.2 + 0.
    ExactNetwork made = network({{"Z\u00FCrich"}, {"a,b", "R&D|x"}, {"say \"hi\""}},
                                {{0, 0, 0, 1}, {0, 0, 1, 2}, {1, 0, 0, 2}, {1, 1, 0, 0}});
    made.labelsAreNumbers = false;
    made.fromBranchList = true;
    return made;
}

// Each branch gives the next node by name and by position from 1, its own cost, and in cell the
// total from here on: 0.1 to a,b plus 0.2 from there makes 0.3. Cells and the branchCosts table
// are left out, and the report members are empty because no run is set.
TEST(JsonView, ABranchListsNodesCarryTheirOwnBranches) {
    const ExactNetwork net = branchList();
    const std::string text = jsonView(net, solveExact(net, Goal::Minimum, 0));
    EXPECT_EQ(R"({
  "title": "",
  "goal": "minimum",
  "routesWanted": 0,
  "stageCount": 3,
  "emptyStage": null,
  "noRoute": null,
  "stages": [
    {"stage": 1, "nodes": [
      {"label": "Zürich", "costToGo": 0.2, "role": "reachable", "bestNext": [2], "bestNextLabels": ["R&D|x"], "branches": [{"to": "a,b", "next": 1, "cost": 0.1, "cell": 0.3}, {"to": "R&D|x", "next": 2, "cost": 0.2, "cell": 0.2}]}
    ]},
    {"stage": 2, "nodes": [
      {"label": "a,b", "costToGo": 0.2, "role": "reachable", "bestNext": [1], "bestNextLabels": ["say \"hi\""], "branches": [{"to": "say \"hi\"", "next": 1, "cost": 0.2, "cell": 0.2}]},
      {"label": "R&D|x", "costToGo": 0, "role": "reachable", "bestNext": [1], "bestNextLabels": ["say \"hi\""], "branches": [{"to": "say \"hi\"", "next": 1, "cost": 0, "cell": 0}]}
    ]},
    {"stage": 3, "nodes": [
      {"label": "say \"hi\"", "costToGo": 0, "role": "destination", "bestNext": [], "bestNextLabels": [], "branches": []}
    ]}
  ],
  "routeCount": 1,
  "routes": [
    {"nodes": [1, 2, 1], "labels": ["Zürich", "R&D|x", "say \"hi\""], "cost": 0.2, "isReportRoute": false}
  ],
  "routesCut": false,
  "reportRoute": [],
  "reportRouteListed": false,
  "reportRouteCost": null,
  "minimumCost": 0.2,
  "minimumCostReachable": true,
  "reportMinimumCost": null
}
)",
              text);
    const Json json = readBack(text);
    EXPECT_EQ("say \"hi\"", json["stages"][1]["nodes"][0]["branches"][0]["to"].text);
}

TEST(JsonView, ABranchListsCellIsNullWhereNoRouteGoesOn) {
    // b leads to d, which leads nowhere; the most costly route for the goal's other wording.
    ExactNetwork net = network({{"o"}, {"a", "b"}, {"z", "d"}},
                               {{0, 0, 0, 1}, {0, 0, 1, 2}, {1, 0, 0, 3}, {1, 1, 1, 4}});
    net.labelsAreNumbers = false;
    net.fromBranchList = true;
    // Two routes are asked for but only o, a, z exists, at 0.1 + 0.3 = 0.4, so lastCostCount is 1.
    // d is not the first node of the last stage and so not the destination, which leaves b without
    // a route on.
    const Json json = readBack(jsonView(net, solveExact(net, Goal::Maximum, 2)));
    const Json& b = json["stages"][1]["nodes"][1];
    EXPECT_TRUE(b["costToGo"].isNull());
    EXPECT_EQ("unreachable", b["role"].text);
    EXPECT_EQ("d", b["branches"][0]["to"].text);
    EXPECT_EQ("2", b["branches"][0]["next"].text);
    EXPECT_EQ("0.4", b["branches"][0]["cost"].text);
    EXPECT_TRUE(b["branches"][0]["cell"].isNull());
    const Json& origin = json["stages"][0]["nodes"][0];
    // The second cell is tested for null and put into words, as a null has empty text and would
    // not show plainly in a failure message.
    EXPECT_EQ((std::vector<std::string>{"0.4", "null"}),
              (std::vector<std::string>{origin["branches"][0]["cell"].text,
                                        origin["branches"][1]["cell"].isNull() ? "null" : "?"}));
    EXPECT_EQ("1", json["lastCostCount"].text);
    // The table members must be absent, not just empty, and the lookup throws for an absent key.
    EXPECT_THROW(json["branchCosts"], std::out_of_range);
    EXPECT_THROW(origin["cells"], std::out_of_range);
}

TEST(JsonView, ALargeBranchListGrowsWithItsBranches) {
    // Stages of 200 names, each with 4 branches on: about 20000 branches.
    auto make = [](std::size_t stages) {
        ExactNetwork net;
        net.fromBranchList = true;
        net.stages.push_back({{"from", {}}});
        for (std::size_t s = 1; s + 1 < stages; ++s) {
            net.stages.emplace_back();
            for (std::size_t j = 0; j < 200; ++j) {
                net.stages[s].push_back({std::to_string(s) + "." + std::to_string(j), {}});
            }
        }
        net.stages.push_back({{"to", {}}});
        for (std::size_t s = 0; s + 1 < stages; ++s) {
            const std::size_t next = net.stages[s + 1].size();
            for (std::size_t j = 0; j < net.stages[s].size(); ++j) {
                // The last stage has one node, so the branches are limited to the size of the next
                // stage; otherwise the remainder would give node 0 four times over.
                for (std::size_t k = 0; k < std::min<std::size_t>(4, next); ++k) {
                    net.stages[s][j].branches.push_back(
                        {(j + k * 50) % next, tenths(static_cast<std::int64_t>((j * 7 + k) % 23))});
                }
                // The remainder can wrap: node 160 gets 160, 10, 60 and 110. Sorting keeps the
                // targets ascending, as they are in the other networks here.
                std::sort(net.stages[s][j].branches.begin(), net.stages[s][j].branches.end(),
                          [](const ExactBranch& a, const ExactBranch& b) { return a.to < b.to; });
            }
        }
        return net;
    };
    const ExactNetwork half = make(15);
    const ExactNetwork whole = make(28);
    std::size_t branches = 0;
    for (const auto& stage : whole.stages) {
        for (const ExactNode& node : stage) {
            branches += node.branches.size();
        }
    }
    // 28 stages give 4 + 25 * 800 + 200 = 20204 branches. The check makes sure that the bounds
    // below are tried on a network of the intended size.
    ASSERT_GT(branches, 20000u);
    // Solved before the clock starts, so that only the rendering is timed.
    const ExactSolution solution = solveExact(whole, Goal::Minimum, 0);
    const auto start = std::chrono::steady_clock::now();
    const std::string text = jsonView(whole, solution);
    EXPECT_LT(std::chrono::steady_clock::now() - start, RENDER_BOUND);
    EXPECT_LT(text.size(), branches * 100);
    // The smaller network has 4 + 12 * 800 + 200 = 9804 branches, so text that grows with the
    // branches is about 2.06 times as long for the larger one. Text that grows with their square
    // would be about four times as long.
    const std::size_t halfSize = jsonView(half, solveExact(half, Goal::Minimum, 0)).size();
    EXPECT_LT(static_cast<double>(text.size()) / static_cast<double>(halfSize), 2.2);
    const Json json = readBack(text);
    // Counts the branches in the text, so a short view cannot meet the size bounds by leaving some
    // out.
    std::size_t read = 0;
    for (const Json& stage : json["stages"].items) {
        for (const Json& node : stage["nodes"].items) {
            read += node["branches"].items.size();
        }
    }
    EXPECT_EQ(branches, read);
}

}  // namespace
}  // namespace wayp
