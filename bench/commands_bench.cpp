// Parse-and-dispatch of a typical command string through the registry, against the
// split a programmer would write by hand for the same text (find ";" and the
// outermost parentheses, look the name up, split the arguments at top-level commas).
// The counter "x_hand_split" is our time per string over the hand-written one's.
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Brio;

const std::wstring kText = L"fadein_command(load_screen(Title));served_plus(ACTION_FOOD_TAKEN)";

class Sink : public CommandHandler
{
public:
    void OnCommand(const std::wstring& name, const std::wstring& text) override
    {
        CommandArgs args(name, text);
        count += args.ArgCount() + args.GetArgOrEmpty(0).size();
    }
    size_t count = 0;
};

// The reference: one pass per command with find, no grammar beyond what this text needs.
struct HandSplit
{
    using Handler = void (*)(HandSplit&, const std::vector<std::wstring>&);
    std::map<std::wstring, Handler> handlers;
    size_t count = 0;

    void Run(const std::wstring& text)
    {
        size_t start = 0;
        while (start < text.size()) {
            size_t open = text.find(L'(', start);
            size_t end = text.find(L';', start);
            size_t close = std::wstring::npos;
            if (open != std::wstring::npos && open < end) {
                int depth = 0;
                for (close = open; close < text.size(); ++close) {
                    depth += text[close] == L'(' ? 1 : text[close] == L')' ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                end = text.find(L';', close);
            }
            if (end == std::wstring::npos)
                end = text.size();
            size_t nameEnd = open < end ? open : end;
            std::wstring name = WStringToLower(text.substr(start, nameEnd - start));
            std::vector<std::wstring> args;
            if (open < end && close < text.size()) {
                std::wstring inner = text.substr(open + 1, close - open - 1);
                int depth = 0;
                size_t piece = 0;
                for (size_t i = 0; i <= inner.size(); ++i) {
                    if (i == inner.size() || (inner[i] == L',' && depth == 0)) {
                        if (i > piece)
                            args.push_back(inner.substr(piece, i - piece));
                        piece = i + 1;
                    } else if (inner[i] == L'(') {
                        ++depth;
                    } else if (inner[i] == L')') {
                        --depth;
                    }
                }
            }
            auto it = handlers.find(name);
            if (it != handlers.end())
                it->second(*this, args);
            start = end + 1;
        }
    }
};

void Count(HandSplit& split, const std::vector<std::wstring>& args)
{
    split.count += args.size() + (args.empty() ? 0 : args[0].size());
}

// Our time per string over the hand split's, each the best of several interleaved
// runs so that both see the same machine state.
template <class Ours> double RatioToHandSplit(Ours ours)
{
    HandSplit split;
    split.handlers[L"fadein_command"] = Count;
    split.handlers[L"served_plus"] = Count;
    auto time = [](auto&& body) {
        const int rounds = 20000;
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            body();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    double best = 1e9;
    double bestReference = 1e9;
    for (int run = 0; run < 7; ++run) {
        best = std::min(best, time(ours));
        bestReference = std::min(bestReference, time([&] { split.Run(kText); }));
    }
    benchmark::DoNotOptimize(split.count);
    return best / bestReference;
}

void BM_ExecuteCommands(benchmark::State& state)
{
    CommandListener listener;
    Sink sink;
    listener.RegisterCommand(L"fadein_command", &sink, L"fadein_command(command)");
    listener.RegisterCommand(L"served_plus", &sink, L"served_plus(action)");
    for (auto _ : state)
        listener.ExecuteCommands(kText);
    state.counters["x_hand_split"] = RatioToHandSplit([&] { listener.ExecuteCommands(kText); });
    benchmark::DoNotOptimize(sink.count);
}
BENCHMARK(BM_ExecuteCommands);

void BM_QueueAndUpdate(benchmark::State& state)
{
    CommandListener listener;
    Sink sink;
    listener.RegisterCommand(L"fadein_command", &sink, L"");
    listener.RegisterCommand(L"served_plus", &sink, L"");
    auto run = [&] {
        listener.QueueCommands(kText);
        listener.Update();
    };
    for (auto _ : state)
        run();
    state.counters["x_hand_split"] = RatioToHandSplit(run);
    benchmark::DoNotOptimize(sink.count);
}
BENCHMARK(BM_QueueAndUpdate);

void BM_ParseCommandString(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseCommandString(kText));
}
BENCHMARK(BM_ParseCommandString);

void BM_HandSplit(benchmark::State& state)
{
    HandSplit split;
    split.handlers[L"fadein_command"] = Count;
    split.handlers[L"served_plus"] = Count;
    for (auto _ : state)
        split.Run(kText);
    benchmark::DoNotOptimize(split.count);
}
BENCHMARK(BM_HandSplit);

} // namespace
