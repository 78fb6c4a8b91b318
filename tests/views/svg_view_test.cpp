/*
 * Checks the SVG text that svgView makes from a network and its exact solution. Each test builds
 * an ExactNetwork from short tables, solves it with solveExact and hands both to picture(), which
 * parses the result with a small XML reader and keeps the raw text beside the parsed elements.
 * Assertions then look elements up by id or class and compare text, colours, widths and positions.
 * Ids and the helper tables count stages and nodes from 1, while the network's own indexes start
 * at 0.
 */
#include "views/svg_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace wayp {
namespace {

// One element of a parsed document: its name, attributes and the character data directly in it,
// entities replaced.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;

    // Gives an empty string for an absent attribute, so absent and empty look alike. The dash test
    // further down uses this: an outline with no stroke-dasharray compares equal to "".
    std::string get(const std::string& attribute) const {
        const auto found = attributes.find(attribute);
        return found == attributes.end() ? std::string() : found->second;
    }
    // std::stod throws when the attribute is absent or does not start with a number, so a test
    // that reads a missing coordinate fails there instead of going on with a zero.
    double number(const std::string& attribute) const { return std::stod(get(attribute)); }
};

// A strict reader of the XML the picture is made of (a declaration, elements, attributes,
// character data, the five named entities and character references): it fails on anything
// that is not well-formed, such as a stray '<' or '&', a tag left open, a control byte or bytes
// that are not UTF-8.
class XmlReader {
  public:
    // Keeps a view, not a copy: the document must outlive the reader. The parsed elements own
    // their strings and do not depend on it.
    explicit XmlReader(std::string_view document) : rest_(document) {}

    // Every element in document order, or the first fault.
    std::optional<std::string> read(std::vector<Element>& elements) {
        // Runs before any parsing, so the later steps can work byte by byte on text already known
        // to hold no stray control bytes or broken sequences.
        if (auto fault = checkBytes()) {
            return fault;
        }
        // The declaration is optional but must be the very first bytes, since blanks are skipped
        // only after it. The 2 added to the position drops the closing "?>" as well.
        if (rest_.rfind("<?xml ", 0) == 0) {
            const auto end = rest_.find("?>");
            if (end == std::string_view::npos) {
                return "an unfinished declaration";
            }
            rest_.remove_prefix(end + 2);
        }
        skipBlanks();
        if (auto fault = element(elements)) {
            return fault;
        }
        skipBlanks();
        // A document has one root, and only blanks may follow it. A second element or loose text
        // after the end tag is a fault.
        if (!rest_.empty()) {
            return "more after the root element";
        }
        return std::nullopt;
    }

  private:
    // Steps from one character's first byte to the next, so `at` is on a lead byte whenever the
    // loop restarts. Returns the position of the first bad character, or nothing when the whole
    // text passes.
    std::optional<std::string> checkBytes() const {
        for (std::size_t at = 0; at < rest_.size();) {
            const auto byte = static_cast<unsigned char>(rest_[at]);
            if (byte < 0x20 && byte != '\n' && byte != '\t' && byte != '\r') {
                return "a control byte at " + std::to_string(at);
            }
            // The lead byte gives the sequence length: 0xC3, which starts "ü", gives 2. A stray
            // continuation byte such as 0x80 also gets 2 here, but the range test below refuses
            // it.
            const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 lie beyond
            // Unicode's last code point. The length test must come before the loop below, which
            // reads up to `length - 1` bytes past `at`.
            if (byte >= 0x80 && (byte < 0xC2 || byte > 0xF4 || at + length > rest_.size())) {
                return "not UTF-8 at " + std::to_string(at);
            }
            for (std::size_t i = 1; i < length; ++i) {
                if ((static_cast<unsigned char>(rest_[at + i]) & 0xC0) != 0x80) {
                    return "not UTF-8 at " + std::to_string(at);
                }
            }
            at += length;
        }
        return std::nullopt;
    }

    void skipBlanks() {
        while (!rest_.empty() &&
               std::string_view(" \t\r\n").find(rest_[0]) != std::string_view::npos) {
            rest_.remove_prefix(1);
        }
    }

    // Takes the longest run of name characters from the front of the input; punctuation is
    // accepted only after the first character. When nothing fits it consumes nothing and returns
    // an empty string, which the callers turn into a fault.
    std::string name() {
        std::size_t length = 0;
        while (length < rest_.size() &&
               (std::isalnum(static_cast<unsigned char>(rest_[length])) != 0 ||
                (length > 0 &&
                 std::string_view("-_.:").find(rest_[length]) != std::string_view::npos))) {
            ++length;
        }
        std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return text;
    }

