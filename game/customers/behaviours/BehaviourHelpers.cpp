// The neighbour behaviours' shared helpers.
#include "game/customers/behaviours/BehaviourHelpers.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerRecords.h"
#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <charconv>
#include <type_traits>
#include <cmath>
#include <cstring>

namespace Brio {

SideCandidates FindSideCandidates(Customer& owner, const std::function<bool(Customer&)>& fits)
{
    SideCandidates sides;
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (!manager)
        return sides;
    const int s = owner.GetSeatIndex();
    for (const auto& c : manager->GetNeighbours(&owner)) {
        if (!c || c.get() == &owner || !fits(*c))
            continue;
        if (c->GetSeatIndex() == s - 1)
            sides.left = c;
        else if (c->GetSeatIndex() == s + 1)
            sides.right = c;
    }
    return sides;
}

std::vector<std::shared_ptr<Customer>> ManagerCustomers()
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    return manager ? manager->GetCustomers() : std::vector<std::shared_ptr<Customer>>();
}

bool IsCustomerAvailable(const Customer* customer)
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    return customer && manager && manager->IsCustomerAvailable(customer);
}

bool IsGoneOrLeaving(const Customer& customer)
{
    const int s = customer.GetState();
    return s == 10 || s == 6 || s == 7;
}

void PlayBehaviourSound(const char* name) { GetCustomerSounds().PlaySound(name); }

bool IsAppShuttingDown() { return gBrioAppBase && gBrioAppBase->IsShuttingDown(); }

void Restart(Timeline& timeline)
{
    timeline.Stop();
    timeline.Start(Timeline::Up);
}

void StepUnlessInactive(const Customer* owner, std::initializer_list<Timeline*> timelines)
{
    if (owner && owner->IsInactive())
        return;
    for (Timeline* timeline : timelines)
        timeline->Step();
}

void StopAll(std::initializer_list<Timeline*> timelines)
{
    for (Timeline* timeline : timelines)
        timeline->Stop();
}

bool ReadTimelineDuration(const TiXmlElement* element, const wchar_t* name, Timeline& timeline)
{
    // A behaviour's wait is within a day (a negative one ends at once); no number would
    // hold the customer for ever.
    float seconds = 0.0f;
    const std::string attribute = WStringToString(name);
    if (!element || !element->Attribute(attribute.c_str()) ||
        !ReadBoundedXmlNumber(element, attribute.c_str(), seconds, -86400.0f, 86400.0f))
        return false;
    timeline.SetDuration(seconds);
    return true;
}

bool IsThrowTarget(const Customer& c)
{
    return !c.IsInactive() && !c.IsLockExempt() && !IsGoneOrLeaving(c) && !c.IsOrderComplete();
}

bool CanStillBeHit(const Customer* c)
{
    return c && IsCustomerAvailable(c) && !c->IsInactive() && !c->IsOrderComplete();
}

NeighbourAim AimAtNeighbour(
    Customer& owner, std::weak_ptr<Customer>& target, Timeline& aim, const std::function<bool(Customer&)>& fits)
{
    const SideCandidates sides = FindSideCandidates(owner, fits);
    std::shared_ptr<Customer> current = target.lock();
    if (current && sides.Contains(current.get()))
        return NeighbourAim::Kept;
    current = sides.Preferred();
    target = current;
    if (!current)
        return NeighbourAim::NoTarget;
    Restart(aim);
    PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
    return NeighbourAim::NewTarget;
}

namespace {

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* p = text ? text : ""; *p; ++p)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return wide;
}

// The attribute text without surrounding white space; null when it is missing.
const char* AttributeText(const TiXmlElement* element, const wchar_t* name, std::string& trimmed)
{
    if (!element)
        return nullptr;
    const char* text = element->Attribute(ToString(name).c_str());
    if (!text)
        return nullptr;
    trimmed = text;
    const size_t first = trimmed.find_first_not_of(" \t\r\n");
    const size_t last = trimmed.find_last_not_of(" \t\r\n");
    trimmed = first == std::string::npos ? std::string() : trimmed.substr(first, last - first + 1);
    return text;
}

