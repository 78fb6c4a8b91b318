/* The floor of a run: exactly the I/O that a run of wayp must do, and nothing else.
 *
 *   floor [--rules] RESULT_BYTES OUTPUT_BYTES
 *
 * Reads the two names from standard input one byte at a time, up to the second CR; reads the
 * data file (the first name) in blocks of 4096 bytes to its end; creates the result file (the
 * second name) and writes RESULT_BYTES into it in blocks of 512 bytes; writes OUTPUT_BYTES to
 * standard output in blocks of 4096 bytes. The byte counts are those of a real run, so the
 * floor moves as many bytes as wayp does, through the same kinds of calls, and computes
 * nothing. Built statically, like wayp.
 *
 * With --rules it also makes, in the same order, the calls that wayp's rules for its files and
 * its terminal add to that, with no terminal there: both refused-write signals ignored, both
 * standard streams asked whether they are terminals, /dev/tty tried, the current directory
 * read, each file checked with fstat once, the result file opened as it stands and cut once
 * (its old bytes stay until the run gets that far), and each prompt written before its name
 * is read, the first name echoed with the second prompt. The difference between the two floors
 * is the price of those rules; the difference between wayp and the second is the program's own. */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

enum { NAME_LIMIT = 256, DATA_BLOCK = 4096, RESULT_BLOCK = 512, OUTPUT_BLOCK = 4096 };
/* The length of each of wayp's prompts, and of the line end after an echoed name. */
enum { PROMPT_BYTES = 58, LINE_END_BYTES = 2 };

static char block[DATA_BLOCK];

static size_t readName(char* name) {
    size_t length = 0;
    char byte = 0;
    while (read(0, &byte, 1) == 1 && byte != '\r') {
        if (length + 1 < NAME_LIMIT) {
            name[length++] = byte;
        }
    }
    name[length] = '\0';
    return length;
}

static int writeBlocks(int fd, long total, long blockSize) {
    while (total > 0) {
        const long count = total < blockSize ? total : blockSize;
        if (write(fd, block, (size_t)count) != count) {
            return 0;
        }
        total -= count;
    }
    return 1;
}

/* What wayp finds out before its first prompt: nothing of it is used here. */
static void lookForTerminal(void) {
    struct termios modes;
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    tcgetattr(0, &modes);
    tcgetattr(1, &modes);
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
        close(terminal);
    }
}

static int isFile(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int main(int argc, char** argv) {
    const int rules = argc > 1 && strcmp(argv[1], "--rules") == 0;
    char dataName[NAME_LIMIT];
    char resultName[NAME_LIMIT];
    char directory[PATH_MAX];
    if (argc != 3 + rules) {
        return 2;
    }
    long outputBytes = atol(argv[2 + rules]);
    if (rules) {
        lookForTerminal();
        outputBytes -= PROMPT_BYTES;
        if (!writeBlocks(1, PROMPT_BYTES, OUTPUT_BLOCK)) {
            return 1;
        }
    }
    const size_t dataLength = readName(dataName);
    if (rules) {
        const long echo = (long)dataLength + LINE_END_BYTES + PROMPT_BYTES;
        outputBytes -= echo;
        if (!writeBlocks(1, echo, OUTPUT_BLOCK)) {
            return 1;
        }
    }
    if (dataLength == 0 || readName(resultName) == 0) {
        return 2;
    }
    if (rules && getcwd(directory, sizeof directory) == NULL) {
        return 1;
    }
    const int data = open(dataName, O_RDONLY | O_CLOEXEC);
    if (data < 0 || (rules && !isFile(data))) {
        return 1;
    }
    while (read(data, block, DATA_BLOCK) > 0) {
    }
    close(data);
    memset(block, ' ', sizeof block);
    const int flags = rules ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int result = open(resultName, flags, 0666);
    if (rules && result < 0 && errno == ENOENT) {
        result = open(resultName, flags | O_CREAT | O_EXCL, 0666);
    }
    if (result < 0 || (rules && (!isFile(result) || ftruncate(result, 0) != 0)) ||
        !writeBlocks(result, atol(argv[1 + rules]), RESULT_BLOCK) || close(result) != 0) {
        return 1;
    }
    return writeBlocks(1, outputBytes, OUTPUT_BLOCK) ? 0 : 1;
}