    // Character data up to `end` with its entities replaced; none when it holds a '<' or an
    // '&' that starts no entity.
    std::optional<std::string> characters(std::string_view raw) {
        std::string out;
        for (std::size_t at = 0; at < raw.size(); ++at) {
            if (raw[at] == '<') {
                return std::nullopt;
            }
            if (raw[at] != '&') {
                out += raw[at];
                continue;
            }
            // For "A &amp; B" the '&' is at 2 and the ';' at 6, so the entity is the three
            // characters from 3, "amp".
            const auto end = raw.find(';', at);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            const std::string_view entity = raw.substr(at + 1, end - at - 1);
            static const std::map<std::string_view, char> named{
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            if (const auto found = named.find(entity); found != named.end()) {
                // Only decimal references pass the next branch: "#27" is accepted, while "#x1B"
                // has a character outside the digits and a lone "#" is too short, so both count as
                // bad data.
                out += found->second;
            } else if (entity.size() > 1 && entity[0] == '#' &&
                       entity.find_first_not_of("0123456789", 1) == std::string_view::npos) {
                out += "?";  // a character reference; the tests need no more of it
            } else {
                return std::nullopt;
            }
            // Moves to the ';', which the loop's own increment then steps over.
            at = end;
        }
        return out;
    }

    // Reads one element with everything inside it, calling itself for each child, and leaves
    // `rest_` just after the end tag or the "/>". A parent is stored before its children, which
    // gives document order. Comments and CDATA sections are faults here, because '!' cannot start
    // a name.
    std::optional<std::string> element(std::vector<Element>& elements) {
        if (rest_.empty() || rest_[0] != '<') {
            return "no element";
        }
        rest_.remove_prefix(1);
        // An index rather than a reference, because the recursive calls push into the same vector
        // and may reallocate it.
        const std::size_t index = elements.size();
        elements.push_back({name(), {}, {}});
        if (elements[index].name.empty()) {
            return "an element without a name";
        }
        for (;;) {
            const std::size_t before = rest_.size();
            skipBlanks();
            if (rest_.rfind("/>", 0) == 0) {
                rest_.remove_prefix(2);
                return std::nullopt;
            }
            if (rest_.rfind(">", 0) == 0) {
                rest_.remove_prefix(1);
                break;
            }
            // Nothing was skipped and the tag did not end, so two parts touch, as in a="1"b="2",
            // which XML forbids.
            if (rest_.size() == before) {
                return "no blank before an attribute of " + elements[index].name;
            }
            const std::string attribute = name();
            if (attribute.empty() || rest_.size() < 2 || rest_[0] != '=' ||
                (rest_[1] != '"' && rest_[1] != '\'')) {
                return "a bad attribute in " + elements[index].name;
            }
            const char quote = rest_[1];
            rest_.remove_prefix(2);
            const auto end = rest_.find(quote);
            // A missing closing quote becomes an empty value here, so the fault below returns
            // before `end + 1` is used as a length.
            const auto value =
                end == std::string_view::npos ? std::nullopt : characters(rest_.substr(0, end));
            // emplace reports false when the name is already present, which catches an attribute
            // given twice in one tag.
            if (!value || !elements[index].attributes.emplace(attribute, *value).second) {
                return "a bad or repeated attribute " + attribute;
            }
            rest_.remove_prefix(end + 1);
        }
        // Each round takes the text up to the next '<', then either the end tag or one child. Text
        // is appended, so pieces before, between and after children are joined, while a child's
        // own text stays with the child.
        for (;;) {
            const auto next = rest_.find('<');
            if (next == std::string_view::npos) {
                return "an open element " + elements[index].name;
            }
            const auto text = characters(rest_.substr(0, next));
            if (!text) {
                return "bad character data in " + elements[index].name;
            }
            elements[index].text += *text;
            rest_.remove_prefix(next);
            if (rest_.rfind("</", 0) == 0) {
                rest_.remove_prefix(2);
                // The end tag must close the element being read, so crossed tags such as
                // <a><b></a></b> fail at the first wrong name. No blank is accepted before the
                // '>'.
                if (name() != elements[index].name || rest_.empty() || rest_[0] != '>') {
                    return "a wrong end tag for " + elements[index].name;
                }
                rest_.remove_prefix(1);
                return std::nullopt;
            }
            if (auto fault = element(elements)) {
                return fault;
            }
        }
    }

    // The input not read yet; each step removes what it has consumed from the front.
    std::string_view rest_;
};

// A parsed picture, looked at by id and by class.
struct Picture {
    std::string svg;
    std::vector<Element> elements;

