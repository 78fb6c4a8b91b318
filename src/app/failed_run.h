#pragma once

#include "app/failure_report.h"
#include "app/keyboard.h"
#include "channels/console_channel.h"
#include "files/file_slot.h"
#include "platform/standard_streams.h"

namespace wayp {

// What the failure report of a run needs, over the run's own console, files and keys.
FailedRunServices failedRunServices(StandardStreams& streams, ConsoleChannel& console,
                                    FileSlot& slot, Keyboard& keyboard);

}  // namespace wayp
