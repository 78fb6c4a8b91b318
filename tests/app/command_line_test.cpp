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
    struct Describer {
        std::string operator()(const Dialogue& d) const {
            std::string text = "Dialogue";
            for (const std::string& name : d.names) {
                text += " [" + name + "]";
            }
            return text;
        }
        std::string operator()(const Help&) const { return "Help"; }
        std::string operator()(const Version&) const { return "Version"; }
        std::string operator()(const View& v) const {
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

TEST(CommandLine, EachFormGivesItsAction) {
    const std::vector<Case> cases = {
        {{}, Dialogue{}},
        {{"net.dat"}, Dialogue{{"net.dat"}}},
        {{"net.dat", "net.rlt"}, Dialogue{{"net.dat", "net.rlt"}}},
        // An empty name is an empty answer (the default); "-" alone is a name.
        {{"", "out.rlt"}, Dialogue{{"", "out.rlt"}}},
        {{"-"}, Dialogue{{"-"}}},
        {{"-", "-"}, Dialogue{{"-", "-"}}},
        {{"--", "-h", "--bogus"}, Dialogue{{"-h", "--bogus"}}},
        {{"a.dat", "--", "--"}, Dialogue{{"a.dat", "--"}}},
        {{"--", ""}, Dialogue{{""}}},
        {{"-h"}, Help{}},
        {{"--help"}, Help{}},
        {{"--he"}, Help{}},
        {{"-hh"}, Help{}},
        {{"a.dat", "b.rlt", "c", "--help"}, Help{}},
        {{"--version"}, Version{}},
        {{"--vers"}, Version{}},
        {{"--v"}, Version{}},
        // --help and --version act when met: the first of them wins, and nothing after it is
        // read, not even a refused option or a surplus name.
        {{"--version", "--help"}, Version{}},
        {{"--help", "--version"}, Help{}},
        {{"--version", "extra"}, Version{}},
        {{"--version", "--bogus"}, Version{}},
        {{"-hx"}, Help{}},
        {{"--help", "--tables=a.dat"}, Help{}},
        // A view's refusal that needs the whole line yields to a help met anywhere on it.
        {{"--tables", "--svg", "--help"}, Help{}},
        {{"--json", "--help"}, Help{}},
        {{"--tables", "a", "b", "--version"}, Version{}},
        {{"--tables", "net.dat"}, View{ViewKind::Tables, "net.dat"}},
        {{"--svg", "net.dat"}, View{ViewKind::Svg, "net.dat"}},
        {{"--json", "net.dat"}, View{ViewKind::Json, "net.dat"}},
        // The view is an option and DATA the operand, in either order.
        {{"net.dat", "--tables"}, View{ViewKind::Tables, "net.dat"}},
        {{"--tab", "net.dat"}, View{ViewKind::Tables, "net.dat"}},
        {{"--table", "net.dat"}, View{ViewKind::Tables, "net.dat"}},
        {{"--j", "net.dat"}, View{ViewKind::Json, "net.dat"}},
        {{"--tables", "--", "-net.dat"}, View{ViewKind::Tables, "-net.dat"}},
        {{"--", "-net.dat", "--svg"}, Dialogue{{"-net.dat", "--svg"}}},
        {{"--tables", "-"}, View{ViewKind::Tables, "-"}},
        // The same view asked for twice is one view.
        {{"--svg", "net.dat", "--svg"}, View{ViewKind::Svg, "net.dat"}},
    };
    for (const Case& c : cases) {
        const CommandAction action = parseCommandLine(c.arguments);
        EXPECT_EQ(describe(action), describe(c.expected));
        EXPECT_TRUE(action == c.expected);
    }
}

TEST(CommandLine, EachRefusalSaysWhatIsWrong) {
    const std::vector<Case> cases = {
        {{"--bogus"}, UsageError{"unknown option '--bogus'"}},
        {{"--bogus=1", "a.dat"}, UsageError{"unknown option '--bogus=1'"}},
        {{"-x", "a.dat"}, UsageError{"unknown option '-x'"}},
        {{"-odd.dat"}, UsageError{"unknown option '-o'"}},
        {{"-tables", "a.dat"}, UsageError{"unknown option '-t'"}},
        {{"--tablesx", "a.dat"}, UsageError{"unknown option '--tablesx'"}},
        {{"--help=yes"}, UsageError{"option '--help' takes no argument"}},
        {{"--vers=1"}, UsageError{"option '--version' takes no argument"}},
        // A view takes no argument: DATA is the operand.
        {{"--json=net.dat"}, UsageError{"option '--json' takes no argument"}},
        {{"--tables="}, UsageError{"option '--tables' takes no argument"}},
        // A prefix of several options settles none.
        {{"--=x"},
         UsageError{"option '--=x' is ambiguous: --tables, --svg, --json, --help, --version"}},
        // A refusal met before --help or --version wins, as it ends the reading there.
        {{"--bogus", "--version"}, UsageError{"unknown option '--bogus'"}},
        {{"-xh"}, UsageError{"unknown option '-x'"}},
        {{"--tables", "--bogus", "--help"}, UsageError{"unknown option '--bogus'"}},
        {{"--tables"}, UsageError{"option '--tables' needs a data file name"}},
        {{"--tab", "--"}, UsageError{"option '--tables' needs a data file name"}},
        {{"--tables", ""},
         UsageError{"option '--tables' needs a data file name, not an empty one"}},
        {{"", "--svg"}, UsageError{"option '--svg' needs a data file name, not an empty one"}},
        {{"a", "b", "c"}, UsageError{"too many operands: at most a data file and a result file"}},
        {{"a", "--", "b", "c"},
         UsageError{"too many operands: at most a data file and a result file"}},
        {{"--svg", "a.dat", "b.dat"}, UsageError{"too many operands: a view reads one data file"}},
        {{"a.dat", "--json", "b.dat"}, UsageError{"too many operands: a view reads one data file"}},
        {{"--svg", "a", "--json", "b"},
         UsageError{"only one of --tables, --svg and --json at a time"}},
        {{"--svg", "--json", "a.dat"},
         UsageError{"only one of --tables, --svg and --json at a time"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(parseCommandLine(c.arguments)), describe(c.expected));
    }
}

// getopt_long keeps its place and its reordering between calls; each parse starts afresh.
TEST(CommandLine, EachParseStartsAfresh) {
    const std::vector<Case> cases = {
        {{"-hx"}, Help{}},  // stops inside a cluster of letters
        {{"-xh"}, UsageError{"unknown option '-x'"}},
        {{"a.dat", "--json", "b.dat"}, UsageError{"too many operands: a view reads one data file"}},
        {{"net.dat", "--svg"}, View{ViewKind::Svg, "net.dat"}},
        {{"a.dat", "b.rlt"}, Dialogue{{"a.dat", "b.rlt"}}},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(describe(parseCommandLine(c.arguments)), describe(c.expected));
        }
    }
}

TEST(CommandLine, TextsNameTheProgramAndEndTheirLines) {
    const std::string usage = usageErrorLine(UsageError{"unknown option '-x'"});
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);  // one line
    EXPECT_TRUE(usage.starts_with("wayp: unknown option '-x' (usage: wayp [DATA [RESULT]]"));
    const std::string version = versionText();
    EXPECT_TRUE(version.starts_with("wayp " + std::string(WAYP_PROJECT_VERSION) + "\n"));
    EXPECT_NE(version.find("MIT License. Copyright (c) 2026 The wayp authors.\n"),
              std::string::npos);
    EXPECT_TRUE(helpText().starts_with("Usage: wayp [DATA [RESULT]]\n"));
    EXPECT_TRUE(helpText().ends_with("\n"));
}

}  // namespace
}  // namespace wayp
