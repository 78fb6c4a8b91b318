#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/decimal.h"

namespace wayp {

// A cost's digits lie between these powers of ten: enough for any cost, and it keeps a cost like
// 1e999999999 from becoming a number of a billion digits in every sum it enters.
inline constexpr std::int64_t LARGEST_COST_POWER = 1000;
inline constexpr std::int64_t SMALLEST_COST_POWER = -1000;

struct CostReading {
    // The exact value; none when the text is not a decimal number or is out of range.
    std::optional<Decimal> value;
    // A decimal number whose digits lie beyond the powers above.
    bool outOfRange = false;
};

// The exact value of a cost's text, without blanks around it: an optional sign, digits with an
// optional point (digits on at least one side of it), and an optional exponent: e or E, an
// optional sign and digits. "0.1", "-2.50", "1e3", ".5" and "5." are costs; "1.2.3", "1e",
// "0x10" and "inf" are not.
CostReading readCost(std::string_view text);

}  // namespace wayp
