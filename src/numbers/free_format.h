#pragma once

#include "text/fixed_text.h"

namespace wayp {

// The significant digits a free-format number shows.
inline constexpr int FREE_FORMAT_DIGITS = 7;

// The free-format text of a single-precision value: a sign position (blank or "-"), the value
// rounded half up to seven significant digits in plain notation (no "0" before the point:
// ".5") or, when it would need more than seven integer places or a last digit beyond the seventh
// decimal place, in exponent notation ("1.234568E-05"), and one blank behind. An infinite or
// undefined value, which the program never holds, gives " INF ", "-INF " or " NAN ".
// The longest text is an exponent form such as "-1.234568E-05 ".
using FreeNumberText = FixedText<16>;
FreeNumberText formatFreeNumber(float value);

}  // namespace wayp
