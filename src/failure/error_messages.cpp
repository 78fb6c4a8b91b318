/*
 * Finds the text for a failure number by a linear search of a table that the WAYP_FAILURES list
 * fills at compile time.
 */
#include "failure/error_messages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "failure/failure_code.h"

namespace wayp {
namespace {

constexpr std::pair<int, std::string_view> ERROR_MESSAGES[] = {
#define WAYP_FAILURE_TEXT(name, number, text) {number, text},
    WAYP_FAILURES(WAYP_FAILURE_TEXT)
#undef WAYP_FAILURE_TEXT
};

}  // namespace

std::string_view errorMessage(int code) {
    const auto* found = std::find_if(std::begin(ERROR_MESSAGES), std::end(ERROR_MESSAGES),
                                     [code](const auto& entry) { return entry.first == code; });
    // Fallback and table texts are both string literals, so the view outlives the call and
    // RunError::what can hand out its data().
    return found == std::end(ERROR_MESSAGES) ? std::string_view("Unprintable error")
                                             : found->second;
}

}  // namespace wayp
