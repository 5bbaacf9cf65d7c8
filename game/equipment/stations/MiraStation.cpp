// The decoration station's data: what it reads, copies, resolves, moves and draws.
// The decoration cycle itself is in MiraStationDecoration.cpp.
#include "game/equipment/stations/MiraStation.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>

namespace Brio {

namespace {

std::wstring ElementName(const TiXmlElement* element) { return StringToWString(element->ValueStr()); }

std::wstring Located(const TiXmlElement* element, const std::wstring& cause)
{
    NoteEquipmentIssue(element, cause);
    return ElementName(element) + L", line " + std::to_wstring(element->Row()) + L": " + cause;
}

// The frosted-cake picture's offset: whole numbers or nothing.
std::wstring CheckOffset(const TiXmlElement* element)
{
    for (const char* name : {"x", "y"})
        if (const char* text = element->Attribute(name)) {
            int value = 0;
            if (!ParseStrictNumber(text, value))
                return Located(element, L"\"" + StringToWString(name) + L"\" is no whole number");
        }
    return std::wstring();
}

} // namespace

MiraStation::MiraStation(const std::wstring& name)
    : Equipment(name), mHeroineAnimation(std::make_shared<MiraAnimation>()),
      mPuffAnimation(std::make_shared<ImageObject>(Rect(0, 0, 1024, 768)))
{
    BindFinishTimeline();
}

MiraStation::MiraStation(const MiraStation& other) : Equipment(other), std::enable_shared_from_this<MiraStation>()
{
    BindFinishTimeline();
    CopyOwnFields(other); // the station part was copied by the base
}

MiraStation::~MiraStation() = default;

void MiraStation::BindFinishTimeline()
{
    mFinishTimeline.mCallback = [this] { FinishWork(); };
    mFinishTimeline.SetDuration(1.0f);
}

void MiraStation::AssignFrom(const MiraStation& other)
{
    if (this == &other)
        return;
    AssignFromTemplate(other);
    CopyOwnFields(other);
}

void MiraStation::CopyOwnFields(const MiraStation& other)
{
    mSegments = other.mSegments;
    mFrostImages = other.mFrostImages;
    mFrostOffsets = other.mFrostOffsets;
    mFrostImageIds = other.mFrostImageIds;
    mShowDialog = other.mShowDialog;
    mPuff = other.mPuff;
    mNonCheckedPoint = other.mNonCheckedPoint;
    mHeroineAnimation = other.mHeroineAnimation ? std::make_shared<MiraAnimation>(*other.mHeroineAnimation) : nullptr;
    mPuffAnimation = other.mPuffAnimation ? std::make_shared<ImageObject>(*other.mPuffAnimation) : nullptr;
}

void MiraStation::NoteLoadFault(const std::wstring& fault)
{
    if (!fault.empty())
        NoteDescriptionFault(fault);
}

bool MiraStation::LoadSpecificXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    LoadSegments(element);
    LoadFrostImages(element);
    LoadPuffAnimation(element);
    mHeroineAnimation = std::make_shared<MiraAnimation>();
    mHeroineAnimation->LoadExtra(element);
    if (const TiXmlElement* list = element->FirstChildElement("MiraAnimation")) {
        if (!list->FirstChildElement())
            NoteLoadFault(Located(list, L"no state animations"));
        for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (MiraAnimation::LookupState(ElementName(child)) == MIRA_NO_STATE)
                NoteEquipmentIssue(child, L"no state of that name; skipped");
            else
                NoteLoadFault(CheckStationAnimationElement(child));
        }
    }
    const TiXmlElement* attributes = element->FirstChildElement("StationAttributes");
    if (!attributes)
        return false;
    if (const TiXmlElement* point = attributes->FirstChildElement("NonCheckedPoint"))
        ReadNonCheckedPointRecord(point, mNonCheckedPoint);
    return true;
}

bool MiraStation::LoadSegments(const TiXmlElement* element)
{
    mSegments.clear();
    const TiXmlElement* segments = element ? element->FirstChildElement("Segments") : nullptr;
    if (!segments)
        return false;
    for (const TiXmlElement* child = segments->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::wstring name = ElementName(child);
        // Segment names go into tutorial events and the heroine's command texts.
        if (!IsCommandSafeText(name))
            NoteLoadFault(Located(child, L"a segment name holds one of \",;()\""));
        mSegments.push_back(name);
    }
    if (mSegments.empty())
        NoteLoadFault(Located(segments, L"no segment elements"));
    return true;
}

