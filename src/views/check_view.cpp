/*
 * Compares the raw bytes of a data file with the trace of how the run loaded them, and reports
 * where the two are likely to differ from what the file's writer meant. Checker goes through the
 * line ends, the line layout, the single fields, the labels, the route, the bytes after the last
 * field and the load failure, and each check adds findings that hold a byte offset and a text. The
 * findings are then sorted by offset, and checkView turns each into a line with name, line and
 * column. Line ends must be checked before the layout, because the first LF without a CR limits
 * how far lines can be compared with fields.
 */
#include "views/check_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"
#include "failure/run_error.h"
#include "numbers/number_parser.h"
#include "solver/stage_problem.h"

namespace wayp {
namespace {

// The largest std::size_t, so a test such as `begin > loneLineFeed_` is false for every offset as
// long as no lone LF has been found.
constexpr std::size_t NONE = std::string_view::npos;
// A field's text is quoted in a finding up to this many bytes.
constexpr std::size_t SHOWN_TEXT_LIMIT = 32;
// The line scans stop at this byte as they do at the end of the data.
constexpr char END_OF_DATA_BYTE = '\x1A';

// One line of the report before it has a position: `at` is an offset into the data and may equal
// its size, when the data ends too early. `error` marks the load failure; everything else is a
// warning.
struct Finding {
    std::size_t at = 0;
    bool error = false;
    std::string text;
};

// Four characters and the closing NUL fill the buffer exactly. The byte must come in unsigned: a
// negative char would be widened to an int that prints as eight hex digits. A tab becomes \x09.
void appendEscaped(std::string& shown, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
}

// Bytes a terminal could take for a control shown as \xHH.
std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            appendEscaped(shown, byte);
        }
    }
    return shown;
}

// A field's text in double quotes, the quote and backslash escaped too so that the quoted text
// reads back unambiguously, a long one cut short.
std::string quoted(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text.substr(0, SHOWN_TEXT_LIMIT)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            shown += c;
        } else {
            appendEscaped(shown, byte);
        }
    }
    if (text.size() > SHOWN_TEXT_LIMIT) {
        shown += "...";
    }
    return shown + "\"";
}

