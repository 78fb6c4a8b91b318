/*
 * Reads a whole branch list into a table of nodes, branches and costs, then has the table arranged
 * into a network of stages. Each line is split, its names checked and its cost read, and nodes are
 * numbered as they first appear. An error does not stop the reading: errors gather in one vector,
 * which the stage checks add to, and are finally sorted and cut to one a line. Names and lookup
 * keys are views, mostly into the input, so the input must stay in place meanwhile.
 */
#include "branches/branch_list.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "branches/branch_cost.h"
#include "branches/branch_fields.h"
#include "branches/branch_table.h"

namespace wayp {
namespace {

// What a bad cost's message ends with.
constexpr std::string_view COST_FORM = ": a cost is a decimal number such as 12, -0.5 or 1.5e3";

// Quoting a word makes it a name, so a first line starting with "from" in quotes is read as a
// branch.
bool isHeader(const BranchFields& fields) {
    static constexpr std::string_view WORDS[] = {"from", "to", "cost"};
    for (std::size_t k = 0; k < BranchFields::COUNT; ++k) {
        if (fields[k].quoted || !isHeaderWord(fields[k].text, WORDS[k])) {
            return false;
        }
    }
    return true;
}

// Good for one reading only, since read() moves the table out at its end.
class ListReader {
  public:
    explicit ListReader(std::string_view data) : data_(data) {}

    BranchTable read(std::vector<BranchListError>& errors);

  private:
    // The line's branch into the table, or its error, or both when only the cost is bad.
    void readLine(std::string_view line, std::size_t number, std::vector<BranchListError>& errors);
    // What is wrong with a name, if anything; adds the error.
    bool badName(const BranchField& field, std::size_t line, std::vector<BranchListError>& errors);
    // The number of the field's node, which is added with `place` as its first mention when the
    // name is new.
    std::size_t nodeOf(const BranchField& field, ListPlace place);

    std::string_view data_;
    BranchTable table_;
    BranchFields fields_;
    // From a name to its index in table_.nodes. The keys view the list or table_.quotedNames,
    // never fields_, whose strings change with the next line.
    std::unordered_map<std::string_view, std::size_t> numbers_;
    // Whether no line but blank lines and comments came before: a header may come.
    bool atFirstLine_ = true;
};

BranchTable ListReader::read(std::vector<BranchListError>& errors) {
    // A list saved by a spreadsheet may begin with the UTF-8 byte order mark, which names no
    // node.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    // Columns on the first line count from after the mark, because the line's view starts there.
    std::size_t start = data_.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    std::size_t number = 0;
    while (start < data_.size()) {
        ++number;
        std::size_t end = data_.find('\n', start);
        // Found before `end` is moved back over a \r, so the next line starts right after the \n.
        // A \n at the end of the list opens no further line.
        const std::size_t next = end == std::string_view::npos ? data_.size() : end + 1;
        if (end == std::string_view::npos) {
            // The check against `start` keeps an empty line from looking at the byte before it.
            end = data_.size();
        } else if (end > start && data_[end - 1] == '\r') {
            --end;
        }
        readLine(data_.substr(start, end - start), number, errors);
        start = next;
    }
    return std::move(table_);
}

void ListReader::readLine(std::string_view line, std::size_t number,
                          std::vector<BranchListError>& errors) {
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first])) {
        ++first;
    }
    // Such lines still count in the line numbers, but leave the header's chance open.
    if (first == line.size() || line[first] == '#') {
        return;
    }
    if (const std::optional<FieldFault> fault = fields_.split(line)) {
        errors.push_back({number, fault->at + 1, fault->text});
        // The lost branch might have led to or from any node, so this flag keeps the stage step
        // from reporting origins and destinations that may be wrong.
        table_.endsMissing = true;
        atFirstLine_ = false;
        return;
    }
    // The exchange uses up the header's chance on the first line with content, header or not; a
    // later from,to,cost is read as a branch and fails on its cost.
    if (std::exchange(atFirstLine_, false) && isHeader(fields_)) {
        return;
    }
    // The second name is checked only when the first is good, so a line gives one name error at
    // most. Returning here also keeps a bad name from becoming a node.
    if (badName(fields_[0], number, errors) || badName(fields_[1], number, errors)) {
        table_.endsMissing = true;
        return;
    }

    const BranchField& costField = fields_[2];
    CostReading cost;
    if (!costField.quoted) {
        cost = readCost(costField.text);
    }
    // An out-of-range cost has no value either, so it is tested before the cases of a missing
    // value. None of these cases returns: the branch is still entered below.
    if (costField.quoted) {
        errors.push_back({number, costField.at + 1,
                          "a bad cost " + shownText(costField.text) + ": a cost is not quoted"});
    } else if (cost.outOfRange) {
        errors.push_back({number, costField.at + 1,
                          "a bad cost " + shownText(costField.text) +
                              ": out of range, a cost's digits lie between 10^" +
                              std::to_string(SMALLEST_COST_POWER) + " and 10^" +
                              std::to_string(LARGEST_COST_POWER)});
    } else if (!cost.value && costField.text.empty()) {
        errors.push_back(
            {number, costField.at + 1, "a bad cost: none is given" + std::string(COST_FORM)});
    } else if (!cost.value) {
        errors.push_back({number, costField.at + 1,
                          "a bad cost " + shownText(costField.text) + std::string(COST_FORM)});
    }

    ListedBranch branch;
    branch.place = {number, fields_[0].at + 1};
    // FROM is looked up before TO, so nodes are numbered in reading order: a first branch B,A,1
    // makes B node 0 and A node 1.
    branch.from = nodeOf(fields_[0], branch.place);
    branch.to = nodeOf(fields_[1], {number, fields_[1].at + 1});
    table_.branches.push_back(branch);
    // Costs run parallel to the branches, one for each. A bad cost leaves a default value as a
    // filler, which reaches no result because its error withholds the network.
    table_.costs.push_back(cost.value ? std::move(*cost.value) : Decimal());
}

