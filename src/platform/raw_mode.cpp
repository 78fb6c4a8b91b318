#include "platform/raw_mode.h"

#include <cerrno>

#include "platform/terminal_restore.h"

namespace wayp {

RawMode::RawMode(const Terminal& terminal) : fd_(terminal.fd()) {
    if (fd_ < 0 || ::tcgetattr(fd_, &saved_) < 0) {
        return;
    }
    termios raw = saved_;
    // CR must arrive as CR (Enter) and LF as LF (nothing), whatever the terminal was set to.
    raw.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR | PARMRK);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Keys typed ahead stay queued (a name typed before its prompt appears is not lost); only a
    // break and the key wait after a failure discard them.
    int result;
    while ((result = ::tcsetattr(fd_, TCSADRAIN, &raw)) < 0 && errno == EINTR) {
    }
    active_ = result == 0;
    if (active_) {
        // A stop and a continue in between set these modes again.
        recordRawModes(fd_, &raw);
    }
}

RawMode::~RawMode() {
    if (!active_) {
        return;
    }
    recordRawModes(fd_, nullptr);
    // After what was written has gone out, and without discarding keys typed since.
    while (::tcsetattr(fd_, TCSADRAIN, &saved_) < 0 && errno == EINTR) {
    }
}

}  // namespace wayp
