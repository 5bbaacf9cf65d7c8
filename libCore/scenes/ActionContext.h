#pragma once
// The widget base that carries a small script of timed actions (move and wrap, move
// to a point, scroll the content, fade a colour, deliver an event text) and counts
// its update ticks, 100 a second. Labels, hints, animated images and the cut-scene
// script object derive from it. Actions are read from an "Action" element (TinyXML).

#include "framework/graphics/Point.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class AAction;

class ActionContext : public Widget
{
public:
    ActionContext();
    ~ActionContext() override;

    // One tick: the counter grows by one, then every unfinished action runs in order.
    void Update() override;
    // The text of an "EVENT" action; nothing here.
    virtual void OnEvent(const std::wstring& /*text*/) {}

    void AddAction(std::unique_ptr<AAction> action);
    const std::vector<std::unique_ptr<AAction>>& GetActions() const { return mActions; }

    float mTickCounter = 0.0f;
    FloatPoint mContentOffset; // moved by "SCROLL"

private:
    std::vector<std::unique_ptr<AAction>> mActions;
};

class AAction
{
public:
    enum Kind { MOVE = 0, MOVETO = 1, SCROLL = 2, COLOR = 3, EVENT = 4 };

    explicit AAction(int kind) : mKind(kind) {}
    virtual ~AAction() = default;
    // Nothing for a null context, a finished action or before the start tick.
    void Update(ActionContext* ctx);

    bool mFinished = false;
    float mStartTick = 0.0f; // "stime"
    int mKind;

protected:
    virtual void Step(ActionContext& ctx) = 0;
};

class MoveAction : public AAction
{
public:
    MoveAction() : AAction(MOVE) {}
    FloatPoint mDirection;
    FloatPoint mPosition;
    float mSpeed = 0.0f;
    Rect mRegion;
    float mLifeTime = -1.0f; // -1: never ends by itself

protected:
    void Step(ActionContext& ctx) override;
};

class MoveToAction : public AAction
{
public:
    MoveToAction() : AAction(MOVETO) {}
    FloatPoint mPosition;
    FloatPoint mEnd;
    float mSpeed = 0.0f;

protected:
    void Step(ActionContext& ctx) override;
};

class ScrollAction : public AAction
{
public:
    ScrollAction() : AAction(SCROLL) {}
    FloatPoint mDirection;
    float mSpeed = 0.0f;
    float mLifeTime = -1.0f;

protected:
    void Step(ActionContext& ctx) override;
};

class ColorAction : public AAction
{
public:
    ColorAction() : AAction(COLOR) {}
    float mEnd[4] = {0, 0, 0, 0};     // r, g, b, a
    float mCurrent[4] = {0, 0, 0, 0};
    float mSpeed = 0.0f;
    int mColorIndex = 0;

protected:
    void Step(ActionContext& ctx) override;
};

class EventAction : public AAction
{
public:
    EventAction() : AAction(EVENT) {}
    std::wstring mEvent;

protected:
    void Step(ActionContext& ctx) override;
};

// Appends one action per known child of the element, in document order; unknown tags
// are skipped. False when either argument is null. Missing "speed" reads as 0 and
// missing "ltime" as -1; malformed values are logged with file and line.
bool LoadActions(const TiXmlElement* element, ActionContext* ctx);

std::unique_ptr<AAction> CreateMoveAction(const TiXmlElement* element);
std::unique_ptr<AAction> CreateMoveToAction(const TiXmlElement* element);
std::unique_ptr<AAction> CreateScrollAction(const TiXmlElement* element);
std::unique_ptr<AAction> CreateColorAction(const TiXmlElement* element);
std::unique_ptr<AAction> CreateEventAction(const TiXmlElement* element);
float ReadActionStartTime(const TiXmlElement* element);

} // namespace Brio
