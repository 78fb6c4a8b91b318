// How long the report's number texts take: a cost field and a free-format number, over values
// of every size the report can hold.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "numbers/free_format.h"
#include "numbers/numeric_template.h"

namespace {

constexpr std::array<float, 8> VALUES = {0.0F,      7.0F,      12.355F,      -0.004F,
                                         1234.567F, 9999.995F, -12345678.0F, 0.012345678F};

void costField(benchmark::State& state) {
    const wayp::NumericField cost{4, true, 2};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(wayp::formatField(cost, VALUES[next]));
        next = (next + 1) % VALUES.size();
    }
}
BENCHMARK(costField);

void labelField(benchmark::State& state) {
    const wayp::NumericField label{2, false, 0};
    std::int16_t value = -40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(wayp::formatField(label, value));
        value = static_cast<std::int16_t>(value == 140 ? -40 : value + 1);
    }
}
BENCHMARK(labelField);

void freeNumber(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(wayp::formatFreeNumber(VALUES[next]));
        next = (next + 1) % VALUES.size();
    }
}
BENCHMARK(freeNumber);

}  // namespace
