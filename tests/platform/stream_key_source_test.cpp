/*
 * Reads a one-byte input to its end through the key source twice, once ending normally and once
 * failing there.
 */
#include "platform/stream_key_source.h"

#include <gtest/gtest.h>

#include "failure/run_error.h"
#include "support/recording_streams.h"

namespace wayp {
namespace {

using testing::RecordingStreams;

// One read, one answer: the byte, the end, or the failure.
TEST(StreamKeySource, GivesTheByteThenTheEndOrTheFailure) {
    RecordingStreams ending("a");
    StreamKeySource endingKeys(ending);
    EXPECT_EQ(endingKeys.readKey(), Key::ofByte('a'));
    EXPECT_EQ(endingKeys.readKey().code, KeyCode::EndOfInput);

    RecordingStreams failing("a");
    // The failure waits behind the byte, so the first read must still succeed.
    failing.failAtEnd();
    StreamKeySource failingKeys(failing);
    EXPECT_EQ(failingKeys.readKey(), Key::ofByte('a'));
    try {
        failingKeys.readKey();
        // Without this, a read that returned normally would pass the test.
        FAIL() << "no failure";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code(), 57);
    }
}

}  // namespace
}  // namespace wayp
