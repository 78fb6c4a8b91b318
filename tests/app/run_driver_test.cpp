/*
 * Runs the whole driver on real files in a temporary directory and checks what a completed or
 * failed run leaves behind. A DriverRun feeds the typed names to the driver, passes file calls
 * through a fault plan and keeps the failure code and address. The tests then compare the result
 * file with the expected report, or with the part of it written before the failure.
 */
#include "app/run_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "channels/result_file_channel.h"
#include "failure/run_error.h"
#include "platform/posix_file_system.h"
#include "support/fake_screen.h"
#include "support/fault_plan.h"
#include "support/recording_streams.h"
#include "support/temp_directory.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::FaultPlan;
using testing::FileCall;
using testing::readWholeFile;
using testing::RecordingStreams;
using testing::TempDirectory;
using testing::writeWholeFile;

const std::string EXAMPLE = readWholeFile(WAYP_EXAMPLES "/wayp.dat");
const std::string EXAMPLE_REPORT = readWholeFile(WAYP_TEST_DATA "/examples/wayp.rlt");

// One whole run with the console in the standard-output mode, real files behind a fault plan
// and the names typed as given.
class DriverRun {
  public:
    explicit DriverRun(std::vector<std::string> names) : names_(std::move(names)) {}

    void go() {
        try {
            driver_.run();
        } catch (const RunError& error) {
            failure = error.code();
            // The address is taken before the files are closed, so it is the one the driver held
            // when the error left run().
            address = driver_.failureAddress();
            slot_.closeAllFiles();
        }
    }

    FaultPlan files{real_};
    // Stays empty when the run completes; address has a meaning only when this is set.
    std::optional<int> failure;
    FailureAddress address;
    RecordingStreams streams;

  private:
    std::vector<std::string> names_;
    std::size_t next_ = 0;
    PosixFileSystem real_;
    FakeScreen screen_;
    ConsoleChannel console_{screen_, &streams};
    FileSlot slot_{files, nullptr};
    ResultFileChannel resultFile_{slot_, console_};
    // Both name editings draw on the same next_, so the names are used up in the order given: data
    // file, then result file. A further request makes at() throw std::out_of_range, which go()
    // does not catch.
    LineEditing typed_ = [this] { return names_.at(next_++); };
    // Declared last because members are built in order of declaration, and the driver takes the
    // console, slot and result file above.
    RunDriver driver_{console_, NameEditing{typed_, typed_}, slot_, resultFile_};
};

class RunDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty example or report, the comparisons below could hold without proving
        // anything, so the test stops here.
        ASSERT_FALSE(EXAMPLE.empty());
        ASSERT_FALSE(EXAMPLE_REPORT.empty());
        writeWholeFile(dir / "in.dat", EXAMPLE);
    }

    TempDirectory dir;
};

TEST_F(RunDriverTest, CompletedRunReplacesTheResultWithTheReport) {
    // Old content that is left after the new report would make the exact comparison fail.
    writeWholeFile(dir / "out.rlt", std::string(3000, 'x'));
    DriverRun run({dir / "in.dat", dir / "out.rlt"});
    run.go();
    EXPECT_EQ(run.failure, std::nullopt);
    EXPECT_EQ(readWholeFile(dir / "out.rlt"), EXAMPLE_REPORT);
    EXPECT_NE(run.streams.written().find(EXAMPLE_REPORT), std::string::npos);
}

// Each step that fails gives its own address; nothing is created before the result step.
TEST_F(RunDriverTest, EachFailingStepHasItsAddress) {
    writeWholeFile(dir / "short.dat", "T\r\n2\r\nH\r\n1,1\r\n");
    // Each cost of 3E38 is below the single-precision limit of about 3.4E38, but their sum of 6E38
    // is not, so loading succeeds and Solve fails.
    writeWholeFile(dir / "huge.dat", "T\r\n3\r\nH\r\n1,1,1\r\n3E38\r\n3E38\r\n1\r\n2\r\n3\r\n");
    struct Case {
        std::string data;
        std::string result;
        int code;
        RunStep step;
        bool resultExists;
    };
    const std::vector<Case> cases = {
        {dir / "none.dat", dir / "out.rlt", 53, RunStep::OpenDataFile, false},
        {dir / "short.dat", dir / "out.rlt", 62, RunStep::LoadProblem, false},
        {dir / "in.dat", dir / "nodir/out.rlt", 76, RunStep::CreateResultFile, false},
        {dir / "huge.dat", dir / "out.rlt", 6, RunStep::Solve, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data + " -> " + c.result);
        DriverRun run({c.data, c.result});
        run.go();
        EXPECT_EQ(run.failure, c.code);
        EXPECT_EQ(run.address.position, static_cast<std::uint16_t>(c.step));
        EXPECT_EQ(testing::fileExists(dir / "out.rlt"), c.resultExists);
        if (c.resultExists) {
            // The result file is created before solving, and nothing has been written to it when
            // Solve fails.
            EXPECT_EQ(readWholeFile(dir / "out.rlt"), "");
        }
        // Without this, a file left by one case would spoil the existence check of the next.
        std::remove((dir / "out.rlt").c_str());
    }
}

// A write that fails at any point of the report leaves exactly the blocks written before it,
// is reported once, and the closing that follows does not write again.
TEST_F(RunDriverTest, AFailingWriteAnywhereKeepsWhatWasWrittenBefore) {
    // Rounds up to whole blocks of 512 bytes: 1100 bytes give (1100 + 511) / 512 = 3.
    const int blocks = static_cast<int>((EXAMPLE_REPORT.size() + 511) / 512);
    // Two blocks are the least that reach both steps told apart below.
    ASSERT_GE(blocks, 2);
    for (int nth = 1; nth <= blocks; ++nth) {
        SCOPED_TRACE("write " + std::to_string(nth));
        {
            DriverRun refused({dir / "in.dat", dir / "out.rlt"});
            refused.files.fail(FileCall::Write, nth, EIO);
            refused.go();
            EXPECT_EQ(refused.failure, 75);
            // The last block goes out only when the file is closed, so its failure has the address
            // of the closing step.
            const RunStep step = nth == blocks ? RunStep::CloseResultFile : RunStep::WriteReport;
            EXPECT_EQ(refused.address.position, static_cast<std::uint16_t>(step));
            // With nth = 3, blocks 1 and 2 remain, which is 1024 bytes.
            EXPECT_EQ(readWholeFile(dir / "out.rlt"), EXAMPLE_REPORT.substr(0, (nth - 1) * 512));
            EXPECT_EQ(refused.files.count(FileCall::Write), nth);
        }
        {
            DriverRun full({dir / "in.dat", dir / "out.rlt"});
            // Only 100 bytes of the nth block are written. This gives 61, not the 75 of a refused
            // write, and those bytes stay: for nth = 3, 2 * 512 + 100 = 1124.
            full.files.shortenWrite(nth, 100);
            full.go();
            EXPECT_EQ(full.failure, 61);
            EXPECT_EQ(readWholeFile(dir / "out.rlt"),
                      EXAMPLE_REPORT.substr(0, (nth - 1) * 512 + 100));
            EXPECT_EQ(full.files.count(FileCall::Write), nth);
        }
    }
}

}  // namespace
}  // namespace wayp
