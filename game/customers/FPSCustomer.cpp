// The first-person customer's seat station and the first-person bubble's file
// reader and served marks.
#include "game/customers/FPSCustomer.h"

#include "framework/app/StringUtils.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/ImageSource.h"

#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

namespace Brio {

namespace {

// Places of a bubble's parts: a million either way is far past any screen.
constexpr int kPlace = 1000000;

IntPoint ReadXY(const TiXmlElement* element)
{
    int x = 0, y = 0;
    if (element) {
        ReadBoundedXmlNumber(element, "x", x, -kPlace, kPlace);
        ReadBoundedXmlNumber(element, "y", y, -kPlace, kPlace);
    }
    return IntPoint(x, y);
}

std::wstring Text(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? StringToWString(value) : std::wstring();
}

} // namespace

// ---- FPSCustomer ----

void FPSCustomer::AssignFrom(const FPSCustomer& other)
{
    if (&other == this)
        return;
    CopyFrom(other);
    mSeatStation = other.mSeatStation;
}

void FPSCustomer::RefreshSeatTrays()
{
    if (!mSeatStation)
        return;
    for (const auto& tray : mSeatStation->GetFoodTrays())
        if (tray && tray->HasFood())
            tray->OfferFood(false);
}

void FPSCustomer::ClearServedMarks()
{
    if (auto* bubble = dynamic_cast<FPSBubble*>(mBubble.get()))
        bubble->ClearServedMarks();
}

// ---- FPSBubble ----

bool FPSBubble::Load(const TiXmlElement* element)
{
    LoadPlusImages(element);
    LoadPluses(element);
    LoadOrderPrototypes(element);
    return Bubble::Load(element);
}

void FPSBubble::LoadPlusImages(const TiXmlElement* element)
{
    const TiXmlElement* images = element ? element->FirstChildElement("Images") : nullptr;
    const TiXmlElement* plus = images ? images->FirstChildElement("PlusImage") : nullptr;
    if (!plus)
        return;
    mPlusImageId = Text(plus, "imageID");
    mBigPlusImageId = Text(plus, "bigPlusImageID");
}

void FPSBubble::LoadPluses(const TiXmlElement* element)
{
    mPluses.clear();
    for (const TiXmlElement* list = element ? element->FirstChildElement("Pluses") : nullptr; list;
         list = list->NextSiblingElement("Pluses")) {
        const IntPoint shift = ReadXY(list->FirstChildElement("BigPlusShift"));
        for (const TiXmlElement* p = list->FirstChildElement("Plus"); p; p = p->NextSiblingElement("Plus")) {
            BubblePlus plus;
            plus.Load(p);
            plus.SetBigShift(shift);
            mPluses.push_back(plus);
        }
    }
    AttachPluses();
}

void FPSBubble::LoadOrderPrototypes(const TiXmlElement* element)
{
    const TiXmlElement* prototypes = element ? element->FirstChildElement("OrderPrototypes") : nullptr;
    if (!prototypes)
        return;
    double wait = -1.0;
    // -1 and other negative times keep the previous wait.
    if (prototypes->QueryDoubleAttribute("waitTime", &wait) == TIXML_SUCCESS && wait >= 0.0 && wait < 1e6)
        mWait.mDuration = static_cast<float>(wait);
    if (const TiXmlElement* single = prototypes->FirstChildElement("SinglePrototype"))
        mSinglePosition = ReadXY(single->FirstChildElement("Position"));
    if (const TiXmlElement* pair = prototypes->FirstChildElement("DoublePrototype")) {
        mFirstPosition = ReadXY(pair->FirstChildElement("FirstPosition"));
        mSecondPosition = ReadXY(pair->FirstChildElement("SecondPosition"));
        mPlusPosition = ReadXY(pair->FirstChildElement("PlusPosition"));
    }
}

void FPSBubble::AttachPluses()
{
    for (BubblePlus& plus : mPluses)
        plus.SetOwner(this);
}

void FPSBubble::HideAllPluses()
{
    for (BubblePlus& plus : mPluses)
        plus.SetVisible(false, false);
}

void FPSBubble::ShowPluses(size_t first, size_t count, bool skip, bool big)
{
    if (first >= mPluses.size() || count > mPluses.size() - first)
        return;
    for (size_t i = first; i < first + count; ++i) {
        mPluses[i].SetVisible(true, big);
        mPluses[i].SetSkipWhenAsked(skip);
    }
}

bool FPSBubble::SetServedMark(int mark, size_t group, size_t index)
{
    if (group >= mServedMarks.size() || index >= mServedMarks[group].size())
        return false;
    mServedMarks[group][index] = mark;
    return true;
}

bool FPSBubble::IsGroupServed(size_t group) const
{
    if (group >= mServedMarks.size())
        return false;
    for (int mark : mServedMarks[group])
        if (mark != 1)
            return false;
    return true;
}

void FPSBubble::ClearServedMarks()
{
    for (auto& row : mServedMarks)
        std::fill(row.begin(), row.end(), 0);
}

void FPSBubble::SetGroupRow(size_t group, size_t foods)
{
    if (group >= mServedMarks.size())
        mServedMarks.resize(group + 1);
    mServedMarks[group].assign(foods, 0);
}

void FPSBubble::RestartWait()
{
    mWait.mValue = 0.0f;
    mWait.mPaused = false;
    mWait.Start(Timeline::Up);
}

std::shared_ptr<FPSBubble> ParseFPSBubble(const std::string& text, const std::wstring& name)
{
    return ParseBubbleText<FPSBubble>(text, name);
}

// ---- BaseFPSCustomerManager ----

CustomerPtr BaseFPSCustomerManager::NewCustomer() const { return std::make_shared<FPSCustomer>(); }

BubblePtr BaseFPSCustomerManager::LoadBubbleTemplate(const std::wstring& fileName)
{
    return LoadBubbleFile<FPSBubble>(fileName);
}

BubblePtr BaseFPSCustomerManager::MakeBubble(const CustomerPtr& customer)
{
    if (!customer)
        return nullptr;
    // The customer's bubble is a copy of the first-person single template; without one
    // it is a plain first-person bubble.
    auto single = std::dynamic_pointer_cast<FPSBubble>(GetBubbleTemplate(0));
    auto bubble = single ? std::make_shared<FPSBubble>(*single) : std::make_shared<FPSBubble>();
    bubble->SetCustomer(customer);
    bubble->LoadImages();
    bubble->RefreshItems();
    customer->SetBubble(bubble);
    return bubble;
}

void BaseFPSCustomerManager::RefreshFpsBubbles()
{
    for (const CustomerPtr& customer : GetCustomers()) {
        if (!customer || !dynamic_cast<FPSBubble*>(customer->GetBubble().get()))
            continue;
        customer->GetBubble()->RefreshItems();
        if (auto* fps = dynamic_cast<FPSCustomer*>(customer.get()))
            fps->RefreshSeatTrays();
    }
}

} // namespace Brio
