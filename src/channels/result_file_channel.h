#pragma once

#include <string_view>

#include "channels/console_channel.h"
#include "channels/text_channel.h"
#include "files/file_slot.h"

namespace wayp {

// The result file as a channel of report text. It has no line width: no item is ever moved
// to a new line and no line is broken. For SCRN: every call goes to the console channel, so
// the report is shown a second time by the console's own rules.
// Final, and the disk file's path inline, so that the report's writes to it cost a copy each.
class ResultFileChannel final : public TextChannel {
  public:
    ResultFileChannel(FileSlot& slot, ConsoleChannel& console);

    void writeItem(std::string_view text) override {
        if (!writtenToDiskFile(text)) [[unlikely]] {
            writeItemElsewhere(text);
        }
    }
    void writeTemplateText(std::string_view text) override {
        if (!writtenToDiskFile(text)) [[unlikely]] {
            writeTemplateTextElsewhere(text);
        }
    }
    // The device's line end: CR LF, or CR for a serial port.
    void endLine() override {
        if (!writtenToDiskFile(DISK_FILE_LINE_END)) [[unlikely]] {
            endLineElsewhere();
        }
    }

    // A disk file: every call is the copy of its bytes, and of the line end for endLine().
    bool writesToDiskFile() const { return slot_.writesToDiskFile(); }
    // For a disk file: how many more bytes it takes before its buffer is written out.
    std::size_t roomBeforeWriteOut() const { return slot_.roomBeforeWriteOut(); }

  private:
    // A disk file takes every call the same way, and it is neither the screen nor the console,
    // so it is tested first. False, with nothing written, for any other destination.
    bool writtenToDiskFile(std::string_view text) {
        if (!slot_.writesToDiskFile()) {
            return false;
        }
        slot_.writeText(text);
        return true;
    }
    // The calls for the screen, the console, a device or a closed slot.
    void writeItemElsewhere(std::string_view text);
    void writeTemplateTextElsewhere(std::string_view text);
    void endLineElsewhere();

    FileSlot& slot_;
    ConsoleChannel& console_;
};

}  // namespace wayp
