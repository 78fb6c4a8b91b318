#pragma once

#include <cstdint>

namespace wayp {

// Where a failing step lies: a fixed base and the step's fixed position.
struct FailureAddress {
    std::uint16_t base = 0;
    std::uint16_t position = 0;
};

// The steps of a run that can fail. Each has a fixed position, so the same failure shows the
// same address on every run.
enum class RunStep : std::uint16_t {
    DataFileEntry = 0x0047,
    ResultFileEntry = 0x0068,
    OpenDataFile = 0x0093,
    LoadProblem = 0x00B6,
    CloseDataFile = 0x00C4,
    CreateResultFile = 0x00E1,
    Solve = 0x0109,
    WriteReport = 0x0134,
    CloseResultFile = 0x0142,
    EndRun = 0x014F,
};

// The fixed base of every address: the program has one code block.
inline constexpr std::uint16_t CODE_BASE = 0x0D9E;

inline FailureAddress addressOf(RunStep step) {
    return FailureAddress{CODE_BASE, static_cast<std::uint16_t>(step)};
}

}  // namespace wayp
