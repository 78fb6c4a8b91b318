#pragma once

#include <string_view>

#include "channels/console_channel.h"
#include "files/file_slot.h"
#include "text/text_channel.h"

namespace wayp {

// The result file as a channel of report text. It has no line width: no item is ever moved
// to a new line and no line is broken. For SCRN: every call goes to the console channel, so
// the report is shown a second time by the console's own rules.
class ResultFileChannel final : public TextChannel {
  public:
    ResultFileChannel(FileSlot& slot, ConsoleChannel& console);

    void writeItem(std::string_view text) override;
    void writeTemplateText(std::string_view text) override;
    // The device's line end: CR LF, or CR for a serial port.
    void endLine() override;
    // A disk file: every call is the copy of its bytes, and of DISK_FILE_LINE_END for endLine().
    bool writesToDiskFile() const { return slot_.writesToDiskFile(); }
    // For a disk file: how many more bytes it takes before its buffer is written out.
    std::size_t roomBeforeWriteOut() const { return slot_.roomBeforeWriteOut(); }
    // For a disk file: the bytes of a line's calls followed by DISK_FILE_LINE_END, as the calls
    // and endLine() take them. Inline, for the report's rows.
    void writeHeldLine(std::string_view lineAndEnd) { slot_.writeText(lineAndEnd); }

  private:
    FileSlot& slot_;
    ConsoleChannel& console_;
};

}  // namespace wayp
