#pragma once

namespace wayp {

// How text bytes go to a plain output stream: as they are (a file or a pipe), or as glyphs for
// a terminal written without cursor placement, in UTF-8 or in ASCII look-alikes.
enum class StreamGlyphs { Bytes, Utf8, Ascii };

}  // namespace wayp
