#pragma once
// The painting tool of a special cake: a cake image with segments (spots at fixed
// points) that the player paints one by one with a decoration cursor. When the last
// segment is painted the decoration names its product, runs a particle effect round
// the cake's outline and calls its owner back; the owner applies it to a cake.

#include "game/food/BakeryCatalogues.h"
#include "game/objects/ImageSource.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class Graphics;

struct SpecialCakeSegment
{
    int x = 0, y = 0;
    std::wstring name;
    bool painted = false;
    Image* image = nullptr;       // not owned
    Image* markerImage = nullptr; // not owned
    int offsetX = 0, offsetY = 0;
    std::wstring imageID;
    bool multi = false;
    int paintOffsetX = 0, paintOffsetY = 0;
    Image* defaultPaintImage = nullptr; // not owned
    int defaultPaintOffsetX = 0, defaultPaintOffsetY = 0;
};

class SpecialCakeDecoration
{
public:
    using Callback = std::function<void(SpecialCakeDecoration*)>;

    SpecialCakeDecoration();
    // A copy has no sound name and no running particles.
    SpecialCakeDecoration(const SpecialCakeDecoration& other);
    virtual ~SpecialCakeDecoration();

    virtual void Assign(const SpecialCakeDecoration& other);
    virtual void Draw(Graphics* g);
    virtual bool ReadXml(const TiXmlElement* element);
    virtual bool ReadProduct(const TiXmlElement* element);
    virtual bool ReadSublevels(const TiXmlElement* element);
    virtual bool ReadShapes(const TiXmlElement* element);
    const std::wstring& GetName() const { return mName; }
    std::deque<SpecialCakeSegment>& GetSegments() { return mSegments; }
    void UnpaintAll();
    void LoadImages();
    Callback& GetCompletionCallback() { return mCompletionCallback; }
    void SetOwnerPoint(const IntPoint& point) { mOwnerPoint = point; }
    const IntPoint& GetOwnerPoint() const { return mOwnerPoint; }
    // Paints at most one segment: the first unpainted one within reach that takes
    // this decoration.
    void Paint(int x, int y, const std::wstring& decoration, const IntPoint& offset, Image* cursorImage);
    void SetValueMap(const std::map<std::wstring, int>& values);
    void SetValue(const std::wstring& key, int value) { mValueMap[key] = value; }
    const std::map<std::wstring, int>& GetValueMap() const { return mValueMap; }
    Image* GetImage(const std::wstring& id);
    void ClearValueMap() { mValueMap.clear(); }
    void SetBackground(Image* image, const IntPoint& position);
    IntPoint& GetBackgroundPos() { return mBackgroundPos; }
    Image* GetBackground() const { return mBackground; }
    void GetBackgroundSize(int* width, int* height) const;
    std::wstring& GetCursorName() { return mCursorName; }
    void PaintAll();
    // Every segment painted (so also with no segments): nothing is left to paint.
    bool IsAllPainted() const;
    ComponentPair& GetProduct() { return mProduct; }
    void SetCursorName(const std::wstring& name) { mCursorName = name; }
    std::vector<int>& GetSublevels() { return mSublevels; }
    std::deque<std::wstring>& GetShapes() { return mShapes; }
    bool HasShape(const std::wstring& shape) const;
    void Update() { UpdateParticles(); }
    void StartParticles();
    void UpdateParticles();
    void DrawParticles(Graphics* g);
    void SetAllImages(Image* image, const IntPoint& offset);
    void SetAllDefaultPaintImages(Image* image, const IntPoint& offset);
    void SetAllMarkerImages(Image* image, const IntPoint& offset);

    void SetSoundName(const std::wstring& name) { mSoundName = name; }
    const std::wstring& GetSoundName() const { return mSoundName; }
    float GetMaxRadius() const { return mMaxRadius; }
    bool GetAutoFill() const { return mAutoFill; }
    bool HasParticles() const { return mParticles != nullptr; }
    // Where segment images come from (the resource manager by default).
    void SetImageSource(ImageSource* images) { mImages = images ? images : &GetResourceImages(); }

private:
    SpecialCakeDecoration& operator=(const SpecialCakeDecoration&) = delete;

    std::wstring mSoundName;
    std::wstring mName;
    std::deque<SpecialCakeSegment> mSegments;
    Callback mCompletionCallback;
    IntPoint mOwnerPoint;
    float mMaxRadius = 20.0f;
    std::map<std::wstring, int> mValueMap;
    Image* mBackground = nullptr; // not owned
    IntPoint mBackgroundPos;
    std::wstring mCursorName;
    bool mAutoFill = false;
    ComponentPair mProduct;
    std::vector<int> mSublevels;
    std::deque<std::wstring> mShapes;
    std::shared_ptr<Zel::zelParticleSystem> mParticles;
    ImageSource* mImages;
};

} // namespace Brio