    // Returns the first element with this id, or null. The pointer leads into `elements` and holds
    // only as long as the picture lives and the vector is not changed.
    const Element* byId(const std::string& id) const {
        for (const Element& element : elements) {
            if (element.get("id") == id) {
                return &element;
            }
        }
        return nullptr;
    }
    // Compares the whole class attribute, not single words in it: an element of class "route
    // report" is found under that full text and not under "route". Results keep document order,
    // which lets a test pair labels with nodes.
    std::vector<const Element*> byClass(const std::string& kind) const {
        std::vector<const Element*> found;
        for (const Element& element : elements) {
            if (element.get("class") == kind) {
                found.push_back(&element);
            }
        }
        return found;
    }
    std::vector<std::string> texts(const std::string& kind) const {
        std::vector<std::string> found;
        for (const Element* element : byClass(kind)) {
            found.push_back(element->text);
        }
        return found;
    }
};

// Makes the picture and checks what must hold for all of them: well-formed XML, an SVG 1.1 root,
// and the same output from a second call. The tests build their pictures through this function, so
// these checks run on each one.
Picture picture(const ExactNetwork& network, const ExactSolution& solution) {
    Picture made{svgView(network, solution), {}};
    const auto fault = XmlReader(made.svg).read(made.elements);
    // Reading `*fault` is fine although it is empty on success: GoogleTest evaluates the streamed
    // message only when the check fails.
    EXPECT_FALSE(fault.has_value()) << *fault;
    EXPECT_FALSE(made.elements.empty());
    // EXPECT lets the function go on after a failure, so an empty list must be guarded before
    // element 0 is read. ASSERT is no choice here, because it returns without a value and this
    // function returns a Picture.
    if (!made.elements.empty()) {
        EXPECT_EQ(made.elements[0].name, "svg");
        EXPECT_EQ(made.elements[0].get("xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(made.elements[0].get("version"), "1.1");
    }
    EXPECT_EQ(svgView(network, solution), made.svg) << "the same bytes every time";
    return made;
}

// "0.6", "-3.25", "12" as their exact values.
Decimal decimal(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;
    bool fraction = false;
    for (const char c : text.substr(negative ? 1 : 0)) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
        exponent -= fraction ? 1 : 0;
    }
    return Decimal::fromParts(negative, significand, exponent);
}

// Stage, node and next node from 1, and the cost's text.
using BranchEntry = std::tuple<std::size_t, std::size_t, std::size_t, std::string>;

// Builds the nodes from the labels first, then hangs each branch on the node it leaves. An entry
// must name existing nodes, since the indexing is unchecked and a 0 would wrap around.
ExactNetwork makeNetwork(const std::vector<std::vector<std::string>>& labels,
                         const std::vector<BranchEntry>& branches) {
    ExactNetwork network;
    network.title = "Test network";
    for (const auto& stage : labels) {
        std::vector<ExactNode>& nodes = network.stages.emplace_back();
        for (const std::string& label : stage) {
            nodes.push_back({label, {}});
        }
    }
    for (const auto& [s, j, k, cost] : branches) {
        // The entry {2, 3, 1, "0.6"} becomes stages[1][2] with a branch to node 0 of the next
        // stage: all three numbers drop by one.
        network.stages[s - 1][j - 1].branches.push_back({k - 1, decimal(cost)});
    }
    for (auto& stage : network.stages) {
        for (ExactNode& node : stage) {
            // Puts each node's branches in rising order of their target, so the tables may list
            // them in any order.
            std::sort(node.branches.begin(), node.branches.end(),
                      [](const ExactBranch& a, const ExactBranch& b) { return a.to < b.to; });
        }
    }
    return network;
}

// Two routes of cost 3 (through 21 and 22), one of 5.6 (through 23); the report took 22.
ExactNetwork tiedNetwork() {
    ExactNetwork network = makeNetwork({{"1"}, {"21", "22", "23"}, {"3"}}, {{1, 1, 1, "1"},
                                                                            {1, 1, 2, "2"},
                                                                            {1, 1, 3, "5"},
                                                                            {2, 1, 1, "2"},
                                                                            {2, 2, 1, "1"},
                                                                            {2, 3, 1, "0.6"}});
    network.run = RunResult{{"1", "22", "3"}, 3.0f, true};
    return network;
}

// Gives "(none)" for an id that is not drawn, so a comparison fails with a readable message
// instead of following a null pointer.
std::string classOf(const Picture& made, const std::string& id) {
    const Element* element = made.byId(id);
    return element == nullptr ? "(none)" : element->get("class");
}

// Ids are built from a letter and numbers: b1-1-2 is the branch from node 1 of stage 1 to node 2
// of stage 2, c1-1-2 its cost, n2-3 a node and v2-3 the value beside it. The route of the report
// is also a least-cost route here, so its branches carry both class words.
TEST(SvgView, RoutesAndTheReportsRouteAreMarkedOnTheirBranches) {
    const Picture made = picture(tiedNetwork(), solveExact(tiedNetwork(), Goal::Minimum, 0));
    const std::map<std::string, std::string> expected{
        {"b1-1-1", "route"},        {"b2-1-1", "route"},  {"b1-1-2", "route report"},
        {"b2-2-1", "route report"}, {"b1-1-3", "branch"}, {"b2-3-1", "branch"}};
    for (const auto& [id, kind] : expected) {
        EXPECT_EQ(classOf(made, id), kind) << id;
    }
    const std::string route = made.byId("b1-1-1")->get("stroke");
    const std::string report = made.byId("b1-1-2")->get("stroke");
    const std::string plain = made.byId("b1-1-3")->get("stroke");
    EXPECT_NE(route, report);
    EXPECT_NE(route, plain);
    EXPECT_EQ(made.byId("b2-2-1")->get("stroke"), report);
    EXPECT_GT(made.byId("b1-1-1")->number("stroke-width"),
              made.byId("b1-1-3")->number("stroke-width"));

    EXPECT_EQ(made.texts("title"), std::vector<std::string>{"Test network"});
    EXPECT_EQ(made.texts("summary"),
              std::vector<std::string>{"Minimum cost 3, 2 least-cost routes"});
    // f* beside each node and the costs, exact and with their leading zero.
    EXPECT_EQ(made.byId("v1-1")->text, "3");
    EXPECT_EQ(made.byId("v2-3")->text, "0.6");
    EXPECT_EQ(made.byId("c2-3-1")->text, "0.6");
    EXPECT_EQ(made.byClass("cost").size(), 6u);
}

// The same network solved for the maximum: 5 + 0.6 = 5.6 through 23 wins alone, and the report's
// route through 22 costs only 3. It is still drawn as "route report", and a second summary line
// spells it out.
TEST(SvgView, MaximizingSaysSoAndTheUnlistedReportsRouteIsNamed) {
    const Picture made = picture(tiedNetwork(), solveExact(tiedNetwork(), Goal::Maximum, 0));
    EXPECT_EQ(made.texts("summary"),
              (std::vector<std::string>{
                  "Maximum cost 5.6, 1 most costly route",
                  "The report's route is not one of them: 1 22 3, exact cost 3; the run's "
                  "minimum cost in single precision: 3"}));
    EXPECT_EQ(classOf(made, "b1-1-3"), "route");
    EXPECT_EQ(classOf(made, "b2-3-1"), "route");
    EXPECT_EQ(classOf(made, "b1-1-2"), "route report");
    EXPECT_EQ(classOf(made, "b1-1-1"), "branch");
    EXPECT_EQ(made.byId("v1-1")->text, "5.6");
    // The search is case-sensitive, so the "minimum cost" in the report's summary line does not
    // match. It guards against a heading or key left in the wording of the other goal.
    EXPECT_EQ(made.svg.find("Minimum"), std::string::npos);
    EXPECT_EQ(made.svg.find("least"), std::string::npos);
    const std::vector<std::string> key = made.texts("key");
    EXPECT_NE(std::find(key.begin(), key.end(), "most costly route"), key.end());
}

// The three routes cost 3, 3 and 5.6. Asking for 1 cheapest ends on a cost that two routes share;
// the 3 most costly end on 3, again shared by two; asking for 5 gets all 3 and ends on 5.6, which
// one route has. Whole lists are compared, so an extra summary line would fail too.
TEST(SvgView, TheHeaderNamesTheRoutesWanted) {
    struct Case {
        Goal goal;
        std::size_t wanted;
        std::vector<std::string> summary;
    };
    const std::vector<Case> cases{
        {Goal::Minimum,
         1,
         {"Minimum cost 3; the cheapest route", "2 routes share the last cost, 3"}},
        {Goal::Maximum,
         3,
         {"Maximum cost 5.6; the 3 most costly routes", "2 routes share the last cost, 3"}},
        {Goal::Minimum,
         5,
         {"Minimum cost 3; the 5 cheapest routes: the network has only 3",
          "1 route has the last cost, 5.6"}},
    };
    for (const Case& c : cases) {
        const Picture made = picture(tiedNetwork(), solveExact(tiedNetwork(), c.goal, c.wanted));
        EXPECT_EQ(made.texts("summary"), c.summary) << c.wanted;
    }
}

// Stages of 1, 10, 10 and 1 nodes: 100 branches between the middle two.
ExactNetwork denseNetwork() {
    std::vector<std::vector<std::string>> labels{{"1"}, {}, {}, {"4"}};
    std::vector<BranchEntry> branches;
    for (std::size_t j = 1; j <= 10; ++j) {
        labels[1].push_back(std::to_string(200 + j));
        labels[2].push_back(std::to_string(300 + j));
        branches.push_back({1, 1, j, std::to_string(j)});
        branches.push_back({3, j, 1, std::to_string(11 - j) + ".5"});
        for (std::size_t k = 1; k <= 10; ++k) {
            // The remainder spreads costs from 0 to 10 over the middle pair. The cheapest route is
            // 1 + 0 + 2.5 = 3.5, through node 1 of stage 2 and node 9 of stage 3, where (3 + 63) %
            // 11 is 0. No other route reaches that cost.
            branches.push_back({2, j, k, std::to_string((3 * j + 7 * k) % 11)});
        }
    }
    return makeNetwork(labels, branches);
}

TEST(SvgView, ADenseStagePairLabelsOnlyItsRouteBranches) {
    // 0 marks the single cheapest route, 4 a list of routes; the labelling rule must hold for
    // both.
    for (const std::size_t wanted : {0u, 4u}) {
        const ExactNetwork network = denseNetwork();
        const Picture made = picture(network, solveExact(network, Goal::Minimum, wanted));
        std::size_t routes = 0;
        double denseWidth = 0;
        for (std::size_t j = 1; j <= 10; ++j) {
            for (std::size_t k = 1; k <= 10; ++k) {
                const std::string at = "2-" + std::to_string(j) + "-" + std::to_string(k);
                const Element* line = made.byId("b" + at);
                ASSERT_NE(line, nullptr) << at;
                // No run is set on this network, so a class other than "branch" means that the
                // line lies on a listed route.
                const bool route = line->get("class") != "branch";
                routes += route ? 1 : 0;
                EXPECT_EQ(made.byId("c" + at) != nullptr, route) << at;
                if (!route) {
                    denseWidth = line->number("stroke-width");
                }
            }
            // The sparse pairs beside it keep every cost.
            EXPECT_NE(made.byId("c1-1-" + std::to_string(j)), nullptr);
            EXPECT_NE(made.byId("c3-" + std::to_string(j) + "-1"), nullptr);
        }
        // Both bounds matter: with no route branch, or with all 100, the check of label against
        // route would prove only one side of the rule.
        EXPECT_GT(routes, 0u);
        EXPECT_LT(routes, 100u);
        // The 20 are the ten costs of the first stage pair and the ten of the last, which keep
        // their labels whether or not they are on a route.
        EXPECT_EQ(made.byClass("cost").size(), 20 + routes) << wanted;
        const Element* sparse = made.byId("b1-1-10");
        ASSERT_NE(sparse, nullptr);
        // A route branch has its own width, so the comparison between dense and sparse lines
        // counts only if this one is plain.
        if (sparse->get("class") == "branch") {
            EXPECT_LT(denseWidth, sparse->number("stroke-width"));
        }
    }
}

// The box a text takes, from a generous estimate of a sans-serif font's widths.
struct Box {
    // SVG's y axis points down, so top is the smaller number.
    double left, right, top, bottom;
};

// Widths are in units of the font size. "-1234567.25" comes to ten characters of 0.64 and a point
// of 0.32, 6.72 in all. For text beyond ASCII the lead byte counts 1.0 and its continuation bytes
// nothing, so "ü" is one character although it takes two bytes.
double estimatedEms(std::string_view text) {
    double ems = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            ems += (byte & 0xC0) == 0x80 ? 0 : 1.0;  // one per character
        } else if (std::string_view("il.,: ").find(c) != std::string_view::npos) {
            ems += 0.32;
        } else if (std::string_view("mwMW").find(c) != std::string_view::npos) {
            ems += 1.0;
        } else {
            ems += c >= 'A' && c <= 'Z' ? 0.78 : 0.64;
        }
    }
    return ems;
}

