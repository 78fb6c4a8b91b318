#pragma once

#include <string>
#include <string_view>

namespace wayp {

// Text from a data file (a title, a label) made safe for each view's format. The text is UTF-8;
// every control character (U+0000 to U+001F, U+007F to U+009F) and every byte that is not part
// of valid UTF-8 is shown as \xHH of its bytes, so that none reaches a terminal raw.

// Plain text, for a terminal or a text file.
std::string plainText(std::string_view text);
// Character data or an attribute value of XML (& < > " ' as entities).
std::string xmlText(std::string_view text);
// A JSON string with its quotes; control characters as \u00XX, invalid UTF-8 bytes as U+FFFD.
std::string jsonString(std::string_view text);
// LaTeX text mode: # $ % & ~ _ ^ \ { } as commands that print them.
std::string latexText(std::string_view text);
// A cell of a GitHub Markdown table: a pipe as \|, and the characters Markdown would take for
// emphasis, code or links escaped with a backslash.
std::string markdownText(std::string_view text);
// One CSV field (RFC 4180): in double quotes, with "" for a quote, when it holds a comma, a quote,
// a line end or blanks at either end.
std::string csvField(std::string_view text);

}  // namespace wayp