void ReportMalformed(const TiXmlElement* element, const wchar_t* name, const char* text, const char* kind)
{
    BehaviourSourcePtr source = DescribeBehaviourElement(element);
    ReportBehaviourAttribute(*source, name,
        L"\"" + Widen(text) + L"\" is not " + Widen(kind) + L"; the default is kept");
}

} // namespace

BehaviourSourcePtr DescribeBehaviourElement(const TiXmlElement* element)
{
    auto source = std::make_shared<BehaviourSource>();
    if (!element)
        return source;
    source->behaviour = Widen(element->Value());
    source->line = element->Row();
    // The tag's parents: "UniqueData", then the "Customer" (or "ChildCustomer") that
    // carries it, whose "name" is the template.
    for (const TiXmlNode* node = element->Parent(); node; node = node->Parent()) {
        const TiXmlElement* parent = node->ToElement();
        if (!parent)
            continue;
        const std::string tag = parent->ValueStr();
        if (tag == "Customer" || tag == "ChildCustomer") {
            source->customer = Widen(parent->Attribute("name"));
            break;
        }
    }
    if (const TiXmlDocument* document = element->GetDocument())
        source->file = Widen(document->Value());
    return source;
}

void ReportBehaviourAttribute(const BehaviourSource& source, const wchar_t* attribute, const std::wstring& fault)
{
    OutputDebugStrF(L"sublevel file \"%ls\", customer \"%ls\", behaviour \"%ls\" (line %d): attribute \"%ls\": "
                    L"%ls\n",
        source.file.empty() ? L"(unnamed)" : source.file.c_str(), source.customer.c_str(), source.behaviour.c_str(),
        source.line, attribute, fault.c_str());
}

namespace {

// A number attribute read strictly: an optional '+', then the whole text as a `T`
// (finite, for a floating one); anything else is reported as not `what`.
template <typename T>
bool ReadBehaviourNumber(const TiXmlElement* element, const wchar_t* name, T& out, const char* what)
{
    std::string text;
    const char* raw = AttributeText(element, name, text);
    if (!raw)
        return false;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    T value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    bool finite = true;
    if constexpr (std::is_floating_point_v<T>)
        finite = std::isfinite(value);
    if (begin == end || error != std::errc() || stop != end || !finite) {
        ReportMalformed(element, name, raw, what);
        return false;
    }
    out = value;
    return true;
}

} // namespace

bool ReadBehaviourFloat(const TiXmlElement* element, const wchar_t* name, float& out)
{
    return ReadBehaviourNumber(element, name, out, "a number");
}

bool ReadBehaviourInt(const TiXmlElement* element, const wchar_t* name, int& out)
{
    return ReadBehaviourNumber(element, name, out, "a whole number");
}

bool ReadBehaviourBool(const TiXmlElement* element, const wchar_t* name, bool& out)
{
    std::string text;
    const char* raw = AttributeText(element, name, text);
    if (!raw)
        return false;
    const std::wstring lower = WStringToLower(Widen(text.c_str()));
    if (lower != L"true" && lower != L"false") {
        ReportMalformed(element, name, raw, "true or false");
        return false;
    }
    out = lower == L"true";
    return true;
}

bool CheckTemplateName(
    std::wstring& name, const Customer& owner, const BehaviourSourcePtr& source, const wchar_t* attribute)
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (name.empty() || !manager || manager->FindTemplate(name) || !manager->FindTemplate(owner.GetTemplateName()))
        return true;
    if (source && !source->reported) {
        source->reported = true;
        ReportBehaviourAttribute(*source, attribute, L"no customer template is named \"" + name +
            L"\"; the default (nobody) is kept");
    }
    name.clear();
    return false;
}

bool IsTemplateNamed(const Customer& customer, const std::wstring& lowerName)
{
    return !lowerName.empty() && WStringToLower(customer.GetTemplateName()) == lowerName;
}

} // namespace Brio