// Takes x as the middle of the text and y as its baseline, with most of the height above it. "0.6"
// at size 10 is 1.6 ems, so it reaches 8 to each side of x, from y - 8 to y + 1.
Box textBox(const Element& text) {
    const double size = text.number("font-size");
    const double half = estimatedEms(text.text) * size / 2;
    const double x = text.number("x");
    const double y = text.number("y");
    return {x - half, x + half, y - 0.8 * size, y + 0.1 * size};
}

// The comparisons are strict, so boxes that merely touch along an edge do not overlap.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(SvgView, CostsStayApartFromEachOtherAndFromTheNodes) {
    std::vector<BranchEntry> branches;
    // Wide costs among narrow ones, between columns of four nodes.
    for (std::size_t j = 1; j <= 4; ++j) {
        branches.push_back({1, 1, j, std::to_string(j)});
        branches.push_back({4, j, 1, "0." + std::to_string(j)});
        for (std::size_t s = 2; s <= 3; ++s) {
            for (std::size_t k = 1; k <= 4; ++k) {
                // The wide cost sits where j equals k, so each node of the middle stages has one
                // long label next to short ones.
                branches.push_back({s, j, k, j == k ? "-1234567.25" : std::to_string(j * k)});
            }
        }
    }
    const std::vector<std::string> four{"1", "2", "3", "4"};
    for (const ExactNetwork& network :
         {makeNetwork({{"1"}, four, four, four, {"5"}}, branches), denseNetwork()}) {
        const Picture made = picture(network, solveExact(network, Goal::Minimum, 0));
        std::vector<Box> costs;
        for (const Element* text : made.byClass("cost")) {
            costs.push_back(textBox(*text));
        }
        ASSERT_FALSE(costs.empty());
        for (std::size_t a = 0; a < costs.size(); ++a) {
            for (std::size_t b = a + 1; b < costs.size(); ++b) {
                EXPECT_FALSE(overlap(costs[a], costs[b])) << a << " " << b;
            }
            for (const Element* node : made.byClass("node")) {
                // Uses the square around the circle, which is stricter than the circle itself. It
                // reads r, so the nodes of these networks must be drawn as circles; an outline
                // without r would make number() throw.
                const double r = node->number("r");
                const Box around{node->number("cx") - r, node->number("cx") + r,
                                 node->number("cy") - r, node->number("cy") + r};
                EXPECT_FALSE(overlap(costs[a], around)) << node->get("id");
            }
            for (const Element* value : made.byClass("value")) {
                EXPECT_FALSE(overlap(costs[a], textBox(*value))) << value->get("id");
            }
        }
    }
}

