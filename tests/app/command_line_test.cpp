/*
 * Checks how argument lists turn into actions, and the fixed texts the program prints about
 * itself. The first two tests walk tables of cases, one for accepted forms and one for refusals,
 * and compare through describe, so that a failure shows readable text instead of a variant.
 * Arguments are given without the program's own name.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayp {
namespace {

using command::Dialogue;
using command::Help;
using command::UsageError;
using command::Version;
using command::View;

// How an action reads in a failure message.
std::string describe(const CommandAction& action) {
    // std::visit needs a matching call for each alternative of CommandAction, so a new kind of
    // action does not compile here until it gets its own overload.
    struct Describer {
        std::string operator()(const Dialogue& d) const {
            std::string text = "Dialogue";
            for (const std::string& name : d.names) {
                // The brackets make an empty name visible and keep names with blanks apart: {"",
                // "out.rlt"} reads "Dialogue [] [out.rlt]".
                text += " [" + name + "]";
            }
            return text;
        }
        std::string operator()(const Help&) const { return "Help"; }
        std::string operator()(const Version&) const { return "Version"; }
        std::string operator()(const View& v) const {
            // The kind appears as its number in ViewKind, so a Json view of net.dat reads "View 2
            // [net.dat]".
            return "View " + std::to_string(static_cast<int>(v.kind)) + " [" + v.data + "]";
        }
        std::string operator()(const UsageError& e) const { return "UsageError: " + e.message; }
    };
    return std::visit(Describer{}, action);
}

struct Case {
    std::vector<std::string> arguments;
    CommandAction expected;
};

// Besides the plain forms, the cases fix the order of precedence: help wins over the version and
// over too many operands, and the first "--" ends the options, so that a second one is an ordinary
// name.
TEST(CommandLine, EachFormGivesItsAction) {
    const std::vector<Case> cases = {
        {{}, Dialogue{}},
        {{"net.dat"}, Dialogue{{"net.dat"}}},
        {{"net.dat", "net.rlt"}, Dialogue{{"net.dat", "net.rlt"}}},
        // An empty name is an empty answer (the default); "-" alone is a name.
        {{"", "out.rlt"}, Dialogue{{"", "out.rlt"}}},
        {{"-"}, Dialogue{{"-"}}},
        {{"--", "-h", "--bogus"}, Dialogue{{"-h", "--bogus"}}},
        {{"a.dat", "--", "--"}, Dialogue{{"a.dat", "--"}}},
        {{"-h"}, Help{}},
        {{"--help"}, Help{}},
        {{"a.dat", "b.rlt", "c", "--help"}, Help{}},
        {{"--version"}, Version{}},
        {{"--version", "--help"}, Help{}},
        {{"--tables", "net.dat"}, View{ViewKind::Tables, "net.dat"}},
        {{"--svg", "net.dat"}, View{ViewKind::Svg, "net.dat"}},
        {{"--json=net.dat"}, View{ViewKind::Json, "net.dat"}},
        // The name after a view option is its data, whatever it looks like.
        {{"--json", "--help"}, View{ViewKind::Json, "--help"}},
        {{"--tables", "-"}, View{ViewKind::Tables, "-"}},
    };
    for (const Case& c : cases) {
        const CommandAction action = parseCommandLine(c.arguments);
        // The text comparison comes first for its readable message; the == below then checks the
        // actions themselves, including whatever describe might not show.
        EXPECT_EQ(describe(action), describe(c.expected));
        EXPECT_TRUE(action == c.expected);
    }
}

// Options must match in full: a shortened "--table", a single dash before "tables" and a value on
// "--help" are each refused as unknown, with the argument quoted as it was typed.
TEST(CommandLine, EachRefusalSaysWhatIsWrong) {
    const std::vector<Case> cases = {
        {{"--bogus"}, UsageError{"unknown option '--bogus'"}},
        {{"-x", "a.dat"}, UsageError{"unknown option '-x'"}},
        {{"--help=yes"}, UsageError{"unknown option '--help=yes'"}},
        {{"--table", "a.dat"}, UsageError{"unknown option '--table'"}},
        {{"-tables", "a.dat"}, UsageError{"unknown option '-tables'"}},
        // A refusal wins over a request for help anywhere on the line.
        {{"--help", "--bogus"}, UsageError{"unknown option '--bogus'"}},
        {{"--tables"}, UsageError{"option '--tables' needs a data file name"}},
        {{"a", "b", "c"}, UsageError{"too many operands: at most a data file and a result file"}},
        {{"--svg", "a.dat", "b.dat"}, UsageError{"too many operands: a view reads one data file"}},
        {{"a.dat", "--json", "b.dat"}, UsageError{"too many operands: a view reads one data file"}},
        {{"--svg", "a", "--json", "b"},
         UsageError{"only one of --tables, --svg and --json at a time"}},
    };
    for (const Case& c : cases) {
        // Text alone is enough here, as describe gives the kind of action and the whole message of
        // a UsageError.
        EXPECT_EQ(describe(parseCommandLine(c.arguments)), describe(c.expected));
    }
}

TEST(CommandLine, TextsNameTheProgramAndEndTheirLines) {
    const std::string usage = usageErrorLine(UsageError{"unknown option '-x'"});
    // The first line end must also be the last character. An empty text would pass, since both
    // sides would then be npos, but the starts_with check that follows rules it out.
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);  // one line
    EXPECT_TRUE(usage.starts_with("wayp: unknown option '-x' (usage: wayp [DATA [RESULT]]"));
    const std::string version = versionText();
    // Compared with the build's own version macro, so a new version number needs no change here.
    EXPECT_TRUE(version.starts_with("wayp " + std::string(WAYP_PROJECT_VERSION) + "\n"));
    EXPECT_NE(version.find("MIT License. Copyright (c) 2026 The wayp authors.\n"),
              std::string::npos);
    EXPECT_TRUE(helpText().starts_with("Usage: wayp [DATA [RESULT]]\n"));
    EXPECT_TRUE(helpText().ends_with("\n"));
}

}  // namespace
}  // namespace wayp
