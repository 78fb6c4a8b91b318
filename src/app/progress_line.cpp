#include "app/progress_line.h"

#include "platform/posix_standard_streams.h"

namespace wayp {
namespace {

// Nothing is shown for a view shorter than this, and the line changes no more often than this.
constexpr auto QUIET_TIME = std::chrono::seconds(1);
constexpr auto UPDATE_TIME = std::chrono::milliseconds(250);

}  // namespace

ProgressLine::ProgressLine(const std::string& name, bool terminal) : name_(name) {
    if (terminal) {
        thread_ = std::thread([this] { show(); });
    }
}

ProgressLine::~ProgressLine() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ProgressLine::show() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, QUIET_TIME, [this] { return done_; })) {
        return;
    }
    std::string shown;
    while (!done_) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - start_)
                                 .count();
        // A carriage return and an erase to the end of the line: the line is rewritten in place,
        // when it has changed.
        std::string line =
            "\r\x1b[Kwayp: " + name_ + ": " + step_.load() + ", " + std::to_string(seconds) + " s";
        if (line != shown) {
            writeStandardError(line);
            shown = std::move(line);
            shown_ = true;
        }
        wake_.wait_for(lock, UPDATE_TIME, [this] { return done_; });
    }
    if (shown_) {
        writeStandardError("\r\x1b[K");
    }
}

}  // namespace wayp
