// Feeds arbitrary bytes to the station template reader, element by element, and
// clones and steps what it builds. Every image id that starts with "I" names a
// four-cel picture, so the frame and offset paths are read too. Product stations make,
// run, rush and draw once, so their trays, bars, doors and the cookie oven are run;
// a drink machine prepares a drink, a server is used once and the shop pictures built.
// run, rush and draw once, so their trays, bars, doors and the cookie oven are run.
// Every station is also placed, hovered, pressed and handed a food; a phone takes a
// call and is answered, so its ring, dictation and patience run.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/stations/AutoServer.h"
#include "game/equipment/stations/DrinkMachine.h"
#include "game/equipment/stations/Phone.h"
#include "game/food/FoodManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class FuzzImages : public Brio::ImageSource
{
public:
    FuzzImages()
    {
        std::vector<uint32_t> bits(8 * 32, 0xFF808080u);
        image->SetBits(bits.data(), 8, 32, true);
        image->mNumRows = 4;
    }
    Brio::SharedImageRef GetImageResource(const std::wstring& id) override
    {
        return !id.empty() && id[0] == L'I' ? image : nullptr;
    }
    std::shared_ptr<Brio::MemoryImage> image = std::make_shared<Brio::MemoryImage>();
};

class FuzzCall : public Brio::EquipmentPhoneCall
{
public:
    int GetOrderCount() override { return 2; }
    bool HasFirstItem() override { return true; }
    std::shared_ptr<Brio::Product> BuildFirstCake(const std::map<std::wstring, std::vector<std::wstring>>&) override
    {
        return cake;
    }
    int GetDifficulty() override { return 0; }
    std::shared_ptr<Brio::Product> cake = std::make_shared<Brio::Food>(L"dough");
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzImages images;
    static bool seeded = [] {
        Brio::GetFoodManager()->AddFood(std::make_shared<Brio::Food>(L"dough"));
        Brio::SetEquipmentImages(&images);
        return true;
    }();
    (void)seeded;
    static std::unique_ptr<Brio::MemoryImage> target = [] {
        auto image = std::make_unique<Brio::MemoryImage>();
        image->Create(32, 32);
        return image;
    }();
    static Brio::Graphics graphics(target.get());
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.FirstChildElement("Equipment");
    if (!root)
        return 0;
    for (const TiXmlNode* node = root->FirstChild(); node; node = node->NextSibling()) {
        std::wstring error;
        for (bool thirdPerson : {false, true})
            if (auto equipment = Brio::CreateEquipmentFromXml(node, thirdPerson, &error)) {
                auto clone = Brio::CloneEquipment(*equipment);
                clone->ReloadImages();
                clone->SetPosition(100, 100);
                clone->Update();
                // The product parts: trays, bars, doors and their timed cues.
                clone->MakeProduct(L"x");
                for (int i = 0; i < 3; ++i)
                    clone->Update();
                clone->SetRushMode(true);
                clone->Update();
                clone->Draw(&graphics);
                clone->SetRushMode(false);
                clone->TakeAllProducts();
                // The kinds' own paths: a drink through its preparation, a server's
                // uses, and the shop pictures.
                if (auto* machine = dynamic_cast<Brio::DrinkMachine*>(clone.get()))
                    if (!machine->GetDrinkList().empty()) {
                        machine->MakeDrink(machine->GetDrinkList().begin()->first);
                        for (int i = 0; i < 12; ++i)
                            machine->Update();
                        machine->Draw(&graphics);
                    }
                if (auto* server = dynamic_cast<Brio::AutoServer*>(clone.get())) {
                    server->ReloadImages();
                    server->FireScheduledCommand();
                    server->DrawForPicture(&graphics);
                }
                clone->LoadShopImage(false);
                clone->GetShopImage(true);
                clone->LoadShopExchangeImage(true);
                clone->ReloadImages();
                for (int point : {101, 110, 140}) {
                    clone->MouseEnter(point, point);
                    clone->MouseDown(point, point, 0, 1);
                }
                clone->AcceptProduct(std::make_shared<Brio::Food>(L"dough"), 0);
                if (auto* phone = dynamic_cast<Brio::Phone*>(clone.get())) {
                    FuzzCall call;
                    phone->TakeOrder(call);
                    phone->Answer();
                    for (int i = 0; i < 5; ++i)
                        phone->Update();
                    phone->AcceptProduct(call.cake, 0);
                    phone->Draw(&graphics);
                }
                for (int i = 0; i < 3; ++i)
                    clone->Update();
                clone->Draw(&graphics);
            }
    }
    return 0;
}
