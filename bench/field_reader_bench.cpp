// How fast the data file is taken apart: number fields of every form the files hold, short text
// fields and long runs of bytes passed over, and a whole network loaded from the largest file the
// tables take.
// The data lives in memory, so only the reader's own work is measured, not the disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fields/field_reader.h"
#include "solver/problem_loader.h"
#include "support/memory_source.h"

namespace {

using wayp::testing::MemorySource;

// The number forms a data file may hold, each ended the way files end fields.
constexpr std::array<std::string_view, 10> NUMBER_FIELDS = {
    "7,",   "88.46,",    "12345.6\r\n", "-3.5 ", "99999999,",
    "1E8,", "0.995\r\n", "  42  ,",     "&H1F,", "1.5D2\r\n"};

// About a megabyte of number fields: far more than any network, so the rate is steady.
std::string manyNumbers(std::size_t& fieldCount) {
    std::string data;
    fieldCount = 0;
    while (data.size() < (1U << 20)) {
        for (const std::string_view field : NUMBER_FIELDS) {
            data.append(field);
            ++fieldCount;
        }
    }
    return data;
}

std::string manyTitles(std::size_t& fieldCount) {
    std::string data;
    fieldCount = 0;
    while (data.size() < (1U << 20)) {
        data.append("Largest network of ten stages\r\n\"Quoted, with a comma\"\r\n");
        fieldCount += 2;
    }
    return data;
}

std::string fileBytes(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        throw std::runtime_error(std::string("cannot open ") + path);
    }
    std::string data;
    std::array<char, 4096> block{};
    std::size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), file)) > 0) {
        data.append(block.data(), count);
    }
    std::fclose(file);
    return data;
}

// Reads `fieldCount` number fields from `data` once per iteration.
void readNumbers(benchmark::State& state, const std::string& data, std::size_t fieldCount) {
    MemorySource source(data);
    for (auto _ : state) {
        source.rewind();
        wayp::FieldReader reader(source);
        for (std::size_t field = 0; field < fieldCount; ++field) {
            benchmark::DoNotOptimize(reader.readSingleField());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fieldCount));
}

void numberFields(benchmark::State& state) {
    std::size_t fieldCount = 0;
    const std::string data = manyNumbers(fieldCount);
    readNumbers(state, data, fieldCount);
}
BENCHMARK(numberFields)->Unit(benchmark::kMillisecond);

void textFields(benchmark::State& state) {
    std::size_t fieldCount = 0;
    const std::string data = manyTitles(fieldCount);
    MemorySource source(data);
    for (auto _ : state) {
        source.rewind();
        wayp::FieldReader reader(source);
        for (std::size_t field = 0; field < fieldCount; ++field) {
            reader.skipTextField();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fieldCount));
}
BENCHMARK(textFields)->Unit(benchmark::kMillisecond);

// Bytes passed over: a megabyte-long title skipped, and a megabyte of blanks in runs of about a
// kilobyte in front of number fields.
void skippedTitle(benchmark::State& state) {
    const std::string data = std::string(1U << 20, 'x') + "\r\n";
    MemorySource source(data);
    for (auto _ : state) {
        source.rewind();
        wayp::FieldReader reader(source);
        reader.skipTextField();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(skippedTitle)->Unit(benchmark::kMicrosecond);

void blankRuns(benchmark::State& state) {
    std::string data;
    std::size_t fieldCount = 0;
    while (data.size() < (1U << 20)) {
        data.append(1000, ' ');
        data.append("42.5,");
        ++fieldCount;
    }
    readNumbers(state, data, fieldCount);
}
BENCHMARK(blankRuns)->Unit(benchmark::kMicrosecond);

// The whole load of largest.dat: ten stages of ten nodes, 900 costs and 100 labels.
void largestNetwork(benchmark::State& state) {
    const std::string data = fileBytes(WAYP_DATA_DIR "/largest.dat");
    MemorySource source(data);
    for (auto _ : state) {
        source.rewind();
        wayp::FieldReader reader(source);
        benchmark::DoNotOptimize(wayp::loadProblem(reader));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(largestNetwork)->Unit(benchmark::kMicrosecond);

}  // namespace
