#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace wayp::testing {

// A child process that runs a piece of the program and tells the test what it saw through a
// pipe, since nothing of the test framework may run in it.
class ChildProcess {
  public:
    template <class Body>
    explicit ChildProcess(Body body) {
        int ends[2];
        if (::pipe(ends) < 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            report_ = ends[1];
            body(*this);
            ::_exit(0);
        }
        ::close(ends[1]);
        reports_ = ends[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (reports_ >= 0) {
            ::close(reports_);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // In the child: sends a line to the test.
    void tell(const std::string& line) const {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(report_, text.data(), text.size());
    }
    // In the test: the next line the child sent, empty when it sent no more.
    std::string heard() {
        std::string line;
        char c;
        while (::read(reports_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    pid_t pid() const { return pid_; }
    // In the test: waits for the child to end and gives its wait status.
    int wait() {
        if (status_ < 0 && pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = status;
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    int report_ = -1;
    int reports_ = -1;
    int status_ = -1;
};

}  // namespace wayp::testing
