// Timed actions: their per-tick steps and the "Action" element reader.
#include "libCore/scenes/ActionContext.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/ValueParsing.h"
#include "libCore/Parsers/TextParsers.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

// Float to int toward zero, saturated: positions from data may leave the int range.
int Truncate(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(v);
}

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

int ToComponent(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

Color ToColor(const float c[4]) { return Color(ToComponent(c[0]), ToComponent(c[1]), ToComponent(c[2]), ToComponent(c[3])); }

void SyncPosition(FloatPoint& position, const Widget& w)
{
    if (Truncate(position.mX) != w.mX)
        position.mX = static_cast<float>(w.mX);
    if (Truncate(position.mY) != w.mY)
        position.mY = static_cast<float>(w.mY);
}

bool LifeOver(float lifeTime, float startTick, const ActionContext& ctx)
{
    return lifeTime != -1.0f && ctx.mTickCounter >= startTick + lifeTime;
}

} // namespace

ActionContext::ActionContext() = default;

ActionContext::~ActionContext() = default;

void ActionContext::AddAction(std::unique_ptr<AAction> action)
{
    if (action)
        mActions.push_back(std::move(action));
}

void ActionContext::Update()
{
    mTickCounter += 1.0f;
    for (auto& action : mActions)
        if (!action->mFinished)
            action->Update(this);
}

void AAction::Update(ActionContext* ctx)
{
    if (!ctx || mFinished || ctx->mTickCounter < mStartTick)
        return;
    Step(*ctx);
}

void MoveAction::Step(ActionContext& ctx)
{
    SyncPosition(mPosition, ctx);
    mPosition.mX += mDirection.mX * mSpeed;
    mPosition.mY += mDirection.mY * mSpeed;
    // Once the widget has left the region it re-enters from the opposite side.
    const float w = static_cast<float>(ctx.mWidth);
    const float h = static_cast<float>(ctx.mHeight);
    const float sx = Sign(mDirection.mX);
    if (sx > 0.0f)
    {
        if (mPosition.mX > static_cast<float>(mRegion.mX) + mRegion.mWidth)
            mPosition.mX -= w + mRegion.mWidth;
    }
    else if (static_cast<float>(mRegion.mX) > mPosition.mX + w)
        mPosition.mX += (w + mRegion.mWidth) * -sx;
    const float sy = Sign(mDirection.mY);
    if (sy > 0.0f)
    {
        if (mPosition.mY > static_cast<float>(mRegion.mY) + mRegion.mHeight)
            mPosition.mY -= h + mRegion.mHeight;
    }
    else if (static_cast<float>(mRegion.mY) > mPosition.mY + h)
        mPosition.mY += (h + mRegion.mHeight) * -sy;
    ctx.mX = Truncate(mPosition.mX);
    ctx.mY = Truncate(mPosition.mY);
    if (LifeOver(mLifeTime, mStartTick, ctx))
        mFinished = true;
}

void MoveToAction::Step(ActionContext& ctx)
{
    SyncPosition(mPosition, ctx);
    float dx = mEnd.mX - mPosition.mX;
    float dy = mEnd.mY - mPosition.mY;
    float length = std::sqrt(dx * dx + dy * dy);
    if (mSpeed <= length)
    {
        if (length > 0.0f)
        {
            mPosition.mX += dx / length * mSpeed;
            mPosition.mY += dy / length * mSpeed;
        }
    }
    else
    {
        mPosition = mEnd;
        mFinished = true;
    }
    ctx.mX = Truncate(mPosition.mX);
    ctx.mY = Truncate(mPosition.mY);
}

void ScrollAction::Step(ActionContext& ctx)
{
    FloatPoint& offset = ctx.mContentOffset;
    offset.mX += mDirection.mX * mSpeed;
    offset.mY += mDirection.mY * mSpeed;
    const float w = static_cast<float>(ctx.mWidth);
    const float h = static_cast<float>(ctx.mHeight);
    if (std::fabs(offset.mX) > w)
        offset.mX -= 2.0f * Sign(mDirection.mX) * w;
    if (std::fabs(offset.mY) > h)
        offset.mY -= 2.0f * Sign(mDirection.mY) * h;
    if (LifeOver(mLifeTime, mStartTick, ctx))
        mFinished = true;
}

void ColorAction::Step(ActionContext& ctx)
{
    if (mColorIndex < 0 || mColorIndex >= static_cast<int>(ctx.mColors.size()))
        return;
    Color& target = ctx.mColors[static_cast<size_t>(mColorIndex)];
    if (target != ToColor(mCurrent))
    {
        mCurrent[0] = static_cast<float>(target.mRed);
        mCurrent[1] = static_cast<float>(target.mGreen);
        mCurrent[2] = static_cast<float>(target.mBlue);
        mCurrent[3] = static_cast<float>(target.mAlpha);
    }
    float d[4];
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        d[i] = mEnd[i] - mCurrent[i];
        sum += d[i] * d[i];
    }
    float length = std::sqrt(sum);
    if (mSpeed <= length)
    {
        if (length > 0.0f)
            for (int i = 0; i < 4; ++i)
                mCurrent[i] += d[i] / length * mSpeed;
    }
    else
    {
        std::copy(mEnd, mEnd + 4, mCurrent);
        mFinished = true;
    }
    target = ToColor(mCurrent);
}

void EventAction::Step(ActionContext& ctx)
{
    mFinished = true; // first, so that a handler may safely run the context again
    ctx.OnEvent(mEvent);
}

