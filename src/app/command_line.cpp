/*
 * Turns the arguments after the program's name into one CommandAction and supplies the texts for
 * help, version and usage errors. parseCommandLine walks the arguments once: takeOption records
 * the options in a Request, and everything else is kept there as a name. A refused option ends the
 * walk at once, while conflicts between help, version, a view and the number of names are settled
 * only after the last argument. Nothing here writes to a stream or opens a file; the caller does
 * that with the result.
 */
#include "app/command_line.h"

#include <optional>
#include <string_view>

#include "app/version.h"

namespace wayp {
namespace {

using namespace command;

struct ViewOption {
    std::string_view name;
    ViewKind kind;
};
// A new view needs a row here, but the refusal in takeOption, helpText and usageErrorLine spell
// out the option names by hand and must be extended too.
constexpr ViewOption VIEW_OPTIONS[] = {
    {"--tables", ViewKind::Tables}, {"--svg", ViewKind::Svg}, {"--json", ViewKind::Json}};

// Only the full spelling matches: "--sv" gives nullopt, which takeOption turns into an unknown
// option.
std::optional<ViewKind> viewNamed(std::string_view option) {
    for (const ViewOption& view : VIEW_OPTIONS) {
        if (view.name == option) {
            return view.kind;
        }
    }
    return std::nullopt;
}

// What the options asked for so far, before the names are counted.
struct Request {
    bool help = false;
    bool version = false;
    // Set at most once, since takeOption refuses a second view.
    std::optional<View> view;
    std::vector<std::string> names;
};

// Takes the option at `at` (and the data name of a view); a UsageError when it is refused.
std::optional<UsageError> takeOption(const std::vector<std::string>& arguments, std::size_t& at,
                                     Request& request) {
    const std::string& argument = arguments[at];
    if (argument == "-h" || argument == "--help") {
        request.help = true;
        return std::nullopt;
    }
    if (argument == "--version") {
        request.version = true;
        return std::nullopt;
    }
    // A view's data name follows as the next argument, or after "=".
    const std::size_t equals = argument.find('=');
    // Without "=", equals is npos and substr keeps the whole argument, so "--svg" and
    // "--svg=a.dat" both yield "--svg".
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const std::optional<ViewKind> kind =
        argument.starts_with("--") ? viewNamed(name) : std::nullopt;
    // "--help=x" ends here too, because help and version are compared with the whole argument
    // above.
    if (!kind) {
        return UsageError{"unknown option '" + argument + "'"};
    }
    // Repeating the same view is refused as well, before its data name is looked at.
    if (request.view) {
        return UsageError{"only one of --tables, --svg and --json at a time"};
    }
    if (equals != std::string::npos) {
        // Only the first "=" separates, so "--svg=a=b" reads the data file "a=b".
        request.view = View{*kind, argument.substr(equals + 1)};
    } else if (at + 1 < arguments.size()) {
        // Moves the caller's index onto the data name, so the loop in parseCommandLine steps past
        // it. The argument is taken whatever it looks like: "--svg --json" asks for an SVG of a
        // file called "--json".
        request.view = View{*kind, arguments[++at]};
    } else {
        return UsageError{"option '" + std::string(name) + "' needs a data file name"};
    }
    return std::nullopt;
}

}  // namespace

CommandAction parseCommandLine(const std::vector<std::string>& arguments) {
    Request request;
    bool options = true;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // Only the first "--" is swallowed; a later one is a name. A lone "-" fails the length
        // test below and is a name too.
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            if (std::optional<UsageError> refused = takeOption(arguments, at, request)) {
                return *refused;
            }
        } else {
            request.names.push_back(argument);
        }
    }
    // Help outranks version, and both outrank a view or surplus names: "--help a b c" shows the
    // help. An unknown option has already returned its error by now.
    if (request.help) {
        return Help{};
    }
    if (request.version) {
        return Version{};
    }
    if (request.view) {
        // Position does not matter: "a.dat --svg b.dat" is refused like "--svg b.dat a.dat".
        if (!request.names.empty()) {
            return UsageError{"too many operands: a view reads one data file"};
        }
        return *request.view;
    }
    if (request.names.size() > 2) {
        return UsageError{"too many operands: at most a data file and a result file"};
    }
    return Dialogue{request.names};
}

// The default file names and exit statuses are literal text here, not built from the constants the
// program runs with, so a change to those must be repeated.
std::string helpText() {
    return "Usage: wayp [DATA [RESULT]]\n"
           "       wayp --tables DATA | --svg DATA | --json DATA\n"
           "       wayp --help | --version\n"
           "Find the least-cost route through a staged network, by backward recursion.\n"
           "\n"
           "Without names, wayp asks for the data file and the result file (defaults\n"
           "wayp.dat and wayp.rlt) and writes the report to the screen and the result file.\n"
           "DATA and RESULT are taken as the answers to those two questions.\n"
           "\n"
           "  --tables DATA  show the recursion, stage by stage, and every optimal route\n"
           "  --svg DATA     draw the network and its optimal routes as SVG\n"
           "  --json DATA    write the problem and its solution as JSON\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and the licence and exit\n"
           "  --             end the options: every argument after it is a name\n"
           "\n"
           "The views write UTF-8 on standard output and create no result file.\n"
           "Exit status: 0 after a completed run, the failure number after a failure,\n"
           "130 after a break, 2 for a wrong command line. See wayp(1).\n";
}

std::string usageErrorLine(const UsageError& error) {
    return "wayp: " + error.message +
           " (usage: wayp [DATA [RESULT]] | --tables|--svg|--json DATA | --help | --version)\n";
}

std::string versionText() {
    return std::string("wayp ") + PROGRAM_VERSION + "\n" + LICENCE_LINE + "\n";
}

}  // namespace wayp
