// Fuzz target: the layout reader, the "Image" element reader and the heroine's config
// and animation readers on any document text.
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/SceneObjectList.h"
#include "game/screen/HeroineFiles.h"
#include "game/screen/ScreenLayout.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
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
        // An accepted layout holds each spot under its own index, and every list it
        // names points at a way-point or spot it has.
        const int nodes = static_cast<int>(layout.pathNodes.size());
        const int spots = static_cast<int>(layout.workSpots.size());
        for (int i = 0; i < spots; ++i) {
            const Brio::WorkSpot& spot = layout.workSpots[static_cast<size_t>(i)].spot;
            if (spot.index != -1 && spot.index != i)
                std::abort();
            for (int j : spot.nearest)
                if (j < 0 || j >= nodes)
                    std::abort();
            for (int j : spot.neighbours)
                if (j < 0 || j >= spots)
                    std::abort();
        }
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