namespace {

std::wstring Where(const TiXmlElement* element)
{
    const TiXmlDocument* document = element->GetDocument();
    std::wstring file = document && document->Value() && *document->Value() ? StringToWString(document->Value())
                                                                            : std::wstring(L"(action)");
    return file + L", line " + std::to_wstring(element->Row()) + L", " + StringToWString(element->Value());
}

const char* Text(const TiXmlElement* element, const char* name) { return element->Attribute(name); }

// Floats of an attribute; false (and a log line) when it holds fewer than `count`.
bool ReadFloats(const TiXmlElement* element, const char* name, float* out, int count)
{
    const char* text = Text(element, name);
    if (!text)
        return false;
    std::vector<std::wstring> pieces;
    if (SplitWStringTokens(pieces, StringToWString(text), L" ,\t") < count)
    {
        OutputDebugStrF(L"%s: \"%S\" needs %d numbers, has \"%S\"; ignored\n", Where(element).c_str(), name, count,
            text);
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        float v = ParseFloat(pieces[static_cast<size_t>(i)]);
        out[i] = std::isfinite(v) ? v : 0.0f;
    }
    return true;
}

float ReadFloat(const TiXmlElement* element, const char* name, float fallback)
{
    float v = fallback;
    ReadFloats(element, name, &v, 1);
    return v;
}

FloatPoint ReadDirection(const TiXmlElement* element)
{
    float d[2] = {0.0f, 0.0f};
    if (!ReadFloats(element, "dir", d, 2))
        return FloatPoint();
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (!(length > 0.0f) || !std::isfinite(length))
        return FloatPoint();
    return FloatPoint(d[0] / length, d[1] / length);
}

} // namespace

float ReadActionStartTime(const TiXmlElement* element) { return element ? ReadFloat(element, "stime", 0.0f) : 0.0f; }

std::unique_ptr<AAction> CreateMoveAction(const TiXmlElement* element)
{
    auto action = std::make_unique<MoveAction>();
    action->mStartTick = ReadActionStartTime(element);
    action->mDirection = ReadDirection(element);
    action->mSpeed = ReadFloat(element, "speed", 0.0f);
    action->mLifeTime = ReadFloat(element, "ltime", -1.0f);
    if (const char* region = Text(element, "region"))
    {
        std::vector<int> v;
        if (SplitIntTokens(v, StringToWString(region), L" ,\t") >= 4)
            action->mRegion = Rect(v[0], v[1], v[2], v[3]);
        else
            OutputDebugStrF(L"%s: \"region\" needs four numbers, has \"%S\"; ignored\n", Where(element).c_str(), region);
    }
    return action;
}

std::unique_ptr<AAction> CreateMoveToAction(const TiXmlElement* element)
{
    auto action = std::make_unique<MoveToAction>();
    action->mStartTick = ReadActionStartTime(element);
    action->mSpeed = ReadFloat(element, "speed", 0.0f);
    float end[2] = {0.0f, 0.0f};
    if (ReadFloats(element, "end", end, 2))
        action->mEnd = FloatPoint(end[0], end[1]);
    else
    {
        OutputDebugStrF(L"%s: no \"end\" point; the action does nothing\n", Where(element).c_str());
        action->mFinished = true;
    }
    return action;
}

std::unique_ptr<AAction> CreateScrollAction(const TiXmlElement* element)
{
    auto action = std::make_unique<ScrollAction>();
    action->mStartTick = ReadActionStartTime(element);
    action->mDirection = ReadDirection(element);
    action->mSpeed = ReadFloat(element, "speed", 0.0f);
    action->mLifeTime = ReadFloat(element, "ltime", -1.0f);
    return action;
}

std::unique_ptr<AAction> CreateColorAction(const TiXmlElement* element)
{
    auto action = std::make_unique<ColorAction>();
    action->mStartTick = ReadActionStartTime(element);
    action->mSpeed = ReadFloat(element, "speed", 0.0f);
    if (const char* index = Text(element, "color_id"))
        action->mColorIndex = ParseIntOrZero(StringToWString(index));
    Color end;
    const char* text = Text(element, "end");
    if (text && ParsePackedColor(StringToWString(text), end))
    {
        action->mEnd[0] = static_cast<float>(end.mRed);
        action->mEnd[1] = static_cast<float>(end.mGreen);
        action->mEnd[2] = static_cast<float>(end.mBlue);
        action->mEnd[3] = static_cast<float>(end.mAlpha);
    }
    else
    {
        OutputDebugStrF(L"%s: no \"end\" colour; the action does nothing\n", Where(element).c_str());
        action->mFinished = true;
    }
    return action;
}

std::unique_ptr<AAction> CreateEventAction(const TiXmlElement* element)
{
    auto action = std::make_unique<EventAction>();
    action->mStartTick = ReadActionStartTime(element);
    if (const char* event = Text(element, "event"))
        action->mEvent = StringToWString(event);
    return action;
}

bool LoadActions(const TiXmlElement* element, ActionContext* ctx)
{
    if (!element || !ctx)
        return false;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = StringToUpper(child->Value() ? child->Value() : "");
        if (tag == "MOVE")
            ctx->AddAction(CreateMoveAction(child));
        else if (tag == "MOVETO")
            ctx->AddAction(CreateMoveToAction(child));
        else if (tag == "SCROLL")
            ctx->AddAction(CreateScrollAction(child));
        else if (tag == "COLOR")
            ctx->AddAction(CreateColorAction(child));
        else if (tag == "EVENT")
            ctx->AddAction(CreateEventAction(child));
    }
    return true;
}

} // namespace Brio
