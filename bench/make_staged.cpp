// Writes a staged network as a branch list on standard output, for bench/branch_lists.sh:
//
//   make_staged STAGES NODES BRANCHES SEED DECIMALS > network.csv
//
// Stage 1 is the origin "o" and the last stage the destination "d"; every stage between has
// NODES nodes named "s<stage>n<node>". The origin has a branch to every node of stage 2, every
// node of the last-but-one stage one to "d", and every other node BRANCHES branches to distinct
// nodes of the next stage: node k of the next stage always gets one from node k of this stage
// (so that the origin is the only node without a branch in), the rest are drawn at random.
// Costs are non-negative, below 1000, each with 0 to DECIMALS decimals. The same arguments give
// the same bytes on every machine: the generator is its own, not a library's distribution.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// splitmix64: small, fast, and the same stream for a seed everywhere.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // A number below bound (at most 2^32), by multiply and shift: its bias is far too small
    // to matter for a benchmark, and it needs no loop.
    std::uint32_t below(std::uint64_t bound) {
        return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32);
    }

  private:
    std::uint64_t state_;
};

// Standard output through one large buffer, numbers formatted by hand: a run writes up to
// some gigabytes, and formatting through streams would cost more than the writing.
class Output {
  public:
    Output() : buffer_(1 << 20) {}

    void put(char c) {
        if (used_ == buffer_.size())
            flush();
        buffer_[used_++] = c;
    }

    void put(const char* text) {
        for (; *text != '\0'; ++text)
            put(*text);
    }

    void number(std::uint64_t value) {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            put(digits[--count]);
    }

    // value with exactly `width` digits, leading zeros kept.
    void digits(std::uint64_t value, int width) {
        char text[20];
        for (int i = width - 1; i >= 0; --i) {
            text[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        for (int i = 0; i < width; ++i)
            put(text[i]);
    }

    void flush() {
        std::size_t done = 0;
        while (done < used_) {
            const ssize_t written = ::write(1, buffer_.data() + done, used_ - done);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                std::fprintf(stderr, "make_staged: cannot write: %s\n", std::strerror(errno));
                std::exit(1);
            }
            done += static_cast<std::size_t>(written);
        }
        used_ = 0;
    }

  private:
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

std::uint64_t argument(const char* text, const char* what, std::uint64_t low, std::uint64_t high) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || value < low || value > high) {
        std::fprintf(stderr, "make_staged: %s must be a whole number from %llu to %llu, not '%s'\n",
                     what, static_cast<unsigned long long>(low),
                     static_cast<unsigned long long>(high), text);
        std::exit(2);
    }
    return value;
}

struct Writer {
    Output out;
    Random random;
    int decimals;

    void node(std::uint64_t stage, std::uint64_t index, std::uint64_t stages) {
        if (stage == 1) {
            out.put('o');
        } else if (stage == stages) {
            out.put('d');
        } else {
            out.put('s');
            out.number(stage);
            out.put('n');
            out.number(index + 1);
        }
    }

    void cost() {
        static const std::uint32_t scale[] = {1, 10, 100, 1000};
        const int places = static_cast<int>(random.below(static_cast<std::uint64_t>(decimals) + 1));
        out.number(random.below(1000));
        if (places > 0) {
            out.put('.');
            out.digits(random.below(scale[places]), places);
        }
    }

    void branch(std::uint64_t fromStage, std::uint64_t from, std::uint64_t to,
                std::uint64_t stages) {
        node(fromStage, from, stages);
        out.put(',');
        node(fromStage + 1, to, stages);
        out.put(',');
        cost();
        out.put('\n');
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: make_staged STAGES NODES BRANCHES SEED DECIMALS > out.csv\n"
                     "  STAGES >= 3 counts the origin and the destination; NODES per "
                     "stage between them; DECIMALS 0 to 3\n");
        return 2;
    }
    const std::uint64_t stages = argument(argv[1], "STAGES", 3, 1000000000);
    const std::uint64_t nodes = argument(argv[2], "NODES", 1, 1000000000);
    const std::uint64_t wanted = argument(argv[3], "BRANCHES", 1, 1000000000);
    const std::uint64_t seed = argument(argv[4], "SEED", 0, UINT64_MAX);
    const int decimals = static_cast<int>(argument(argv[5], "DECIMALS", 0, 3));
    const std::uint64_t branches = wanted < nodes ? wanted : nodes;

    Writer writer{Output(), Random(seed), decimals};
    writer.out.put("from,to,cost\n");
    for (std::uint64_t k = 0; k < nodes; ++k)
        writer.branch(1, 0, k, stages);

    // A stamp per node of the next stage marks the ones this node already has a branch to,
    // without clearing anything between nodes.
    std::vector<std::uint64_t> taken(nodes, 0);
    std::uint64_t stamp = 0;
    for (std::uint64_t stage = 2; stage + 1 < stages; ++stage) {
        for (std::uint64_t from = 0; from < nodes; ++from) {
            ++stamp;
            taken[from] = stamp;
            writer.branch(stage, from, from, stages);
            for (std::uint64_t made = 1; made < branches; ++made) {
                std::uint64_t to;
                if (branches == nodes) {
                    to = made <= from ? made - 1 : made;  // every node but `from`, in order
                } else {
                    do {
                        to = writer.random.below(nodes);
                    } while (taken[to] == stamp);
                    taken[to] = stamp;
                }
                writer.branch(stage, from, to, stages);
            }
        }
    }
    for (std::uint64_t from = 0; from < nodes; ++from)
        writer.branch(stages - 1, from, 0, stages);
    writer.out.flush();
    return 0;
}
