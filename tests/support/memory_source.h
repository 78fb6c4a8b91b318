#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "fields/byte_source.h"

namespace wayp::testing {

// Data bytes held in memory, handed out in blocks of at most `blockSize` as a disk file (or, with
// `characterDevice`, a device) gives them. Counts the reads it is asked for and notes a read
// asked for again after it has reported the end, or one asked for nothing: the field reader
// never does either. Shared by the tests, the fuzz targets and the benchmarks.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string data, std::size_t blockSize = 4096,
                          bool characterDevice = false)
        : data_(std::move(data)), blockSize_(blockSize), characterDevice_(characterDevice) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        ++reads_;
        smallestCapacity_ = std::min(smallestCapacity_, capacity);
        readAfterEnd_ = readAfterEnd_ || ended_;
        const std::size_t count = std::min({blockSize_, capacity, data_.size() - position_});
        if (count > 0) {
            std::memcpy(buffer, data_.data() + position_, count);
        }
        position_ += count;
        ended_ = count == 0;
        return count;
    }
    bool isCharacterDevice() const override { return characterDevice_; }

    // Starts again at the first byte, with nothing counted.
    void rewind() {
        position_ = 0;
        ended_ = false;
        readAfterEnd_ = false;
        reads_ = 0;
        smallestCapacity_ = static_cast<std::size_t>(-1);
    }

    int reads() const { return reads_; }
    std::size_t smallestCapacity() const { return smallestCapacity_; }
    bool readAfterEnd() const { return readAfterEnd_; }
    bool askedForNothing() const { return reads_ > 0 && smallestCapacity_ == 0; }

  private:
    std::string data_;
    std::size_t blockSize_;
    bool characterDevice_;
    std::size_t position_ = 0;
    bool ended_ = false;
    bool readAfterEnd_ = false;
    int reads_ = 0;
    std::size_t smallestCapacity_ = static_cast<std::size_t>(-1);
};

}  // namespace wayp::testing