TEST(SvgView, EveryLabelFitsItsNode) {
    // A data file's widest label, a name beyond ASCII, a long name.
    for (const std::string label : {"-32768", "7", "Zürich HB", "Saint-Rémy-de-Provence Nord"}) {
        const ExactNetwork network = makeNetwork({{label}, {label, "2"}, {label}},
                                                 {{1, 1, 1, "1"}, {1, 1, 2, "2"}, {2, 1, 1, "3"}});
        const Picture made = picture(network, solveExact(network, Goal::Minimum, 0));
        // Labels and nodes are paired by their place in the document, so the sizes must agree
        // before the loop indexes both lists.
        const std::vector<const Element*> labels = made.byClass("label");
        const std::vector<const Element*> nodes = made.byClass("node");
        ASSERT_EQ(labels.size(), nodes.size());
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Element& node = *nodes[n];
            const bool circle = node.name == "circle";
            // Inside the outline's stroke.
            const double rx = (circle ? node.number("r") : node.number("rx")) - 0.75;
            const double ry = (circle ? node.number("r") : node.number("ry")) - 0.75;
            const double size = labels[n]->number("font-size");
            EXPECT_GE(size, 8) << label;
            const double halfWidth = estimatedEms(labels[n]->text) * size / 2;
            const double halfHeight = 0.72 * size / 2;
            // The corner of the text's box must lie within the outline: (x/rx)² + (y/ry)² ≤ 1. For
            // "-32768", 3.84 ems at size 10, the corner is 19.2 across and 3.6 up from the centre.
            // For a circle rx and ry are equal, so one formula serves both shapes.
            EXPECT_LE(std::pow(halfWidth / rx, 2) + std::pow(halfHeight / ry, 2), 1.0)
                << label << " in " << node.get("id");
            EXPECT_EQ(labels[n]->number("x"), node.number("cx"));
        }
        // The nodes of a column stay apart.
        const Element* upper = made.byId("n2-1");
        const Element* lower = made.byId("n2-2");
        const double ry = upper->name == "circle" ? upper->number("r") : upper->number("ry");
        // Compares the centres with twice the upper node's vertical radius, which stands for both
        // nodes of the column.
        EXPECT_GT(lower->number("cy") - upper->number("cy"), 2 * ry) << label;
    }
}

