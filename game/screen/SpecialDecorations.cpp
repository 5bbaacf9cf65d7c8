// Loading, the day's list, the day's pick and the order replacement of special
// cake decorations.
#include "game/screen/SpecialDecorations.h"

#include "framework/app/PseudoRandGenerator.h"
#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/SpecialCakeDecoration.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {
const SpecialDecorations::DecorationPtr kNoDecoration;

// One of the candidates, uniform among them, from the decorations' own generator; null
// for none.
SpecialDecorations::DecorationPtr PickUniform(const std::vector<SpecialDecorations::DecorationPtr>& candidates)
{
    if (candidates.empty())
        return nullptr;
    const uint32_t i
        = RandomGenerators::Random(SpecialDecorations::kPickGenerator, 0, static_cast<uint32_t>(candidates.size()));
    return candidates[std::min<size_t>(i, candidates.size() - 1)];
}
} // namespace

bool DecorationMatchesProduct(SpecialCakeDecoration& decoration, const std::wstring& productName)
{
    return WStringToLower(decoration.GetProduct().second) == WStringToLower(productName);
}

void SpecialDecorations::Load(const std::wstring& path, DecorationMap& into)
{
    into.clear();
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%s: special decorations do not load\n", path.c_str());
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("SpecialDecorations");
    if (!root) {
        OutputDebugStrF(L"%s: no <SpecialDecorations> element\n", path.c_str());
        return;
    }
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        auto decoration = std::make_shared<SpecialCakeDecoration>();
        if (decoration->ReadXml(e))
            into[decoration->GetName()] = decoration;
    }
}

void SpecialDecorations::LoadSpecialDecorations(const std::wstring& path)
{
    Load(path, decorations);
}

void SpecialDecorations::LoadSpecialDecorationTemplates(const std::wstring& path)
{
    Load(path, decorationTemplates);
}

const SpecialDecorations::DecorationPtr& SpecialDecorations::GetSpecialDecoration(const std::wstring& name) const
{
    auto found = decorations.find(name);
    return found == decorations.end() ? kNoDecoration : found->second;
}

const SpecialDecorations::DecorationPtr& SpecialDecorations::GetSpecialDecorationTemplate(
    const std::wstring& name) const
{
    auto found = decorationTemplates.find(name);
    return found == decorationTemplates.end() ? kNoDecoration : found->second;
}

void SpecialDecorations::CollectDayDecorations(int sublevelId)
{
    dayDecorations.clear();
    for (const auto& [name, decoration] : decorationTemplates) {
        const std::vector<int>& days = decoration->GetSublevels();
        if (std::find(days.begin(), days.end(), sublevelId) != days.end())
            dayDecorations.push_back(decoration);
    }
}

SpecialDecorations::DecorationPtr SpecialDecorations::PickDayDecoration(const std::wstring& productName) const
{
    std::vector<DecorationPtr> candidates;
    for (const DecorationPtr& d : dayDecorations)
        if (productName.empty() || DecorationMatchesProduct(*d, productName))
            candidates.push_back(d);
    return PickUniform(candidates);
}

SpecialDecorations::DecorationPtr SpecialDecorations::PickDecoration(const std::wstring& cakeName) const
{
    std::vector<DecorationPtr> candidates;
    for (const auto& [name, decoration] : decorations)
        if (cakeName.empty() || decoration->HasShape(cakeName))
            candidates.push_back(decoration);
    return PickUniform(candidates);
}

SpecialDecorations::DecorationPtr SpecialDecorations::PickStationDecoration(const std::wstring& cakeName) const
{
    if (dayDecorations.empty())
        return PickDecoration(cakeName);
    std::vector<DecorationPtr> candidates;
    for (const DecorationPtr& d : dayDecorations)
        if (cakeName.empty() || d->HasShape(cakeName))
            candidates.push_back(d);
    DecorationPtr picked = PickUniform(candidates);
    if (!picked)
        return nullptr;
    const DecorationPtr& own = GetSpecialDecoration(picked->GetName());
    return own ? own : picked;
}

SpecialDecorations::DecorationPtr SpecialDecorations::FindSpecialOrder(const std::wstring& id)
{
    std::wstring name = id;
    ResolveOrderDecoration(name);
    return GetSpecialDecoration(name);
}

void SpecialDecorations::ResolveOrderDecoration(std::wstring& name, const std::vector<std::wstring>& offeredFoods)
{
    auto ordered = decorations.find(name);
    if (ordered == decorations.end())
        return;
    std::vector<std::wstring> offered;
    for (const std::wstring& food : offeredFoods)
        offered.push_back(WStringToLower(food));
    std::map<std::wstring, DecorationPtr> candidates;
    for (const auto& [key, decoration] : decorations) {
        const std::wstring product = WStringToLower(decoration->GetProduct().second);
        if (std::find(offered.begin(), offered.end(), product) != offered.end())
            candidates[product] = decoration;
    }
    if (candidates.empty() || candidates.count(WStringToLower(ordered->second->GetProduct().second)))
        return;
    auto pick = candidates.begin();
    std::advance(pick, replaceRandom.Next() % candidates.size());
    name = pick->second->GetName();
}

void SpecialDecorations::ResolveOrderDecoration(std::wstring& name)
{
    const EquipmentPtr& station = GetEquipmentManager().FindEquipmentByGroup(L"mirastation");
    if (station)
        ResolveOrderDecoration(name, station->GetSelectedButtonFoods());
}

} // namespace Brio
