#pragma once
// The television: a noise picture until the player clicks one of its channel buttons
// (shown while the mouse is over them); the channel then plays for its time, the
// customers who like it gain hearts through "tv_started(%d,%d)", a goal action is
// counted, and the TV falls back to noise. A broken TV shows its tuning channel for
// channels marked broken. Customers who keep it on their own channel are watchers,
// held weakly. The heroine never walks to it.
// Depends on Equipment, TVChanel and the watchers of EquipmentHost.h.

#include "game/equipment/Equipment.h"
#include "game/equipment/stations/TVChanel.h"

#include <deque>
#include <map>

namespace Brio {

class TV : public Equipment
{
public:
    explicit TV(const std::wstring& name);
    TV(const TV& other);

    // "hearts", "AnimationRect" and the "Chanel" elements. A missing or faulty
    // "AnimationRect", a channel without "ChanelAnimation", a number that does not read
    // or an unknown image id is noted and leaves GetDescriptionFault set.
    bool LoadSpecificXml(const TiXmlElement* element) override;
    void ReloadImages() override;
    void ReloadAnimationImages() override;
    void Draw(Graphics* g) override;
    void Update() override;
    bool MouseDown(int x, int y, int button, int clickCount) override;
    bool MouseEnter(int x, int y) override;

    using Equipment::AssignFrom;
    virtual void AssignFrom(const TV& other);
    virtual void ShowNoise();
    virtual bool OnChannelButton(int id);
    virtual void LoadChannelImages();
    virtual const Rect& GetAnimationRect() const { return mAnimationRect; }
    // Dead watchers are passed over and dropped.
    virtual void AddWatcher(const std::weak_ptr<TvWatcher>& watcher);
    virtual void RemoveWatcher(const TvWatcher* watcher);
    virtual bool GetCurrentChannel(TVChanel*& out);
    virtual bool FindChannel(int id, TVChanel*& out);
    virtual bool GetNoiseChannel(TVChanel*& out);
    virtual bool GetTuningChannel(TVChanel*& out);
    virtual void SwitchToChannel(int id);
    virtual void StopAllChannels();
    virtual void LinkChannels();

    int GetCurrentChannelId() const { return mCurrentChannelId; }
    int GetNoiseChannelId() const { return mNoiseChannelId; }
    int GetHearts() const { return mHearts; }
    const std::map<int, TVChanel>& GetChannels() const { return mChannels; }
    size_t GetWatcherCount() const { return mWatchers.size(); }
    // Empty when the description loaded; else why the template is left out.

private:
    bool Refuse(const TiXmlElement* element, const std::wstring& cause);
    void PruneWatchers();

    int mCurrentChannelId = -1;
    std::map<int, TVChanel> mChannels;
    int mHearts = 0;
    Rect mAnimationRect;
    std::deque<std::weak_ptr<TvWatcher>> mWatchers;
    int mNoiseChannelId = -1;
    // Placed from a loading thread: the noise channel starts at the first update.
    bool mNoisePending = false;
};

} // namespace Brio