TEST(SvgView, TheTitleAndLabelsAreEscaped) {
    ExactNetwork network = tiedNetwork();
    network.title = "Costs <A & B>\x1B[0m";
    network.stages[1][0].label = "R&D";
    const Picture made = picture(network, solveExact(network, Goal::Minimum, 0));
    // The escape byte must appear as the four visible characters \x1B, as XML 1.0 does not allow
    // the byte itself. The reader turns the entities back, so this line checks the meaning and the
    // next one the raw bytes.
    EXPECT_EQ(made.texts("title"), std::vector<std::string>{"Costs <A & B>\\x1B[0m"});
    EXPECT_NE(made.svg.find("Costs &lt;A &amp; B&gt;\\x1B[0m"), std::string::npos);
    EXPECT_EQ(made.svg.find('\x1B'), std::string::npos);
    const std::vector<std::string> labels = made.texts("label");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "R&D"), labels.end());
    // The document's title as a window shows it.
    EXPECT_EQ(made.elements[1].name, "title");
    EXPECT_EQ(made.elements[1].text, "Costs <A & B>\\x1B[0m: Minimum cost 3, 2 least-cost routes");
}

// Three ways to have no route: an empty middle stage, no stages at all, and branches that do not
// meet, since the origin leads to "2" but only "22" leads on to the destination.
TEST(SvgView, AnEmptyStageOrAMissingRouteIsSaidAndNoCostClaimed) {
    struct Case {
        ExactNetwork network;
        std::string summary;
    };
    const std::vector<Case> cases{
        {makeNetwork({{"1"}, {}, {"3"}}, {}), "stage 2 has no nodes: there is no route"},
        {makeNetwork({}, {}), "stage 1 has no nodes: there is no route"},
        {makeNetwork({{"1"}, {"2", "22"}, {"3"}}, {{1, 1, 1, "1"}, {2, 2, 1, "1"}}),
         "No route leads from the origin to the destination"},
    };
    // Where the recursion ran, a node without a route shows "-" and a dashed outline.
    const Picture none = picture(cases[2].network, solveExact(cases[2].network, Goal::Minimum, 0));
    EXPECT_EQ(none.byId("v1-1")->text, "-");
    EXPECT_NE(none.byId("n1-1")->get("stroke-dasharray"), "");
    EXPECT_EQ(none.byId("n2-2")->get("stroke-dasharray"), "");
    // Node 22 still has its own way to the destination at cost 1, so it keeps a value and a plain
    // outline although no route passes through it.
    EXPECT_EQ(none.byId("v2-2")->text, "1");
    for (const Case& c : cases) {
        const Picture made = picture(c.network, solveExact(c.network, Goal::Minimum, 0));
        EXPECT_EQ(made.texts("summary"), std::vector<std::string>{c.summary});
        EXPECT_EQ(made.elements[1].text, "Test network: " + c.summary);
        EXPECT_EQ(made.svg.find("Minimum cost"), std::string::npos) << c.summary;
        for (const Element& element : made.elements) {
            // Searches within the class, so it refuses "route report" as well as "route".
            EXPECT_EQ(element.get("class").find("route"), std::string::npos) << c.summary;
        }
        // All nodes stay drawn when there is no route: 2 for the first case and 4 for the third.
        // The network without stages is handled apart, because indexing its stages would run out
        // of bounds.
        EXPECT_EQ(made.byClass("node").size(), c.network.stages.empty()
                                                   ? 0
                                                   : c.network.stages[0].size() +
                                                         c.network.stages[1].size() +
                                                         c.network.stages[2].size());
    }
}

