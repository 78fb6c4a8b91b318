#pragma once

#include <string_view>

namespace wayp {

// The text of a failure number as the failure report shows it; "Unprintable error" for a number
// that has no text.
std::string_view errorMessage(int code);

}  // namespace wayp
