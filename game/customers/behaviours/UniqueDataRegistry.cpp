// The behaviour registry and the registration of the 26 behaviour classes.
#include "game/customers/behaviours/UniqueDataRegistry.h"

#include "framework/app/StringUtils.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/customers/behaviours/CopyOrder.h"
#include "game/customers/behaviours/Dude.h"
#include "game/customers/behaviours/Freezer.h"
#include "game/customers/behaviours/Lena.h"
#include "game/customers/behaviours/MenuHelper.h"
#include "game/customers/behaviours/MoneyGrabber.h"
#include "game/customers/behaviours/Mutator.h"
#include "game/customers/behaviours/Ninja.h"
#include "game/customers/behaviours/Pirate.h"
#include "game/customers/behaviours/SRStarter.h"
#include "game/customers/behaviours/Twiner.h"
#include "game/customers/behaviours/Vip.h"
#include "game/customers/behaviours/DCWatcher.h"
#include "game/customers/behaviours/MiraLover.h"
#include "game/customers/behaviours/Politician.h"
#include "game/customers/behaviours/ScenarioHolder.h"
#include "game/customers/behaviours/HeartGiver.h"
#include "game/customers/behaviours/FortuneTeller.h"
#include "game/customers/behaviours/Cameraman.h"
#include "game/customers/behaviours/Stuntman.h"
#include "game/customers/behaviours/Fireman.h"
#include "game/customers/behaviours/Jack.h"
#include "game/customers/behaviours/Disliker.h"
#include "game/customers/behaviours/HeartRemover.h"
#include "game/customers/behaviours/SomebodyLover.h"
#include "game/customers/behaviours/Tutorialman.h"
#include "game/customers/effects/CustomerSmoke.h"

#include <tinyxml.h>

#include <cwctype>
#include <map>

namespace Brio {

namespace {

struct Creators
{
    UniqueDataCreate create = nullptr;
    UniqueDataCopy copy = nullptr;
};

std::map<std::wstring, Creators>& Registry()
{
    static std::map<std::wstring, Creators> registry;
    return registry;
}

std::wstring LowerKey(const std::wstring& key)
{
    std::wstring lower = key;
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return lower;
}

// Tags are widened byte for byte, as every value read from XML.
std::wstring WidenBytes(const char* text)
{
    std::wstring wide;
    for (const char* p = text ? text : ""; *p; ++p)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return wide;
}

} // namespace

void RegisterUniqueDataCreator(const std::wstring& key, UniqueDataCreate create, UniqueDataCopy copy)
{
    Registry()[LowerKey(key)] = Creators{create, copy};
}

size_t GetUniqueDataRegistrySize() { return Registry().size(); }

UniqueDataPtr CreateUniqueData(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    const std::wstring tag = WidenBytes(element->Value());
    auto it = Registry().find(LowerKey(tag));
    // Named as the attribute readers name theirs: the sublevel file, the customer, the tag.
    const auto skipped = [element](const wchar_t* why) {
        const BehaviourSourcePtr source = DescribeBehaviourElement(element);
        OutputDebugStrF(L"sublevel file \"%ls\", customer \"%ls\", behaviour \"%ls\" (line %d): %ls; skipped\n",
            source->file.empty() ? L"(unnamed)" : source->file.c_str(), source->customer.c_str(),
            source->behaviour.c_str(), source->line, why);
    };
    if (it == Registry().end() || !it->second.create) {
        skipped(L"no behaviour of that name");
        return nullptr;
    }
    UniqueDataPtr behaviour = it->second.create();
    if (!behaviour)
        return nullptr;
    if (!behaviour->Load(element)) {
        skipped(L"refused by its reader (a required attribute is missing)");
        return nullptr;
    }
    return behaviour;
}

UniqueDataPtr CloneUniqueData(const UniqueData* behaviour)
{
    if (!behaviour)
        return nullptr;
    for (const auto& [key, creators] : Registry())
        if (creators.copy)
            if (UniqueDataPtr copy = creators.copy(behaviour))
                return copy;
    return nullptr;
}

void RegisterUniqueDataTypes()
{
    UDDummy<SRStarter>::RegisterUD(L"SRStarter");
    UDDummy<MoneyGrabber>::RegisterUD(L"MoneyGrabber");
    UDDummy<Ninja>::RegisterUD(L"Ninja");
    UDDummy<Dude>::RegisterUD(L"Dude");
    UDDummy<Freezer>::RegisterUD(L"Freezer");
    UDDummy<Lena>::RegisterUD(L"Lena");
    UDDummy<MenuHelper>::RegisterUD(L"MenuHelper");
    UDDummy<Mutator>::RegisterUD(L"Mutator");
    UDDummy<Pirate>::RegisterUD(L"Pirate");
    UDDummy<CopyOrder>::RegisterUD(L"CopyOrder");
    UDDummy<Twiner>::RegisterUD(L"Twiner");
    UDDummy<Vip>::RegisterUD(L"VIP");
    UDDummy<DCWatcher>::RegisterUD(L"DCWatcher");
    UDDummy<MiraLover>::RegisterUD(L"MiraLover");
    UDDummy<Politician>::RegisterUD(L"Politician");
    UDDummy<ScenarioHolder>::RegisterUD(L"ScenarioHolder");
    UDDummy<HeartGiver>::RegisterUD(L"HeartGiver");
    UDDummy<FortuneTeller>::RegisterUD(L"FortuneTeller");
    UDDummy<Cameraman>::RegisterUD(L"Cameraman");
    UDDummy<Stuntman>::RegisterUD(L"Stuntman");
    UDDummy<Fireman>::RegisterUD(L"Fireman");
    UDDummy<Jack>::RegisterUD(L"Jack");
    UDDummy<Disliker>::RegisterUD(L"Disliker");
    UDDummy<HeartRemover>::RegisterUD(L"HeartRemover");
    UDDummy<SomebodyLover>::RegisterUD(L"SomebodyLover");
    UDDummy<Tutorialman>::RegisterUD(L"Tutorialman");
    CustomerManager::SetFortuneTellerQuery(
        [](const Customer& customer) { return customer.FindUniqueData<FortuneTeller>() != nullptr; });
    // The third-person order making asks these of the customer it orders for.
    SetDCWatcherQuery([](const Customer& customer) { return customer.HasDCWatcher(); });
    SetCopyOrderQuery([](const Customer& customer) { return customer.GetCopyOrder() != nullptr; });
    SetUniqueDataFactory(&CreateUniqueData);
    SetCustomerSmokeLoader(&LoadCustomerSmoke);
}

} // namespace Brio
