/*
 * Pins down how argument lists turn into actions and how the usage, version and help texts begin
 * and end. The parsing tests walk tables that pair a list of arguments with the expected action,
 * pass the list to parseCommandLine, and compare both actions as text through describe, so that a
 * mismatch prints readably. Accepted lines are also compared as values. Refusals are matched to
 * their exact message, so rewording one in the parser means changing its row here. The
 * repeated-parse test depends on the order of its rows; in the other tables each row stands alone.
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
    // std::visit needs a call that fits every alternative, so a new kind of action stops the
    // compile until it has an overload here.
    struct Describer {
        std::string operator()(const Dialogue& d) const {
            std::string text = "Dialogue";
            // The brackets keep an empty name visible and names apart: {"", "out.rlt"} reads
            // "Dialogue [] [out.rlt]", while no names at all reads just "Dialogue".
            for (const std::string& name : d.names) {
                text += " [" + name + "]";
            }
            return text;
        }
        std::string operator()(const Help&) const { return "Help"; }
        std::string operator()(const Version&) const { return "Version"; }
        std::string operator()(const View& v) const {
            const ViewRequest& r = v.request;
            // Both enums print as their numbers, so a format of 0 is Text and 3 is Csv. The ending
            // " maximize" appears only when the flag is set, hence its absence in a failure
            // message means false.
            return "View " + std::to_string(static_cast<int>(r.kind)) + " [" + r.data +
                   "] format " + std::to_string(static_cast<int>(r.format)) + " routes " +
                   std::to_string(r.routes) + (r.maximize ? " maximize" : "");
        }
        std::string operator()(const UsageError& e) const { return "UsageError: " + e.message; }
    };
    return std::visit(Describer{}, action);
}

// The defaults are what a view must carry when its options are not given. Zero routes lies outside
// the 1 to 1000 that --routes accepts, so it can't be mistaken for a count that was asked for.
View viewOf(ViewKind kind, const std::string& data, TableFormat format = TableFormat::Text,
            std::size_t routes = 0, bool maximize = false) {
    // The values are given by position, so their order has to follow ViewRequest.
    return View{ViewRequest{kind, data, format, routes, maximize}};
}

// The arguments leave out the program's own name: an empty list is a bare run, which gives a
// Dialogue without names. As the expected action may be of any kind, one type serves accepted and
// refused lines alike.
struct Case {
    std::vector<std::string> arguments;
    CommandAction expected;
};

// Covers abbreviations, the order of options and operands, and "--". The long options all differ
// in their first letter, so "--v" or "--j" is already enough; a new option sharing a letter would
// make such rows ambiguous. Only the first "--" is dropped and all behind it are names: {"a.dat",
// "--", "--"} keeps "a.dat" and "--", and {"--", "-h", "--bogus"} asks for no help.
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
        {{"--tables", "net.dat"}, viewOf(ViewKind::Tables, "net.dat")},
        {{"--svg", "net.dat"}, viewOf(ViewKind::Svg, "net.dat")},
        {{"--json", "net.dat"}, viewOf(ViewKind::Json, "net.dat")},
        // The view is an option and DATA the operand, in either order.
        {{"net.dat", "--tables"}, viewOf(ViewKind::Tables, "net.dat")},
        {{"--tab", "net.dat"}, viewOf(ViewKind::Tables, "net.dat")},
        {{"--table", "net.dat"}, viewOf(ViewKind::Tables, "net.dat")},
        {{"--j", "net.dat"}, viewOf(ViewKind::Json, "net.dat")},
        {{"--tables", "--", "-net.dat"}, viewOf(ViewKind::Tables, "-net.dat")},
        {{"--", "-net.dat", "--svg"}, Dialogue{{"-net.dat", "--svg"}}},
        {{"--tables", "-"}, viewOf(ViewKind::Tables, "-")},
        // The same view asked for twice is one view.
        {{"--svg", "net.dat", "--svg"}, viewOf(ViewKind::Svg, "net.dat")},
        {{"--check", "net.dat"}, viewOf(ViewKind::Check, "net.dat")},
        {{"--tables", "--format=latex", "n"}, viewOf(ViewKind::Tables, "n", TableFormat::Latex)},
        {{"--format", "csv", "--tables", "n"}, viewOf(ViewKind::Tables, "n", TableFormat::Csv)},
        {{"--for=markdown", "--tab", "n"}, viewOf(ViewKind::Tables, "n", TableFormat::Markdown)},
        {{"--tables", "--format=text", "n"}, viewOf(ViewKind::Tables, "n")},
        {{"--json", "--routes=3", "n"}, viewOf(ViewKind::Json, "n", TableFormat::Text, 3)},
        {{"--svg", "--routes", "1000", "--max", "n"},
         viewOf(ViewKind::Svg, "n", TableFormat::Text, 1000, true)},
        {{"--maximize", "--tables", "n"},
         viewOf(ViewKind::Tables, "n", TableFormat::Text, 0, true)},
    };
    for (const Case& c : cases) {
        const CommandAction action = parseCommandLine(c.arguments);
        EXPECT_EQ(describe(action), describe(c.expected));
        // Equality covers the whole value, so it would also catch a difference that describe
        // doesn't print.
        EXPECT_TRUE(action == c.expected);
    }
}

// The message shows how far reading got. "-tables" is a cluster of short letters, refused at its
// first, "-t". An unknown long option is quoted with its value, as '--bogus=1', but a known one is
// named in full without it: "--vers=1" complains of '--version'. Where two refusals could apply,
// the row fixes which wins: "--svg a --json b" reports the two views, not the second operand.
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
         UsageError{"option '--=x' is ambiguous: --tables, --svg, --json, --check, --format, "
                    "--routes, --maximize, --help, --version"}},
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
         UsageError{"only one of --tables, --svg, --json and --check at a time"}},
        {{"--tables", "--format=html", "n"},
         UsageError{"option '--format' takes text, markdown, latex or csv, not 'html'"}},
        {{"--tables", "--format"}, UsageError{"option '--format' needs an argument"}},
        {{"--json", "--format=csv", "n"}, UsageError{"option '--format' goes with --tables"}},
        {{"--format=csv", "n"}, UsageError{"option '--format' goes with --tables"}},
        {{"--tables", "--routes=0", "n"},
         UsageError{"option '--routes' takes a whole number from 1 to 1000, not '0'"}},
        {{"--tables", "--routes=1001", "n"},
         UsageError{"option '--routes' takes a whole number from 1 to 1000, not '1001'"}},
        {{"--tables", "--routes=-2", "n"},
         UsageError{"option '--routes' takes a whole number from 1 to 1000, not '-2'"}},
        {{"--tables", "--routes=3x", "n"},
         UsageError{"option '--routes' takes a whole number from 1 to 1000, not '3x'"}},
        {{"--check", "--routes=3", "n"},
         UsageError{"option '--routes' goes with --tables, --svg or --json"}},
        {{"--maximize", "n"},
         UsageError{"option '--maximize' goes with --tables, --svg or --json"}},
        {{"--check", "--svg", "n"},
         UsageError{"only one of --tables, --svg, --json and --check at a time"}},
        {{"--svg", "--json", "a.dat"},
         UsageError{"only one of --tables, --svg, --json and --check at a time"}},
    };
    for (const Case& c : cases) {
        // Text alone is enough here, since describe gives the message in full and its "UsageError:
        // " prefix makes a line that was wrongly accepted fail too.
        EXPECT_EQ(describe(parseCommandLine(c.arguments)), describe(c.expected));
    }
}

// getopt_long keeps its place and its reordering between calls; each parse starts afresh.
TEST(CommandLine, EachParseStartsAfresh) {
    // The order matters: each row is there to follow the one before. The first ends with a letter
    // still unread, and the third mixes an option between operands, so a place or order carried
    // over could spoil the row after it.
    const std::vector<Case> cases = {
        {{"-hx"}, Help{}},  // stops inside a cluster of letters
        {{"-xh"}, UsageError{"unknown option '-x'"}},
        {{"a.dat", "--json", "b.dat"}, UsageError{"too many operands: a view reads one data file"}},
        {{"net.dat", "--svg"}, viewOf(ViewKind::Svg, "net.dat")},
        {{"a.dat", "b.rlt"}, Dialogue{{"a.dat", "b.rlt"}}},
    };
    // Going round again puts the first row after the last, so the unfinished cluster is also tried
    // after a parse that read its whole line.
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(describe(parseCommandLine(c.arguments)), describe(c.expected));
        }
    }
}

TEST(CommandLine, TextsNameTheProgramAndEndTheirLines) {
    const std::string usage = usageErrorLine(UsageError{"unknown option '-x'"});
    // find gives the first newline, so equality with the last index means there is just one, at
    // the end. An empty text would pass, as both sides would then be npos, but the next check
    // rules that out.
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);  // one line
    EXPECT_TRUE(usage.starts_with("wayp: unknown option '-x' (usage: wayp [DATA [RESULT]]"));
    const std::string version = versionText();
    // Comparing with the macro means a new version number needs no change here. The newline in the
    // prefix makes sure nothing follows the number on its line.
    EXPECT_TRUE(version.starts_with("wayp " + std::string(WAYP_PROJECT_VERSION) + "\n"));
    // Looked for anywhere in the text, so lines may be added around the licence line, though its
    // own wording and line end are fixed.
    EXPECT_NE(version.find("MIT License. Copyright (c) 2026 The wayp authors.\n"),
              std::string::npos);
    // Here the usage line must end right after the operands, whereas the usage error above may go
    // on after them.
    EXPECT_TRUE(helpText().starts_with("Usage: wayp [DATA [RESULT]]\n"));
    EXPECT_TRUE(helpText().ends_with("\n"));
}

}  // namespace
}  // namespace wayp
