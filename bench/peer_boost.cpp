// The least route cost of a branch list, the way a user of the Boost Graph Library would get
// it: read FROM,TO,COST lines, give each name a vertex number, build an adjacency list with
// the costs as edge weights, and run the shortest-path search for acyclic graphs from "o".
// Prints the distance to "d" (%.17g). For bench/branch_lists.sh only; wayp never needs it.
//
//   c++ -O2 -std=c++17 bench/peer_boost.cpp -o peer_boost && ./peer_boost network.csv
//
// It reads what bench/make_staged.cpp writes: an optional header line, LF or CR LF, names
// without quotes. Blank lines and # lines are skipped.
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dag_shortest_paths.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, double>>;

[[noreturn]] void fail(const char* path, unsigned long long line, const char* what) {
    std::fprintf(stderr, "peer_boost: %s:%llu: %s\n", path, line, what);
    std::exit(1);
}

bool isHeader(std::string_view line) {
    static const char header[] = "from,to,cost";
    if (line.size() != sizeof header - 1)
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != header[i])
            return false;
    }
    return true;
}

class Reader {
  public:
    explicit Reader(const char* path) : path_(path) {}

    // One line: FROM,TO,COST.
    void line(std::string_view text) {
        ++lineNumber_;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() || text.front() == '#')
            return;
        if (lineNumber_ == 1 && isHeader(text))
            return;
        const std::size_t first = text.find(',');
        const std::size_t second =
            first == std::string_view::npos ? first : text.find(',', first + 1);
        if (second == std::string_view::npos)
            fail(path_, lineNumber_, "expected FROM,TO,COST");
        const std::size_t from = vertex(text.substr(0, first));
        const std::size_t to = vertex(text.substr(first + 1, second - first - 1));
        const std::string_view cost = text.substr(second + 1);
        double weight = 0;
        const auto [end, error] = std::from_chars(cost.data(), cost.data() + cost.size(), weight);
        if (error != std::errc() || end != cost.data() + cost.size()) {
            fail(path_, lineNumber_, "bad cost");
        }
        edges_.emplace_back(from, to);
        weights_.push_back(weight);
    }

    std::size_t vertex(std::string_view name) {
        key_.assign(name.data(), name.size());
        return names_.try_emplace(key_, names_.size()).first->second;
    }

    const char* path_;
    unsigned long long lineNumber_ = 0;
    std::string key_;
    std::unordered_map<std::string, std::size_t> names_;
    std::vector<std::pair<std::size_t, std::size_t>> edges_;
    std::vector<double> weights_;
};

// Reads the file in 1 MiB blocks and hands over whole lines; a line cut by a block's end is
// carried over to the next.
void readLines(const char* path, Reader& reader) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "peer_boost: cannot open %s: %s\n", path, std::strerror(errno));
        std::exit(1);
    }
    std::vector<char> block(1 << 20);
    std::string carried;
    std::size_t got;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        std::string_view rest(block.data(), got);
        std::size_t end;
        while ((end = rest.find('\n')) != std::string_view::npos) {
            if (carried.empty()) {
                reader.line(rest.substr(0, end));
            } else {
                carried.append(rest.data(), end);
                reader.line(carried);
                carried.clear();
            }
            rest.remove_prefix(end + 1);
        }
        carried.append(rest.data(), rest.size());
    }
    if (std::ferror(file)) {
        std::fprintf(stderr, "peer_boost: cannot read %s\n", path);
        std::exit(1);
    }
    std::fclose(file);
    if (!carried.empty())
        reader.line(carried);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: peer_boost BRANCHES.csv\n");
        return 2;
    }
    Reader reader(argv[1]);
    readLines(argv[1], reader);
    const auto origin = reader.names_.find("o");
    const auto destination = reader.names_.find("d");
    if (origin == reader.names_.end() || destination == reader.names_.end()) {
        std::fprintf(stderr, "peer_boost: %s: no node \"o\" or no node \"d\"\n", argv[1]);
        return 1;
    }

    const Graph graph(reader.edges_.begin(), reader.edges_.end(), reader.weights_.begin(),
                      reader.names_.size());
    std::vector<double> distance(boost::num_vertices(graph));
    boost::dag_shortest_paths(graph, origin->second, boost::distance_map(distance.data()));
    const double cost = distance[destination->second];
    if (cost == std::numeric_limits<double>::max()) {
        std::fprintf(stderr, "peer_boost: %s: no route from o to d\n", argv[1]);
        return 1;
    }
    std::printf("%.17g\n", cost);
    return 0;
}
