#pragma once

#include <cstddef>

namespace wayp {

// The byte that ends the data of a disk file (it is ordinary data on a character device), and
// that no file written by the program carries.
inline constexpr unsigned char END_OF_DATA_BYTE = 0x1A;

// The bytes of an opened data file, read in blocks.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Fills up to `capacity` bytes; 0 means the end of the input. A refused read raises RunError.
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
    // On a character device the byte 0x1A is ordinary data.
    virtual bool isCharacterDevice() const = 0;
};

}  // namespace wayp
