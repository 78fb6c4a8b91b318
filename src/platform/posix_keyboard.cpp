#include "platform/posix_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace wayp {

PosixKeyboard::PosixKeyboard(int fd, unsigned char eraseByte, bool decodeSequences, bool utf8,
                             std::function<void()> windowEvent)
    : fd_(fd),
      decoder_(eraseByte, decodeSequences),
      utf8_(utf8),
      windowEvent_(std::move(windowEvent)) {}

Key PosixKeyboard::readKey() {
    for (;;) {
        if (const auto key = decoder_.take()) {
            return *key;
        }
        // Bytes go to the decoder one at a time and only until a key comes out, so that
        // discarding typeahead drops everything behind that key.
        if (next_ < end_) {
            const unsigned char byte = buffer_[next_++];
            if (!utf8_) {
                decoder_.feed(byte);
                continue;
            }
            characters_.feed(byte);
            while (const auto typed = characters_.take()) {
                if (typed->unshowable) {
                    decoder_.feedUnshowable(typed->byte);
                } else {
                    decoder_.feed(typed->byte);
                }
            }
            continue;
        }
        if (ended_) {
            return Key::named(KeyCode::EndOfInput);
        }
        // Waiting in poll() first makes a read of 0 bytes mean the end, even when the terminal
        // was left with VMIN 0, where a read returns at once with nothing.
        const bool pending = decoder_.pending();
        const Wait wait = waitForInput(pending ? ESCAPE_TIMEOUT_MS : -1);
        if (wait == Wait::Interrupted) {
            // Between keys the caller draws again for the window; in the middle of a sequence
            // the rest of it is waited for anew.
            if (!pending) {
                return Key::named(KeyCode::WindowChanged);
            }
            continue;
        }
        if (wait == Wait::TimedOut) {
            decoder_.timeout();
            continue;
        }
        if (wait == Wait::Failed) {
            end();
            continue;
        }
        fillBuffer();
    }
}

PosixKeyboard::Wait PosixKeyboard::waitForInput(int timeoutMs) {
    pollfd entry{fd_, POLLIN, 0};
    const int ready = ::poll(&entry, 1, timeoutMs);
    if (ready > 0) {
        // A hang-up or an error is found by the read that follows.
        return Wait::Ready;
    }
    if (ready == 0) {
        return Wait::TimedOut;
    }
    if (errno != EINTR) {
        return Wait::Failed;
    }
    // A resize or a continue: the window is set right before the next key.
    if (windowEvent_) {
        windowEvent_();
    }
    return Wait::Interrupted;
}

void PosixKeyboard::fillBuffer() {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count > 0) {
            next_ = 0;
            end_ = static_cast<std::size_t>(count);
            return;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Nothing after all (a non-blocking descriptor): the next round waits again.
            return;
        }
        break;
    }
    end();
}

void PosixKeyboard::end() {
    // The end of the input, EIO from a terminal that has gone, or any other failure: no
    // byte will come any more. What the decoder still holds is committed first.
    ended_ = true;
    decoder_.timeout();
}

void PosixKeyboard::discardTypeahead() {
    // On a descriptor that is not a terminal tcflush fails, and our own buffer is all the
    // typeahead there is.
    ::tcflush(fd_, TCIFLUSH);
    decoder_.reset();
    characters_.reset();
    next_ = 0;
    end_ = 0;
}

}  // namespace wayp
