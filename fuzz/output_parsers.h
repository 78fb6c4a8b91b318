#pragma once

// Small readers of the views' output formats, each saying only whether a text is well formed:
// enough of each grammar to catch an escape that a title or a label slipped past, or a table
// that a reader of the format would take apart differently from the view.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wayp::fuzzing {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF.
inline bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t smallest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1FU;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0FU;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07U;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            code = code << 6 | (next & 0x3FU);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// No control character but LF: no byte below 0x20 but LF, no DEL, and no U+0080 to U+009F.
inline bool hasNoControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
            return false;
        }
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return false;
            }
        }
    }
    return true;
}

namespace detail {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline std::uint32_t hexValue(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        value = value * 16 + static_cast<std::uint32_t>(isDigit(c)               ? c - '0'
                                                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                                                 : c - 'A' + 10);
    }
    return value;
}

// JSON by its grammar, one value after another as the text gives them.
class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool wholeText() {
        skipBlanks();
        if (!value(0)) {
            return false;
        }
        skipBlanks();
        return at_ == text_.size();
    }

  private:
    // Deeper than any view nests, and shallow enough for the stack.
    static constexpr int DEPTH_LIMIT = 64;

    bool value(int depth) {
        if (depth > DEPTH_LIMIT || at_ >= text_.size()) {
            return false;
        }
        switch (text_[at_]) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                return string();
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                return number();
        }
    }

    bool object(int depth) {
        ++at_;
        skipBlanks();
        if (take('}')) {
            return true;
        }
        do {
            skipBlanks();
            if (at_ >= text_.size() || text_[at_] != '"' || !string()) {
                return false;
            }
            skipBlanks();
            if (!take(':')) {
                return false;
            }
            skipBlanks();
            if (!value(depth + 1)) {
                return false;
            }
            skipBlanks();
        } while (take(','));
        return take('}');
    }

    bool array(int depth) {
        ++at_;
        skipBlanks();
        if (take(']')) {
            return true;
        }
        do {
            skipBlanks();
            if (!value(depth + 1)) {
                return false;
            }
            skipBlanks();
        } while (take(','));
        return take(']');
    }

    bool string() {
        ++at_;
        // A high surrogate escape waits for its low one.
        bool highPending = false;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return !highPending;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                if (highPending) {
                    return false;
                }
                continue;
            }
            if (at_ >= text_.size()) {
                return false;
            }
            const char kind = text_[at_++];
            if (kind == 'u') {
                if (text_.size() - at_ < 4) {
                    return false;
                }
                const std::string_view digits = text_.substr(at_, 4);
                for (const char d : digits) {
                    if (!isHexDigit(d)) {
                        return false;
                    }
                }
                at_ += 4;
                const std::uint32_t code = hexValue(digits);
                const bool high = code >= 0xD800 && code <= 0xDBFF;
                const bool low = code >= 0xDC00 && code <= 0xDFFF;
                if (low != highPending) {
                    return false;
                }
                highPending = high;
                continue;
            }
            if (highPending ||
                std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        take('-');
        if (take('0')) {
            // No leading zero.
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits()) {
            return false;
        }
        if (take('e') || take('E')) {
            if (!take('+')) {
                take('-');
            }
            if (!digits()) {
                return false;
            }
        }
        return true;
    }

    bool digits() {
        const std::size_t from = at_;
        while (at_ < text_.size() && isDigit(text_[at_])) {
            ++at_;
        }
        return at_ > from;
    }

    bool word(std::string_view expected) {
        if (text_.substr(at_, expected.size()) != expected) {
            return false;
        }
        at_ += expected.size();
        return true;
    }

    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// XML 1.0 well-formedness, without a DTD: one root element, tags that balance, quoted attributes
// named once each, the five predefined entities and character references only.
class XmlReader {
  public:
    explicit XmlReader(std::string_view text) : text_(text) {}

