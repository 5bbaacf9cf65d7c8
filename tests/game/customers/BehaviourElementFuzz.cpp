// Feeds arbitrary bytes as a "UniqueData" element: each child becomes a behaviour
// through the registry, is copied, attached to a customer and followed through the
// customer's events.
#include "game/customers/Customer.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Brio::RegisterUniqueDataTypes(), true);
    (void)registered;
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return 0;
    auto customer = std::make_shared<Brio::Customer>();
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        Brio::UniqueDataPtr behaviour = Brio::CreateUniqueData(child);
        if (!behaviour)
            continue;
        customer->AddUniqueData(Brio::CloneUniqueData(behaviour.get()));
    }
    customer->Enter();
    customer->GiveMenu();
    for (int i = 0; i < 64; ++i) {
        customer->Update();
        if (i == 10)
            customer->ChangeHearts(-1);
        if (i == 30)
            customer->CheerUp();
    }
    customer->NotifyUniqueData();
    customer->ReenterUniqueData();
    customer->TriggerGrabbersAndFreezers();
    customer->ClearUniqueData();
    return 0;
}
