// Typed file names: the text field of an entry, then the name check against a few current
// directories.
//
// Properties: a refusal is a RunError 64 or 68 and nothing else; a device name is the first four
// characters and a colon; a normalised path is absolute, with no empty, "." or ".." component, no
// refused byte, at most one dot in a component, at most MAX_PATH_LENGTH characters; it is its own
// normal form; a relative name means the same as the current directory followed by it; a
// component followed by "..", and a ".", change nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "failure/run_error.h"
#include "fields/entry_field.h"
#include "files/file_names.h"
#include "fuzz_check.h"

namespace {

using wayp::FileName;
using wayp::RunError;

constexpr std::string_view REFUSED_BYTES = "\"+,:;<=>[]|*?\\";

// The result of one check: a name, or the failure it raised.
struct Checked {
    std::optional<FileName> name;
    int failure = 0;
};

Checked check(std::string_view name, std::string_view currentDirectory) {
    Checked checked;
    try {
        checked.name = wayp::checkFileName(name, currentDirectory);
    } catch (const RunError& error) {
        FUZZ_EXPECT(error.code() == 64 || error.code() == 68);
        checked.failure = error.code();
    }
    return checked;
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

void expectNormalPath(std::string_view path) {
    FUZZ_EXPECT(!path.empty() && path.front() == '/');
    FUZZ_EXPECT(path.size() <= wayp::MAX_PATH_LENGTH);
    if (path == "/") {
        return;
    }
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view component = path.substr(start, end - start);
        FUZZ_EXPECT(!component.empty() && component != "." && component != "..");
        int dots = 0;
        for (const char c : component) {
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_EXPECT(byte >= 0x20 && byte < 0x7F);
            FUZZ_EXPECT(REFUSED_BYTES.find(c) == std::string_view::npos);
            dots += c == '.';
        }
        FUZZ_EXPECT(dots <= 1);
        start = end + 1;
    }
}

void expectDevice(std::string_view typed, const FileName& name) {
    FUZZ_EXPECT(name.path.empty());
    FUZZ_EXPECT(typed.size() >= 5 && typed[4] == ':');
    FUZZ_EXPECT(name.deviceOption == typed.substr(5));
}

void expectSamePath(const Checked& checked, std::string_view path) {
    FUZZ_EXPECT(checked.name && !checked.name->device && checked.name->path == path);
}

// The name checked against `currentDirectory`, a clean absolute directory.
void checkAgainst(std::string_view typed, std::string_view currentDirectory) {
    const Checked checked = check(typed, currentDirectory);
    if (!checked.name) {
        // Only a drive prefix or a missing current directory is a device that is not there.
        if (checked.failure == 68) {
            FUZZ_EXPECT(typed.size() >= 2 && typed[1] == ':');
        }
        return;
    }
    const FileName& name = *checked.name;
    if (name.device) {
        expectDevice(typed, name);
        return;
    }
    expectNormalPath(name.path);

    // A normalised path is absolute and already normal: checked again, it stays as it is.
    expectSamePath(check(name.path, "/elsewhere"), name.path);

    const bool relative = typed.empty() || !isSeparator(typed.front());
    // A relative name is the current directory followed by it.
    if (relative) {
        std::string joined(currentDirectory);
        joined += '/';
        joined += typed;
        expectSamePath(check(joined, "/elsewhere"), name.path);
    }
    // A component and a ".." after it cancel out, and so does a "."; before the name as well as
    // after it. Each typed component must land within the length limit, "/x/.." included, so
    // the path needs room for it. (An empty name is the current directory; a separator after it
    // would make it the root.)
    constexpr std::string_view CANCELLING = "/x/../.";
    if (!typed.empty() && name.path.size() + CANCELLING.size() <= wayp::MAX_PATH_LENGTH) {
        std::string longer(typed);
        longer += CANCELLING;
        expectSamePath(check(longer, currentDirectory), name.path);
    }
    if (relative) {
        expectSamePath(check("x/./../" + std::string(typed), currentDirectory), name.path);
    }
}

void checkName(std::string_view typed) {
    static const std::string deepDirectory =
        "/srv/" + std::string(60, 'd') + "/" + std::string(50, 'e');
    checkAgainst(typed, "/");
    checkAgainst(typed, "/home/user/work");
    checkAgainst(typed, deepDirectory);

    // Without a current directory only names from the root can be checked.
    const Checked lost = check(typed, "");
    if (lost.failure == 0 && !lost.name->device) {
        FUZZ_EXPECT(!typed.empty() && isSeparator(typed.front()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);

    // The name as the line editor hands it on: one text field of the typed entry.
    const std::optional<std::string> field = wayp::takeEntryField(entry);
    if (field) {
        FUZZ_EXPECT(entry.find(*field) != std::string_view::npos);
        checkName(*field);
    } else {
        // Only a comma, or something after a closing quote, refuses an entry.
        FUZZ_EXPECT(entry.find(',') != std::string_view::npos ||
                    entry.find('"') != std::string_view::npos);
    }
    // And as it stands, since a quoted field can hold any byte.
    checkName(entry);
    return 0;
}
