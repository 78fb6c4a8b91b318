/* The peak resident memory of one run of a program, in KiB.
 *
 *   peak_rss INPUT OUTPUT PROGRAM [ARGUMENT...]
 *
 * Runs PROGRAM (an absolute path) once in a session of its own, standard input from INPUT and
 * standard output to OUTPUT, and prints the largest resident set it held. The kernel counts a
 * process's memory from before its exec as well, so the run is forked from this small static
 * program rather than spawned from a larger one: what is printed is then the program's own
 * figure, plus at most the few pages this one holds. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 4 || argv[3][0] != '/') {
        fprintf(stderr, "usage: peak_rss INPUT OUTPUT /PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        const int input = open(argv[1], O_RDONLY);
        const int output = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setsid() < 0 || input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0) {
            _exit(127);
        }
        close(input);
        close(output);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        fprintf(stderr, "peak_rss: %s did not complete\n", argv[3]);
        return 1;
    }
    printf("%ld\n", usage.ru_maxrss);
    return 0;
}
