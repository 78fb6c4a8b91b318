#pragma once

#include <cstddef>
#include <string_view>

namespace wayp {

// The length of the well-formed UTF-8 character at the start of `rest` (not empty), with its
// code point in `code`; 0 when its first byte starts none. Overlong forms, surrogates and
// values above U+10FFFF are not well formed.
std::size_t utf8SequenceLength(std::string_view rest, char32_t& code);

}  // namespace wayp
