/*
 * Checks the exact bytes, exit status and service calls that follow a failed or interrupted run.
 * Each test hands the services of a Harness to reportRunError or reportBreak, then reads the
 * counters and recorded output back from the Harness. A redirected run ends after the report,
 * while a console run adds a hint and waits for a key.
 */
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include <string>

#include "failure/failure_address.h"
#include "support/recording_streams.h"

namespace wayp {
namespace {

using testing::RecordingStreams;

// The callbacks capture this, so a Harness has to stay in place and outlive the services it gives
// out.
struct Harness {
    explicit Harness(bool console) : streams("", console, console) {}

    FailedRunServices services() {
        return FailedRunServices{
            streams,
            [this] { ++settles; },
            [this]() -> std::optional<RunError> {
                ++closes;
                // Each call gives the same failure, so closes shows whether a failed closing is
                // tried again.
                return closeFailure;
            },
            [this] {
                ++keyWaits;
                // The copy taken here separates what is written before the key from what follows
                // it.
                keyWaitOutput = streams.written();
            },
        };
    }

    RecordingStreams streams;
    int settles = 0;
    int closes = 0;
    int keyWaits = 0;
    std::optional<RunError> closeFailure;
    std::string keyWaitOutput;
};

TEST(FailureReport, RedirectedReportIsOneLineAndNoKeyWait) {
    Harness harness(false);
    auto services = harness.services();
    const int status = reportRunError(RunError(FailureCode::FileNotFound),
                                      addressOf(RunStep::OpenDataFile), services);
    EXPECT_EQ(status, 53);
    EXPECT_EQ(harness.streams.written(),
              "\r\nFile not found in module WAYP     at address 0D9E:0093\r\n");
    EXPECT_EQ(harness.settles, 1);
    EXPECT_EQ(harness.closes, 1);
    EXPECT_EQ(harness.keyWaits, 0);
}

TEST(FailureReport, ConsoleRunWaitsForOneKeyAfterTheHint) {
    Harness harness(true);
    auto services = harness.services();
    const int status =
        reportRunError(RunError(FailureCode::DiskFull), FailureAddress{0x0D9E, 0x0134}, services);
    EXPECT_EQ(status, 61);
    const std::string report = "\r\nDisk full in module WAYP     at address 0D9E:0134\r\n";
    // The line end after the hint comes only once the key is hit, so it is missing here and
    // present in the full output below.
    EXPECT_EQ(harness.keyWaitOutput, report + "\r\nHit any key to return to system");
    EXPECT_EQ(harness.streams.written(), report + "\r\nHit any key to return to system\r\n");
    EXPECT_EQ(harness.keyWaits, 1);
}

TEST(FailureReport, NumberWithoutATextIsUnprintable) {
    Harness harness(false);
    auto services = harness.services();
    // 200 has no text of its own, so the general text is printed, yet the number still becomes the
    // status.
    const int status = reportRunError(RunError(static_cast<FailureCode>(200)),
                                      FailureAddress{0xABCD, 0x0001}, services);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(harness.streams.written(),
              "\r\nUnprintable error in module WAYP     at address ABCD:0001\r\n");
}

TEST(FailureReport, SecondFailureWhileClosingIsReportedOnceWithTheFirstAddress) {
    Harness harness(true);
    harness.closeFailure = RunError(FailureCode::PathFileAccessError);
    auto services = harness.services();
    const int status = reportRunError(RunError(FailureCode::DiskNotReady),
                                      addressOf(RunStep::WriteReport), services);
    // The failure while closing decides the status, but both lines carry the address of the first
    // failure.
    EXPECT_EQ(status, 75);
    EXPECT_EQ(harness.streams.written(),
              "\r\nDisk not ready in module WAYP     at address 0D9E:0134\r\n"
              "\r\nPath/File access error in module WAYP     at address 0D9E:0134\r\n"
              "\r\nHit any key to return to system\r\n");
    EXPECT_EQ(harness.closes, 1);
    EXPECT_EQ(harness.keyWaits, 1);
}

TEST(FailureReport, BreakWritesTheMarkWithoutLineEndsAndExitsWith130) {
    Harness redirected(false);
    auto services = redirected.services();
    EXPECT_EQ(reportBreak(addressOf(RunStep::DataFileEntry), services), BREAK_EXIT_STATUS);
    EXPECT_EQ(redirected.streams.written(), "*Break*");

    Harness console(true);
    auto consoleServices = console.services();
    EXPECT_EQ(reportBreak(addressOf(RunStep::DataFileEntry), consoleServices), 130);
    // The line end between mark and hint is the hint's own. An error report also ends its own
    // line, which is why a blank line precedes the hint there.
    EXPECT_EQ(console.streams.written(), "*Break*\r\nHit any key to return to system\r\n");
}

}  // namespace
}  // namespace wayp
