#pragma once
// The heroine's cake-decoration station. A frosted cake on its product tray 0 is
// named after a special decoration and decorated by the player in the dialog "SDD"
// (its control "CakePlace"); the decoration calls the station back when its last
// point is painted, the heroine calls for a second, then the dialog closes. Beside
// the station the heroine is shown by a MiraAnimation (behind it), and a puff plays
// over it while she works. The station also knows its segment names and the
// frosted-cake pictures by cake and frosting.
// Depends on Equipment, the dialogs manager and the cake place of libCore, the special
// cake decoration of game/food, and the host for the heroine's decorations.

#include "framework/app/Timeline.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/stations/MiraAnimation.h"
#include "game/equipment/stations/StationAnimationRecord.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class SpecialCakeDecoration;

class MiraStation : public Equipment, public std::enable_shared_from_this<MiraStation>
{
public:
    template <class T>
    using ByCakeAndFrosting = std::map<std::wstring, std::map<std::wstring, T>>;

    static constexpr const wchar_t* kDialog = L"SDD";
    static constexpr const wchar_t* kCakePlace = L"CakePlace";

    explicit MiraStation(const std::wstring& name);
    // A level copy: the template's fields, a fresh finish timeline bound to the copy.
    MiraStation(const MiraStation& other);
    ~MiraStation() override;

    using Equipment::AssignFrom;
    virtual void AssignFrom(const MiraStation& other);
    // Segments, frost images, the puff, the heroine's animation and the non-checked
    // point. A fault in one of them is kept in GetDescriptionFault and the factory leaves the
    // station out.
    bool LoadSpecificXml(const TiXmlElement* element) override;
    virtual bool LoadSegments(const TiXmlElement* element);
    virtual bool LoadFrostImages(const TiXmlElement* element);
    virtual bool LoadPuffAnimation(const TiXmlElement* element);
    // Empty when the description is sound; else the fault, naming element and line.

    virtual const std::deque<std::wstring>& GetSegments() const { return mSegments; }
    virtual std::vector<std::wstring> GetSegmentsLowerCase() const;
    // The segments as written: the station offers them, not its buttons.
    std::vector<std::wstring> GetSelectedButtonFoods() const override;
    // A name among the segments (any letter case) stays; any other becomes the last
    // segment; with no segments it becomes empty.
    virtual void NormalizeSegment(std::wstring& name) const;

    void ReloadImages() override;
    virtual void CreatePuffAnimation();
    virtual void UpdatePuff();
    virtual void DrawPuff(Graphics* g);

    // The decoration cycle.
    bool MakeProduct(const std::wstring& item, bool* started = nullptr) override;
    virtual bool OpenDecoration(const std::wstring& productName, const std::wstring& item, const IntPoint& offset,
        const SharedImageRef& cakeImage);
    virtual bool OnDecorationFinished(SpecialCakeDecoration* decoration);
    virtual void FinishWork();
    virtual void CloseDecorationDialog();
    std::shared_ptr<Product> TakeProduct(int trayId) override;
    void PlayLooseAnimation() override;
    void SendHeroine(const std::wstring& action, const std::wstring& item, ImageObject& target) override;
    // Nothing calls these two; they keep their places for the station's kind.
    virtual void ClickHoveredButton() {}
    virtual void SelectHoveredButton() {}

    // Image part: the heroine and the puff stand where the station stands.
    void SetPosition(int x, int y, bool fitToImage = false) override;
    void SetPositionF(float x, float y, bool fitToImage = false) override;
    void SetXF(float x) override;
    void SetYF(float y) override;
    void Update() override;
    void Draw(Graphics* g) override;

    const std::shared_ptr<MiraAnimation>& GetHeroineAnimation() const { return mHeroineAnimation; }
    const std::shared_ptr<ImageObject>& GetPuffAnimation() const { return mPuffAnimation; }
    const StationAnimationRecord& GetPuff() const { return mPuff; }
    const NonCheckedPointRecord& GetNonCheckedPoint() const { return mNonCheckedPoint; }
    const ByCakeAndFrosting<std::wstring>& GetFrostImageIds() const { return mFrostImageIds; }
    const ByCakeAndFrosting<IntPoint>& GetFrostOffsets() const { return mFrostOffsets; }
    const ByCakeAndFrosting<SharedImageRef>& GetFrostImages() const { return mFrostImages; }
    const Timeline& GetFinishTimeline() const { return mFinishTimeline; }
    bool IsDialogShownOnMake() const { return mShowDialog != 0; }

private:
    // What AssignFrom copies beyond the station part.
    void CopyOwnFields(const MiraStation& other);
    void BindFinishTimeline();
    // "equipment_<group>_makes_<product type>[_<x>]", all lower case.
    std::wstring MakesEvent(const std::wstring& x);
    void SetHeroineState(unsigned state);
    void NoteLoadFault(const std::wstring& fault);

    std::deque<std::wstring> mSegments;
    ByCakeAndFrosting<SharedImageRef> mFrostImages;
    ByCakeAndFrosting<IntPoint> mFrostOffsets;
    ByCakeAndFrosting<std::wstring> mFrostImageIds;
    std::shared_ptr<MiraAnimation> mHeroineAnimation;
    int mShowDialog = 2;
    Timeline mFinishTimeline;
    StationAnimationRecord mPuff;
    std::shared_ptr<ImageObject> mPuffAnimation;
    NonCheckedPointRecord mNonCheckedPoint;
};

} // namespace Brio
