// Customers: a frame of six customers with their bubbles, hearts and boxes drawn into
// a 1024 x 768 MemoryImage, against plain Graphics blits of the same sprites at the
// same places; and event 2 fired through the delegate (which lets listeners add and
// clear during a fire) against a bare walk of the same list in place, 100 customers.
#include "customer_bench_row.h"

#include "framework/graphics/Graphics.h"
#include "game/customers/Box.h"
#include "game/food/Food.h"

#include <tinyxml.h>

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Brio;

struct Frame : customer_bench::CustomerRow
{
    std::vector<std::shared_ptr<Box>> boxes;

    Frame()
    {
        using customer_bench::Solid;
        images.map[L"B_N"] = Solid(100, 84, 0xFFFFFFFFu);
        images.map[L"B_H"] = Solid(100, 84, 0xFFFFFF80u);
        images.map[L"B_R"] = Solid(100, 84, 0xFFFF4040u);
        images.map[L"IMAGE_BUBBLES_HEART"] = Solid(14, 14, 0xFFE02030u);
        images.map[L"IMAGE_BUBBLES_HEART_APPEAR"] = Solid(14, 14, 0xFFE02030u, 4);
        images.map[L"IMAGE_BUBBLES_HEART_DISAPPEAR"] = Solid(14, 14, 0xFF801010u, 4);
        images.map[L"ID_IMAGE_BOX_ANIMATION"] = Solid(56, 48, 0xFFB08040u, 4);
        images.map[L"ID_IMAGE_BOX_BACK"] = Solid(56, 48, 0xFF906030u);
        Bubble bubbleTemplate;
        TiXmlDocument doc;
        doc.Parse("<Bubble><Images><NormalImage imageID=\"B_N\"/><NormalHL imageID=\"B_H\"/>"
                  "<NormalRed imageID=\"B_R\"/></Images><Hearts><Heart x=\"8\" y=\"62\"/><Heart x=\"24\" y=\"62\"/>"
                  "<Heart x=\"40\" y=\"62\"/><Heart x=\"56\" y=\"62\"/><Heart x=\"72\" y=\"62\"/></Hearts></Bubble>");
        bubbleTemplate.Load(doc.RootElement());
        Box boxTemplate;
        for (int i = 0; i < kCustomers; ++i) {
            auto c = NewCustomer(i, 5 - i % 3);
            c->AddOrderPart({std::make_shared<Food>(L"Tea")});
            c->SetState(1, false);
            auto bubble = std::make_shared<Bubble>(bubbleTemplate);
            bubble->SetCustomer(c);
            bubble->LoadImages();
            bubble->SetPosition(60 + i * kSpacing, 300);
            c->SetBubble(bubble);
            c->GiveMenu();
            c->GetStatusStack()->Push(8, false);
            c->SetBox(boxTemplate);
            c->GetBox()->SetPositionF(static_cast<float>(110 + i * kSpacing), 520.0f);
            c->GetBox()->BoxIt();
            for (int t = 0; t < 100; ++t)
                bubble->Update();
            Add(c, bubble);
            boxes.push_back(c->GetBox());
        }
    }
};

void BM_SixCustomerFrame(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        Graphics g(&frame.target);
        for (size_t i = 0; i < frame.customers.size(); ++i) {
            frame.customers[i]->Draw(&g);
            frame.boxes[i]->Draw(&g);
            frame.bubbles[i]->Draw(&g);
        }
        benchmark::DoNotOptimize(frame.target.GetBits());
    }
}
BENCHMARK(BM_SixCustomerFrame)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true);

// The same pictures at the same places, drawn straight through Graphics.
void BM_SixCustomerBlits(benchmark::State& state)
{
    Frame frame;
    Image* figure = frame.images.map[L"FIGURE"].get();
    Image* body = frame.images.map[L"B_N"].get();
    Image* heart = frame.images.map[L"IMAGE_BUBBLES_HEART"].get();
    Image* box = frame.images.map[L"ID_IMAGE_BOX_ANIMATION"].get();
    Image* back = frame.images.map[L"ID_IMAGE_BOX_BACK"].get();
    for (auto _ : state) {
        Graphics g(&frame.target);
        for (size_t i = 0; i < frame.customers.size(); ++i) {
            const int x = static_cast<int>(i) * 160;
            g.DrawImageAt(figure, 40 + x, 400);
            g.DrawImageAt(back, 110 + x, 520);
            g.DrawImageCel(box, 110 + x, 520, 0);
            g.DrawImageAt(body, 60 + x, 300);
            for (int h = 0; h < frame.customers[i]->GetHearts(); ++h)
                g.DrawImageAt(heart, 68 + x + h * 16, 362);
        }
        benchmark::DoNotOptimize(frame.target.GetBits());
    }
}
BENCHMARK(BM_SixCustomerBlits)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true);

// Event 2 of 100 customers with three listeners each.
void BM_FireUpdateDelegate(benchmark::State& state)
{
    std::vector<CustomerDelegate> delegates(100);
    int calls = 0;
    for (auto& d : delegates)
        for (int i = 0; i < 3; ++i)
            d.AddUpdate([&calls] { return ++calls, true; });
    for (auto _ : state)
        for (auto& d : delegates)
            benchmark::DoNotOptimize(d.FireUpdate());
}
BENCHMARK(BM_FireUpdateDelegate);

void BM_FireUpdateInPlace(benchmark::State& state)
{
    std::vector<std::deque<std::function<bool()>>> lists(100);
    int calls = 0;
    for (auto& list : lists)
        for (int i = 0; i < 3; ++i)
            list.push_back([&calls] { return ++calls, true; });
    for (auto _ : state)
        for (auto& list : lists) {
            bool result = true;
            for (auto& listener : list)
                result = listener() && result;
            benchmark::DoNotOptimize(result);
        }
}
BENCHMARK(BM_FireUpdateInPlace);

} // namespace

BENCHMARK_MAIN();
