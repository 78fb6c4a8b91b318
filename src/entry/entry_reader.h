#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "channels/console_channel.h"

namespace wayp {

// Edits one typed line and returns it when Enter is pressed.
using LineEditing = std::function<std::string()>;

// The keyboard mode of the field reader: the prompt and "? ", one edited line, a line end,
// and the text field of that line. An entry of several fields is refused with
// "Redo from start" and asked for again, as often as it takes.
std::string readEntry(ConsoleChannel& console, const LineEditing& editLine,
                      std::string_view prompt);

}  // namespace wayp
