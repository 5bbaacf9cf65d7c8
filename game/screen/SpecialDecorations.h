#pragma once
// The special cake decorations the heroine's manager keeps: the decorations and the
// templates (two files of "SpecialDecorations"), the templates offered on the current
// day, a random pick among them and the replacement of an ordered decoration the
// decoration station cannot make. Random picks come from seeded generators, so a day
// replays exactly.

#include "framework/app/MersenneTwister.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class SpecialCakeDecoration;

class SpecialDecorations
{
public:
    using DecorationPtr = std::shared_ptr<SpecialCakeDecoration>;
    using DecorationMap = std::map<std::wstring, DecorationPtr>;
    static constexpr const wchar_t* kDecorationsFile = L"Data/Resources/MiraStation/SpecialDecorations.xml";
    static constexpr const wchar_t* kTemplatesFile = L"Data/Resources/MiraStation/SpecialDecorationsTemplates.xml";
    // The named generator the day's pick draws from.
    static constexpr uint32_t kPickGenerator = 3;

    // Each empties its map first; a missing or unreadable file leaves it empty (logged).
    void LoadSpecialDecorations(const std::wstring& path);
    void LoadSpecialDecorationTemplates(const std::wstring& path);
    // The shared empty pointer for a name that is not a key (exact, case-sensitive).
    const DecorationPtr& GetSpecialDecoration(const std::wstring& name) const;
    const DecorationPtr& GetSpecialDecorationTemplate(const std::wstring& name) const;
    // The templates whose sublevel list holds the day's id (-1 without a day).
    void CollectDayDecorations(int sublevelId);
    // A day decoration for the product (any when empty), uniform among the candidates.
    DecorationPtr PickDayDecoration(const std::wstring& productName) const;
    // What the decoration station paints on a cake: a decoration that lists the cake
    // among its shapes (any for an empty name), uniform among them, from the same
    // generator; null when none does.
    DecorationPtr PickDecoration(const std::wstring& cakeName) const;
    // What the decoration station paints on a day that offers templates: one of the
    // day's templates listing the cake (any for an empty name), uniform among them, as
    // the decoration of its name when there is one; on a day without templates, the
    // pick above. Null when no candidate is left.
    DecorationPtr PickStationDecoration(const std::wstring& cakeName) const;
    // The decoration a customer's special order names, after ResolveOrderDecoration;
    // null for an unknown name.
    DecorationPtr FindSpecialOrder(const std::wstring& id);
    // Replaces an ordered decoration whose product the station does not offer with one
    // whose product it offers; `offeredFoods` are the station's selected button foods.
    void ResolveOrderDecoration(std::wstring& name, const std::vector<std::wstring>& offeredFoods);
    // The same with the first placed decoration station; nothing changes without one.
    void ResolveOrderDecoration(std::wstring& name);
    // Restarts the replacement's generator, so a replayed day picks alike.
    void Seed(uint32_t seed) { replaceRandom.Seed(seed); }

    const DecorationMap& GetDecorations() const { return decorations; }
    const DecorationMap& GetTemplates() const { return decorationTemplates; }
    const std::deque<DecorationPtr>& GetDayDecorations() const { return dayDecorations; }

private:
    static void Load(const std::wstring& path, DecorationMap& into);

    DecorationMap decorationTemplates;
    DecorationMap decorations;
    std::deque<DecorationPtr> dayDecorations;
    MersenneTwister replaceRandom;
};

// Whether the decoration is made on that product (letter case ignored).
bool DecorationMatchesProduct(SpecialCakeDecoration& decoration, const std::wstring& productName);

} // namespace Brio
