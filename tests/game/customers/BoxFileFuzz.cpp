// Feeds arbitrary bytes to the box file reader, then runs the box through a serving.
#include "game/customers/Box.h"
#include "game/food/Food.h"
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
    Brio::Box boxTemplate;
    if (!boxTemplate.ReadTemplate(document.FirstChildElement("BoxTemplate"), L"fuzz"))
        return 0;
    Brio::Box box(boxTemplate);
    box.SetOwner(nullptr);
    box.SetPositionF(10.0f, 10.0f);
    box.SetProduct(std::make_shared<Brio::Food>(L"Tea"), L"Tea");
    box.StartWait();
    for (int i = 0; i < 4; ++i) {
        box.BoxIt();
        box.Update();
        box.Draw(nullptr);
    }
    return 0;
}