    bool document() {
        bool rootSeen = false;
        bool doctypeAllowed = true;
        if (starts("<?xml") && !processingInstruction()) {
            return false;
        }
        while (true) {
            skipBlanks();
            if (at_ >= text_.size()) {
                return rootSeen;
            }
            if (starts("<!--")) {
                if (!comment()) {
                    return false;
                }
            } else if (starts("<?")) {
                if (!processingInstruction()) {
                    return false;
                }
            } else if (starts("<!DOCTYPE")) {
                if (!doctypeAllowed || !doctype()) {
                    return false;
                }
                doctypeAllowed = false;
            } else if (starts("<") && !rootSeen) {
                if (!element()) {
                    return false;
                }
                rootSeen = true;
                doctypeAllowed = false;
            } else {
                return false;
            }
        }
    }

  private:
    bool starts(std::string_view prefix) const {
        return text_.substr(at_, prefix.size()) == prefix;
    }

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) {
            ++at_;
        }
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static bool isNameStart(char c) {
        return isLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }

    static bool isNameByte(char c) { return isNameStart(c) || isDigit(c) || c == '-' || c == '.'; }

    bool name(std::string& read) {
        if (at_ >= text_.size() || !isNameStart(text_[at_])) {
            return false;
        }
        const std::size_t from = at_;
        while (at_ < text_.size() && isNameByte(text_[at_])) {
            ++at_;
        }
        read.assign(text_.substr(from, at_ - from));
        return true;
    }

    // Up to and past `end`; false when it never comes.
    bool skipPast(std::string_view end) {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos) {
            return false;
        }
        at_ = found + end.size();
        return true;
    }

    bool comment() {
        at_ += 4;
        const std::size_t close = text_.find("--", at_);
        if (close == std::string_view::npos || text_.substr(close, 3) != "-->") {
            return false;
        }
        at_ = close + 3;
        return true;
    }

    bool processingInstruction() {
        at_ += 2;
        std::string target;
        return name(target) && skipPast("?>");
    }

    // A document type declaration: quoted identifiers, an internal subset in brackets.
    bool doctype() {
        at_ += 9;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '>') {
                return true;
            }
            if (c == '"' || c == '\'') {
                if (!skipPast(std::string_view(&c, 1))) {
                    return false;
                }
            } else if (c == '[') {
                if (!skipPast("]")) {
                    return false;
                }
            }
        }
        return false;
    }

    // An entity or character reference, from its '&'.
    bool reference() {
        const std::size_t semicolon = text_.find(';', at_);
        if (semicolon == std::string_view::npos) {
            return false;
        }
        const std::string_view body = text_.substr(at_ + 1, semicolon - at_ - 1);
        at_ = semicolon + 1;
        if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") {
            return true;
        }
        if (body.size() < 2 || body[0] != '#') {
            return false;
        }
        const bool hex = body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) {
            return false;
        }
        std::uint32_t code = 0;
        for (const char d : digits) {
            if (hex ? !isHexDigit(d) : !isDigit(d)) {
                return false;
            }
        }
        if (hex) {
            code = hexValue(digits);
        } else {
            for (const char d : digits) {
                code = code * 10 + static_cast<std::uint32_t>(d - '0');
            }
        }
        // The characters XML allows.
        return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
               (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    }

    bool attributeValue() {
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
            return false;
        }
        const char quote = text_[at_++];
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == quote) {
                ++at_;
                return true;
            }
            if (c == '<') {
                return false;
            }
            if (c == '&') {
                if (!reference()) {
                    return false;
                }
            } else {
                ++at_;
            }
        }
        return false;
    }

    // A start tag from its '<': false when malformed; `empty` for "/>".
    bool startTag(std::string& tag, bool& empty) {
        ++at_;
        if (!name(tag)) {
            return false;
        }
        std::vector<std::string> attributes;
        while (true) {
            const std::size_t before = at_;
            skipBlanks();
            if (starts("/>")) {
                at_ += 2;
                empty = true;
                return true;
            }
            if (starts(">")) {
                ++at_;
                empty = false;
                return true;
            }
            // Attributes stand apart from the name and from each other.
            std::string attribute;
            if (at_ == before || !name(attribute)) {
                return false;
            }
            for (const std::string& seen : attributes) {
                if (seen == attribute) {
                    return false;
                }
            }
            attributes.push_back(attribute);
            skipBlanks();
            if (!starts("=")) {
                return false;
            }
            ++at_;
            skipBlanks();
            if (!attributeValue()) {
                return false;
            }
        }
    }

    // An element from its '<' to the end of its end tag, nested ones on a stack of open names.
    bool element() {
        std::vector<std::string> open;
        std::string tag;
        bool empty = false;
        if (!startTag(tag, empty)) {
            return false;
        }
        if (empty) {
            return true;
        }
        open.push_back(tag);
        while (!open.empty()) {
            if (at_ >= text_.size()) {
                return false;
            }
            if (starts("</")) {
                at_ += 2;
                std::string closing;
                if (!name(closing) || closing != open.back()) {
                    return false;
                }
                skipBlanks();
                if (!starts(">")) {
                    return false;
                }
                ++at_;
                open.pop_back();
            } else if (starts("<!--")) {
                if (!comment()) {
                    return false;
                }
            } else if (starts("<![CDATA[")) {
                at_ += 9;
                if (!skipPast("]]>")) {
                    return false;
                }
            } else if (starts("<?")) {
                if (!processingInstruction()) {
                    return false;
                }
            } else if (starts("<")) {
                if (!startTag(tag, empty)) {
                    return false;
                }
                if (!empty) {
                    open.push_back(tag);
                }
            } else if (starts("&")) {
                if (!reference()) {
                    return false;
                }
            } else if (starts("]]>")) {
                return false;
            } else {
                ++at_;
            }
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// A brace group from its '{': its inside, `at` past the closing brace; false when it never
// closes.
inline bool braceGroup(std::string_view text, std::size_t& at, std::string_view& inside) {
    if (at >= text.size() || text[at] != '{') {
        return false;
    }
    int depth = 0;
    const std::size_t from = at + 1;
    for (; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
            continue;
        }
        if (text[at] == '{') {
            ++depth;
        } else if (text[at] == '}' && --depth == 0) {
            inside = text.substr(from, at - from);
            ++at;
            return true;
        }
    }
    return false;
}

// An optional argument in `open` and `close` (as "[t]"), skipped when there.
inline bool skipOptional(std::string_view text, std::size_t& at, char open, char close) {
    if (at < text.size() && text[at] == open) {
        const std::size_t end = text.find(close, at);
        if (end == std::string_view::npos) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

inline void skipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t')) {
        ++at;
    }
}

// The columns of a column layout: l c r X, the paragraph columns p m b with their width,
// S with its options, "*{n}{...}" repeated; rules and inserted material count for none. `valid`
// turns false on anything else.
inline int columnCount(std::string_view layout, bool& valid) {
    int count = 0;
    std::size_t at = 0;
    std::string_view group;
    while (at < layout.size() && valid) {
        const char c = layout[at++];
        if (c == 'l' || c == 'c' || c == 'r' || c == 'X') {
            ++count;
        } else if (c == 'p' || c == 'm' || c == 'b') {
            ++count;
            valid = braceGroup(layout, at, group);
        } else if (c == 'S') {
            ++count;
            valid = skipOptional(layout, at, '[', ']');
        } else if (c == '@' || c == '!' || c == '>' || c == '<') {
            valid = braceGroup(layout, at, group);
        } else if (c == '*') {
            std::string_view times;
            valid = braceGroup(layout, at, times) && braceGroup(layout, at, group);
            int n = 0;
            for (const char d : times) {
                valid = valid && isDigit(d) && n < 1000;
                n = n * 10 + (d - '0');
            }
            if (valid) {
                count += n * columnCount(group, valid);
            }
        } else if (c != '|' && c != ' ') {
            valid = false;
        }
    }
    return count;
}

// LaTeX as far as environments, brace groups and table rows go.
class LatexReader {
  public:
    explicit LatexReader(std::string_view text) : text_(text) {}

    bool wholeText() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            bool fine = true;
            if (c == '%') {
                const std::size_t end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (c == '\\') {
                fine = command();
            } else if (c == '{') {
                ++depth_;
                ++at_;
                content();
            } else if (c == '}') {
                fine = depth_ > (frames_.empty() ? 0 : frames_.back().depth);
                --depth_;
                ++at_;
                content();
            } else if (c == '&') {
                // An alignment tab belongs to a row of the innermost table, outside any group.
                fine = !frames_.empty() && frames_.back().columns > 0 &&
                       depth_ == frames_.back().depth;
                if (fine) {
                    ++frames_.back().cells;
                    frames_.back().content = true;
                }
                ++at_;
            } else {
                if (c != ' ' && c != '\n' && c != '\t') {
                    content();
                }
                ++at_;
            }
            if (!fine) {
                return false;
            }
        }
        return frames_.empty() && depth_ == 0;
    }

  private:
    struct Frame {
        std::string name;
        int depth = 0;
        // The columns of a table environment, 0 for any other.
        int columns = 0;
        // The tabs of the row so far, and whether it holds anything.
        int cells = 0;
        bool content = false;
    };

    void content() {
        if (!frames_.empty()) {
            frames_.back().content = true;
        }
    }

    // The end of a row: as many cells as columns, unless the row is only rules.
    bool endRow() {
        Frame& frame = frames_.back();
        const bool fits = !frame.content || frame.cells + 1 == frame.columns;
        frame.cells = 0;
        frame.content = false;
        return fits;
    }

    bool inTableRow() const {
        return !frames_.empty() && frames_.back().columns > 0 && depth_ == frames_.back().depth;
    }

    // From a backslash.
    bool command() {
        ++at_;
        if (at_ >= text_.size()) {
            return false;
        }
        if (!isLetter(text_[at_])) {
            const char symbol = text_[at_++];
            if (symbol != '\\') {
                content();
                return true;
            }
            // A line break, in a table the end of a row: "\\", "\\*", "\\[2pt]".
            if (at_ < text_.size() && text_[at_] == '*') {
                ++at_;
            }
            if (!skipOptional(text_, at_, '[', ']')) {
                return false;
            }
            return !inTableRow() || endRow();
        }
        const std::size_t from = at_;
        while (at_ < text_.size() && isLetter(text_[at_])) {
            ++at_;
        }
        const std::string_view word = text_.substr(from, at_ - from);
        if (word == "begin") {
            return begin();
        }
        if (word == "end") {
            return end();
        }
        if (word == "multicolumn") {
            std::string_view span;
            skipSpaces(text_, at_);
            if (!braceGroup(text_, at_, span) || span.empty() || span.size() > 3) {
                return false;
            }
            int n = 0;
            for (const char d : span) {
                if (!isDigit(d)) {
                    return false;
                }
                n = n * 10 + (d - '0');
            }
            if (inTableRow()) {
                frames_.back().cells += n - 1;
            }
            content();
            return true;
        }
        // Rules between rows, and the ends of a long table's head and foot, are no row of their
        // own.
        if (word == "hline" || word == "toprule" || word == "midrule" || word == "bottomrule" ||
            word == "cline" || word == "cmidrule" || word == "addlinespace" || word == "endhead" ||
            word == "endfirsthead" || word == "endfoot" || word == "endlastfoot") {
            skipSpaces(text_, at_);
            if (!skipOptional(text_, at_, '[', ']') || !skipOptional(text_, at_, '(', ')')) {
                return false;
            }
            std::string_view range;
            if (word == "cline" || word == "cmidrule") {
                return braceGroup(text_, at_, range);
            }
            return true;
        }
        content();
        return true;
    }

    bool begin() {
        std::string_view name;
        skipSpaces(text_, at_);
        if (!braceGroup(text_, at_, name)) {
            return false;
        }
        content();
        Frame frame;
        frame.name = std::string(name);
        frame.depth = depth_;
        const bool widthFirst = name == "tabular*" || name == "tabularx";
        if (widthFirst || name == "tabular" || name == "longtable" || name == "array") {
            std::string_view argument;
            if (widthFirst && !braceGroup(text_, at_, argument)) {
                return false;
            }
            if (!skipOptional(text_, at_, '[', ']') || !braceGroup(text_, at_, argument)) {
                return false;
            }
            bool valid = true;
            frame.columns = columnCount(argument, valid);
            if (!valid || frame.columns < 1) {
                return false;
            }
        }
        frames_.push_back(frame);
        return true;
    }

    bool end() {
        std::string_view name;
        skipSpaces(text_, at_);
        if (!braceGroup(text_, at_, name) || frames_.empty() || frames_.back().name != name ||
            frames_.back().depth != depth_) {
            return false;
        }
        const bool fits = frames_.back().columns == 0 || endRow();
        frames_.pop_back();
        content();
        return fits;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::vector<Frame> frames_;
};

// Whether byte `at` of a line is preceded by an even number of backslashes, so stands for itself.
inline bool isUnescaped(std::string_view line, std::size_t at) {
    std::size_t backslashes = 0;
    while (backslashes < at && line[at - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    return backslashes % 2 == 0;
}

// The cells of a Markdown table row: its unescaped pipes less one; 0 when it does not end with
// one.
inline std::size_t markdownCells(std::string_view row) {
    if (row.size() < 2 || row.back() != '|' || !isUnescaped(row, row.size() - 1)) {
        return 0;
    }
    std::size_t pipes = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '|' && isUnescaped(row, i)) {
            ++pipes;
        }
    }
    return pipes - 1;
}

// A delimiter row's cells, each dashes with an optional colon at either end: "| --- | :-: |".
inline bool isDelimiterRow(std::string_view row) {
    std::size_t at = 1;
    while (at < row.size()) {
        const std::size_t pipe = row.find('|', at);
        std::string_view cell = row.substr(at, pipe - at);
        while (!cell.empty() && cell.front() == ' ') {
            cell.remove_prefix(1);
        }
        while (!cell.empty() && cell.back() == ' ') {
            cell.remove_suffix(1);
        }
        if (!cell.empty() && cell.front() == ':') {
            cell.remove_prefix(1);
        }
        if (!cell.empty() && cell.back() == ':') {
            cell.remove_suffix(1);
        }
        if (cell.empty() || cell.find_first_not_of('-') != std::string_view::npos) {
            return false;
        }
        at = pipe + 1;
    }
    return true;
}

}  // namespace detail

