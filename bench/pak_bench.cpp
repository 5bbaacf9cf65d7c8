// Reading through the pak layer against the limits a user would compare it with:
// every member of a 50 MB archive against memcpy of the same bytes from the same
// mapping (into a reused buffer, and whole into a new string as loaders read them),
// and a 2,000-element XML document loaded through the pak layer against TinyXML
// parsing the same bytes from memory. Compare with random interleaving on a
// busy machine: --benchmark_enable_random_interleaving=true --benchmark_repetitions=6
#include "framework/app/PakInterface.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/file/MappedFile.h"
#include "tools/pakwriter/PakWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Fixture
{
    Brio::PakInterface pak;
    std::unique_ptr<platform::MappedFile> mapping;
    std::vector<Brio::PakDirectoryEntry> entries;
    std::vector<std::string> names;
    std::vector<uint8_t> buffer;
    uint64_t totalBytes = 0;
    std::string xmlText;

    Fixture()
    {
        fs::path dir = fs::temp_directory_path() / ("pak_bench_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        std::mt19937 rng(7);
        Brio::PakWriter writer;
        // Game-like members: mostly small files, some large images and sounds.
        size_t largest = 0;
        for (int i = 0; totalBytes < (50u << 20); ++i) {
            size_t size = (rng() % 4 == 0) ? 256 * 1024 + rng() % (768 * 1024) : 1024 + rng() % (96 * 1024);
            std::string data(size, '\0');
            for (size_t k = 0; k < size; ++k)
                data[k] = static_cast<char>(rng());
            std::string name = "data\\assets\\file" + std::to_string(i) + ".bin";
            writer.AddMember(name, std::move(data));
            names.push_back(name);
            totalBytes += size;
            largest = std::max(largest, size);
        }
        xmlText = "<?xml version=\"1.0\" ?>\n<Level name=\"bench\">\n";
        for (int i = 0; i < 2000; ++i)
            xmlText += "  <Customer id=\"" + std::to_string(i) + "\" type=\"regular\" patience=\"" +
                std::to_string(i % 5 + 1) + "\" rect=\"10, 20, 64, 128\"><Order food=\"cake_" +
                std::to_string(i % 17) + "\">Text of the order</Order></Customer>\n";
        xmlText += "</Level>\n";
        writer.AddMember("data\\level.xml", xmlText);

        std::string path = (dir / "bench.pak").string();
        std::string error;
        if (!writer.WriteTo(path, &error) || !pak.AddPakFile(path))
            std::abort();
        mapping = platform::MappedFile::Open(path);
        uint32_t state[4];
        Brio::GetCipherState(state);
        if (!Brio::ParsePakDirectory(
                mapping->Data(), mapping->Size(), *Brio::PakKeystreamTableFor(state), &entries, &error))
            std::abort();
        entries.pop_back(); // the XML member
        buffer.resize(largest);
        fs::remove_all(dir); // the mappings keep the data
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_PakReadEveryMember(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            Brio::PFILE* file = Brio::PakFOpen(name.c_str(), "rb");
            Brio::PakFSeek(file, 0, SEEK_END);
            long size = Brio::PakFTell(file);
            Brio::PakFSeek(file, 0, SEEK_SET);
            Brio::PakFRead(f.buffer.data(), static_cast<size_t>(size), 1, file);
            Brio::PakFClose(file);
            benchmark::DoNotOptimize(f.buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}
BENCHMARK(BM_PakReadEveryMember)->Unit(benchmark::kMillisecond);

void BM_MemcpyEveryMember(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        for (const Brio::PakDirectoryEntry& entry : f.entries) {
            std::memcpy(f.buffer.data(), f.mapping->Data() + entry.start, entry.size);
            benchmark::DoNotOptimize(f.buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}
BENCHMARK(BM_MemcpyEveryMember)->Unit(benchmark::kMillisecond);

// Whole members as the loaders take them (PakReadMember into a new string each), against
// copying the same bytes into a new string of the same size.
void BM_PakReadMemberWhole(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            std::string bytes;
            if (!Brio::PakReadMember(name, f.buffer.size(), &bytes))
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(bytes.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}
BENCHMARK(BM_PakReadMemberWhole)->Unit(benchmark::kMillisecond);

void BM_MemcpyMemberIntoNewString(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        for (const Brio::PakDirectoryEntry& entry : f.entries) {
            std::string bytes;
            bytes.resize(entry.size);
            std::memcpy(&bytes[0], f.mapping->Data() + entry.start, entry.size);
            benchmark::DoNotOptimize(bytes.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}
BENCHMARK(BM_MemcpyMemberIntoNewString)->Unit(benchmark::kMillisecond);

void BM_XmlLoadThroughPak(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        TiXmlDocument document;
        if (!Brio::LoadXmlDocument(L"Data/Level.xml", document))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(document.RootElement());
    }
}
BENCHMARK(BM_XmlLoadThroughPak)->Unit(benchmark::kMicrosecond);

// The references parse a fresh copy of the bytes, as any loader's buffer is: TinyXML
// parses a long-lived buffer measurably slower, which would flatter the pak layer.
void BM_XmlParseFromMemory(benchmark::State& state)
{
    const std::string& text = Data().xmlText;
    for (auto _ : state) {
        std::string bytes = text;
        TiXmlDocument document;
        document.Parse(bytes.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
}
BENCHMARK(BM_XmlParseFromMemory)->Unit(benchmark::kMicrosecond);

// The loader reads text byte by byte whatever the declaration says; this is the same
// parse without the pak layer around it.
void BM_XmlParseFromMemoryByteByByte(benchmark::State& state)
{
    const std::string& text = Data().xmlText;
    for (auto _ : state) {
        std::string bytes = text;
        TiXmlDocument document;
        document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        benchmark::DoNotOptimize(document.RootElement());
    }
}
BENCHMARK(BM_XmlParseFromMemoryByteByByte)->Unit(benchmark::kMicrosecond);

} // namespace
