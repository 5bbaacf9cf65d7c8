// The layout reader: bands, way-points, work spots and the heroine's start spot.
#include "game/screen/ScreenLayout.h"

#include "framework/app/StringUtils.h"
#include "game/objects/SceneObjectList.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Brio {

namespace {

// A whole decimal number; false (value kept) when missing or not a number.
bool IntAttribute(const TiXmlElement* element, const char* name, int& out)
{
    const char* text = element->Attribute(name);
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

int IntOr(const TiXmlElement* element, const char* name, int fallback)
{
    int value = fallback;
    IntAttribute(element, name, value);
    return value;
}

std::vector<int> IntList(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? ParseIntegers(text) : std::vector<int>();
}

bool Fail(std::string* error, const std::string& file, const std::string& element, const std::string& fault)
{
    const std::string message = file + ": " + element + ": " + fault;
    OutputDebugStrF(L"%S\n", message.c_str());
    if (error)
        *error = message;
    return false;
}

std::string Where(const TiXmlElement* element)
{
    return StrFormat("<%s> line %d", element->Value(), element->Row());
}

// The first entry of `list` outside 0..count-1, if any: a link to a way-point or spot
// the file does not have would be dropped silently or read past the table.
const int* OutOfRange(const std::vector<int>& list, int count)
{
    for (const int& index : list)
        if (index < 0 || index >= count)
            return &index;
    return nullptr;
}

std::string RepeatedId(const char* what, int id, int firstLine)
{
    return StrFormat("%s id \"%d\" is given twice (first on line %d); one of them would be lost", what, id, firstLine);
}

// Every part between commas, periods and spaces, empty parts included.
std::vector<std::wstring> SplitAllowed(const std::wstring& text)
{
    std::vector<std::wstring> parts(1);
    for (wchar_t c : text) {
        if (c == L',' || c == L'.' || c == L' ')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

} // namespace

WorkSpot EmptyWorkSpot()
{
    WorkSpot spot;
    spot.index = -1;
    spot.layer = -1;
    return spot;
}

bool IsAllowed(const WorkSpot& spot, const std::wstring& name)
{
    const std::wstring wanted = WStringToLower(name);
    for (const auto& allowed : spot.allowedCharacters)
        if (WStringToLower(allowed) == wanted)
            return true;
    return false;
}

bool ReadLayout(const TiXmlElement* root, const std::string& name, ScreenLayout& out, SceneObjectList& objects,
    PointsSet& points, std::string* error)
{
    if (!root)
        return Fail(error, name, "root", "no root element");

    out.workSpots.clear();
    out.pathNodes.clear();
    out.pathLinks.clear();
    points.Reset();

    out.defaultCharacterSpot = -1;
    if (const TiXmlElement* start = root->FirstChildElement("DefaultCharacterPoint"))
        IntAttribute(start, "spot_index", out.defaultCharacterSpot);

    if (const TiXmlElement* layers = root->FirstChildElement("Layers")) {
        const int amount = IntOr(layers, "amount", 0);
        if (amount > ScreenLayout::kMaxAmount)
            return Fail(error, name, Where(layers), StrFormat("amount %d is over %d", amount, ScreenLayout::kMaxAmount));
        if (amount > 0) {
            objects.SetLayerCount(amount);
            for (const TiXmlElement* band = layers->FirstChildElement(); band; band = band->NextSiblingElement()) {
                const int id = IntOr(band, "id", -1);
                if (id >= 0 && id < amount)
                    objects.SetLayerThreshold(static_cast<unsigned>(id), IntOr(band, "val", -1));
            }
        }
    }

    if (const TiXmlElement* paths = root->FirstChildElement("Paths")) {
        const int n = IntOr(paths, "nodes", 0);
        if (n > ScreenLayout::kMaxNodes)
            return Fail(error, name, Where(paths), StrFormat("nodes %d is over %d", n, ScreenLayout::kMaxNodes));
        if (n > 0) {
            out.pathNodes.assign(static_cast<size_t>(n), IntPoint(0, 0));
            out.pathLinks.assign(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(n), 0));
            std::vector<int> seenOnLine(static_cast<size_t>(n), 0);
            for (const TiXmlElement* node = paths->FirstChildElement(); node; node = node->NextSiblingElement()) {
                int id = -1;
                if (!IntAttribute(node, "id", id) || id < 0 || id >= n)
                    return Fail(error, name, Where(node),
                        StrFormat("way-point id \"%s\" is not in 0..%d", node->Attribute("id") ? node->Attribute("id") : "", n - 1));
                if (seenOnLine[id])
                    return Fail(error, name, Where(node), RepeatedId("way-point", id, seenOnLine[id]));
                seenOnLine[id] = node->Row() > 0 ? node->Row() : 1;
                const std::vector<int> linked = IntList(node, "path");
                if (const int* missing = OutOfRange(linked, n))
                    return Fail(error, name, Where(node),
                        StrFormat("way-point %d: path names way-point %d, which is not in 0..%d", id, *missing, n - 1));
                out.pathNodes[id] = IntPoint(IntOr(node, "x", 0), IntOr(node, "y", 0));
                for (int j : linked)
                    out.pathLinks[id][j] = 1;
            }
            points.Load(out.pathNodes, out.pathLinks);
            points.SetRadius(200);
        }
    }

    out.spotDefaults.clear();

    if (const TiXmlElement* spots = root->FirstChildElement("WorkSpots")) {
        const int m = IntOr(spots, "amount", 0);
        if (m > ScreenLayout::kMaxAmount)
            return Fail(error, name, Where(spots), StrFormat("amount %d is over %d", m, ScreenLayout::kMaxAmount));
        if (m > 0) {
            LayoutSpot empty;
            empty.spot = EmptyWorkSpot();
            out.workSpots.assign(static_cast<size_t>(m), empty);
            const int nodes = static_cast<int>(out.pathNodes.size());
            std::vector<int> seenOnLine(static_cast<size_t>(m), 0);
            for (const TiXmlElement* item = spots->FirstChildElement(); item; item = item->NextSiblingElement()) {
                int id = -1;
                if (!IntAttribute(item, "id", id) || id < 0 || id >= m)
                    return Fail(error, name, Where(item),
                        StrFormat("work-spot id \"%s\" is not in 0..%d", item->Attribute("id") ? item->Attribute("id") : "", m - 1));
                if (seenOnLine[id])
                    return Fail(error, name, Where(item), RepeatedId("work-spot", id, seenOnLine[id]));
                seenOnLine[id] = item->Row() > 0 ? item->Row() : 1;
                LayoutSpot record;
                WorkSpot& spot = record.spot;
                spot.index = id;
                spot.position = IntPoint(IntOr(item, "x", 0), IntOr(item, "y", 0));
                record.secondPosition = spot.position;
                int x1 = 0, y1 = 0;
                if (IntAttribute(item, "x1", x1) && IntAttribute(item, "y1", y1))
                    record.secondPosition = IntPoint(x1, y1);
                spot.layer = IntOr(item, "layer", 0);
                if (spot.layer == -1)
                    spot.layer = objects.GetLayerForY(spot.position.mY);
                const char* orientation = item->Attribute("orientation");
                spot.orientation = orientation && StringToLower(orientation) == "topleft" ? 0 : 1;
                spot.nearest = IntList(item, "nearest");
                if (const int* missing = OutOfRange(spot.nearest, nodes))
                    return Fail(error, name, Where(item),
                        StrFormat("work spot %d: nearest names way-point %d, and the paths have %d", id, *missing, nodes));
                spot.neighbours = IntList(item, "neighbor");
                if (const int* missing = OutOfRange(spot.neighbours, m))
                    return Fail(error, name, Where(item),
                        StrFormat("work spot %d: neighbor names work spot %d, which is not in 0..%d", id, *missing, m - 1));
                if (const char* allow = item->Attribute("allow"))
                    spot.allowedCharacters = SplitAllowed(StringToWString(allow));
                const char* flip = item->Attribute("flip");
                spot.flip = flip && std::string(flip) == "true";
                out.workSpots[id] = record;
                const char* occupant = item->Attribute("default");
                if (occupant && *occupant)
                    out.spotDefaults[id] = WStringToLower(StringToWString(occupant));
            }
        }
    }
    return true;
}

bool LoadLayoutFile(const std::string& path, ScreenLayout& out, SceneObjectList& objects, PointsSet& points,
    std::string* error)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document))
        return Fail(error, path, "document", "cannot be read or parsed");
    return ReadLayout(document.RootElement(), path, out, objects, points, error);
}

} // namespace Brio
