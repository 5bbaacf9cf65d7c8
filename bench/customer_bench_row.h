#pragma once
// What the customer benchmarks share: solid sprites with a few transparent pixels,
// an image source over a map, and a 1024 x 768 frame holding a row of six customers
// 160 pixels apart, each with the same figure, installed as the customers' image
// source while the row lives. Depends on the customer and MemoryImage.
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/ImageSource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace customer_bench {

using namespace Brio;

// `rows` cels of w x h stacked, every seventh pixel transparent.
inline std::shared_ptr<MemoryImage> Solid(int w, int h, uint32_t colour, int rows = 1)
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h * rows);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = (i % 7 == 0) ? 0u : colour; // a few transparent pixels, as sprites have
    image->SetBits(bits.data(), w, h * rows, true);
    image->mNumRows = rows;
    return image;
}

class Images : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> map;
};

struct CustomerRow
{
    static constexpr int kCustomers = 6;
    static constexpr int kSpacing = 160;

    Images images;
    std::vector<std::shared_ptr<Customer>> customers;
    std::vector<std::shared_ptr<Bubble>> bubbles;
    MemoryImage target;

    CustomerRow()
    {
        images.map[L"FIGURE"] = Solid(64, 128, 0xFF3060C0u);
        SetCustomerImageSource(&images);
        target.Create(1024, 768);
    }
    ~CustomerRow() { SetCustomerImageSource(nullptr); }
    CustomerRow(const CustomerRow&) = delete;
    CustomerRow& operator=(const CustomerRow&) = delete;

    // The i-th customer of the row with its figure, standing at 40 + 160 i, 400.
    std::shared_ptr<Customer> NewCustomer(int i, int hearts)
    {
        auto c = std::make_shared<Customer>();
        CustomerProperties p;
        p.startHearts = hearts;
        p.heartRate = 1000.0f;
        c->SetProperties(p);
        c->AddAnimationImage(images.map[L"FIGURE"], nullptr, 0);
        c->SetPosition(40 + i * kSpacing, 400);
        return c;
    }
    void Add(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Bubble>& bubble)
    {
        customers.push_back(customer);
        bubbles.push_back(bubble);
    }
};

} // namespace customer_bench
