#include "app/failed_run.h"

#include <optional>

namespace wayp {

FailedRunServices failedRunServices(StandardStreams& streams, ConsoleChannel& console,
                                    FileSlot& slot, Keyboard& keyboard) {
    return FailedRunServices{
        streams,
        [&console] { console.settleForReport(); },
        // The top of the program catches the failure of this closing too.
        [&slot]() -> std::optional<RunError> {
            try {
                slot.closeAllFiles();
            } catch (const RunError& second) {
                return second;
            }
            return std::nullopt;
        },
        [&keyboard] { keyboard.awaitKey(); },
    };
}

}  // namespace wayp
