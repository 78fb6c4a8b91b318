/*
 * Routes report text by asking the slot on each call: screen and console output go through the
 * console channel, the rest into the slot.
 */
#include "channels/result_file_channel.h"

namespace wayp {

ResultFileChannel::ResultFileChannel(FileSlot& slot, ConsoleChannel& console)
    : slot_(slot), console_(console) {}

void ResultFileChannel::writeItem(std::string_view text) {
    // Here the width counts: 10 bytes at column 75 of 80 start a new line, as only 6 fit.
    if (slot_.writesToScreen()) {
        console_.writeItem(text);
        return;
    }
    // Direct console output has no line width: the bytes go where the cursor stands.
    if (slot_.writesToConsole()) {
        console_.writeTemplateText(text);
        return;
    }
    slot_.writeText(text);
}

void ResultFileChannel::writeTemplateText(std::string_view text) {
    if (slot_.writesToScreen() || slot_.writesToConsole()) {
        console_.writeTemplateText(text);
        return;
    }
    slot_.writeText(text);
}

void ResultFileChannel::endLine() {
    if (slot_.writesToScreen() || slot_.writesToConsole()) {
        console_.endLine();
        return;
    }
    slot_.writeText(slot_.lineEnd());
}

}  // namespace wayp