// One JSON value (RFC 8259 grammar, surrogate escapes in pairs) and the final LF.
inline bool isJsonText(std::string_view text) {
    if (text.empty() || text.back() != '\n') {
        return false;
    }
    text.remove_suffix(1);
    return detail::JsonReader(text).wholeText();
}

// A well-formed XML document.
inline bool isXmlDocument(std::string_view text) {
    return detail::XmlReader(text).document();
}

// CSV by RFC 4180 with LF line ends: at least one record, each ended by an LF; a field either
// quoted, with "" for a quote inside, or without any quote.
inline bool isCsvText(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        // One field, then its separator.
        if (text[at] == '"') {
            ++at;
            while (true) {
                if (at >= text.size()) {
                    return false;
                }
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                ++at;
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\n') {
                if (text[at] == '"') {
                    return false;
                }
                ++at;
            }
        }
        if (at >= text.size() || (text[at] != ',' && text[at] != '\n')) {
            return false;
        }
        ++at;
    }
    return text.back() == '\n';
}

// GitHub Markdown tables: every line that begins with a pipe is a table row, ends with an
// unescaped pipe and has as many cells (unescaped pipes less one) as the other rows of its
// table; the second row of a table is its delimiter row. Fenced code is left alone.
inline bool isMarkdownTables(std::string_view text) {
    std::size_t cells = 0;
    std::size_t rows = 0;
    bool fenced = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, 3) == "```") {
            fenced = !fenced;
        }
        if (fenced || line.empty() || line.front() != '|') {
            // A header without its delimiter row is no table.
            if (rows == 1) {
                return false;
            }
            rows = 0;
            continue;
        }
        const std::size_t rowCells = detail::markdownCells(line);
        if (rowCells == 0 || (rows > 0 && rowCells != cells)) {
            return false;
        }
        if (rows == 1 && !detail::isDelimiterRow(line)) {
            return false;
        }
        cells = rowCells;
        ++rows;
    }
    return rows != 1;
}

// LaTeX whose environments balance, whose brace groups close within them, and whose table rows
// each have as many cells as the table's column layout has columns (a \multicolumn
// counting for its span).
inline bool isLatexTables(std::string_view text) {
    return detail::LatexReader(text).wholeText();
}

}  // namespace wayp::fuzzing
