// A small stand-in for libFuzzer so that every fuzz target also runs as an ordinary
// test with the compiler the build uses: it replays the files of the corpus folders
// given on the command line, then feeds random mutations of them for a few seconds.
// Long fuzzing is done by hand with the libFuzzer build (the "fuzz" preset).
#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

void RunOne(const Bytes& input)
{
    // Hand over a heap copy of exactly the input's size so that ASan sees overreads.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.empty() ? 1 : input.size()]);
    if (!input.empty())
        std::memcpy(copy.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

void Mutate(Bytes& b, std::mt19937& rng)
{
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 6) {
        case 0: // flip a bit
            if (!b.empty())
                b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1: // random byte
            if (!b.empty())
                b[rng() % b.size()] = static_cast<uint8_t>(rng());
            break;
        case 2: // insert bytes
        {
            size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
            size_t n = 1 + rng() % 16;
            for (size_t k = 0; k < n; ++k)
                b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
            break;
        }
        case 3: // erase a run
            if (!b.empty()) {
                size_t at = rng() % b.size();
                size_t n = std::min(b.size() - at, static_cast<size_t>(1 + rng() % 32));
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
            }
            break;
        case 4: // interesting values
            if (b.size() >= 4) {
                static const uint32_t values[] = {0, 1, 0x7f, 0x80, 0xff, 0x7fffffff, 0x80000000u, 0xffffffffu};
                uint32_t v = values[rng() % 8];
                std::memcpy(&b[rng() % (b.size() - 3)], &v, 4);
            }
            break;
        default: // duplicate a run
            if (!b.empty() && b.size() < (1u << 20)) {
                size_t at = rng() % b.size();
                size_t n = std::min(b.size() - at, static_cast<size_t>(1 + rng() % 64));
                Bytes run(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
                b.insert(b.begin() + static_cast<long>(rng() % (b.size() + 1)), run.begin(), run.end());
            }
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 3.0;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            seconds = std::atof(argv[i] + 10);
            continue;
        }
        std::filesystem::path dir(argv[i]);
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file())
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (corpus.empty())
        corpus.emplace_back();
    for (const Bytes& input : corpus)
        RunOne(input);

    std::mt19937 rng(12345);
    size_t runs = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Bytes input = corpus[rng() % corpus.size()];
        Mutate(input, rng);
        RunOne(input);
        ++runs;
    }
    std::printf("fuzz: %zu corpus inputs, %zu mutated runs, no crash\n", corpus.size(), runs);
    return 0;
}
