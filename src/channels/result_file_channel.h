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

  private:
    FileSlot& slot_;
    ConsoleChannel& console_;
};

}  // namespace wayp
