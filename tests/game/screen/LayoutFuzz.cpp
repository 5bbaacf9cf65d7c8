// Fuzz target: the layout reader, the "Image" element reader and the heroine's config
// and animation readers on any document text.
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/SceneObjectList.h"
#include "game/screen/HeroineFiles.h"
#include "game/screen/ScreenLayout.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::ScreenLayout layout;
    Brio::SceneObjectList objects;
    Brio::PointsSet points;
    std::string error;
    if (Brio::ReadLayout(document.RootElement(), "fuzz", layout, objects, points, &error)) {
        const int n = points.GetNodeCount();
        for (int i = 0; i < n; i += 7)
            (void)points.GetPathPoints(i, n - 1 - i);
        (void)points.FindNearestPoint(10, 10);
    }
    const Brio::ImageObjectDescList descs = Brio::ReadImageObjectDescList(document.RootElement(), "", true);
    Brio::HeroineConfig config;
    std::string heroineError;
    if (Brio::ReadHeroineConfig(document.RootElement(), "fuzz", config, &heroineError))
        (void)Brio::ResolveHeroineAnimations(descs, config.animOrder);
    for (int n = 0; n < Brio::Character::kShoesAnimationCount; ++n)
        (void)Brio::FindShoesAnimation(descs, n);
    return 0;
}