// The name as a shell word, for a command the user can paste.
std::string shellWord(const std::string& name) {
    // An empty name is not plain: without quotes it would vanish from the command instead of
    // standing as an empty word.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-' || c == '/' || c == '+';
    });
    if (plain) {
        return name;
    }
    std::string word = "'";
    for (const char c : name) {
        // Inside single quotes only the quote itself needs care: it closes the quoted part, adds
        // an escaped quote and opens a new part, so it's becomes 'it'\''s'.
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// Uses only the numbers that the role needs, so the others may hold anything; loadingOrder passes
// 0 for them. A cost names two stages, as its branch leads from `stage` to the one after it.
std::string roleName(FieldRole role, int stage, int node, int next) {
    const std::string s = std::to_string(stage);
    const std::string j = std::to_string(node);
    switch (role) {
        case FieldRole::Title:
            return "the title";
        case FieldRole::StageCount:
            return "the stage count";
        case FieldRole::Heading:
            return "the heading";
        case FieldRole::NodeCount:
            return "the node count of stage " + s;
        case FieldRole::BranchCost:
            return "the cost of the branch from node " + j + " of stage " + s + " to node " +
                   std::to_string(next) + " of stage " + std::to_string(stage + 1);
        case FieldRole::NodeLabel:
            return "the label of node " + j + " of stage " + s;
    }
    return {};
}

std::string roleName(const TracedField& field) {
    return roleName(field.role, field.stage, field.node, field.next);
}

// The fields in the order the loader reads them, as far as the counts already read decide them:
// the first `count` of them, with the same single-precision loops.
std::vector<TracedField> loadingOrder(const StageProblem& problem, std::size_t count) {
    std::vector<TracedField> order;
    // Once `count` fields are held, further calls do nothing, so the inner loops need no test of
    // their own. The entries carry only a role and its numbers, enough for roleName; their
    // offsets, text and values stay empty.
    const auto add = [&](FieldRole role, int stage, int node, int next) {
        if (order.size() < count) {
            order.push_back(TracedField{role, stage, node, next, 0, 0, {}, {}, 0});
        }
    };
    add(FieldRole::Title, 0, 0, 0);
    add(FieldRole::StageCount, 0, 0, 0);
    add(FieldRole::Heading, 0, 0, 0);
    for (float i = 1; i <= problem.stageCount && order.size() < count; i += 1) {
        add(FieldRole::NodeCount, tableIndex(i), 0, 0);
    }
    // Costs lie between neighbouring stages, so the last stage has none. With 3 stages of 1, 2 and
    // 1 nodes the order is 3 opening fields, 3 node counts, 1*2 + 2*1 = 4 costs and 4 labels, 14
    // in all.
    for (float i = 1; i <= problem.stageCount - 1 && order.size() < count; i += 1) {
        const int stage = tableIndex(i);
        const int columns = lastCounter(problem.nodeCount[stage + 1]);
        for (float j = 1; j <= problem.nodeCount[stage] && order.size() < count; j += 1) {
            for (int k = 1; k <= columns; ++k) {
                add(FieldRole::BranchCost, stage, tableIndex(j), k);
            }
        }
    }
    for (float i = 1; i <= problem.stageCount && order.size() < count; i += 1) {
        const int stage = tableIndex(i);
        const int nodes = lastCounter(problem.nodeCount[stage]);
        for (int j = 1; j <= nodes; ++j) {
            add(FieldRole::NodeLabel, stage, j, 0);
        }
    }
    return order;
}

// The bytes numberShape passes over inside a decimal number without ending it. After & digits they
// do end the digits, but may still follow them.
bool isIgnorable(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigitOf(char c, int base) {
    // Starting at `base` makes every byte that is no digit fail the last test. A gives 10, which
    // is a digit in base 16 but not in base 8; 8 is not an octal digit either.
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    }
    return value < base;
}

// Where the number rules stop reading a number field's text, and where a tab or an LF joins
// digits that look like two numbers.
struct NumberShape {
    // The first byte the rules ignore that is more than a tab or an LF, if any.
    std::size_t ignoredFrom = NONE;
    // The first tab or LF that stands between digits of the number.
    std::size_t joinAt = NONE;
    bool digits = false;
};

// Walks the text once as a small state machine and notes positions only; the value itself comes
// from elsewhere. In "12<tab>34" the tab at index 2 becomes joinAt, because a digit follows it; in
// "12x4" the walk stops at index 2, which becomes ignoredFrom.
NumberShape numberShape(std::string_view text) {
    enum class State {
        Sign,
        Mantissa,
        ExponentSign,
        ExponentDigits,
        BaseLetter,
        BaseDigits,
        BaseAfter,
    };
    NumberShape shape;
    std::size_t i = 0;
    // Leading blanks go first so that an & behind them is still seen as the start of a based
    // number.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) {
        ++i;
    }
    State state = State::Sign;
    // Octal unless an H follows the &: both &17 and &O17 are read in base 8, &H1F in base 16.
    int base = 8;
    bool point = false;
    bool digitSeen = false;
    // The first ignorable byte other than a space since the last digit. It counts as a join only
    // when another digit comes, so a tab behind the whole number is not reported.
    std::size_t pendingGap = NONE;
    std::size_t stop = NONE;
    const auto digit = [&] {
        shape.digits = true;
        // Only the first join is kept, while the gap is cleared at every digit so that the next
        // one is measured afresh.
        if (pendingGap != NONE && shape.joinAt == NONE) {
            shape.joinAt = pendingGap;
        }
        pendingGap = NONE;
        digitSeen = true;
    };
    if (i < text.size() && text[i] == '&') {
        state = State::BaseLetter;
        ++i;
    }
    for (; i < text.size() && stop == NONE; ++i) {
        const char c = text[i];
        // Looks at the one byte after the &. A base letter is used up here; any other byte falls
        // through and is tested as an octal digit, as the 1 of &17 is.
        if (state == State::BaseLetter) {
            state = State::BaseDigits;
            if (c == 'H' || c == 'h') {
                base = 16;
                continue;
            }
            if (c == 'O' || c == 'o') {
                continue;
            }
        }
        if (state == State::BaseDigits && isDigitOf(c, base)) {
            shape.digits = true;
            continue;
        }
        if (state == State::BaseDigits || state == State::BaseAfter) {
            // The digits have ended at the first other byte: only ignorable bytes and a type
            // mark may follow.
            state = State::BaseAfter;
            if (!isIgnorable(c)) {
                // In "&H1 F" the space ends the digits, so the F at index 4 is where reading
                // stops; a decimal number would have read on across the space.
                stop = i;
            }
            continue;
        }
        if (isIgnorable(c)) {
            // Blanks before the first digit join nothing, hence digitSeen. Spaces are left out, so
            // "1 2" records no gap.
            if (digitSeen && pendingGap == NONE && c != ' ') {
                pendingGap = i;
            }
            continue;
        }
        switch (state) {
            // A sign is taken at most once. Any other byte falls through and is handled as the
            // first byte of the mantissa, so it is not lost.
            case State::Sign:
                state = State::Mantissa;
                if (c == '+' || c == '-') {
                    continue;
                }
                [[fallthrough]];
            case State::Mantissa:
                if (c >= '0' && c <= '9') {
                    digit();
                } else if (c == '.' && !point) {
                    point = true;
                } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
                    state = State::ExponentSign;
                } else {
                    stop = i;
                }
                continue;
            case State::ExponentSign:
                state = State::ExponentDigits;
                if (c == '+' || c == '-') {
                    continue;
                }
                [[fallthrough]];
            // Only ExponentDigits arrives here on its own, as the base states have already gone on
            // to the next byte above.
            default:
                if (c >= '0' && c <= '9') {
                    digit();
                } else {
                    stop = i;
                }
                continue;
        }
    }
    if (stop != NONE) {
        const char c = text[stop];
        // A type mark right behind the number belongs to it. "12#" stops at index 2 and starts
        // looking at 3, the end, so nothing is ignored; "12#9" gives ignoredFrom 3 and "12x" gives
        // 2.
        std::size_t from = c == '!' || c == '#' || c == '%' || c == '&' ? stop + 1 : stop;
        // Tabs and LFs behind a type mark are no finding by themselves. Without a mark this loop
        // does not move, since the stopping byte is never an ignorable one.
        while (from < text.size() && (text[from] == '\t' || text[from] == '\n')) {
            ++from;
        }
        if (from < text.size()) {
            shape.ignoredFrom = from;
        }
    }
    return shape;
}

