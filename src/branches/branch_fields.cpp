/*
 * Cuts one line of a branch list into its fields, finds the first bad byte in a text, and makes
 * list text fit to print in a message. The split leaves its fields as views, either into the
 * caller's line or into a string kept per field when doubled quotes had to be undone, so the line
 * must outlive the reading of its fields. The UTF-8 check and the message text step through their
 * input with the same decoding helper.
 */
#include "branches/branch_fields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace wayp {
namespace {

// A message shows this many characters of a name or a cost at most.
constexpr std::size_t SHOWN_CHARACTERS = 60;

// The length of the well-formed UTF-8 character at `at`, 0 when it is not one.
std::size_t characterLength(std::string_view text, std::size_t at) {
    // Only the length is wanted, so the decoded code point is dropped. `at` must not lie past the
    // end, where substr throws.
    char32_t code = 0;
    return utf8SequenceLength(text.substr(at), code);
}

void appendByte(std::string& out, unsigned char byte) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += "\\x";
    // The byte is unsigned, so both halves index 0 to 15: 0x1B comes out as \x1B.
    out += HEX[byte >> 4];
    out += HEX[byte & 0x0Fu];
}

}  // namespace

// After a fault, the fields not reached still hold views from an earlier line, so the fields may
// be read only when this returns none.
std::optional<FieldFault> BranchFields::split(std::string_view line) {
    std::size_t at = 0;
    for (std::size_t k = 0;; ++k) {
        if (k == COUNT) {
            // `at` is at the comma before a fourth field.
            return FieldFault{at,
                              "a line holds one branch, FROM,TO,COST: this one has more "
                              "than 3 fields"};
        }
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        BranchField& field = fields_[k];
        field.at = at;
        // Only a quote that comes first opens a quoted field; in a"b it is an ordinary character.
        field.quoted = at < line.size() && line[at] == '"';
        if (field.quoted) {
            // The closing quote is the first one not doubled.
            std::size_t close = at + 1;
            bool doubled = false;
            // A doubled quote is stepped over as a pair: in "a""b" the search stops at 2, sees the
            // quote at 3, goes on from 4 and ends at 5.
            for (;; close += 2) {
                close = line.find('"', close);
                if (close == std::string_view::npos) {
                    return FieldFault{at, "a quoted name without its closing quote"};
                }
                if (close + 1 == line.size() || line[close + 1] != '"') {
                    break;
                }
                doubled = true;
            }
            field.written = line.substr(at, close + 1 - at);
            field.text = line.substr(at + 1, close - at - 1);
            if (doubled) {
                // Each field has its own string, so both names of a line can hold doubled quotes
                // at once.
                std::string& text = unquoted_[k];
                text.clear();
                for (std::size_t c = 0; c < field.text.size(); ++c) {
                    text += field.text[c];
                    if (field.text[c] == '"') {
                        ++c;  // the second quote of the pair
                    }
                }
                field.text = text;
            }
            at = close + 1;
            while (at < line.size() && isBlank(line[at])) {
                ++at;
            }
            if (at < line.size() && line[at] != ',') {
                return FieldFault{at, "text after the closing quote of a name"};
            }
        } else {
            std::size_t end = line.find(',', at);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            std::size_t last = end;
            while (last > at && isBlank(line[last - 1])) {
                --last;
            }
            field.written = line.substr(at, last - at);
            field.text = field.written;
            at = end;
        }
        // A comma at the very end still opens an empty field: A,B, has three fields and passes
        // here, and the caller has to notice the empty cost.
        if (at == line.size()) {
            if (k + 1 < COUNT) {
                return FieldFault{line.size(),
                                  "a line holds one branch, FROM,TO,COST: this one has " +
                                      std::to_string(k + 1) + (k == 0 ? " field" : " fields")};
            }
            return std::nullopt;
        }
        // After the third field `at` stays on the comma, the place the fault at the top of the
        // loop reports.
        if (k + 1 < COUNT) {
            ++at;  // past the comma
        }
    }
}

std::optional<std::size_t> malformedUtf8At(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // ASCII a word at a time would be faster; names are short, so a byte at a time it is.
        const std::size_t length = characterLength(text, at);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return std::nullopt;
}

std::string shownText(std::string_view text) {
    std::string shown = "\"";
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested before a character is added, so a text of exactly 60 is shown whole. An escaped
        // character or stray byte counts as one, however long its escape.
        if (characters == SHOWN_CHARACTERS) {
            shown += "...";
            break;
        }
        const std::size_t length = characterLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        // C1 controls are encoded as C2 80 to C2 9F; testing the length first makes sure there is
        // a second byte to read.
        const bool control =
            lead < 0x20 || lead == 0x7F ||
            (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
        // A malformed byte is passed alone, so decoding resumes at the very next byte and the loop
        // still moves on.
        if (length == 0) {
            appendByte(shown, lead);
            ++at;
        } else if (control) {
            for (std::size_t k = 0; k < length; ++k) {
                appendByte(shown, static_cast<unsigned char>(text[at + k]));
            }
            at += length;
        } else {
            shown.append(text, at, length);
            at += length;
        }
        ++characters;
    }
    shown += '"';
    return shown;
}

}  // namespace wayp
