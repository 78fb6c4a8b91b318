#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wayp {

// Spaces and tabs, which are ignored around the fields of a branch list.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whether a field's text is the word of the header line, in lower case, written in any case.
inline bool isHeaderWord(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerCase[k]) {
            return false;
        }
    }
    return true;
}

struct BranchField {
    // The text without the blanks around it; a quoted field's without its quotes and with ""
    // read as one quote.
    std::string_view text;
    // As written: with its quotes, if any.
    std::string_view written;
    // Where `written` starts in the line, from 0; at the comma or the line's end when it is empty.
    std::size_t at = 0;
    bool quoted = false;
};

struct FieldFault {
    // Where in the line, from 0.
    std::size_t at = 0;
    std::string text;
};

// Splits the lines of a branch list into their three fields, FROM,TO,COST. The text of a quoted
// field with "" in it is kept here until the next line, so that the lines take no memory each.
class BranchFields {
  public:
    static constexpr std::size_t COUNT = 3;

    // The fields of a line without its line end, or what is wrong with its form.
    std::optional<FieldFault> split(std::string_view line);
    const BranchField& operator[](std::size_t k) const { return fields_[k]; }

  private:
    std::array<BranchField, COUNT> fields_;
    std::array<std::string, COUNT> unquoted_;
};

// Where the first byte of `text` is that does not belong to well-formed UTF-8 (an overlong form,
// a surrogate or a code point above U+10FFFF included); none when there is none.
std::optional<std::size_t> malformedUtf8At(std::string_view text);

// Text from a branch list in double quotes for a message: a control character (C0, DEL or C1)
// and a byte outside well-formed UTF-8 as \xHH for each byte, and a long text cut short with
// "...", so that a message is readable UTF-8 that no terminal takes as a control sequence.
std::string shownText(std::string_view text);

}  // namespace wayp
