#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wayp {

// The longest normalised path, its leading "/" included.
constexpr std::size_t MAX_PATH_LENGTH = 129;

// The devices a file name can name: four letters and a colon, in either case.
enum class DeviceName { Kybd, Scrn, Cons, Com1, Com2, Lpt1, Lpt2, Lpt3, Pipe };

// A typed file name after the check: a named device, or the path to hand to the system.
struct FileName {
    // Set for a named device; `path` is then empty.
    std::optional<DeviceName> device;
    // The text after the device name's colon.
    std::string deviceOption;
    // The normalised absolute path with "/" separators.
    std::string path;
};

// Checks a typed name and turns it into a named device or a normalised path.
//
// A device name comes first: five or more characters, the fifth a colon, the first four one of
// the device names once upper-cased. Otherwise a second character that is a colon names a drive,
// which this host has none of: failure 68. Both "/" and "\" separate components; a name without
// a leading separator starts from `currentDirectory` (empty when the host could not give one,
// which is then failure 68). A component "." is dropped, ".." takes off the one before it.
// Letters keep their case and a component keeps its length. Empty components, from doubled or
// trailing separators, are dropped.
//
// Failure 64 "Bad file name" for: a typed byte below 0x20 or from 0x7F up; any of
// " + , : ; < = > [ ] | * ?; a component with more than one dot, unless it is exactly "..";
// a ".." above the root; a typed component that would land beyond MAX_PATH_LENGTH characters
// of the path built so far (a later ".." does not save it). So ".hidden", "a.b" and
// a trailing dot as in "a." (handed on as typed) are accepted, while "a..b", "..." and "a.b."
// are refused. The current directory's own characters are taken as the host gives them.
FileName checkFileName(std::string_view name, std::string_view currentDirectory);

}  // namespace wayp
