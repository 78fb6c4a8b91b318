// Runs a fuzz target's entry point once over every input file named on the command line, or
// found in a folder named there, without libFuzzer. CTest uses it to replay the checked-in
// corpus in the ordinary build.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    std::uint8_t block[4096];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + count);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// The files of a folder in name order, so that a replay runs the same way every time.
std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& argument,
                                            std::error_code& error) {
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::is_directory(argument, error)) {
        inputs.push_back(argument);
        return inputs;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argument, error)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s INPUT_FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::size_t replayed = 0;
    std::vector<std::uint8_t> bytes;
    for (int a = 1; a < argc; ++a) {
        std::error_code error;
        const std::vector<std::filesystem::path> inputs = inputsOf(argv[a], error);
        if (error) {
            std::fprintf(stderr, "cannot list %s: %s\n", argv[a], error.message().c_str());
            return 2;
        }
        for (const std::filesystem::path& input : inputs) {
            if (!readWholeFile(input, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return 2;
            }
            // Named before it runs, so that the input of a crash stands last in the output.
            std::printf("replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    // An empty corpus would make the replay pass without testing anything.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 2;
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
