#include "game/equipment/stations/MiraAnimation.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentAnimationConfig.h"

#include <tinyxml.h>

namespace Brio {

namespace {

// Built once, with its four names, the first time any animation asks: the loading
// thread may build stations too, and a filled tree is only read.
TextTree<MiraState>& StateTree()
{
    static TextTree<MiraState> tree(MIRA_NO_STATE);
    static const bool filled = [] {
        tree.Set(L"idle", MIRA_IDLE);
        tree.Set(L"working", MIRA_WORKING);
        tree.Set(L"calling", MIRA_CALLING);
        tree.Set(L"loosing", MIRA_LOOSING);
        return true;
    }();
    (void)filled;
    return tree;
}

} // namespace

MiraAnimation::MiraAnimation() : ImageObject(kDesignRect) { StateTree(); }

MiraAnimation::MiraAnimation(const MiraAnimation& other) : ImageObject(kDesignRect) { AssignFrom(other); }

MiraState MiraAnimation::LookupState(const std::wstring& name) { return StateTree().Lookup(WStringToLower(name)); }

void MiraAnimation::AssignFrom(const MiraAnimation& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mState = other.mState;
    mRecords = other.mRecords;
}

void MiraAnimation::SetState(unsigned state)
{
    if (state > MIRA_LOOSING)
        return;
    mState = static_cast<MiraState>(state);
    ApplyState();
}

void MiraAnimation::ApplyState()
{
    Rewind();
    SetAnimation(static_cast<unsigned>(mState));
    Play(false, 0);
}

void MiraAnimation::Update()
{
    ImageObject::Update();
    if (!IsPlaying() && mState != MIRA_LOOSING)
        ApplyState();
}

bool MiraAnimation::LoadExtra(const TiXmlElement* element)
{
    const TiXmlElement* list = element ? element->FirstChildElement("MiraAnimation") : nullptr;
    if (!list)
        return false;
    for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const MiraState state = LookupState(StringToWString(child->ValueStr()));
        if (state != MIRA_NO_STATE)
            ReadStationAnimationRecord(child, mRecords[state]);
    }
    return true;
}

void MiraAnimation::ReloadImages()
{
    ClearAnimations();
    for (size_t state = 0; state < mRecords.size(); ++state) {
        const StationAnimationRecord& record = mRecords[state];
        SharedImageRef image = record.imageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(record.imageId);
        if (AddStationAnimation(*this, record, image))
            continue;
        // An empty animation holds the state's index, so animation index = state stays true.
        if (!record.imageId.empty())
            OutputDebugStrF(L"heroine at the decoration station: state %d has no image \"%ls\"; it shows nothing\n",
                static_cast<int>(state), record.imageId.c_str());
        auto empty = std::make_shared<ImageConfig>();
        empty->mFrames = {0};
        empty->mFps = static_cast<int16_t>(record.fps);
        AddAnimation(empty);
    }
    SetAnimation(static_cast<unsigned>(mState));
}

} // namespace Brio
