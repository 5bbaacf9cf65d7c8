#include "game/equipment/stations/TV.h"

#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <vector>

namespace Brio {

namespace {

// "x y width height" as four whole numbers between blanks or commas, each within
// 100000, the size not negative.
bool ParseAnimationRect(const char* text, Rect& out)
{
    std::vector<int> values;
    if (!text || !ParseStrictNumberList(text, values) || values.size() != 4)
        return false;
    for (int value : values)
        if (value < -100000 || value > 100000)
            return false;
    if (values[2] < 0 || values[3] < 0)
        return false;
    out = Rect(values[0], values[1], values[2], values[3]);
    return true;
}

} // namespace

TV::TV(const std::wstring& name) : Equipment(name) {}

TV::TV(const TV& other) : Equipment() { AssignFrom(other); }

void TV::AssignFrom(const TV& other)
{
    if (this == &other)
        return;
    AssignFromTemplate(other);
    mChannels = other.mChannels;
    mCurrentChannelId = other.mCurrentChannelId;
    mHearts = other.mHearts;
    mAnimationRect = other.mAnimationRect;
    mNoiseChannelId = other.mNoiseChannelId;
    LinkChannels();
}

bool TV::Refuse(const TiXmlElement* element, const std::wstring& cause)
{
    return RefuseDescription(element, cause, L"a value of the TV does not read");
}

bool TV::LoadSpecificXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    if (!ReadCheckedInt(element, "hearts", mHearts))
        return Refuse(element, L"");
    const TiXmlElement* rect = element->FirstChildElement("AnimationRect");
    if (!rect)
        return Refuse(element, L"no \"AnimationRect\"");
    if (!ParseAnimationRect(rect->GetText(), mAnimationRect))
        return Refuse(rect, L"needs four whole numbers x, y, width, height (the size not negative)");
    mChannels.clear();
    for (const TiXmlElement* e = element->FirstChildElement("Chanel"); e; e = e->NextSiblingElement("Chanel")) {
        TVChanel channel(-1);
        if (!channel.LoadXml(e))
            return Refuse(e, L"");
        // A later channel with the same id replaces the earlier one.
        mChannels[channel.GetId()] = channel;
    }
    LinkChannels();
    return true;
}

void TV::LinkChannels()
{
    for (auto& [id, channel] : mChannels) {
        channel.SetOwner(this);
        if (channel.IsNoise())
            mNoiseChannelId = id;
    }
}

bool TV::FindChannel(int id, TVChanel*& out)
{
    auto it = mChannels.find(id);
    out = it == mChannels.end() ? nullptr : &it->second;
    return out != nullptr;
}

bool TV::GetCurrentChannel(TVChanel*& out) { return FindChannel(mCurrentChannelId, out); }

bool TV::GetNoiseChannel(TVChanel*& out)
{
    out = nullptr;
    for (auto& entry : mChannels)
        if (entry.second.IsNoise()) {
            out = &entry.second;
            return true;
        }
    return false;
}

bool TV::GetTuningChannel(TVChanel*& out)
{
    out = nullptr;
    for (auto& entry : mChannels)
        if (entry.second.IsTuning()) {
            out = &entry.second;
            return true;
        }
    return false;
}

void TV::ShowNoise()
{
    TVChanel* noise = nullptr;
    if (GetNoiseChannel(noise))
        SwitchToChannel(noise->GetId());
}

void TV::StopAllChannels()
{
    for (auto& entry : mChannels)
        entry.second.Stop();
}

void TV::LoadChannelImages()
{
    for (auto& entry : mChannels)
        entry.second.LoadImages();
}

void TV::ReloadImages()
{
    LoadChannelImages();
    Equipment::ReloadImages();
    // Channels start, stop sounds and run commands: that belongs to the main thread.
    if (IsEquipmentMainThread())
        ShowNoise();
    else
        mNoisePending = true;
}

void TV::ReloadAnimationImages()
{
    Equipment::ReloadImages();
    if (IsEquipmentMainThread())
        ShowNoise();
    else
        mNoisePending = true;
}

void TV::SwitchToChannel(int id)
{
    TVChanel* channel = nullptr;
    if (!FindChannel(id, channel))
        return;
    StopAllChannels();
    mCurrentChannelId = id;
    channel->Start();
    if (channel->IsNoise())
        return;
    PlayEquipmentSoundOnce(L"SOUND_CHANGECHANNEL");
    ExecuteEquipmentCommand(L"tv_started(" + std::to_wstring(id) + L"," + std::to_wstring(mHearts) + L")");
    QueueEquipmentCommand(L"served_plus(ACTION_TV_STARTED)");
}

void TV::PruneWatchers()
{
    for (auto it = mWatchers.begin(); it != mWatchers.end();)
        it = it->expired() ? mWatchers.erase(it) : it + 1;
}

void TV::AddWatcher(const std::weak_ptr<TvWatcher>& watcher)
{
    PruneWatchers();
    if (!watcher.expired())
        mWatchers.push_back(watcher);
}

void TV::RemoveWatcher(const TvWatcher* watcher)
{
    PruneWatchers();
    for (auto it = mWatchers.begin(); it != mWatchers.end(); ++it)
        if (it->lock().get() == watcher) {
            mWatchers.erase(it);
            return;
        }
}

bool TV::OnChannelButton(int id)
{
    if (id != mNoiseChannelId)
        for (const auto& entry : mWatchers)
            if (auto watcher = entry.lock())
                id = watcher->GetFavoriteChanel();
    TVChanel* channel = nullptr;
    if (!FindChannel(id, channel))
        return false;
    TVChanel* current = nullptr;
    const bool hasCurrent = GetCurrentChannel(current);
    if (IsBroken() && channel->IsBroken()) {
        TVChanel* tuning = nullptr;
        if (!hasCurrent || !GetTuningChannel(tuning))
            return false;
        SwitchToChannel(tuning->GetId());
        return true;
    }
    // With nothing on (a TV without a noise channel) the channel simply starts.
    if (!hasCurrent || current->IsNoise()) {
        SwitchToChannel(id);
        return true;
    }
    if (current->IsChannelTimeRunning())
        return false;
    SwitchToChannel(id);
    return true;
}

bool TV::MouseDown(int x, int y, int, int)
{
    EquipmentHost* host = GetEquipmentHost();
    if (host && host->HasTutorial())
        return false;
    for (auto& entry : mChannels)
        if (entry.second.MouseDown(x, y))
            return true;
    return false;
}

bool TV::MouseEnter(int x, int y)
{
    bool taken = false;
    for (auto& entry : mChannels)
        taken = entry.second.UpdateHover(x, y, taken);
    return false;
}

void TV::Update()
{
    if (mNoisePending && IsEquipmentMainThread()) {
        mNoisePending = false;
        ShowNoise();
    }
    TVChanel* current = nullptr;
    if (GetCurrentChannel(current))
        current->Update();
    Equipment::Update();
}

void TV::Draw(Graphics* g)
{
    TVChanel* current = nullptr;
    if (GetCurrentChannel(current))
        current->DrawAnimation(g);
    ImageObject::Draw(g);
    for (auto& entry : mChannels)
        entry.second.DrawButton(g);
}

} // namespace Brio
