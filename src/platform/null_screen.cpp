/*
 * Rings the bell by an immediate, unbuffered write.
 */
#include "platform/null_screen.h"

#include "platform/write_all.h"

namespace wayp {

void NullScreen::bell() {
    // The default of -1 means silence.
    if (bellFd_ >= 0) {
        writeAll(bellFd_, "\a", 1);
    }
}

}  // namespace wayp
