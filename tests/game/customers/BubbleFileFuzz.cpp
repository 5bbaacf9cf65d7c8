// Feeds arbitrary bytes to the bubble file reader and draws the result once.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.FirstChildElement("Bubble");
    if (!root)
        return 0;
    Brio::Bubble bubbleTemplate;
    bubbleTemplate.Load(root);
    auto customer = std::make_shared<Brio::Customer>();
    customer->SetHearts(3);
    auto bubble = std::make_shared<Brio::Bubble>(bubbleTemplate);
    bubble->SetCustomer(customer);
    bubble->LoadImages();
    bubble->StartFlashing(true);
    for (int i = 0; i < 3; ++i)
        bubble->Update();
    static Brio::MemoryImage target;
    if (target.GetWidth() == 0)
        target.Create(64, 64);
    Brio::Graphics g(&target);
    bubble->Draw(&g);
    return 0;
}
