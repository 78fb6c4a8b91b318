// Times several commands in paired rounds: each round runs every command once, in an order
// shuffled afresh, so that a change in the machine's load falls on all of them alike. Each run
// is spawned directly (no shell, no PATH search) in a session of its own, with standard input
// and output on files and this program's environment, and is timed from the spawn to the end
// of its wait. Prints, for the first command against each other one, the median and the
// 10th to 90th percentiles of the per-round ratios of their times, and for every command its
// median time. (Peak memory is measured apart, by peak_rss.c: a process spawned from this one
// would be charged with this one's memory.)
//
// Usage: rounds ROUNDS {NAME INPUT OUTPUT PROGRAM [ARGUMENT...] ;}...
// PROGRAM is an absolute path; each command's words end at a ";" word.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int WARM_UP_ROUNDS = 10;

struct Command {
    std::string name;
    const char* input = nullptr;
    const char* output = nullptr;
    std::vector<char*> argv;  // null-terminated
    std::vector<double> seconds;
};

double secondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

// One run of the command; false when it could not be spawned or did not end with status 0.
bool runOnce(Command& command, bool counted) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, command.input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, command.output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, command.argv[0], &actions, &attributes, command.argv.data(), environ);
    int status = 0;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    const double seconds = secondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "rounds: %s did not complete\n", command.argv[0]);
        return false;
    }
    if (counted) {
        command.seconds.push_back(seconds);
    }
    return true;
}

// The value at fraction `at` (0 to 1) of the sorted values, by nearest rank.
double percentile(std::vector<double> values, double at) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(at * static_cast<double>(values.size() - 1) + 0.5);
    return values[rank];
}

std::vector<Command> parseCommands(int argc, char** argv) {
    std::vector<Command> commands;
    for (int at = 2; at < argc;) {
        if (argc - at < 4) {
            return {};
        }
        Command command;
        command.name = argv[at];
        command.input = argv[at + 1];
        command.output = argv[at + 2];
        for (at += 3; at < argc && std::string(argv[at]) != ";"; ++at) {
            command.argv.push_back(argv[at]);
        }
        command.argv.push_back(nullptr);
        ++at;
        if (command.argv[0] == nullptr || command.argv[0][0] != '/') {
            return {};
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Command> commands = argc > 2 ? parseCommands(argc, argv) : std::vector<Command>{};
    if (commands.size() < 2) {
        std::fprintf(stderr, "usage: rounds ROUNDS {NAME INPUT OUTPUT /PROGRAM [ARG...] ;}...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<std::size_t> order(commands.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::mt19937 shuffler(std::random_device{}());
    for (int round = 0; round < WARM_UP_ROUNDS + rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const std::size_t i : order) {
            if (!runOnce(commands[i], round >= WARM_UP_ROUNDS)) {
                return 1;
            }
        }
    }
    const Command& first = commands.front();
    for (const Command& command : commands) {
        std::printf("time %s %.4f ms\n", command.name.c_str(),
                    percentile(command.seconds, 0.5) * 1000);
    }
    for (std::size_t c = 1; c < commands.size(); ++c) {
        std::vector<double> ratios;
        for (std::size_t round = 0; round < first.seconds.size(); ++round) {
            ratios.push_back(first.seconds[round] / commands[c].seconds[round]);
        }
        std::printf("ratio %s/%s %.3f %.3f %.3f\n", first.name.c_str(), commands[c].name.c_str(),
                    percentile(ratios, 0.5), percentile(ratios, 0.1), percentile(ratios, 0.9));
    }
    return 0;
}
