#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "fields/byte_source.h"

namespace wayp::testing {

// Data bytes handed out in blocks of at most `blockSize`, counting the reads it is asked for and
// failing the test when it is read again after it has reported the end.
class BlockSource : public ByteSource {
  public:
    explicit BlockSource(std::string data, std::size_t blockSize = 4096,
                         bool characterDevice = false)
        : data_(std::move(data)), blockSize_(blockSize), characterDevice_(characterDevice) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        ++reads_;
        smallestCapacity_ = std::min(smallestCapacity_, capacity);
        EXPECT_FALSE(ended_) << "read again after the end of the data";
        const std::size_t count = std::min({blockSize_, capacity, data_.size() - position_});
        std::memcpy(buffer, data_.data() + position_, count);
        position_ += count;
        ended_ = count == 0;
        return count;
    }
    bool isCharacterDevice() const override { return characterDevice_; }

    int reads() const { return reads_; }
    std::size_t smallestCapacity() const { return smallestCapacity_; }

  private:
    std::string data_;
    std::size_t blockSize_;
    bool characterDevice_;
    std::size_t position_ = 0;
    bool ended_ = false;
    int reads_ = 0;
    std::size_t smallestCapacity_ = static_cast<std::size_t>(-1);
};

}  // namespace wayp::testing
