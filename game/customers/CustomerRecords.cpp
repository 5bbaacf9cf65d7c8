// Customer records and the two tables' loaders.
#include "game/customers/CustomerRecords.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManager.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>

namespace Brio {

namespace {

CustomerSmokeLoader& SmokeLoader()
{
    static CustomerSmokeLoader loader;
    return loader;
}

const wchar_t* const kStateNames[] = {L"ID_HAPPY", L"ID_IDLE", L"ID_UPSET", L"ID_MENU", L"ID_EATING",
    L"ID_DRINKING", L"ID_AWAY1", L"ID_AWAY2"};

bool DefaultManifestParser(const std::string& path)
{
    if (!gBrioAppBase || !gBrioAppBase->mResourceManager)
        return false;
    return gBrioAppBase->mResourceManager->ParseResourceManifest(path);
}

// Offsets from a file may be anything: the sum saturates instead of overflowing.
int AddSaturated(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

std::wstring Describe(const std::wstring& file) { return file.empty() ? std::wstring(L"(element)") : file; }

} // namespace

const wchar_t* const CustomerTables::kFolder = L"Data/Resources/Customers/";

void SetCustomerSmokeLoader(CustomerSmokeLoader loader) { SmokeLoader() = std::move(loader); }

int GetStateForAnimationName(const std::wstring& id)
{
    for (int i = 0; i < 8; ++i)
        if (id == kStateNames[i])
            return i;
    if (id == L"ID_SPECIAL")
        return STATE_SPECIAL;
    if (id == L"ID_SPECIAL2")
        return STATE_SPECIAL2;
    return STATE_NONE;
}

bool IsConfinedDataPath(const std::wstring& path)
{
    if (path.empty() || path[0] == L'/' || path[0] == L'\\' || path.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = path.size();
        if (path.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// ---- CustomerProperties ----

bool CustomerProperties::Load(const TiXmlElement* element, const std::wstring& file, bool offsets)
{
    // What a customer can live with: hearts 0 to 5, patience and times of at most a day,
    // a tip of at most 1000 a heart. A difficulty's offsets may go as far the other way.
    constexpr int kHearts = 5, kMoney = 1000000, kReaction = 100, kMenu = 1000000, kSeats = 63;
    constexpr float kSeconds = 86400.0f, kTip = 1000.0f;
    const int heartsLow = offsets ? -kHearts : 0, moneyLow = offsets ? -kMoney : 0;
    const float secondsLow = offsets ? -kSeconds : 0.0f, tipLow = offsets ? -kTip : 0.0f;
    ReadBoundedXmlNumber(element, "startHearts", startHearts, heartsLow, kHearts, file);
    ReadBoundedXmlNumber(element, "heartRate", heartRate, secondsLow, kSeconds, file);
    ReadBoundedXmlNumber(element, "startMoney", startMoney, moneyLow, kMoney, file);
    ReadBoundedXmlNumber(element, "startTime", startTime, secondsLow, kSeconds, file);
    const std::pair<const char*, int> reactionNames[] = {{"interaction", REACTION_INTERACTION},
        {"treatReaction", REACTION_TREAT}, {"tvReaction", REACTION_TV}, {"tvPreferernce", REACTION_TV_PREFERENCE},
        {"drinkReaction", REACTION_DRINK}};
    for (const auto& [name, index] : reactionNames)
        ReadBoundedXmlNumber(element, name, reactions[static_cast<size_t>(index)], -kReaction, kReaction, file);
    ReadBoundedXmlNumber(element, "tip", tip, tipLow, kTip, file);
    ReadBoundedXmlNumber(element, "menu", menu, -kMenu, kMenu, file);
    ReadBoundedXmlNumber(element, "menuRate", menuRate, secondsLow, kSeconds, file);
    std::wstring dialog;
    if (ReadXmlWString(element, L"tutorialDialog", dialog))
        tutorialDialog = dialog;
    ReadBoundedXmlNumber(element, "specialPosition", specialPosition, -1, kSeats, file);
    noUpdate = ReadXmlBool(element, L"noUpdate", false);
    flags[FLAG_IT_PHONE] = ReadXmlBool(element, L"itPhone", false);
    flags[FLAG_NO_EATING_SOUND] = ReadXmlBool(element, L"mNoEatingSound", false);
    return true;
}

void CustomerProperties::Assign(const CustomerProperties& other)
{
    if (this != &other)
        *this = other;
}

void CustomerProperties::AddDifficulty(const CustomerProperties& d)
{
    // A customer holds 0 to 5 hearts whatever the offset; the tables name a difficulty
    // that goes past them when they are read.
    startHearts = std::clamp(AddSaturated(startHearts, d.startHearts), 0, 5);
    heartRate += d.heartRate;
    menuRate += d.menuRate;
    startMoney = AddSaturated(startMoney, d.startMoney);
    startTime += d.startTime;
    reactions[REACTION_NONE] = d.reactions[REACTION_NONE];
    for (int i : {REACTION_INTERACTION, REACTION_TREAT, REACTION_TV, REACTION_DRINK})
        reactions[static_cast<size_t>(i)] = AddSaturated(reactions[static_cast<size_t>(i)], d.reactions[static_cast<size_t>(i)]);
    tip += d.tip;
    menu = AddSaturated(menu, d.menu);
    noUpdate = noUpdate || d.noUpdate;
    flags[FLAG_USE_TEXT] = d.flags[FLAG_USE_TEXT];
    flags[FLAG_USE_COLOR] = d.flags[FLAG_USE_COLOR];
}

// ---- CustomerAnimation ----

bool CustomerAnimation::Load(const TiXmlElement* element)
{
    if (!ReadImageObjectDesc(element, mDesc))
        return false;
    mState = GetStateForAnimationName(mDesc.id);
    return mState != STATE_NONE;
}

// ---- CustomerTemplate ----

bool CustomerTemplate::Load(const TiXmlElement* element, const std::wstring& file)
{
    if (!element)
        return false;
    const int row = element->Row();
    if (!ReadXmlInt(element, L"id", id)) {
        OutputDebugStrF(L"%ls, line %d: Customer without \"id\"; template left out\n", Describe(file).c_str(), row);
        return false;
    }
    if (!ReadXmlWString(element, L"name", name) || name.empty()) {
        OutputDebugStrF(L"%ls, line %d: Customer without \"name\"; template left out\n", Describe(file).c_str(), row);
        return false;
    }
    ReadXmlWString(element, L"fullName", fullName);
    ReadXmlWString(element, L"sound", sound);
    properties = std::make_shared<CustomerProperties>();
    const TiXmlElement* props = element->FirstChildElement("Properties");
    if (!props) {
        OutputDebugStrF(L"%ls, line %d: Customer \"%ls\" has no Properties; template left out\n",
            Describe(file).c_str(), row, name.c_str());
        return false;
    }
    properties->Load(props, file);
    // A customer without pictures would be seated, yet never drawn nor served.
    const TiXmlElement* animation = element->FirstChildElement("Animation");
    if (!animation) {
        OutputDebugStrF(L"%ls, line %d: Customer \"%ls\" has no Animation; template left out\n",
            Describe(file).c_str(), row, name.c_str());
        return false;
    }
    if (!LoadAnimations(animation, file))
        return false;
    if (const TiXmlElement* smokeElement = element->FirstChildElement("Smoke")) {
        if (SmokeLoader())
            smoke = SmokeLoader()(smokeElement);
    }
    return true;
}

bool CustomerTemplate::LoadAnimations(const TiXmlElement* element, const std::wstring& file)
{
    animations.clear();
    std::wstring sequence;
    if (!ReadXmlWString(element, L"sequenceFile", sequence) || sequence.empty()) {
        OutputDebugStrF(L"%ls, line %d: Animation of \"%ls\" without \"sequenceFile\"; template left out\n",
            Describe(file).c_str(), element ? element->Row() : 0, name.c_str());
        return false;
    }
    if (!IsConfinedDataPath(sequence)) {
        OutputDebugStrF(L"%ls: sequenceFile \"%ls\" of \"%ls\" leaves the data folder; template left out\n",
            Describe(file).c_str(), sequence.c_str(), name.c_str());
        return false;
    }
    TiXmlDocument document;
    // A customer without pictures would be seated, yet never drawn nor served.
    if (!LoadXmlDocument(sequence, document)) {
        OutputDebugStrF(L"%ls: sequence file of \"%ls\" cannot be read; template left out\n", sequence.c_str(),
            name.c_str());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Customers");
    const TiXmlElement* customer = root ? root->FirstChildElement("Customer") : nullptr;
    if (!customer) {
        OutputDebugStrF(L"%ls: no Customers/Customer element; template \"%ls\" left out\n", sequence.c_str(),
            name.c_str());
        return false;
    }
    for (const TiXmlElement* image = customer->FirstChildElement("Image"); image;
         image = image->NextSiblingElement("Image")) {
        auto set = std::make_shared<CustomerAnimation>();
        if (!set->Load(image)) {
            const char* imageId = image->Attribute("id");
            OutputDebugStrF(L"%ls, line %d: Image \"%ls\" is refused or names no state; template \"%ls\" left out\n",
                sequence.c_str(), image->Row(), ToWString(imageId ? imageId : "").c_str(), name.c_str());
            return false;
        }
        animations[set->GetState()] = set;
    }
    if (animations.empty()) {
        OutputDebugStrF(L"%ls: Customer holds no Image; template \"%ls\" left out\n", sequence.c_str(), name.c_str());
        return false;
    }
    return true;
}

// ---- CustomerTables ----

CustomerTemplatePtr CustomerTables::FindTemplate(const std::wstring& name) const
{
    const std::wstring key = WStringToLower(name);
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mTemplates.find(key);
    return it == mTemplates.end() ? nullptr : it->second;
}

void CustomerTables::AddTemplate(const CustomerTemplatePtr& customerTemplate)
{
    if (!customerTemplate)
        return;
    const std::wstring key = WStringToLower(customerTemplate->name);
    std::lock_guard<std::mutex> guard(mLock);
    mTemplates[key] = customerTemplate;
}

void CustomerTables::ClearTemplates()
{
    std::lock_guard<std::mutex> guard(mLock);
    mTemplates.clear();
}

std::map<std::wstring, CustomerTemplatePtr> CustomerTables::GetTemplates() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mTemplates;
}

CustomerPropertiesPtr CustomerTables::GetDifficulty(int number) const
{
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mDifficulties.find(number);
    return it == mDifficulties.end() ? nullptr : it->second;
}

void CustomerTables::AddDifficulty(int number, const CustomerPropertiesPtr& properties)
{
    std::lock_guard<std::mutex> guard(mLock);
    mDifficulties[number] = properties;
}

void CustomerTables::ClearDifficulties()
{
    std::lock_guard<std::mutex> guard(mLock);
    mDifficulties.clear();
}

size_t CustomerTables::GetDifficultyCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mDifficulties.size();
}

bool CustomerTables::LoadCustomerTemplates()
{
    const std::wstring manifest = mFolder + L"CustomerResources.xml";
    const ManifestParser& parse = mManifestParser ? mManifestParser : ManifestParser(DefaultManifestParser);
    if (!parse(ToString(manifest))) {
        OutputDebugStrF(L"%ls: not a resource manifest; customer templates kept\n", manifest.c_str());
        return false;
    }
    const std::wstring path = mFolder + L"CustomerTemplates.xml";
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%ls: cannot be read; customer templates kept\n", path.c_str());
        return false;
    }
    // The new table is read aside and takes the old one's place in one step.
    std::map<std::wstring, CustomerTemplatePtr> templates;
    const TiXmlElement* root = document.FirstChildElement("Customers");
    if (root)
        for (const TiXmlElement* element = root->FirstChildElement("Customer"); element;
             element = element->NextSiblingElement("Customer")) {
            auto customerTemplate = std::make_shared<CustomerTemplate>();
            if (customerTemplate->Load(element, path))
                templates[WStringToLower(customerTemplate->name)] = customerTemplate;
        }
    {
        std::lock_guard<std::mutex> guard(mLock);
        mTemplates.swap(templates);
    }
    if (!root) {
        OutputDebugStrF(L"%ls: no element Customers\n", path.c_str());
        return false;
    }
    return true;
}

bool CustomerTables::LoadCustomerDifficulties()
{
    const std::wstring path = mFolder + L"CustomerDifficulties.xml";
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%ls: cannot be read; difficulties kept\n", path.c_str());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Difficulties");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Difficulties; difficulties kept\n", path.c_str());
        return false;
    }
    std::map<int, CustomerPropertiesPtr> difficulties;
    std::map<int, int> rows;
    bool complete = true;
    for (const TiXmlElement* element = root->FirstChildElement("Property"); element;
         element = element->NextSiblingElement("Property")) {
        int number = 0;
        if (!ReadXmlInt(element, L"id", number)) {
            OutputDebugStrF(L"%ls, line %d: Property without \"id\"; the rest is not read\n", path.c_str(),
                element->Row());
            complete = false;
            break;
        }
        // A difficulty is a set of offsets to a template's values: one it does not write
        // offsets nothing, so the menu rate's default of a whole record does not apply.
        auto properties = std::make_shared<CustomerProperties>();
        properties->menuRate = 0.0f;
        properties->Load(element, path, true);
        difficulties[number] = properties;
        rows[number] = element->Row();
    }
    std::lock_guard<std::mutex> guard(mLock);
    for (const auto& [number, offsets] : difficulties)
        for (const auto& entry : mTemplates) {
            const CustomerTemplatePtr& customer = entry.second;
            if (!customer || !customer->properties)
                continue;
            const int hearts = AddSaturated(customer->properties->startHearts, offsets->startHearts);
            if (hearts < 0 || hearts > 5)
                OutputDebugStrF(L"%ls, line %d: Property %d: \"startHearts\" takes \"%ls\" to %d hearts; "
                                L"held at %d (0 to 5)\n",
                    path.c_str(), rows[number], number, customer->name.c_str(), hearts, std::clamp(hearts, 0, 5));
        }
    mDifficulties.swap(difficulties);
    return complete;
}

} // namespace Brio
