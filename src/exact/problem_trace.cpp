/*
 * Replays the reading of a problem's data from memory and keeps, beside the loaded tables, a
 * record of the fields read on the way. traceProblem wraps the data in a MemorySource, puts a
 * FieldReader over it and lets load drive a Tracer, which reads through that one reader, so the
 * order of the calls alone decides which bytes each field gets. Numbers are stored both in single
 * precision, for the problem, and as exact decimals, for the trace. A RunError stops the reading
 * and becomes the trace's failure code, with what was gathered before it kept.
 */
#include "exact/problem_trace.h"

#include <algorithm>
#include <cstdint>

#include "failure/run_error.h"
#include "fields/byte_source.h"
#include "fields/field_reader.h"
#include "numbers/number_parser.h"
#include "solver/problem_loader.h"

namespace wayp {
namespace {

// The data held in memory, given out as a file would give it.
class MemorySource final : public ByteSource {
  public:
    MemorySource(std::string_view data, bool characterDevice)
        : data_(data), characterDevice_(characterDevice) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        // `at_` never passes the end of the data, so the subtraction cannot wrap; once all is
        // given out, each read returns 0.
        const std::size_t count = std::min(capacity, data_.size() - at_);
        std::copy_n(data_.data() + at_, count, buffer);
        at_ += count;
        return count;
    }
    bool isCharacterDevice() const override { return characterDevice_; }

  private:
    // A view, not a copy: the caller's data must outlive the source.
    std::string_view data_;
    std::size_t at_ = 0;
    bool characterDevice_;
};

bool isTextBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The text rules of a data file: leading blanks, tabs and LFs skipped; then the text inside
// double quotes (the closing one may be missing), or the text with trailing blanks removed.
std::string textValue(const std::string& collected) {
    std::size_t start = 0;
    while (start < collected.size() && isTextBlank(collected[start])) {
        ++start;
    }
    if (start < collected.size() && collected[start] == '"') {
        const std::size_t close = collected.find('"', start + 1);
        // For a blank followed by "AB" in quotes, start is 1 and close is 4, so 2 characters are
        // taken from index 2. Whatever follows the closing quote is dropped.
        return collected.substr(start + 1,
                                close == std::string::npos ? std::string::npos : close - start - 1);
    }
    std::string value = collected.substr(start);
    // On a text with nothing but spaces left, find_last_not_of gives npos, and npos + 1 wraps to
    // 0, so the whole string is erased. Tabs at the end stay.
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// Reads the fields in the loader's order, recording each.
class Tracer {
  public:
    Tracer(FieldReader& reader, ProblemTrace& trace) : reader_(reader), trace_(trace) {}

    void text(FieldRole role, std::string* value) {
        TracedField& field = start(role, 0, 0, 0);
        reader_.readTextField(collected_);
        finish(field);
        field.text = textValue(collected_);
        if (value != nullptr) {
            *value = field.text;
        }
    }

    float single(FieldRole role, int stage, int node, int next) {
        TracedField& field = number(role, stage, node, next);
        NumberScanner scanner;
        scanner.take(field.text);
        const double value = scanner.value();
        // Taken from the digits themselves, not from the rounded single, and set before toSingle
        // so that the entry already holds it should the conversion throw.
        field.exact = scanner.exactValue();
        field.value = toSingle(value);
        return field.value;
    }

    std::int16_t label(int stage, int node) {
        TracedField& field = number(FieldRole::NodeLabel, stage, node, 0);
        NumberScanner scanner;
        scanner.take(field.text);
        const std::int16_t value = toInteger(scanner.value());
        // The exact value is that of the converted integer, so it agrees with the label in the
        // problem whatever fraction the text had.
        field.exact = Decimal::fromInteger(value);
        field.value = value;
        return value;
    }

  private:
    // A field enters the trace once its read has found a byte of it: a read that meets the end
    // of the data leaves none.
    TracedField& start(FieldRole role, int stage, int node, int next) {
        pending_ = TracedField{role, stage, node, next, reader_.offset(), 0, {}, {}, 0};
        return pending_;
    }
    void finish(TracedField& field) {
        field.end = reader_.offset();
        trace_.fields.push_back(field);
        field = TracedField{};
    }
    // Returns the entry inside the trace, so that callers can fill in its values; the next
    // push_back may move the entries, so the reference must not be kept past the next field.
    TracedField& number(FieldRole role, int stage, int node, int next) {
        TracedField& field = start(role, stage, node, next);
        reader_.readNumberText(field.text);
        field.end = reader_.offset();
        trace_.fields.push_back(std::move(field));
        return trace_.fields.back();
    }

    FieldReader& reader_;
    ProblemTrace& trace_;
    TracedField pending_;
    std::string collected_;
};

// loadProblem's reads, loop by loop, with its single-precision counters.
void load(Tracer& tracer, ProblemTrace& trace) {
    StageProblem& problem = trace.problem;
    tracer.text(FieldRole::Title, &trace.title);
    problem.stageCount = tracer.single(FieldRole::StageCount, 0, 0, 0);
    // Checked before the count bounds any loop that indexes the tables.
    checkStageCount(problem.stageCount);
    tracer.text(FieldRole::Heading, nullptr);
    for (float i = 1; i <= problem.stageCount; i += 1) {
        const int stage = tableIndex(i);
        float& count = problem.nodeCount[stage];
        count = tracer.single(FieldRole::NodeCount, stage, 0, 0);
        checkNodeCount(count);
    }
    // The last stage has no costs to read. A stage count of 3.5 gives stages 1 to 3 in the loop
    // above, and 1 and 2 here.
    for (float i = 1; i <= problem.stageCount - 1; i += 1) {
        const int stage = tableIndex(i);
        // The row width is the next stage's node count, which is why all the counts are read
        // before the first cost.
        const int columns = lastCounter(problem.nodeCount[stage + 1]);
        for (float j = 1; j <= problem.nodeCount[stage]; j += 1) {
            const int node = tableIndex(j);
            for (int k = 1; k <= columns; ++k) {
                problem.branchCost[stage][node][k] =
                    tracer.single(FieldRole::BranchCost, stage, node, k);
            }
        }
    }
    for (float i = 1; i <= problem.stageCount; i += 1) {
        const int stage = tableIndex(i);
        const int nodes = lastCounter(problem.nodeCount[stage]);
        for (int j = 1; j <= nodes; ++j) {
            problem.nodeLabel[stage][j] = tracer.label(stage, j);
        }
    }
}

}  // namespace

ProblemTrace traceProblem(std::string_view data, bool characterDevice) {
    MemorySource source(data, characterDevice);
    FieldReader reader(source);
    ProblemTrace trace;
    Tracer tracer(reader, trace);
    try {
        load(tracer, trace);
    } catch (const RunError& error) {
        trace.failure = static_cast<FailureCode>(error.code());
    }
    // Taken on failure too, where it tells how far the reader got.
    trace.end = reader.offset();
    return trace;
}

}  // namespace wayp
