#pragma once

#include <exception>
#include <string_view>

#include "failure/failure_code.h"

namespace wayp {

// A failure raised by a step of the run. Nothing catches it but the top of the program, which
// writes the failure report; the address is the step the run driver was carrying out.
class RunError : public std::exception {
  public:
    explicit RunError(FailureCode code) : code_(static_cast<int>(code)) {}

    int code() const { return code_; }
    std::string_view message() const;
    const char* what() const noexcept override;

  private:
    int code_;
};

}  // namespace wayp
