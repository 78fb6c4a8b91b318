#include "channels/result_file_channel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix_file_system.h"
#include "support/fake_screen.h"
#include "support/fault_plan.h"
#include "support/temp_directory.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::FaultPlan;
using testing::FileCall;
using testing::readWholeFile;
using testing::TempDirectory;

class ResultFileChannelTest : public ::testing::Test {
  protected:
    TempDirectory dir;
    PosixFileSystem real;
    FaultPlan plan{real};
    FileSlot slot{plan, nullptr};
    FakeScreen screen{80, 25};
    ConsoleChannel console{screen, nullptr};
    ResultFileChannel result{slot, console};
};

TEST_F(ResultFileChannelTest, HasNoLineWidthAndEndsLinesWithCrLf) {
    // A branch row of ten costs: 95 characters stay one line in the file.
    const std::string row = std::string(15, 'r') + std::string(80, 'c');
    slot.createResultFile(dir / "r.rlt");
    result.writeItem(std::string(70, 'a'));
    result.writeItem(std::string(20, 'b'));  // would not fit on a console line
    result.writeTemplateText("  1.50");
    result.endLine();
    result.writeItem("");
    result.endLine();
    result.writeItem(row);
    result.endLine();
    slot.closeFile();
    EXPECT_EQ(readWholeFile(dir / "r.rlt"),
              std::string(70, 'a') + std::string(20, 'b') + "  1.50\r\n\r\n" + row + "\r\n");
    EXPECT_EQ(screen.trimmedRow(1), "") << "nothing reaches the console";
}

// On the terminal the console draws on, CONS: writes at the console's cursor: no item is ever
// moved to a new line, the text wraps at the edge, and it keeps its place among console text.
TEST_F(ResultFileChannelTest, ConsWritesAtTheConsolesCursorWithoutALineWidth) {
    FileSlot consoleSlot{plan, nullptr, StreamGlyphs::Utf8, true};
    ResultFileChannel direct{consoleSlot, console};
    consoleSlot.createResultFile("CONS:");
    console.writeItem(std::string(75, 'x'));
    direct.writeItem("moved?");
    direct.endLine();
    console.writeItem("after");
    EXPECT_EQ(screen.trimmedRow(1), std::string(75, 'x') + "moved");
    EXPECT_EQ(screen.trimmedRow(2), "?");
    EXPECT_EQ(screen.trimmedRow(3), "after");
    consoleSlot.closeFile();
    EXPECT_EQ(plan.calls().size(), 0u);
}

TEST_F(ResultFileChannelTest, ScrnShowsTheReportOnTheConsoleByItsRules) {
    slot.createResultFile("scrn:");
    console.writeItem(std::string(75, 'x'));
    result.writeItem("fits?");  // exactly fills the rest of the console line
    result.writeItem("moved");  // does not fit: a new line first
    result.writeTemplateText("t");
    result.endLine();
    result.writeItem("next");
    EXPECT_EQ(screen.trimmedRow(1), std::string(75, 'x') + "fits?");
    EXPECT_EQ(screen.trimmedRow(2), "movedt");
    EXPECT_EQ(screen.trimmedRow(3), "next");
    slot.closeFile();
    EXPECT_EQ(plan.calls().size(), 0u);
}

TEST_F(ResultFileChannelTest, ASerialPortEndsLinesWithCrAlone) {
    const std::string port = dir / "port";
    testing::writeWholeFile(port, "");
    plan.substitute("/dev/ttyS1", port);
    slot.createResultFile("COM2:");
    result.writeItem("a");
    result.endLine();
    slot.closeFile();
    // The stand-in is a disk file, yet a named device is written as it comes and never cut.
    EXPECT_EQ(readWholeFile(port), "a\r");
    EXPECT_EQ(plan.writeSizes(), std::vector<std::size_t>({1, 1}));
}

TEST_F(ResultFileChannelTest, WritesNothingWhileTheSlotIsNotOpenForWriting) {
    result.writeItem("lost");
    result.endLine();
    EXPECT_EQ(plan.calls().size(), 0u);
    EXPECT_EQ(screen.trimmedRow(1), "");
}

}  // namespace
}  // namespace wayp
