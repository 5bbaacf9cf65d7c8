#pragma once
// Small helpers the neighbour behaviours share: the customers on the seats beside
// the owner's and the aim at one of them, the manager's availability test, a
// behaviour's sound, restarting, stepping and stopping countdowns, and the strict
// attribute readers that name the sublevel file, customer and attribute of a bad
// value. Depends on the customer, its hosts and TinyXML.

#include "framework/app/Timeline.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Customer;

struct SideCandidates
{
    std::shared_ptr<Customer> left;  // seat index one lower
    std::shared_ptr<Customer> right; // seat index one higher
    bool Contains(const Customer* c) const { return c && (left.get() == c || right.get() == c); }
    // The left one when there is one.
    std::shared_ptr<Customer> Preferred() const { return left ? left : right; }
};

// The owner's neighbours that fit, by side; a later match replaces an earlier one.
SideCandidates FindSideCandidates(Customer& owner, const std::function<bool(Customer&)>& fits);
std::vector<std::shared_ptr<Customer>> ManagerCustomers();
bool IsCustomerAvailable(const Customer* customer);
// In state 10 (gone), 6 or 7 (leaving).
bool IsGoneOrLeaving(const Customer& customer);
void PlayBehaviourSound(const char* name);
// The application has begun shutting down: behaviours going then leave the others be.
bool IsAppShuttingDown();
void Restart(Timeline& timeline);
// Steps each timeline once, in order, unless the owner is inactive.
void StepUnlessInactive(const Customer* owner, std::initializer_list<Timeline*> timelines);
void StopAll(std::initializer_list<Timeline*> timelines);
// The attribute `name` as the timeline's duration; false, the duration kept, when the
// attribute is missing.
bool ReadTimelineDuration(const TiXmlElement* element, const wchar_t* name, Timeline& timeline);

// A neighbour a throw may aim at: active, not lock-exempt, still seated, its order open.
bool IsThrowTarget(const Customer& customer);
// An aimed-at neighbour still there to be hit when the throw lands.
bool CanStillBeHit(const Customer* customer);

enum class NeighbourAim { Kept, NewTarget, NoTarget };
// The aiming step the neighbour behaviours share: a target still on a seat beside the
// owner and still fitting stays; else the left fitting neighbour, or the right one,
// becomes the target, `aim` restarting with the aiming sound; with neither the target
// is cleared and `aim` left as it is.
NeighbourAim AimAtNeighbour(
    Customer& owner, std::weak_ptr<Customer>& target, Timeline& aim, const std::function<bool(Customer&)>& fits);

// Where a behaviour element was read: its sublevel file, its customer and its tag,
// kept with the behaviour (and its copies) so that a later check can say where a bad
// value came from; `reported` keeps such a message to one per element.
struct BehaviourSource
{
    std::wstring file;
    std::wstring customer;
    std::wstring behaviour;
    int line = 0;
    bool reported = false;
};
using BehaviourSourcePtr = std::shared_ptr<BehaviourSource>;
BehaviourSourcePtr DescribeBehaviourElement(const TiXmlElement* element);
// Logs one line naming the file, customer, behaviour and attribute, then `fault`.
void ReportBehaviourAttribute(const BehaviourSource& source, const wchar_t* attribute, const std::wstring& fault);

// Strict attribute readers: true with the value when the attribute is present and is
// a whole number (a float, an int, "true" or "false"); false with `out` untouched
// when it is missing, and also, after a message, when it is malformed.
bool ReadBehaviourFloat(const TiXmlElement* element, const wchar_t* name, float& out);
bool ReadBehaviourInt(const TiXmlElement* element, const wchar_t* name, int& out);
bool ReadBehaviourBool(const TiXmlElement* element, const wchar_t* name, bool& out);
// A customer template name that the manager does not know is reported (once per
// element) and replaced by the empty default; true when the name may stay. A manager
// that does not know the owner's own template has no table to judge by.
bool CheckTemplateName(
    std::wstring& name, const Customer& owner, const BehaviourSourcePtr& source, const wchar_t* attribute);
// The template names match ignoring case; an empty name matches nobody.
bool IsTemplateNamed(const Customer& customer, const std::wstring& lowerName);

} // namespace Brio
