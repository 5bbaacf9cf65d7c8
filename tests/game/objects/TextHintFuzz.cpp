// Fuzz target: the text hint readers (plain and animated) on any document text.
#include "game/objects/ImageObjectTextBox.h"
#include "libCore/Xml/XmlDocument.h"
#include "tests/game/objects/ObjectTestSupport.h"
#include "tests/game/objects/RecordingHosts.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Brio::testing_objects::MapImages images = [] {
        Brio::testing_objects::MapImages m;
        m.images[L"HINT_BG"] = Brio::testing_objects::SolidImage(16, 8, 0xFF808080, 2, 1);
        return m;
    }();
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.RootElement();
    // Every element is read alike and each bakes a picture of up to the screen's size, so
    // a few elements reach every path; more would only repeat the baking.
    int elements = 0;
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e && elements < 4;
         e = e->NextSiblingElement(), ++elements) {
        Brio::ImageObjectTextBox box;
        box.mImages = &images;
        box.LoadExtra(e);
        box.Update();
        Brio::ImageObjectAnimatedTextBox hint;
        hint.mImages = &images;
        hint.LoadExtra(e);
        hint.Update();
    }
    return 0;
}
