// Feeds arbitrary bytes to the third-person bubble reader, dresses a customer's
// bubble and a phone bubble with the result and draws both once.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/TPSBubble.h"
#include "game/customers/TPSCustomer.h"
#include "game/food/BakeryProduct.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class Phone : public Brio::PhoneBubbleSource
{
public:
    std::vector<std::shared_ptr<Brio::Product>> GetOrderProducts() override
    {
        return {std::make_shared<Brio::BakeryProduct>(), std::make_shared<Brio::BakeryProduct>()};
    }
    bool IsRinging() override { return false; }
    bool IsOrderTaken() override { return true; }
    int GetHearts() override { return 2; }
    void RequestHeroine() override {}
    bool HitTest(int, int) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto look = Brio::ParseTPSBubble(std::string(reinterpret_cast<const char*>(data), size), L"fuzz");
    if (!look)
        return 0;
    auto customer = std::make_shared<Brio::TPSCustomer>();
    customer->SetHearts(3);
    customer->AppendOrderPart({std::make_shared<Brio::BakeryProduct>(), std::make_shared<Brio::BakeryProduct>()});
    customer->GiveMenu();
    auto bubble = std::make_shared<Brio::TPSBubble>(customer);
    bubble->CopyFromTemplate(*look);
    bubble->SetCustomer(customer);
    bubble->LoadImages();
    bubble->RefreshItems();
    bubble->Update();
    Phone phone;
    Brio::PhoneBubble phoneBubble(&phone);
    phoneBubble.CopyFromTemplate(*look);
    phoneBubble.RefreshItems();
    phoneBubble.RefreshHearts();
    phoneBubble.SetCount(3);
    phoneBubble.SetPositionF(10, 10);
    static Brio::MemoryImage target;
    if (target.GetWidth() == 0)
        target.Create(64, 64);
    Brio::Graphics g(&target);
    bubble->Draw(&g);
    phoneBubble.Draw(&g);
    return 0;
}
