/* The floor of a run: exactly the I/O that a run of wayp must do, and nothing else.
 *
 *   floor RESULT_BYTES OUTPUT_BYTES
 *
 * Reads the two names from standard input one byte at a time, up to the second CR; reads the
 * data file (the first name) in blocks of 4096 bytes to its end; creates the result file (the
 * second name) and writes RESULT_BYTES into it in blocks of 512 bytes; writes OUTPUT_BYTES to
 * standard output in blocks of 4096 bytes. The byte counts are those of a real run, so the
 * floor moves as many bytes as wayp does, through the same kinds of calls, and computes
 * nothing. Built statically, like wayp. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { NAME_LIMIT = 256, DATA_BLOCK = 4096, RESULT_BLOCK = 512, OUTPUT_BLOCK = 4096 };

static char block[DATA_BLOCK];

static int readName(char* name) {
    size_t length = 0;
    char byte = 0;
    while (read(0, &byte, 1) == 1 && byte != '\r') {
        if (length + 1 < NAME_LIMIT) {
            name[length++] = byte;
        }
    }
    name[length] = '\0';
    return length > 0;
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

int main(int argc, char** argv) {
    char dataName[NAME_LIMIT];
    char resultName[NAME_LIMIT];
    if (argc != 3 || !readName(dataName) || !readName(resultName)) {
        return 2;
    }
    const int data = open(dataName, O_RDONLY | O_CLOEXEC);
    if (data < 0) {
        return 1;
    }
    while (read(data, block, DATA_BLOCK) > 0) {
    }
    close(data);
    memset(block, ' ', sizeof block);
    const int result = open(resultName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (result < 0 || !writeBlocks(result, atol(argv[1]), RESULT_BLOCK) || close(result) != 0) {
        return 1;
    }
    return writeBlocks(1, atol(argv[2]), OUTPUT_BLOCK) ? 0 : 1;
}
