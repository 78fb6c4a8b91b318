#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/child_process.h"
#include "support/temp_directory.h"

namespace wayp {
namespace {

using testing::ChildProcess;
using testing::TempDirectory;

// The current directory as the file system gives it, in a directory `depth` levels of
// `component` below a fresh one, against the C library's own allocating getcwd. The child
// climbs down and back up by relative names, so that a directory deeper than any path limit
// can be made and removed.
std::string currentDirectoryAt(const std::string& component, int depth) {
    TempDirectory top;
    ChildProcess child([&](ChildProcess& self) {
        if (::chdir(top.path().c_str()) != 0) {
            self.tell("cannot enter the directory");
            return;
        }
        int made = 0;
        while (made < depth && ::mkdir(component.c_str(), 0700) == 0 &&
               ::chdir(component.c_str()) == 0) {
            ++made;
        }
        char* expected = ::getcwd(nullptr, 0);
        const DirectoryResult found = PosixFileSystem().currentDirectory();
        std::string verdict = made < depth                          ? "cannot go deep enough"
                              : expected == nullptr                 ? "no getcwd"
                              : found.error != 0                    ? "error"
                              : found.path != std::string(expected) ? "differs: " + found.path
                                                                    : "same";
        std::free(expected);
        for (; made > 0; --made) {
            if (::chdir("..") != 0 || ::rmdir(component.c_str()) != 0) {
                verdict += ", not removed";
                break;
            }
        }
        self.tell(verdict + " " + std::to_string(found.path.size()));
    });
    std::string heard = child.heard();
    EXPECT_EQ(child.wait(), 0);
    return heard;
}

TEST(PosixFileSystem, GivesTheCurrentDirectoryOfAnyLength) {
    const std::string component(50, 'd');
    const struct {
        int depth;
        std::size_t shortest;
    } cases[] = {
        {0, 5},      // a short name
        {5, 255},    // past a first guess of 256 bytes
        {90, 4500},  // deeper than PATH_MAX
    };
    for (const auto& c : cases) {
        const std::string heard = currentDirectoryAt(component, c.depth);
        SCOPED_TRACE(heard);
        ASSERT_EQ(heard.rfind("same ", 0), 0U);
        EXPECT_GE(std::stoul(heard.substr(5)), c.shortest);
    }
}

}  // namespace
}  // namespace wayp
