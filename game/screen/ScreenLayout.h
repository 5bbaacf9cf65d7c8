#pragma once
// A screen's layout file: the Y bands that choose a moving object's layer, the
// way-point graph the heroine walks, the work spots where equipment and customers
// stand, and the heroine's start spot. Read through TinyXML; the bands go straight
// into the screen's SceneObjectList.

#include "game/equipment/EquipmentHost.h"
#include "game/screen/FloydPaths.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class SceneObjectList;

// Spot records as the layout gives them: the shared WorkSpot plus what only the
// screen reads (the second point and the orientation word).
struct LayoutSpot
{
    WorkSpot spot;
    IntPoint secondPosition;
};

// An empty record: index and layer -1.
WorkSpot EmptyWorkSpot();
// Case-blind membership in the spot's allowed names.
bool IsAllowed(const WorkSpot& spot, const std::wstring& name);

struct ScreenLayout
{
    // Larger graphs than the path store takes are refused before anything is built.
    static constexpr int kMaxNodes = 100;
    // A work-spot or band count above this is taken for a broken file.
    static constexpr int kMaxAmount = 1000;

    int defaultCharacterSpot = -1;
    std::deque<IntPoint> pathNodes;
    FloydPaths::Matrix pathLinks;
    std::vector<LayoutSpot> workSpots;
    std::map<int, std::wstring> spotDefaults;
};

// Reads the layout document at `path` into `out`, the bands into `objects` and the
// graph into `points` (nearest-point radius 200). False with `error` naming the file,
// the element and the fault when the file cannot be read, a count is out of bounds,
// an index is out of range or given twice, or a path, nearest or neighbour list names
// a way-point or spot the file does not have; what was read before the fault stays,
// and nothing is touched when the file does not load.
bool LoadLayoutFile(const std::string& path, ScreenLayout& out, SceneObjectList& objects, PointsSet& points,
    std::string* error);
// The same from a parsed root element; `name` stands for the file in messages.
bool ReadLayout(const TiXmlElement* root, const std::string& name, ScreenLayout& out, SceneObjectList& objects,
    PointsSet& points, std::string* error);

} // namespace Brio
