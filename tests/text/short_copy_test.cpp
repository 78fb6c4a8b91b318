#include "text/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace wayp {
namespace {

// Every length through the short runs and past them: exactly the bytes asked for arrive, in
// order, and nothing on either side of them is touched.
TEST(ShortCopy, CopiesExactlyTheRunAtEveryLength) {
    std::string source(64, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<char>('A' + i % 26);
    }
    for (std::size_t count = 0; count <= 40; ++count) {
        for (std::size_t offset = 0; offset < 3; ++offset) {
            std::string target(64, '.');
            copyShort(target.data() + 8, source.data() + offset, count);
            const std::string expected = std::string(8, '.') + source.substr(offset, count) +
                                         std::string(64 - 8 - count, '.');
            EXPECT_EQ(target, expected) << "count " << count << " offset " << offset;
        }
    }
}

}  // namespace
}  // namespace wayp
