// Feeds arbitrary bytes to the effect readers (ice, lock, mutation, delirium and a
// template's smoke element), then runs each effect over a customer for a while.
#include "game/customers/Customer.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/CustomerSmoke.h"
#include "game/customers/effects/Delirium.h"
#include "game/customers/effects/Ice.h"
#include "game/customers/effects/Mutation.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    auto ice = std::make_shared<Brio::Ice>();
    auto locker = std::make_shared<Brio::CustomerLocker>();
    auto mutation = std::make_shared<Brio::Mutation>();
    auto delirium = std::make_shared<Brio::Delirium>();
    ice->ReadDocument(document, L"fuzz");
    locker->ReadDocument(document, L"fuzz");
    mutation->ReadDocument(document, L"fuzz");
    delirium->ReadDocument(document, L"fuzz");
    std::shared_ptr<Brio::CustomerSmoke> smoke;
    if (const TiXmlElement* root = document.RootElement())
        smoke = Brio::LoadCustomerSmoke(root->FirstChildElement("Smoke") ? root->FirstChildElement("Smoke") : root);
    auto customer = std::make_shared<Brio::Customer>();
    customer->CreateIce(ice);
    customer->CreateLock(locker);
    customer->CreateSmoke(smoke);
    customer->SetMutation(mutation);
    customer->CreateDelirium(delirium);
    customer->GiveMenu();
    customer->Freeze();
    customer->StartSmoke();
    for (int i = 0; i < 64; ++i) {
        customer->Update();
        customer->Draw(nullptr);
        customer->DrawDelirium(nullptr);
        if (i == 20)
            customer->Unfreeze(true);
    }
    customer->StopSmoke();
    return 0;
}
