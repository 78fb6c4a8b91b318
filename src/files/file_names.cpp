#include "files/file_names.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "failure/run_error.h"

namespace wayp {
namespace {

constexpr std::array<std::pair<std::string_view, DeviceName>, 9> DEVICE_NAMES{{
    {"KYBD", DeviceName::Kybd},
    {"SCRN", DeviceName::Scrn},
    {"CONS", DeviceName::Cons},
    {"COM1", DeviceName::Com1},
    {"COM2", DeviceName::Com2},
    {"LPT1", DeviceName::Lpt1},
    {"LPT2", DeviceName::Lpt2},
    {"LPT3", DeviceName::Lpt3},
    {"PIPE", DeviceName::Pipe},
}};

constexpr std::string_view REFUSED_BYTES = "\"+,:;<=>[]|*?";

char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

std::optional<DeviceName> deviceOf(std::string_view name) {
    if (name.size() < 5 || name[4] != ':') {
        return std::nullopt;
    }
    std::string letters(name.substr(0, 4));
    std::transform(letters.begin(), letters.end(), letters.begin(), upperCase);
    for (const auto& [text, device] : DEVICE_NAMES) {
        if (letters == text) {
            return device;
        }
    }
    return std::nullopt;
}

[[noreturn]] void refuse(FailureCode code) {
    throw RunError(code);
}

void checkBytes(std::string_view component) {
    for (const char c : component) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || REFUSED_BYTES.find(c) != std::string_view::npos) {
            refuse(FailureCode::BadFileName);
        }
    }
}

// The length of the path the components make: a "/" before each.
std::size_t pathLength(const std::vector<std::string_view>& components) {
    std::size_t length = 0;
    for (const std::string_view component : components) {
        length += 1 + component.size();
    }
    return length;
}

// Adds the components of `text`, separated by `/` or also by `\` when `typed`. A typed
// component lands after the path built so far, so it is refused when its last character would
// land beyond MAX_PATH_LENGTH, even where a later ".." would take it away again.
void addComponents(std::vector<std::string_view>& components, std::string_view text, bool typed) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !(text[end] == '/' || (typed && text[end] == '\\'))) {
            ++end;
        }
        const std::string_view component = text.substr(start, end - start);
        start = end + 1;
        if (!typed) {
            if (!component.empty()) {
                components.emplace_back(component);
            }
            continue;
        }
        checkBytes(component);
        if (!component.empty() && pathLength(components) + 1 + component.size() > MAX_PATH_LENGTH) {
            refuse(FailureCode::BadFileName);
        }
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == "..") {
            if (components.empty()) {
                refuse(FailureCode::BadFileName);
            }
            components.pop_back();
            continue;
        }
        if (std::count(component.begin(), component.end(), '.') > 1) {
            refuse(FailureCode::BadFileName);
        }
        components.emplace_back(component);
    }
}

}  // namespace

FileName checkFileName(std::string_view name, std::string_view currentDirectory) {
    FileName result;
    if (const auto device = deviceOf(name)) {
        result.device = device;
        result.deviceOption = std::string(name.substr(5));
        return result;
    }
    if (name.size() >= 2 && name[1] == ':') {
        refuse(FailureCode::DeviceUnavailable);
    }

    // Views into the name and the current directory, which outlast the check; room for the
    // components of a usual path, so that the check makes one allocation.
    std::vector<std::string_view> components;
    components.reserve(16);
    if (name.empty() || !isSeparator(name.front())) {
        if (currentDirectory.empty() || currentDirectory.front() != '/') {
            refuse(FailureCode::DeviceUnavailable);
        }
        addComponents(components, currentDirectory, false);
    }
    addComponents(components, name, true);

    std::string path;
    path.reserve(pathLength(components));
    for (const std::string_view component : components) {
        path.push_back('/');
        path.append(component);
    }
    result.path = path.empty() ? std::string("/") : std::move(path);
    if (result.path.size() > MAX_PATH_LENGTH) {
        refuse(FailureCode::BadFileName);
    }
    return result;
}

}  // namespace wayp
