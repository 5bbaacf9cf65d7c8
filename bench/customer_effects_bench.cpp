// Customer effects: six customers under ice, a lock, smoke and a delirium drawn into a
// 1024 x 768 MemoryImage, against plain Graphics blits of the same pictures at the
// same places; and event 2 fired to behaviours bound weakly (checked each call)
// against the same handlers bound raw, 100 customers with three behaviours each.
#include "customer_bench_row.h"

#include "framework/graphics/Graphics.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/CustomerSmoke.h"
#include "game/customers/effects/Delirium.h"
#include "game/customers/effects/Ice.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Brio;

template <typename T>
std::shared_ptr<T> Read(const char* text)
{
    TiXmlDocument document;
    ParseXmlDocumentBytes(text, document);
    auto effect = std::make_shared<T>();
    effect->ReadDocument(document, L"bench");
    return effect;
}

struct Frame : customer_bench::CustomerRow
{
    Frame()
    {
        using customer_bench::Solid;
        images.map[L"ICE"] = Solid(64, 120, 0xC0A0D0FFu);
        images.map[L"LOCK"] = Solid(32, 40, 0xFFC0A030u);
        images.map[L"SMOKE"] = Solid(64, 56, 0xC0707080u);
        images.map[L"D0"] = Solid(32, 32, 0xFFF08020u);
        auto ice = Read<Ice>("<Ice timeToFreazing=\"0.5\" timeToUnfreaze=\"3\" imageID=\"ICE\"/>");
        auto lock = Read<CustomerLocker>(
            "<CustomerLocker><Animation imageID=\"LOCK\" animationTime=\"0.4\" maxZoom=\"1\"/></CustomerLocker>");
        auto delirium = Read<Delirium>("<Delirium timeToSequence=\"5\"><D0/></Delirium>");
        TiXmlDocument smokeDoc;
        smokeDoc.Parse("<Smoke timeToSmoke=\"60\"><Sequence>1</Sequence><Image imageID=\"SMOKE\"/></Smoke>");
        auto smoke = LoadCustomerSmoke(smokeDoc.RootElement());
        for (int i = 0; i < kCustomers; ++i) {
            auto c = NewCustomer(i, 5);
            auto bubble = std::make_shared<Bubble>();
            bubble->SetPosition(60 + i * kSpacing, 300);
            c->SetBubble(bubble);
            c->CreateIce(ice);
            c->CreateLock(lock);
            c->CreateSmoke(smoke);
            c->CreateDelirium(delirium);
            c->Freeze();
            c->StartSmoke();
            for (int t = 0; t < 20; ++t)
                c->Update(); // half faded in, the lock at its half
            Add(c, bubble);
        }
    }
};

void BM_SixCustomersUnderEffects(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        Graphics g(&frame.target);
        for (const auto& c : frame.customers) {
            c->Draw(&g);
            c->DrawDelirium(&g);
        }
        benchmark::DoNotOptimize(frame.target.GetBits());
    }
}
BENCHMARK(BM_SixCustomersUnderEffects)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true);

// The same pictures at the same places and alphas, drawn straight through Graphics.
void BM_SixCustomerEffectBlits(benchmark::State& state)
{
    Frame frame;
    Image* figure = frame.images.map[L"FIGURE"].get();
    Image* ice = frame.images.map[L"ICE"].get();
    Image* lock = frame.images.map[L"LOCK"].get();
    Image* smoke = frame.images.map[L"SMOKE"].get();
    Image* d0 = frame.images.map[L"D0"].get();
    for (auto _ : state) {
        Graphics g(&frame.target);
        for (size_t i = 0; i < frame.customers.size(); ++i) {
            const int x = static_cast<int>(i) * 160;
            g.DrawImageAt(figure, 40 + x, 400);
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 255, 255, 102));
            g.DrawImageAt(ice, 40 + x, 400);
            g.SetColor(Color(255, 255, 255, 255));
            g.DrawImageAt(smoke, 40 + x, 400);
            g.SetColor(Color(255, 255, 255, 127));
            g.DrawImageStretched(lock, 68 + x, 310, 16, 20);
            g.SetColorizeImages(false);
            g.DrawImageAt(d0, 60 + x, 300);
        }
        benchmark::DoNotOptimize(frame.target.GetBits());
    }
}
BENCHMARK(BM_SixCustomerEffectBlits)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true);

class Counting : public UniqueData
{
public:
    Counting() : UniqueData(L"Counting") {}
    void OnTimer() override {}
    bool Load(const TiXmlElement*) override { return true; }
    bool OnUpdate() override { return ++calls, true; }
    int calls = 0;
};

// Event 2 to three behaviours of each of 100 customers, bound as customers bind them.
void BM_FireToWeakListeners(benchmark::State& state)
{
    std::vector<std::shared_ptr<Customer>> customers;
    std::vector<std::shared_ptr<Counting>> behaviours;
    for (int i = 0; i < 100; ++i) {
        customers.push_back(std::make_shared<Customer>());
        for (int k = 0; k < 3; ++k) {
            behaviours.push_back(std::make_shared<Counting>());
            customers.back()->AddUniqueData(behaviours.back());
        }
    }
    for (auto _ : state)
        for (const auto& c : customers)
            benchmark::DoNotOptimize(c->GetDelegate()->FireUpdate());
}
BENCHMARK(BM_FireToWeakListeners);

// The same handlers bound raw: the behaviour's virtual handler called directly.
void BM_FireToRawListeners(benchmark::State& state)
{
    std::vector<CustomerDelegate> delegates(100);
    std::vector<std::shared_ptr<Counting>> behaviours;
    for (auto& d : delegates)
        for (int k = 0; k < 3; ++k) {
            behaviours.push_back(std::make_shared<Counting>());
            UniqueData* raw = behaviours.back().get();
            d.AddUpdate([raw] { return raw->OnUpdate(); });
        }
    for (auto _ : state)
        for (auto& d : delegates)
            benchmark::DoNotOptimize(d.FireUpdate());
}
BENCHMARK(BM_FireToRawListeners);

} // namespace

BENCHMARK_MAIN();