bool ListReader::badName(const BranchField& field, std::size_t line,
                         std::vector<BranchListError>& errors) {
    if (field.text.empty()) {
        errors.push_back({line, field.at + 1, "an empty name"});
        return true;
    }
    // Only quotes differ between the name and the text written, so the text shows the place.
    if (const std::optional<std::size_t> at = malformedUtf8At(field.written)) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(field.written[*at]);
        // For a field starting at offset 1 whose second byte is bad, this gives column 1 + 1 + 1 =
        // 3.
        errors.push_back({line, field.at + *at + 1,
                          std::string("a name that is not UTF-8 text: the byte 0x") +
                              HEX[byte >> 4] + HEX[byte & 0x0Fu] +
                              " here is not part of a character"});
        return true;
    }
    return false;
}

std::size_t ListReader::nodeOf(const BranchField& field, ListPlace place) {
    // The lookup goes by the text without quotes, so A and "A" are the same node.
    if (const auto known = numbers_.find(field.text); known != numbers_.end()) {
        return known->second;
    }
    std::string_view name = field.text;
    // A name with "" in it lives in the fields until the next line; others in the list.
    if (field.quoted && name.data() != field.written.data() + 1) {
        // The view is taken from the stored copy, not the field, since both the node and the map
        // key keep it. This runs for new names only, so a repeated name is stored once.
        name = table_.quotedNames.emplace_back(name);
    }
    const std::size_t number = table_.nodes.size();
    table_.nodes.push_back({name, place});
    numbers_.emplace(name, number);
    return number;
}

}  // namespace

BranchListReading readBranchList(std::string_view data) {
    BranchListReading reading;
    std::vector<BranchListError>& errors = reading.errors;
    BranchTable table = ListReader(data).read(errors);
    // Taken before the stage step adds its own errors: a list whose only lines are faulty is not
    // called empty as well.
    const bool lineErrors = !errors.empty();
    // Runs even after line errors, so that cycles and repeated branches among the good lines are
    // reported in the same pass.
    std::optional<ExactNetwork> network = arrangeStages(table, errors);
    if (table.branches.empty() && !lineErrors) {
        errors.push_back({1, 1, "the list is empty: it names no branch"});
    }
    // In the order of the list, the first error found on a line standing for the line.
    std::stable_sort(
        errors.begin(), errors.end(),
        [](const BranchListError& a, const BranchListError& b) { return a.line < b.line; });
    // The sort is stable and line errors were added first, so a repeated branch with a bad cost is
    // reported for its cost.
    errors.erase(std::unique(errors.begin(), errors.end(),
                             [](const BranchListError& a, const BranchListError& b) {
                                 return a.line == b.line;
                             }),
                 errors.end());
    if (errors.empty()) {
        reading.network = std::move(network);
    }
    return reading;
}

}  // namespace wayp
