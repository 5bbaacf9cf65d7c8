// Fuzz target: the layout reader and the "Image" element reader on any document text.
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/SceneObjectList.h"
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
    (void)Brio::ReadImageObjectDescList(document.RootElement(), "", true);
    return 0;
}
