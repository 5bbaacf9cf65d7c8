// Fuzz target: the rush configuration and the three interior readers on any document
// text. The first byte chooses the reader, the rest is the document.
#include "game/screen/RushMeter.h"
#include "game/screen/ScreenInterior.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), document))
        return 0;
    const TiXmlElement* root = document.RootElement();
    std::string error;
    switch (data[0] % 4) {
    case 0: {
        Brio::RushMeter meter;
        if (meter.LoadFromElement(root, "fuzz")) {
            // Drive it: every action a few times, through a start and a drain.
            for (size_t i = 0; i < meter.GetActionCount() * 4; ++i)
                meter.OnAction(static_cast<int>(i % (meter.GetActionCount() + 1)));
            meter.StartWork();
            for (int i = 0; i < 300; ++i)
                meter.ProgressMeter::Update();
            (void)meter.GetDenomination(-1);
        }
        break;
    }
    case 1: {
        std::map<std::wstring, std::shared_ptr<Brio::InteriorUpgradeInfo>> items;
        (void)Brio::ReadInteriorItems(root, "fuzz", items, error);
        break;
    }
    case 2: {
        std::map<std::wstring, std::vector<Brio::ImageObjectDescList>> images;
        std::map<std::wstring, std::wstring> icons;
        (void)Brio::ReadInteriorImages(root, "fuzz", images, icons, error);
        break;
    }
    default: {
        std::map<std::wstring, std::shared_ptr<Brio::InteriorImprovement>> improvements;
        (void)Brio::ReadInteriorImprovements(root, "fuzz", improvements, error);
        break;
    }
    }
    return 0;
}
