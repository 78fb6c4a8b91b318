#include "app/command_line.h"

#include <getopt.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/version.h"
#include "exact/exact_solver.h"

namespace wayp {
namespace {

using namespace command;

// getopt_long's code for each option: -h's own letter, and numbers above every letter for the
// options that have only a long name.
enum OptionCode : int {
    HELP = 'h',
    VERSION = 0x100,
    TABLES,
    SVG,
    JSON,
    CHECK,
    FORMAT,
    ROUTES,
    MAXIMIZE
};

// The long options as getopt_long reads them; it takes any unambiguous abbreviation of a name.
// An option with an argument is written with required_argument and its text read from optarg.
// clang-format off
constexpr option LONG_OPTIONS[] = {
    {"tables", no_argument, nullptr, TABLES},
    {"svg", no_argument, nullptr, SVG},
    {"json", no_argument, nullptr, JSON},
    {"check", no_argument, nullptr, CHECK},
    {"format", required_argument, nullptr, FORMAT},
    {"routes", required_argument, nullptr, ROUTES},
    {"maximize", no_argument, nullptr, MAXIMIZE},
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {nullptr, 0, nullptr, 0},
};
// clang-format on
// The leading ':' makes getopt_long tell a missing argument (':') from an unknown option ('?').
constexpr char SHORT_OPTIONS[] = ":h";

std::optional<ViewKind> viewOf(int code) {
    switch (code) {
        case TABLES:
            return ViewKind::Tables;
        case SVG:
            return ViewKind::Svg;
        case JSON:
            return ViewKind::Json;
        case CHECK:
            return ViewKind::Check;
        default:
            return std::nullopt;
    }
}

const option* longOption(int code) {
    for (const option* o = LONG_OPTIONS; o->name != nullptr; ++o) {
        if (o->val == code) {
            return o;
        }
    }
    return nullptr;
}

// The option of a code as a user reads it: its long name, or its letter when it has none.
std::string optionName(int code) {
    const option* named = longOption(code);
    return named ? std::string("--") + named->name : std::string("-") + static_cast<char>(code);
}

// What getopt_long refused, in words: it only says '?', with the option's code in optopt (0
// for a long name it does not know or cannot settle), and `argument` the word it was in.
UsageError refusal(int code, std::string_view argument) {
    if (code == 0) {
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        std::string candidates;
        for (const option* o = LONG_OPTIONS; o->name != nullptr; ++o) {
            if (std::string_view(o->name).starts_with(name)) {
                candidates += (candidates.empty() ? "" : ", ") + std::string("--") + o->name;
            }
        }
        if (candidates.find(',') != std::string::npos) {
            return UsageError{"option '" + std::string(argument) + "' is ambiguous: " + candidates};
        }
        return UsageError{"unknown option '" + std::string(argument) + "'"};
    }
    if (longOption(code) != nullptr) {
        // A known option is refused only for the "=VALUE" written after its name.
        return UsageError{"option '" + optionName(code) + "' takes no argument"};
    }
    return UsageError{"unknown option '" + optionName(code) + "'"};
}

std::optional<TableFormat> formatNamed(std::string_view name) {
    constexpr std::pair<std::string_view, TableFormat> FORMATS[] = {
        {"text", TableFormat::Text},
        {"markdown", TableFormat::Markdown},
        {"latex", TableFormat::Latex},
        {"csv", TableFormat::Csv},
    };
    for (const auto& [text, format] : FORMATS) {
        if (name == text) {
            return format;
        }
    }
    return std::nullopt;
}

// A whole number from 1 to ROUTES_WANTED_LIMIT, digits only.
std::optional<std::size_t> routesNamed(std::string_view text) {
    if (text.empty() || text.size() > 7 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t count = std::stoul(std::string(text));
    if (count < 1 || count > ROUTES_WANTED_LIMIT) {
        return std::nullopt;
    }
    return count;
}

// The arguments as getopt_long wants them: the program's name first, then writable words,
// then a null pointer. getopt_long reorders the pointers, never the words.
class ArgumentVector {
  public:
    explicit ArgumentVector(const std::vector<std::string>& arguments) : words_{"wayp"} {
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        for (std::string& word : words_) {
            pointers_.push_back(word.data());
        }
        pointers_.push_back(nullptr);
    }
    int count() const { return static_cast<int>(words_.size()); }
    char** pointers() { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

}  // namespace

CommandAction parseCommandLine(const std::vector<std::string>& arguments) {
    ArgumentVector argv(arguments);
    // getopt_long keeps its place between calls; 0 starts it afresh, the reordering included.
    optind = 0;
    opterr = 0;  // the refusals are written as the program's own usage line
    std::optional<ViewKind> view;
    std::string viewName;
    bool severalViews = false;
    ViewRequest request;
    // The options that shape a view, as written, for the refusal of one that does not fit.
    std::string formatOption;
    std::string routeOption;
    int code = 0;
    while ((code = getopt_long(argv.count(), argv.pointers(), SHORT_OPTIONS, LONG_OPTIONS,
                               nullptr)) != -1) {
        // As in GNU tools, --help and --version act as soon as they are met; what follows them
        // is not read.
        if (code == HELP) {
            return Help{};
        }
        if (code == VERSION) {
            return Version{};
        }
        if (const std::optional<ViewKind> kind = viewOf(code)) {
            severalViews = severalViews || (view && *view != *kind);
            view = kind;
            viewName = optionName(code);
        } else if (code == FORMAT) {
            const std::optional<TableFormat> format = formatNamed(optarg);
            if (!format) {
                return UsageError{"option '--format' takes text, markdown, latex or csv, not '" +
                                  std::string(optarg) + "'"};
            }
            request.format = *format;
            formatOption = "--format";
        } else if (code == ROUTES) {
            const std::optional<std::size_t> routes = routesNamed(optarg);
            if (!routes) {
                return UsageError{"option '--routes' takes a whole number from 1 to " +
                                  std::to_string(ROUTES_WANTED_LIMIT) + ", not '" +
                                  std::string(optarg) + "'"};
            }
            request.routes = *routes;
            routeOption = "--routes";
        } else if (code == MAXIMIZE) {
            request.maximize = true;
            routeOption = "--maximize";
        } else if (code == ':') {
            return UsageError{"option '" + optionName(optopt) + "' needs an argument"};
        } else {
            return refusal(optopt, argv.pointers()[optind - 1]);
        }
    }
    const std::vector<std::string> operands(argv.pointers() + optind,
                                            argv.pointers() + argv.count());
    if (severalViews) {
        return UsageError{"only one of --tables, --svg, --json and --check at a time"};
    }
    if (!formatOption.empty() && view != ViewKind::Tables) {
        return UsageError{"option '--format' goes with --tables"};
    }
    if (!routeOption.empty() && (!view || view == ViewKind::Check)) {
        return UsageError{"option '" + routeOption + "' goes with --tables, --svg or --json"};
    }
    if (view) {
        if (operands.empty()) {
            return UsageError{"option '" + viewName + "' needs a data file name"};
        }
        if (operands.size() > 1) {
            return UsageError{"too many operands: a view reads one data file"};
        }
        if (operands.front().empty()) {
            return UsageError{"option '" + viewName + "' needs a data file name, not an empty one"};
        }
        request.kind = *view;
        request.data = operands.front();
        return View{request};
    }
    if (operands.size() > 2) {
        return UsageError{"too many operands: at most a data file and a result file"};
    }
    return Dialogue{operands};
}

std::string helpText() {
    // Short enough to stay whole on a terminal of 25 rows, with the command and the prompt.
    return "Usage: wayp [DATA [RESULT]]\n"
           "       wayp --tables [--format=F] [--routes=K] [--maximize] DATA\n"
           "       wayp --svg|--json [--routes=K] [--maximize] DATA\n"
           "       wayp --check DATA | --help | --version\n"
           "Find the least-cost route through a staged network, by backward recursion.\n"
           "Without names, wayp asks for the data file and the result file (defaults\n"
           "wayp.dat and wayp.rlt); DATA and RESULT are taken as the answers.\n"
           "\n"
           "  --tables DATA      show the decision table of each stage and the best routes\n"
           "  --svg DATA         draw the network and its best routes as SVG\n"
           "  --json DATA        write the problem and its solution as JSON\n"
           "  --check DATA       show where the data file departs from what it seems to say\n"
           "  --format=F         tables as text (the default), markdown, latex or csv\n"
           "  --routes=K         the K cheapest routes in order of cost (K up to 1000)\n"
           "  --maximize         the most costly routes instead of the cheapest\n"
           "  -h, --help         show this help and exit\n"
           "      --version      show the version and the licence and exit\n"
           "  --                 end the options: every argument after it is a name\n"
           "\n"
           "Views compute every cost exactly. Exit status: 0, the failure number, 130 after\n"
           "a break, 2 for a wrong command line, 1 for --check warnings. See wayp(1).\n";
}

std::string usageErrorLine(const UsageError& error) {
    return "wayp: " + error.message +
           " (usage: wayp [DATA [RESULT]] | --tables|--svg|--json|--check DATA | --help |"
           " --version)\n";
}

std::string versionText() {
    return std::string("wayp ") + PROGRAM_VERSION + "\n" + LICENCE_LINE + "\n";
}

}  // namespace wayp
