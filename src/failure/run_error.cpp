#include "failure/run_error.h"

#include "failure/error_messages.h"

namespace wayp {

std::string_view RunError::message() const {
    return errorMessage(code_);
}

// The message table holds literals, so the view is NUL-terminated.
const char* RunError::what() const noexcept {
    return errorMessage(code_).data();
}

}  // namespace wayp
