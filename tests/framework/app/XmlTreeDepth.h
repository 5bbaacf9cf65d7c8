#pragma once
// The depth of the tree the XML library built (the deepest chain of elements), walked
// without recursion, as deep trees are what the tests feed it.
#include "framework/app/XmlDocument.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Brio {

inline int TreeDepth(const TiXmlNode* node)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> open{{node, 0}};
    while (!open.empty()) {
        auto [at, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const TiXmlElement* child = at->FirstChildElement(); child; child = child->NextSiblingElement())
            open.emplace_back(child, depth + 1);
    }
    return deepest;
}

} // namespace Brio
