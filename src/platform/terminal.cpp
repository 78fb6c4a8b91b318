#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/terminal_restore.h"

namespace wayp {
namespace {

// The terminal whose descriptor the restore record holds; only it may change or empty it.
const Terminal* recordOwner = nullptr;

// The codeset of the user's locale (LC_ALL, LC_CTYPE, LANG) tells the terminal's. The
// locale is set only when there is a terminal to draw for: a run without one loads none. (A
// locale of its own through newlocale would leave the program's alone, but the static C
// library gives such a locale no character data.) Numbers never depend on it.
bool userCodesetIsUtf8() {
    std::setlocale(LC_CTYPE, "");
    return isUtf8Codeset(::nl_langinfo(CODESET));
}

}  // namespace

TerminalSize windowSizeOf(int fd) {
    winsize window{};
    if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &window) < 0 || window.ws_col == 0 ||
        window.ws_row == 0) {
        return TerminalSize{};
    }
    return TerminalSize{window.ws_col, window.ws_row < 2 ? 2 : window.ws_row};
}

bool fitsLongestEntry(TerminalSize size) {
    // Rows for the line wrapped at the width, rounded up.
    return size.columns >= 1 &&
           (DRAWN_ENTRY_CELLS + size.columns - 1) / size.columns <= size.rows - 1;
}

bool isUtf8Codeset(std::string_view codeset) {
    // Spelled "UTF-8" by glibc; other systems say "utf8" or "UTF8". Compared without the
    // locale: letters folded by hand, hyphens left out.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    constexpr std::string_view expected = "utf8";
    std::size_t at = 0;
    for (char c : codeset) {
        if (c == '-') {
            continue;
        }
        if (at >= expected.size() || lower(c) != expected[at]) {
            return false;
        }
        ++at;
    }
    return at == expected.size();
}

bool isAddressableTerm(const char* term) {
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

Terminal::Terminal(bool outputIsTerminal) {
    int fd = -1;
    bool owns = false;
    if (outputIsTerminal) {
        fd = STDOUT_FILENO;
    } else {
        fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        owns = fd >= 0;
    }
    TerminalFacts facts;
    if (fd >= 0) {
        facts.size = windowSizeOf(fd);
        facts.utf8 = userCodesetIsUtf8();
        facts.addressable = isAddressableTerm(std::getenv("TERM"));
    }
    take(fd, facts, owns);
}

Terminal::Terminal(int fd, const TerminalFacts& facts) {
    take(fd, facts, false);
}

void Terminal::take(int fd, const TerminalFacts& facts, bool ownsFd) {
    fd_ = fd;
    ownsFd_ = ownsFd;
    facts_ = facts;
    if (fd_ < 0) {
        return;
    }
    termios found{};
    const bool isDevice = ::tcgetattr(fd_, &found) == 0;
    if (isDevice && found.c_cc[VERASE] != _POSIX_VDISABLE) {
        eraseByte_ = found.c_cc[VERASE];
    }
    recordTerminal(fd_, isDevice ? &found : nullptr);
    recordOwner = this;
}

void Terminal::noteScreenSetUp() {
    if (recordOwner == this) {
        recordScreenSetUp();
    }
}

Terminal::~Terminal() {
    if (recordOwner == this) {
        restoreTerminal();
        forgetTerminal();
        recordOwner = nullptr;
    }
    if (ownsFd_) {
        ::close(fd_);
    }
}

}  // namespace wayp
