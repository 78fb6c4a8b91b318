/*
 * Turns text that may hold control characters or broken UTF-8 into text fit for plain output, XML,
 * JSON, LaTeX, Markdown or CSV. forEachPiece cuts the input into characters and stray bytes.
 * escapeWith shows controls and stray bytes as hex and leaves the other characters to a function
 * of the format. jsonString walks the pieces itself, as JSON has its own escapes, and csvField
 * starts from the result of plainText. Each piece is handled once, so an escape already written is
 * not escaped again.
 */
#include "views/escaping.h"

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace wayp {

namespace {

// One step through the text: a character of valid UTF-8 (a control one or not), or a single
// byte that belongs to no valid sequence.
struct Piece {
    // Invalid pieces carry code 0, the same as a real NUL character, so the kind has to be looked
    // at before the code.
    enum class Kind { Plain, Control, Invalid };
    Kind kind;
    std::string_view bytes;
    char32_t code;
};

// Covers U+0000 to U+001F, U+007F, and U+0080 to U+009F, the last of which take two bytes in
// UTF-8.
bool isControl(char32_t code) {
    return code <= 0x1F || (code >= 0x7F && code <= 0x9F);
}

template <typename Visit>
void forEachPiece(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        const std::size_t length = utf8SequenceLength(text.substr(at), code);
        // Length 0 means that no valid sequence starts here. Stepping over one byte keeps the loop
        // moving and lets it pick up again at the next good character: "a", 0xFF, "b" gives Plain,
        // Invalid, Plain.
        if (length == 0) {
            visit(Piece{Piece::Kind::Invalid, text.substr(at, 1), 0});
            ++at;
            continue;
        }
        const auto kind = isControl(code) ? Piece::Kind::Control : Piece::Kind::Plain;
        visit(Piece{kind, text.substr(at, length), code});
        at += length;
    }
}

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

// \xHH for each byte, with the backslash written as the format needs it.
void appendHexBytes(std::string& out, std::string_view bytes, std::string_view backslash) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += backslash;
        out += 'x';
        out += kUpperHex[byte >> 4];
        out += kUpperHex[byte & 0x0F];
    }
}

// The text with control characters and invalid bytes as \xHH, and every other character passed
// to plain (which appends it, escaped as the format needs).
template <typename Plain>
std::string escapeWith(std::string_view text, std::string_view backslash, Plain plain) {
    std::string out;
    out.reserve(text.size());
    forEachPiece(text, [&](const Piece& piece) {
        if (piece.kind == Piece::Kind::Plain) {
            plain(out, piece);
        } else {
            // Works on bytes, not on the code, so U+0085 becomes \xC2\x85.
            appendHexBytes(out, piece.bytes, backslash);
        }
    });
    return out;
}

}  // namespace

std::string plainText(std::string_view text) {
    return escapeWith(text, "\\", [](std::string& out, const Piece& piece) { out += piece.bytes; });
}

// Escapes both kinds of quote, so the result fits in an attribute value as well as between tags.
std::string xmlText(std::string_view text) {
    return escapeWith(text, "\\", [](std::string& out, const Piece& piece) {
        switch (piece.code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // XML allows neither U+FFFE nor U+FFFF in a document.
            case 0xFFFE:
            case 0xFFFF:
                // Valid UTF-8 and not controls, so they arrive here as plain characters; U+FFFE
                // comes out as \xEF\xBF\xBE.
                appendHexBytes(out, piece.bytes, "\\");
                break;
            default:
                out += piece.bytes;
        }
    });
}

// Returns the text with its quotes. makeLabels relies on the same input giving the same length
// each time.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    forEachPiece(text, [&](const Piece& piece) {
        if (piece.kind == Piece::Kind::Invalid) {
            // U+FFFD, the replacement character, in UTF-8: one for each stray byte. JSON has no
            // escape for a raw byte.
            out += "\xEF\xBF\xBD";
            return;
        }
        switch (piece.code) {
            case '"':
                out += "\\\"";
                return;
            case '\\':
                out += "\\\\";
                return;
            case '\n':
                out += "\\n";
                return;
            case '\r':
                out += "\\r";
                return;
            case '\t':
                out += "\\t";
                return;
            case '\b':
                out += "\\b";
                return;
            case '\f':
                out += "\\f";
                return;
            default:
                break;
        }
        if (piece.kind == Piece::Kind::Control) {
            out += "\\u00";
            out += kLowerHex[piece.code >> 4];
            out += kLowerHex[piece.code & 0x0F];
            return;
        }
        out += piece.bytes;
    });
    out += '"';
    return out;
}

std::string latexText(std::string_view text) {
    // The hex form needs a visible backslash too, so a byte 0x01 is written as
    // \textbackslash{}x01. The braces end the command name; without them the x would be read as
    // part of it.
    return escapeWith(text, "\\textbackslash{}", [](std::string& out, const Piece& piece) {
        switch (piece.code) {
            case '#':
                out += "\\#";
                break;
            case '$':
                out += "\\$";
                break;
            case '%':
                out += "\\%";
                break;
            case '&':
                out += "\\&";
                break;
            case '_':
                out += "\\_";
                break;
            case '{':
                out += "\\{";
                break;
            case '}':
                out += "\\}";
                break;
            case '~':
                // Not \~ or \^, which in LaTeX put an accent on what follows.
                out += "\\textasciitilde{}";
                break;
            case '^':
                out += "\\textasciicircum{}";
                break;
            case '\\':
                out += "\\textbackslash{}";
                break;
            default:
                out += piece.bytes;
        }
    });
}

std::string markdownText(std::string_view text) {
    // A single backslash is enough for the hex form, as Markdown takes one before a letter
    // literally, while a backslash from the text is doubled below.
    return escapeWith(text, "\\", [](std::string& out, const Piece& piece) {
        switch (piece.code) {
            case '\\':
            case '`':
            case '*':
            case '_':
            case '[':
            case ']':
            case '<':
            case '>':
            // Would otherwise end a cell when the text stands in a table.
            case '|':
                out += '\\';
                out += static_cast<char>(piece.code);
                break;
            default:
                out += piece.bytes;
        }
    });
}

// Quotes the field only when it must: a"b becomes "a""b", while ab and the empty text come back
// bare.
std::string csvField(std::string_view text) {
    // Line ends are controls and so already \x0D, \x0A here; what is left to quote is a comma,
    // a quote, or a blank at either end that a reader would trim.
    const std::string shown = plainText(text);
    const bool quoted = shown.find_first_of(",\"\r\n") != std::string::npos ||
                        (!shown.empty() && (shown.front() == ' ' || shown.back() == ' '));
    if (!quoted) {
        return shown;
    }
    std::string out = "\"";
    for (const char c : shown) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace wayp
