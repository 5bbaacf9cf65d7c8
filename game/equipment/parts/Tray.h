#pragma once
// The base of a station's trays: owner, id, rectangle relative to the station, the
// two click actions, the scale of the item and its mirror flag. Kinds add the item.
// Depends on game/objects (the owner's position) and the XML readers.

#include "framework/graphics/Rect.h"

#include <string>

class TiXmlElement;
class TiXmlNode;

namespace Brio {

class Equipment;
class Graphics;

class Tray
{
public:
    explicit Tray(Equipment* owner) : mOwner(owner) {}
    explicit Tray(int id) : mId(id) {}
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;
    virtual ~Tray() = default;

    // Inclusive of the right and bottom edges; false without an owner.
    virtual bool Contains(int x, int y) const;
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual void SetRect(const Rect& rect) { mRect = rect; }
    virtual const Rect& GetRect() const { return mRect; }
    virtual int GetId() const { return mId; }
    virtual void AssignFrom(const Tray& other);
    virtual bool LoadFromXml(const TiXmlNode* node);
    virtual const std::wstring& GetLeftClickCommand() const { return mLeftClickCommand; }
    virtual const std::wstring& GetRightClickCommand() const { return mRightClickCommand; }
    virtual void Update() = 0;
    virtual void Draw(Graphics* g) = 0;
    // A negative scale is ignored.
    virtual void SetScale(float scale);
    virtual float GetScale() const { return mScale; }
    virtual float GetDefaultScale() const { return mDefaultScale; }
    virtual bool IsMirrored() const { return mMirror; }
    virtual bool LoadClickCommands(const TiXmlNode* node);

protected:
    Equipment* mOwner = nullptr; // not owned
    int mId = 0;
    Rect mRect;
    std::wstring mLeftClickCommand;
    std::wstring mRightClickCommand;
    float mScale = 1.0f;
    float mDefaultScale = 1.0f;
    bool mMirror = false;
};

} // namespace Brio
