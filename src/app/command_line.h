#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/view_driver.h"

namespace wayp {

// What the command line asks for.
namespace command {

// The dialogue; each name given (none, one or two) is the answer to its prompt, in order.
struct Dialogue {
    std::vector<std::string> names;
    friend bool operator==(const Dialogue&, const Dialogue&) = default;
};
struct Help {
    friend bool operator==(const Help&, const Help&) = default;
};
struct Version {
    friend bool operator==(const Version&, const Version&) = default;
};
// One view of the problem in a data file, on standard output.
struct View {
    ViewRequest request;
    friend bool operator==(const View&, const View&) = default;
};
// A command line that asks for nothing the program does; `message` says what is wrong.
struct UsageError {
    std::string message;
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

}  // namespace command

using CommandAction = std::variant<command::Dialogue, command::Help, command::Version,
                                   command::View, command::UsageError>;

// Reads the arguments after the program's name with getopt_long, as GNU tools do: options and
// names in any order, any unambiguous abbreviation of a long option, "--" before names that
// start with "-" (a lone "-" is a name). It can be called again and again in one process.
CommandAction parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, several lines, each ended by a line feed.
std::string helpText();
// The one line written to standard error for a usage error, its line feed included.
std::string usageErrorLine(const command::UsageError& error);
// The text of --version: the name and version, then the licence.
std::string versionText();

}  // namespace wayp
