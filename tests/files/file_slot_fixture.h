#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "files/file_slot.h"
#include "platform/posix_file_system.h"
#include "support/fault_plan.h"
#include "support/temp_directory.h"

namespace wayp::testing {

inline std::string readAll(FileSlot& slot) {
    std::string content;
    char block[100];
    while (const std::size_t count = slot.read(block, sizeof block)) {
        content.append(block, count);
    }
    return content;
}

// Bytes that show their own position, so a lost or repeated block is seen.
inline std::string numberedBytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>('A' + i % 23));
    }
    return bytes;
}

// A slot over real files in a fresh directory, every call seen (and faults planned) on the way.
class FileSlotTest : public ::testing::Test {
  protected:
    // Every handle the slot was given back has been released.
    bool allReleased() const { return plan.count(FileCall::Close) == successfulOpens(); }
    int successfulOpens() const {
        return static_cast<int>(std::count_if(
            plan.calls().begin(), plan.calls().end(),
            [](const auto& call) { return call.call == FileCall::Open && call.error == 0; }));
    }

    TempDirectory dir;
    PosixFileSystem real;
    FaultPlan plan{real};
    FileSlot slot{plan, nullptr};
};

}  // namespace wayp::testing
