#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace wayp {

// What a long view is doing, on standard error when it is a terminal: nothing for the first
// second, then one line rewritten in place a few times a second ("wayp: big.csv: solving,
// 12 s"), wiped when the view ends. Where standard error is no terminal it writes nothing and
// starts no thread.
class ProgressLine {
  public:
    ProgressLine(const std::string& name, bool terminal);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The step the view is in: a word such as "reading" that stays valid until the next call.
    void step(const char* what) { step_.store(what); }

  private:
    void show();

    const std::string name_;
    std::atomic<const char*> step_{"reading"};
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace wayp
