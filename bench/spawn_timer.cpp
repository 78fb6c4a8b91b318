// Times a command over repeated runs, each in a session of its own (no terminal) with standard
// input and output redirected to files, and prints the median wall time in seconds. Spawning
// directly keeps a shell's start-up out of the figure.
//
// Usage: spawn_timer RUNS INPUT OUTPUT COMMAND [ARGUMENT...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

constexpr int WARM_UP_RUNS = 10;

double secondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: spawn_timer RUNS INPUT OUTPUT COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> times;
    for (int run = 0; run < runs + WARM_UP_RUNS; ++run) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, argv[2], O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        pid_t child = 0;
        if (posix_spawnp(&child, argv[4], &actions, &attributes, argv + 4, environ) != 0) {
            std::perror("spawn_timer");
            return 2;
        }
        int status = 0;
        waitpid(child, &status, 0);
        const double seconds = secondsSince(start);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "spawn_timer: %s did not complete\n", argv[4]);
            return 1;
        }
        if (run >= WARM_UP_RUNS) {
            times.push_back(seconds);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("{\"results\": [{\"median\": %.9f, \"runs\": %zu}]}\n", times[times.size() / 2],
                times.size());
    return 0;
}