// A branch list's names in a picture small enough to draw whole; no run.
TEST(SvgView, ABranchListsNamesAreEscapedAndNoReportsRouteIsClaimed) {
    ExactNetwork network =
        makeNetwork({{"Start"}, {"Z\u00FCrich", "a,b", "say \"hi\""}, {"x|y", "R&D"}, {"End"}},
                    {{1, 1, 1, "1"},
                     {1, 1, 2, "2"},
                     {1, 1, 3, "0.5"},
                     {2, 1, 1, "2"},
                     {2, 1, 2, "1.5"},
                     {2, 2, 2, "0.5"},
                     {2, 3, 1, "3"},
                     {3, 1, 1, "1"},
                     {3, 2, 1, "0.5"}});
    network.title = "";
    network.fromBranchList = true;
    const Picture made = picture(network, solveExact(network, Goal::Minimum, 0));
    const std::vector<std::string> labels = made.texts("label");
    EXPECT_EQ(labels, (std::vector<std::string>{"Start", "Z\u00FCrich", "a,b", "say \"hi\"", "x|y",
                                                "R&D", "End"}));
    // Looks at the raw text, because the parsed label would read the same whether or not the
    // quotes were escaped.
    EXPECT_NE(made.svg.find(">say &quot;hi&quot;<"), std::string::npos);
    EXPECT_EQ(made.texts("summary"),
              std::vector<std::string>{"Minimum cost 3, 2 least-cost routes"});
    EXPECT_EQ(classOf(made, "b2-1-2"), "route");
    EXPECT_EQ(classOf(made, "b2-2-2"), "route");
    EXPECT_EQ(classOf(made, "b1-1-3"), "branch");
    EXPECT_TRUE(made.byClass("route report").empty());
    // Covers the key and the summary too: with no run set, the word must not appear anywhere in
    // the text.
    EXPECT_EQ(made.svg.find("report"), std::string::npos);
}

// `stages` stages between a one-node origin and destination, `width` nodes in each of the
// others and every branch between neighbours; the branches into node `cheap` (from 1) cost 1,
// the others 5.
ExactNetwork wideNetwork(std::size_t stages, std::size_t width, std::size_t cheap) {
    std::vector<std::vector<std::string>> labels{{"origin"}};
    for (std::size_t s = 2; s < stages; ++s) {
        labels.emplace_back();
        for (std::size_t j = 1; j <= width; ++j) {
            labels.back().push_back(std::to_string(s) + "." + std::to_string(j));
        }
    }
    labels.push_back({"destination"});
    std::vector<BranchEntry> branches;
    for (std::size_t s = 1; s < stages; ++s) {
        for (std::size_t j = 1; j <= labels[s - 1].size(); ++j) {
            for (std::size_t k = 1; k <= labels[s].size(); ++k) {
                // The branches into the destination all cost 1, so the last step never decides
                // between routes, whatever `cheap` is.
                branches.push_back({s, j, k, k == cheap || s + 1 == stages ? "1" : "5"});
            }
        }
    }
    ExactNetwork network = makeNetwork(labels, branches);
    network.fromBranchList = true;
    return network;
}