// Gathers the findings for one data file. It keeps views of the name and the data and a reference
// to the trace, so all three must outlive it, and the trace must describe these very bytes,
// because its offsets index them directly.
class Checker {
  public:
    Checker(std::string_view name, std::string_view data, const ProblemTrace& trace)
        : name_(name), data_(data), trace_(trace) {
        // Going through the data in order leaves lineFeeds_ ascending, which the binary search in
        // place() needs.
        for (std::size_t at = 0; at < data.size(); ++at) {
            if (data[at] == '\n') {
                lineFeeds_.push_back(at);
            }
        }
    }

    // Meant to be called once, as it moves the findings out; place() can still be used afterwards,
    // since it needs only the LF offsets. checkLineEnds has to stay ahead of checkLayout, which
    // reads the loneLineFeed_ it sets.
    std::vector<Finding> run() {
        checkLineEnds();
        checkLayout();
        checkFields();
        checkLabels();
        checkRoute();
        checkRest();
        checkFailure();
        // Stable, so findings at the same offset stay in the order of the checks above.
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.at < b.at; });
        return std::move(findings_);
    }

    // LINE:COLUMN of an offset, from 1, lines split at LF.
    std::string place(std::size_t at) const {
        // Finds the first LF at or after the offset, so an LF counts as the last column of the
        // line it ends. In "ab", LF, "cd" offset 2 is 1:3, and offset 3 has one LF before it,
        // which makes it 2:1.
        const auto before = std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), at);
        const std::size_t line = static_cast<std::size_t>(before - lineFeeds_.begin()) + 1;
        const std::size_t start = before == lineFeeds_.begin() ? 0 : *(before - 1) + 1;
        return std::to_string(line) + ":" + std::to_string(at - start + 1);
    }

  private:
    void warn(std::size_t at, std::string text) {
        findings_.push_back({at, false, std::move(text)});
    }

    // The first byte of a field after the blanks in front of it (its separator when it is empty).
    std::size_t contentStart(const TracedField& field) const {
        std::size_t at = field.begin;
        while (at < field.end && data_[at] == ' ') {
            ++at;
        }
        return at;
    }

    // Where the byte `index` of a number field's text stands in the data: the text is the data's
    // bytes without the NULs and CRs the reader drops.
    std::size_t textOffset(const TracedField& field, std::size_t index) const {
        std::size_t at = contentStart(field);
        // Walks data and text side by side and steps over data bytes that do not match the next
        // text byte. For the data 1, CR, 2 and the text "12", index 1 passes the CR and gives the
        // offset of the 2. `index` must lie within the text.
        for (std::size_t k = 0; at < data_.size(); ++at) {
            if (data_[at] == field.text[k]) {
                if (k == index) {
                    return at;
                }
                ++k;
            }
        }
        // Reached when the text cannot be followed through the data; the start of the field is
        // then the nearest place to point at.
        return contentStart(field);
    }

    bool startsLine(std::size_t at) const { return at == 0 || data_[at - 1] == '\n'; }

    // The end of the line holding `at`: its CR LF, its LF, an end-of-data byte or the data's end.
    std::size_t lineEnd(std::size_t at) const {
        std::size_t end = at;
        while (end < data_.size() && data_[end] != '\n' && data_[end] != END_OF_DATA_BYTE) {
            ++end;
        }
        // The CR is left out so that it is not taken for part of the last field. The test against
        // `at` keeps the result from falling before the offset that was asked for.
        if (end > at && end < data_.size() && data_[end] == '\n' && data_[end - 1] == '\r') {
            --end;
        }
        return end;
    }

    // The starts of the number fields the reader would take from the line that begins at `start`,
    // by its separators: a comma, blanks (with a comma after them), the line end. A blank line and
    // a comma at the end of a line each give an empty field.
    std::vector<std::size_t> lineFields(std::size_t start) const {
        const std::size_t end = lineEnd(start);
        std::vector<std::size_t> starts;
        std::size_t at = start;
        while (true) {
            while (at < end && data_[at] == ' ') {
                ++at;
            }
            // Every pass adds one field, even an empty one: "3,,5" gives the starts 0, 2 and 3,
            // and "3," gives 0 and 2, the line's end.
            starts.push_back(at);
            if (at == end) {
                break;
            }
            while (at < end && data_[at] != ',' && data_[at] != ' ') {
                ++at;
            }
            if (at == end) {
                break;
            }
            // The comma alone ends the field; going round again skips the blanks after it.
            if (data_[at] == ',') {
                ++at;
                continue;
            }
            while (at < end && data_[at] == ' ') {
                ++at;
            }
            // Blanks at the end of a line start no further field, so "3 " holds one, while "3, "
            // holds two.
            if (at == end) {
                break;
            }
            // Blanks followed by a comma are a single separator: "3 , 5" holds two fields, not
            // three.
            if (data_[at] == ',') {
                ++at;
            }
        }
        return starts;
    }

    bool endsWithComma(std::size_t start) const {
        std::size_t end = lineEnd(start);
        // Blanks after the comma do not matter, just as in lineFields, which counts an empty field
        // there too.
        while (end > start && data_[end - 1] == ' ') {
            --end;
        }
        return end > start && data_[end - 1] == ',';
    }

    bool isBlankLine(std::size_t start) const {
        // A line of no bytes at all counts as blank as well, since all_of holds for an empty
        // range.
        const std::size_t end = lineEnd(start);
        return std::all_of(data_.begin() + static_cast<std::ptrdiff_t>(start),
                           data_.begin() + static_cast<std::ptrdiff_t>(end),
                           [](char c) { return c == ' '; });
    }

    // Whether a field's separator was a line end (or the data ended there).
    bool endsLine(const TracedField& field) const {
        if (field.end >= data_.size() || data_[field.end] == END_OF_DATA_BYTE) {
            return true;
        }
        // `end` lies just past the separator, so the byte before it tells a line end from a comma
        // or a blank.
        return field.end > field.begin &&
               (data_[field.end - 1] == '\n' || data_[field.end - 1] == '\r');
    }

    void checkLineEnds() {
        for (const std::size_t at : lineFeeds_) {
            // Past the point where the loading stopped, line ends have no effect on the run.
            if (at >= trace_.end) {
                break;
            }
            if (at == 0 || data_[at - 1] != '\r') {
                loneLineFeed_ = at;
                warn(at, "line ends with LF alone; data files need CR LF (fix: sed -i 's/$/\\r/' " +
                             shellWord(printable(name_)) + ")");
                // One finding stands for all such lines, as a file with LF line ends would
                // otherwise be reported line by line.
                return;
            }
        }
    }

    // The fields of one group (the node counts, a row of costs): whether they are laid out one
    // line for the group or one line for each field.
    bool laidOut(const std::vector<const TracedField*>& group, std::size_t wanted) const {
        const std::size_t start = group.front()->begin;
        // One line that holds the wanted number of fields is enough, even when a failed load left
        // the group itself incomplete.
        if (lineFields(start).size() == wanted) {
            return true;
        }
        // The one-field-a-line layout can be judged only for a whole group; a group cut short is
        // taken as wrongly laid out. `group` must not be empty.
        if (group.size() != wanted) {
            return false;
        }
        return std::all_of(group.begin(), group.end(), [&](const TracedField* field) {
            return startsLine(field->begin) && lineFields(field->begin).size() == 1;
        });
    }

    // A group whose line holds more or fewer fields than it needs; every later field shifts.
    // `unit` names the group's fields ("cost", "field"), `need` what decides their number.
    void warnGroup(const std::vector<const TracedField*>& group, std::size_t wanted,
                   const std::string& what, const std::string& unit, const std::string& need) {
        // Called only after laidOut has said no, so the line's field count differs from `wanted`,
        // and being either above or below it decides the message.
        const std::size_t start = group.front()->begin;
        const std::vector<std::size_t> starts = lineFields(start);
        // A blank line counts as one field in lineFields, but "has 1 cost" would be a puzzling
        // message for it, so it gets its own.
        if (starts.size() == 1 && wanted > 1 && isBlankLine(start)) {
            warn(start, "this blank line is an empty field: the run reads it as " +
                            roleName(*group.front()) + ", 0; later fields shift");
            return;
        }
        const std::size_t count = starts.size();
        std::string text = what + " has " + std::to_string(count) + " " + unit +
                           (count == 1 ? "" : "s") + " on this line, " + need + " " +
                           std::to_string(wanted);
        if (endsWithComma(start)) {
            text += " (a comma at the end of a line adds an empty field)";
        }
        // The field the run reads in place of the first one missing, or of the first extra one.
        const TracedField* shifted = nullptr;
        if (count < group.size()) {
            // With 3 costs wanted and "4,5" on the line, group[2] is the field that took its value
            // from the next line.
            shifted = group[count];
        } else if (count > wanted) {
            // The group's pointers lead into trace_.fields, so the difference is the index of its
            // last field, and one more is the field that took the first extra value. There is none
            // when the loading ended with this group.
            const auto after = static_cast<std::size_t>(group.back() - trace_.fields.data()) + 1;
            shifted = after < trace_.fields.size() ? &trace_.fields[after] : nullptr;
        }
        if (count > wanted) {
            text += shifted != nullptr
                        ? ": the run reads the first extra one as " + roleName(*shifted)
                        : ": the run reads the extra ones as the next fields";
            // With 3 wanted and 4 on the line, starts[3] is the first extra field. The index is
            // valid because the line holds more fields than wanted.
            warn(starts[wanted], text + "; later fields shift");
        } else {
            text += shifted != nullptr
                        ? ": the run reads " + roleName(*shifted) + " from the next line"
                        : ": the run reads the rest from the next line";
            // Too few fields: the finding points at the line's end, where the next value was
            // expected.
            warn(lineEnd(start), text + "; later fields shift");
        }
    }

    // The title, the stage count and the heading each end their line; the node counts share one
    // line, and each row of costs has one. The first group that does not is reported, as every
    // field after it is read one place off.
    void checkLayout() {
        const std::vector<TracedField>& fields = trace_.fields;
        for (std::size_t i = 0; i < fields.size() && i < 3; ++i) {
            const TracedField& field = fields[i];
            // The last traced field is passed over too, since there is no next field to name as
            // the one that took the rest of the line.
            if (endsLine(field) || i + 1 >= fields.size()) {
                continue;
            }
            const TracedField& next = fields[i + 1];
            const bool comma = data_[field.end - 1] == ',';
            std::string text = roleName(field) + " ends ";
            text += comma ? "at this comma" : "before the end of its line";
            if (comma && field.role != FieldRole::StageCount) {
                text += " (double quotes keep a comma in the text)";
            }
            // A comma is pointed at itself; after a blank or other early end, the place is where
            // the next field's text begins.
            warn(comma ? field.end - 1 : contentStart(next),
                 text + ": the run reads the rest of the line as " + roleName(next) +
                     "; later fields shift");
            return;
        }
        std::vector<const TracedField*> counts;
        // Costs are grouped by stage and node. The map sorts by that key, so rowOrder keeps the
        // order of reading, which decides the row that is reported first. The pointers stay valid
        // because the trace does not change.
        std::map<std::pair<int, int>, std::vector<const TracedField*>> rows;
        std::vector<std::pair<int, int>> rowOrder;
        for (const TracedField& field : fields) {
            if (field.role == FieldRole::NodeCount) {
                counts.push_back(&field);
            } else if (field.role == FieldRole::BranchCost) {
                auto& row = rows[{field.stage, field.node}];
                if (row.empty()) {
                    rowOrder.emplace_back(field.stage, field.node);
                }
                row.push_back(&field);
            }
        }
        // Lines can be matched with fields only when the group begins a line and no lone LF lies
        // before it. Otherwise the layout check gives up rather than report shifts that it cannot
        // place.
        if (counts.empty() || !startsLine(counts.front()->begin) ||
            counts.front()->begin > loneLineFeed_) {
            return;
        }
        const auto stageCount = static_cast<std::size_t>(lastCounter(trace_.problem.stageCount));
        if (!laidOut(counts, stageCount)) {
            warnGroup(counts, stageCount, "the node-count line", "field", "the stage count needs");
            return;
        }
        for (const auto& key : rowOrder) {
            const std::vector<const TracedField*>& row = rows[key];
            // Ends the whole check, not just this row: once a row starts in the middle of a line,
            // the rows after it cannot be compared with lines either.
            if (!startsLine(row.front()->begin) || row.front()->begin > loneLineFeed_) {
                return;
            }
            // A row has one cost for each node of the following stage.
            const auto columns =
                static_cast<std::size_t>(lastCounter(trace_.problem.nodeCount[key.first + 1]));
            if (!laidOut(row, columns)) {
                warnGroup(row, columns,
                          "the row of node " + std::to_string(key.second) + " of stage " +
                              std::to_string(key.first),
                          "cost", "the stage pair needs");
                return;
            }
        }
    }

    bool isNumberField(const TracedField& field) const {
        return field.role != FieldRole::Title && field.role != FieldRole::Heading;
    }

    // Checks the number fields one by one, leaving out those without an exact value. Each warning
    // quotes the text beside the value it reads as, so that bytes that were ignored or joined show
    // up.
    void checkFields() {
        for (const TracedField& field : trace_.fields) {
            if (!isNumberField(field) || !field.exact) {
                continue;
            }
            const std::string role = roleName(field);
            const std::string reads =
                role + " is " + quoted(field.text) + ", which reads as " + field.exact->text();
            const NumberShape shape = numberShape(field.text);
            // Keeps a label from being reported a second time for its rounding when its text has
            // already been reported. Counts and costs go through their own checks in either case.
            bool found = false;
            if (shape.joinAt != NONE) {
                const bool tab = field.text[shape.joinAt] == '\t';
                warn(textOffset(field, shape.joinAt),
                     reads + (tab ? ": a tab does not separate fields"
                                  : ": an LF alone does not end a field"));
                found = true;
            }
            if (shape.ignoredFrom != NONE) {
                warn(textOffset(field, shape.ignoredFrom), reads);
                found = true;
            } else if (!shape.digits && std::any_of(field.text.begin(), field.text.end(),
                                                    [](char c) { return !isIgnorable(c); })) {
                // Bytes that hold no digit and yet leave nothing ignored, such as a lone "-",
                // still read as a number. A field of blanks alone is not reported.
                warn(contentStart(field), reads);
                found = true;
            }
            if (field.role == FieldRole::StageCount || field.role == FieldRole::NodeCount) {
                checkCount(field);
            } else if (field.role == FieldRole::BranchCost) {
                checkNoBranch(field);
            } else if (!found) {
                // A label is the nearest whole number of its text.
                NumberScanner scanner;
                scanner.take(field.text);
                // The text is read again without rounding; a difference means that rounding
                // changed the label, as when 2.6 is kept as 3.
                if (scanner.exactValue() != *field.exact) {
                    warn(contentStart(field), reads);
                }
            }
        }
    }

    void checkCount(const TracedField& field) {
        // Compares addresses, so the caller must pass the element of trace_.fields itself and not
        // a copy. After a failed load the last field gets no warning here.
        const bool failed = trace_.failure && &field == &trace_.fields.back();
        if (failed) {
            return;
        }
        // The number of passes that the run's loops make: a count of 2.5 gives 2, and one below 1
        // gives 0.
        const int loops = lastCounter(field.value);
        const std::string text = field.exact->text();
        if (text.find('.') != std::string::npos) {
            const bool stages = field.role == FieldRole::StageCount;
            warn(contentStart(field), roleName(field) + " is " + text +
                                          ", not a whole number: the run's loops take it as " +
                                          std::to_string(loops) + (stages ? " stages" : " nodes"));
        }
        // Uses the loop count and not the text, so 0.5 is reported as no nodes too, besides the
        // warning that it is not whole.
        if (field.role == FieldRole::NodeCount && loops < 1) {
            warn(contentStart(field),
                 "stage " + std::to_string(field.stage) + " has no nodes: there is no route");
        }
    }

    void checkNoBranch(const TracedField& field) {
        // The decimal 9999999.99, held exactly as 999999999 with two decimal places. A float could
        // not hold it, and the comparison below depends on that difference.
        static const Decimal threshold = Decimal::fromParts(false, 999999999, -2);
        // Catches costs that only rounding lifts over the limit. Single-precision values of this
        // size are a whole unit apart, so 9999999.99 is kept as 10000000, which counts as no
        // branch although the text is not above the limit.
        if (isNoBranchCost(field.value) && *field.exact <= threshold) {
            warn(contentStart(field),
                 roleName(field) + " is " + field.exact->text() +
                     ", not above 9999999.99, but the run keeps it in single precision as " +
                     std::to_string(static_cast<std::int64_t>(field.value)) +
                     " and takes it as no branch");
        }
    }

    void checkLabels() {
        // The key holds the stage as well, since the same label in two different stages is no
        // clash.
        std::map<std::pair<int, std::int16_t>, int> firstNode;
        for (const TracedField& field : trace_.fields) {
            if (field.role != FieldRole::NodeLabel || !field.exact) {
                continue;
            }
            const auto label = static_cast<std::int16_t>(field.value);
            // try_emplace leaves an existing entry alone, so a third node with the same label is
            // also reported against the first one.
            const auto [first, added] = firstNode.try_emplace({field.stage, label}, field.node);
            if (!added) {
                warn(contentStart(field), roleName(field) + " is " + std::to_string(label) +
                                              ", the same as the label of node " +
                                              std::to_string(first->second) +
                                              ": the run's route tracing finds node " +
                                              std::to_string(first->second) + " only");
            }
        }
    }

    // Solves the loaded network exactly, only to learn whether the origin reaches the destination
    // at all; the cost and the route found are not used. It needs a complete network, so a failed
    // load skips it.
    void checkRoute() {
        if (trace_.failure) {
            return;
        }
        const ExactNetwork network = exactNetwork(trace_, StageSolution{});
        const ExactSolution solution = solveExact(network, Goal::Minimum, 0);
        // A stage without nodes is left to the warning of checkCount. An origin that has a value
        // has a route, so only one without a value goes on to the warning.
        if (solution.emptyStage || solution.nodes.empty() || solution.nodes[0].empty() ||
            solution.nodes[0][0].value) {
            return;
        }
        const auto cost = std::find_if(
            trace_.fields.begin(), trace_.fields.end(),
            [](const TracedField& field) { return field.role == FieldRole::BranchCost; });
        const auto stageCount = std::find_if(
            trace_.fields.begin(), trace_.fields.end(),
            [](const TracedField& field) { return field.role == FieldRole::StageCount; });
        // The finding concerns the whole network, so it is placed at the first cost, or at the
        // stage count when there are no costs. The stage count is used without a test, so a trace
        // without a failure must hold one.
        const TracedField& at = cost != trace_.fields.end() ? *cost : *stageCount;
        warn(contentStart(at),
             "there is no route from the origin to the destination: every route needs a missing "
             "branch (a cost above 9999999.99)");
    }

    void checkRest() {
        if (trace_.failure || trace_.fields.empty()) {
            return;
        }
        // Starts where the loading ended and reports the first byte that is neither a blank, a
        // line end nor an end-of-data byte. An end-of-data byte is passed over, so text behind it
        // is reported as well.
        for (std::size_t at = trace_.end; at < data_.size(); ++at) {
            const char c = data_[at];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != END_OF_DATA_BYTE) {
                warn(at, "after the last field, " + roleName(trace_.fields.back()) +
                             ", the run does not read what follows");
                return;
            }
        }
    }

    // Adds the one error of the report, for the failure that stopped the loading. Which field it
    // names depends on the failure: the one still due when the data ran out, otherwise the last
    // one traced.
    void checkFailure() {
        if (!trace_.failure) {
            return;
        }
        const int code = static_cast<int>(*trace_.failure);
        const std::string failure = " (failure " + std::to_string(code) + ": " +
                                    std::string(RunError(*trace_.failure).message()) + ")";
        if (*trace_.failure == FailureCode::InputPastEndOfFile || trace_.fields.empty()) {
            // A read that meets the end leaves no field: the one due is the next in the order.
            const std::vector<TracedField> order =
                loadingOrder(trace_.problem, trace_.fields.size() + 1);
            // Asking for one field more than was read makes the last entry the one due. With 3
            // stages and 2 node counts read there are 5 fields, and the sixth is the node count of
            // stage 3.
            const std::string due =
                order.size() > trace_.fields.size() ? roleName(order.back()) : "the next field";
            findings_.push_back({trace_.end, true, "the data ends before " + due + failure});
            return;
        }
        const TracedField& field = trace_.fields.back();
        std::string text;
        switch (*trace_.failure) {
            case FailureCode::SubscriptOutOfRange: {
                // Shows the number when the text gave one, and otherwise the text itself, quoted.
                const std::string value = field.exact ? field.exact->text() : quoted(field.text);
                text = field.role == FieldRole::StageCount
                           ? "the stage count " + value + " does not fit the tables"
                           : roleName(field) + " is " + value + ", which does not fit the tables";
                break;
            }
            case FailureCode::Overflow:
                text = roleName(field) + " is " + quoted(field.text) +
                       (field.role == FieldRole::NodeLabel
                            ? ", which does not fit a label (-32768 to 32767)"
                            : ", which is too large for single precision");
                break;
            case FailureCode::TypeMismatch:
                text = roleName(field) + " is " + quoted(field.text) +
                       ", whose type mark does not fit the number";
                break;
            // Any other failure still names its field, and the failure's own message is added
            // below.
            default:
                text = roleName(field) + " cannot be read";
                break;
        }
        // Points at the field's first byte after its blanks, the same place that most warnings for
        // a field use.
        findings_.push_back({contentStart(field), true, text + failure});
    }

    std::string_view name_;
    std::string_view data_;
    const ProblemTrace& trace_;
    // The offsets of all LFs in ascending order, filled once by the constructor.
    std::vector<std::size_t> lineFeeds_;
    // The first LF without a CR in front: past it the lines no longer show the fields.
    std::size_t loneLineFeed_ = NONE;
    std::vector<Finding> findings_;
};

}  // namespace

// Runs the checks, then writes one line for each finding in the form name:line:column, severity
// and text. The name is made printable first, as it goes to the same output as the findings.
CheckReport checkView(std::string_view name, std::string_view data, const ProblemTrace& trace) {
    Checker checker(name, data, trace);
    const std::vector<Finding> findings = checker.run();
    CheckReport report;
    const std::string shownName = printable(name);
    for (const Finding& finding : findings) {
        report.text += shownName + ":" + checker.place(finding.at) +
                       (finding.error ? ": error: " : ": warning: ") + finding.text + "\n";
    }
    // The failure's number takes precedence over the 1 that stands for warnings alone. With
    // neither, the status stays as CheckReport starts it.
    if (trace.failure) {
        report.status = static_cast<int>(*trace.failure);
    } else if (!findings.empty()) {
        report.status = 1;
    }
    return report;
}

}  // namespace wayp