bool MiraStation::LoadFrostImages(const TiXmlElement* element)
{
    mFrostImageIds.clear();
    mFrostOffsets.clear();
    const TiXmlElement* frost = element ? element->FirstChildElement("FrostImages") : nullptr;
    if (!frost)
        return false;
    for (const TiXmlElement* cake = frost->FirstChildElement(); cake; cake = cake->NextSiblingElement()) {
        std::map<std::wstring, std::wstring> ids;
        std::map<std::wstring, IntPoint> offsets;
        if (!cake->FirstChildElement())
            NoteLoadFault(Located(cake, L"a cake without frosting pictures"));
        for (const TiXmlElement* frosting = cake->FirstChildElement(); frosting;
             frosting = frosting->NextSiblingElement()) {
            const std::wstring key = WStringToLower(ElementName(frosting));
            std::wstring id;
            ReadXmlWStringTextOfNode(frosting, id);
            IntPoint offset;
            ReadXmlXYOfNode(frosting, offset);
            ids[key] = id;
            offsets[key] = offset;
            NoteLoadFault(CheckOffset(frosting));
            if (id.empty())
                NoteLoadFault(Located(frosting, L"no image id"));
            else if (!GetEquipmentImages().GetImageResource(id))
                NoteLoadFault(Located(frosting, L"unknown image id \"" + id + L"\""));
        }
        const std::wstring key = WStringToLower(ElementName(cake));
        mFrostImageIds[key] = ids;
        mFrostOffsets[key] = offsets;
    }
    return true;
}

bool MiraStation::LoadPuffAnimation(const TiXmlElement* element)
{
    const TiXmlElement* puff = element ? element->FirstChildElement("PuffAnimation") : nullptr;
    if (!puff)
        return false;
    NoteLoadFault(CheckStationAnimationElement(puff));
    return ReadStationAnimationRecord(puff, mPuff);
}

std::vector<std::wstring> MiraStation::GetSegmentsLowerCase() const
{
    std::vector<std::wstring> names;
    for (const auto& segment : mSegments)
        names.push_back(WStringToLower(segment));
    return names;
}

std::vector<std::wstring> MiraStation::GetSelectedButtonFoods() const
{
    return std::vector<std::wstring>(mSegments.begin(), mSegments.end());
}

void MiraStation::NormalizeSegment(std::wstring& name) const
{
    if (mSegments.empty()) {
        name.clear();
        return;
    }
    const std::wstring lower = WStringToLower(name);
    for (const auto& segment : mSegments)
        if (WStringToLower(segment) == lower)
            return;
    name = mSegments.back();
}

void MiraStation::ReloadImages()
{
    Equipment::ReloadImages();
    CreatePuffAnimation();
    mNonCheckedPoint.image = mNonCheckedPoint.imageId.empty()
        ? std::weak_ptr<Image>()
        : std::weak_ptr<Image>(GetEquipmentImages().GetImageResource(mNonCheckedPoint.imageId));
    mFrostImages.clear();
    for (const auto& [cake, frostings] : mFrostImageIds)
        for (const auto& [frosting, id] : frostings)
            mFrostImages[cake][frosting] = id.empty() ? nullptr : GetEquipmentImages().GetImageResource(id);
    if (mHeroineAnimation)
        mHeroineAnimation->ReloadImages();
}

void MiraStation::CreatePuffAnimation()
{
    mPuffAnimation = std::make_shared<ImageObject>(Rect(0, 0, 1024, 768));
    SharedImageRef image = mPuff.imageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mPuff.imageId);
    mPuffAnimation->SetPosition(static_cast<int>(GetX()), static_cast<int>(GetY()), true);
    AddStationAnimation(*mPuffAnimation, mPuff, image);
}

void MiraStation::SetPosition(int x, int y, bool fitToImage)
{
    Equipment::SetPosition(x, y, fitToImage);
    if (mHeroineAnimation)
        mHeroineAnimation->SetPosition(x, y, fitToImage);
    if (mPuffAnimation)
        mPuffAnimation->SetPosition(x, y, fitToImage);
}

void MiraStation::SetPositionF(float x, float y, bool fitToImage)
{
    Equipment::SetPositionF(x, y, fitToImage);
    if (mHeroineAnimation)
        mHeroineAnimation->SetPositionF(x, y, fitToImage);
    if (mPuffAnimation)
        mPuffAnimation->SetPositionF(x, y, fitToImage);
}

void MiraStation::SetXF(float x)
{
    Equipment::SetXF(x);
    if (mHeroineAnimation)
        mHeroineAnimation->SetXF(x);
    if (mPuffAnimation)
        mPuffAnimation->SetXF(x);
}

void MiraStation::SetYF(float y)
{
    Equipment::SetYF(y);
    if (mHeroineAnimation)
        mHeroineAnimation->SetYF(y);
    if (mPuffAnimation)
        mPuffAnimation->SetYF(y);
}

void MiraStation::Update()
{
    if (mHeroineAnimation)
        mHeroineAnimation->Update();
    Equipment::Update();
    mFinishTimeline.Step();
    UpdatePuff();
}

void MiraStation::UpdatePuff()
{
    if (!mHeroineAnimation || mHeroineAnimation->GetState() != MIRA_WORKING || !mPuffAnimation)
        return;
    mPuffAnimation->Update();
    if (!mPuffAnimation->IsPlaying()) {
        mPuffAnimation->Rewind();
        mPuffAnimation->Play(false, 0);
    }
}

void MiraStation::Draw(Graphics* g)
{
    if (mHeroineAnimation)
        mHeroineAnimation->Draw(g);
    Equipment::Draw(g);
    DrawPuff(g);
}

void MiraStation::DrawPuff(Graphics* g)
{
    if (mHeroineAnimation && mHeroineAnimation->GetState() == MIRA_WORKING && mPuffAnimation)
        mPuffAnimation->Draw(g);
}

} // namespace Brio