TEST(SvgView, ALargeNetworkIsDrawnAsItsRoutesAloneAndSaysSo) {
    struct Case {
        ExactNetwork network;
        Goal goal;
        std::size_t wanted;
        std::string line;
    };
    const std::vector<Case> cases{
        {wideNetwork(30, 3, 2), Goal::Minimum, 0, "The least-cost routes only: 30 of 86 nodes"},
        {wideNetwork(30, 3, 2), Goal::Minimum, 3, "The listed routes only: 32 of 86 nodes"},
        // 19^3 most costly routes tie, beyond those a list holds.
        {wideNetwork(5, 20, 1), Goal::Maximum, 0,
         "The first 1000 most costly routes only: 0 of 62 nodes"},
        {wideNetwork(3, 50, 7), Goal::Minimum, 0, "The least-cost routes only: 3 of 52 nodes"},
    };
    for (const Case& c : cases) {
        const ExactSolution solution = solveExact(c.network, c.goal, c.wanted);
        const Picture made = picture(c.network, solution);
        const std::vector<std::string> summary = made.texts("summary");
        ASSERT_FALSE(summary.empty());
        // The drawn nodes are those of the listed routes, with their numbers in the whole.
        std::set<std::string> onRoutes;
        std::set<std::string> routeBranches;
        for (const ExactRoute& route : solution.routes) {
            // Rebuilds the ids from the solution's routes, whose node indexes start at 0. The
            // numbers are those of the full network, so a picture of a part must not renumber what
            // it draws.
            for (std::size_t s = 0; s < route.nodes.size(); ++s) {
                const std::string at = std::to_string(s + 1) + "-";
                onRoutes.insert("n" + at + std::to_string(route.nodes[s] + 1));
                if (s + 1 < route.nodes.size()) {
                    routeBranches.insert("b" + at + std::to_string(route.nodes[s] + 1) + "-" +
                                         std::to_string(route.nodes[s + 1] + 1));
                }
            }
        }
        std::set<std::string> drawn;
        for (const Element* node : made.byClass("node")) {
            drawn.insert(node->get("id"));
        }
        EXPECT_EQ(drawn, onRoutes) << c.line;
        const std::string count = std::to_string(drawn.size()) + " of ";
        // Puts the number of nodes drawn in place of the one written in the case, so the 0 in the
        // third line is only a filler. The equality of `drawn` and `onRoutes` above is what fixes
        // that number. A case's line needs its first ": " before its first " of ".
        const std::string expected = c.line.substr(0, c.line.find(": ") + 2) + count +
                                     c.line.substr(c.line.find(" of ") + 4);
        EXPECT_EQ(summary.back(), expected);
        // Every branch drawn joins two drawn nodes; each branch of a listed route is a route's.
        for (const Element& element : made.elements) {
            if (element.name != "line" || element.get("class") == "key") {
                continue;
            }
            const std::string id = element.get("id");
            // Splits a branch id into its two nodes. In "b2-10-3" the second '-' is at 5, so
            // `from` is "n2-10"; std::stoul stops at the first '-', giving 2, and `to` becomes
            // "n3-3".
            const std::size_t second = id.find('-', id.find('-') + 1);
            const std::string from = "n" + id.substr(1, second - 1);
            const std::string to =
                "n" + std::to_string(std::stoul(id.substr(1)) + 1) + id.substr(second);
            EXPECT_TRUE(drawn.count(from) == 1 && drawn.count(to) == 1) << id;
            // A line between two drawn nodes may also be a plain branch that no listed route uses,
            // so the class is checked only for branches on the routes.
            if (routeBranches.count(id) != 0) {
                EXPECT_EQ(element.get("class"), "route") << id;
            }
        }
        for (const std::string& id : routeBranches) {
            EXPECT_NE(made.byId(id), nullptr) << id;
        }
    }
}

TEST(SvgView, ALargeNetworkWithoutARouteDrawsNoNode) {
    ExactNetwork network = wideNetwork(14, 2, 1);
    // Both nodes of the sixth stage lose their branches, which cuts every way through. With 12 * 2
    // + 2 = 26 nodes the network is too large to draw whole, and without a route nothing is left
    // to pick out.
    network.stages[5][0].branches.clear();
    network.stages[5][1].branches.clear();
    const Picture made = picture(network, solveExact(network, Goal::Minimum, 0));
    EXPECT_EQ(made.texts("summary"),
              (std::vector<std::string>{
                  "No route leads from the origin to the destination",
                  "Too large to draw whole (26 nodes in 14 stages), and no route to draw"}));
    EXPECT_TRUE(made.byClass("node").empty());
    EXPECT_TRUE(made.byClass("stage").empty());
}

}  // namespace
}  // namespace wayp
