// The shape scan against the XML library it guards: whenever the scan lets a text
// through, the library's tree is exactly as deep as the scan said (so never deeper than
// the bound) and holds no more attributes or nodes than were counted. The library parses
// only what the scan let through, so a disagreement shows here before a stack overflow.
#include "framework/app/XmlDocument.h"
#include "tests/framework/app/XmlTreeDepth.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TreeCounts
{
    size_t mostAttributes = 0;
    size_t attributes = 0;
    size_t nodes = 0;
};

TreeCounts Count(const TiXmlNode* root)
{
    TreeCounts counts;
    std::vector<const TiXmlNode*> open{root};
    while (!open.empty()) {
        const TiXmlNode* node = open.back();
        open.pop_back();
        if (const TiXmlElement* element = node->ToElement()) {
            size_t attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                ++attributes;
            counts.attributes += attributes;
            counts.mostAttributes = std::max(counts.mostAttributes, attributes);
        }
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            ++counts.nodes;
            open.push_back(child);
        }
    }
    return counts;
}

[[noreturn]] void Disagree(const char* what, size_t scanned, size_t built)
{
    std::fprintf(stderr, "the scan and the library disagree on the %s: scanned %zu, built %zu\n", what, scanned,
        built);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Brio::XmlShape shape = Brio::ScanXmlShape(text.c_str());
    if (shape.depth > Brio::kMaxXmlNesting || shape.mostAttributes > Brio::kMaxXmlAttributesPerElement ||
        shape.attributes > Brio::kMaxXmlAttributesPerFile || shape.nodes > Brio::kMaxXmlNodesPerFile)
        return 0;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const int depth = Brio::TreeDepth(&document);
    if (depth != shape.depth)
        Disagree("depth", static_cast<size_t>(shape.depth), static_cast<size_t>(depth));
    const TreeCounts built = Count(&document);
    if (built.mostAttributes > shape.mostAttributes)
        Disagree("attributes of one element", shape.mostAttributes, built.mostAttributes);
    if (built.attributes > shape.attributes)
        Disagree("attributes", shape.attributes, built.attributes);
    if (built.nodes > shape.nodes)
        Disagree("nodes", shape.nodes, built.nodes);
    return 0;
}
