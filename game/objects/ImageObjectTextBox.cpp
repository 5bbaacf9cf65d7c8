// Text boxes: reading hints, layout, live drawing and baking.
#include "game/objects/ImageObjectTextBox.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/DDImage.h"
#include "game/objects/TextHost.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

namespace {

TextHost* gTextHost = nullptr;

Font* AppFont(const std::wstring& id) { return gBrioAppBase ? gBrioAppBase->GetFontW(id) : nullptr; }

// Three or four numbers: red, green, blue and, when four, alpha.
bool ParseColour(const std::wstring& text, Color& out)
{
    const std::vector<int> v = ParseIntegersW(text);
    if (v.size() < 3)
        return false;
    out = Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 255);
    return true;
}

} // namespace

TextHost* GetTextHost() { return gTextHost; }

void SetTextHost(TextHost* host) { gTextHost = host; }

std::wstring StripAlignTags(const std::wstring& text)
{
    // The tags are cut from the wide text itself, so no character is lost to a
    // narrowing round trip.
    std::wstring out = text;
    for (const wchar_t* tag : {L"^Align:Center^", L"^Align:Left^", L"^Align:Right^"}) {
        const std::wstring t(tag);
        for (size_t at = out.find(t); at != std::wstring::npos; at = out.find(t, at))
            out.erase(at, t.size());
    }
    return out;
}

ImageObjectTextBox::ImageObjectTextBox() : ImageObject(kDesignRect)
{
    mDrawFlags = DRAW_IMAGE;
    mFadeTimer.mPeriod = 10;
    BindTimeline();
    mFont = AppFont(L"FONT_DEFAULT");
}

ImageObjectTextBox::ImageObjectTextBox(const std::wstring& text, Font* font, int width, int height)
    : ImageObject(kDesignRect)
{
    mDrawFlags = DRAW_IMAGE;
    mFadeTimer.mPeriod = 10;
    BindTimeline();
    mColorCopy = mColor;
    SetText(text);
    mFont = font ? font : AppFont(L"FONT_DEFAULT");
    mBoxWidth = width > 0 ? width : (mFont ? mFont->StringWidth(mText) : 0) + mMarginX;
    mBoxHeight = height > 0 ? height : (mFont ? mFont->GetHeight() : 0) + mMarginY;
    Layout();
}

void ImageObjectTextBox::BindTimeline()
{
    mTimeline.mCallback = [this] { FireScheduledCommand(); };
}

void ImageObjectTextBox::SetText(const std::wstring& text) { mText = StripAlignTags(text); }

void ImageObjectTextBox::SetColor(const Color& color)
{
    ColorManager::SetColor(color);
    mColorCopy = mColor;
}

void ImageObjectTextBox::SetRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    ColorManager::SetRGB(red, green, blue);
    mColorCopy = mColor;
}

void ImageObjectTextBox::SetRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    ColorManager::SetRGBA(red, green, blue, alpha);
    mColorCopy = mColor;
}

int ImageObjectTextBox::MeasureText()
{
    Graphics g(nullptr);
    g.SetFont(mFont);
    if (!mFont)
        return 0;
    return g.WriteWordWrapped(Rect(0, 0, mBoxWidth - 2 * mMarginX, 0), mText, -1, -1, nullptr, -1, nullptr, false);
}

void ImageObjectTextBox::Layout()
{
    ImageObject::ClearAnimations();
    mShadowColor = Color(255, 255, 255, 0);
    if (std::shared_ptr<Image> background = mBackground.lock()) {
        if (mBoxWidth <= 0)
            mBoxWidth = background->GetCelWidth() + mMarginX;
        if (mBoxHeight <= 0)
            mBoxHeight = background->GetCelHeight() + mMarginY;
        AddAnimationFrameList(background, ParseIntegersW(mFrameText),
            static_cast<int16_t>(mFps < INT16_MIN ? INT16_MIN : mFps > INT16_MAX ? INT16_MAX : mFps));
    }
    mLineOffset = mFont ? mFont->GetDescent() + mFont->GetHeight() / 2 : 0;
    mTextHeight = MeasureText();
    ImageObject::SetPosition(GetX(), GetY(), true);
    mColor.mAlpha = 0;
}

void ImageObjectTextBox::GrowToText()
{
    if (mTextHeight <= mBoxHeight)
        return;
    // A box of no height has no ratio to grow by; it takes the text's height alone.
    if (mBoxHeight > 0) {
        const float ratio = static_cast<float>(mTextHeight) / static_cast<float>(mBoxHeight);
        mBoxWidth = static_cast<int>(static_cast<float>(mBoxWidth) * ratio) + 4;
    }
    mTextHeight = MeasureText();
    mBoxHeight = mTextHeight + 4;
    ImageObject::SetPosition(GetX(), GetY(), true);
}

void ImageObjectTextBox::DrawText(Graphics* g)
{
    if (!g)
        return;
    const int x = GetX(), y = GetY(), W = mBoxWidth, H = mBoxHeight, mx = mMarginX, my = mMarginY;
    g->SetColorizeImages(true);
    g->SetColor(Color::White);
    if (mAnimations.empty()) {
        g->SetColor(mColor);
        g->FillRect(x, y, W, H);
    } else if (mBoxMode) {
        g->DrawImageBoxWhole(Rect(x, y, W, H), mCurrentImage);
    } else {
        DrawImageAt(g, mCurrentImage, static_cast<float>(x), static_cast<float>(y), static_cast<float>(W),
            static_cast<float>(H));
    }
    if (mFont) {
        g->SetFont(mFont);
        const auto pass = [&](const Color& color, int shift) {
            g->SetColor(color);
            if (mCentered)
                g->WriteWordWrapped(Rect(x + mx + shift, y + (H - mTextHeight) / 2 + my + shift, W - 2 * mx, H - 2 * my),
                    mText, -1, 0);
            else
                g->WriteWordWrappedAt(mText, x + mx + shift, y + mLineOffset + my + shift, W - 2 * mx, -1, -1);
        };
        if (mShadowColor.mAlpha != 0)
            pass(mShadowColor, 1);
        pass(mTextColor, 0);
    }
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

void ImageObjectTextBox::RenderToImage()
{
    if (mBoxWidth <= 0 || mBoxHeight <= 0)
        return;
    auto canvas = std::make_shared<DDImage>();
    mFadingIn = mFadingOut = false;
    mColor = mColorCopy;
    mColor.mAlpha = mTargetAlpha;

    MemoryImage bake;
    bake.Create(mBoxWidth, mBoxHeight);
    {
        Graphics g(&bake);
        const int x = GetX(), y = GetY();
        ImageObject::SetPosition(0, 0, true);
        DrawText(&g);
        ImageObject::SetPosition(x, y, true);
    }
    mColor = Color::White;
    canvas->SetBits(bake.GetBits(), mBoxWidth, mBoxHeight, true);
    canvas->CommitBits();
    // The baked image, one cel, stands in for the background animation.
    mCanvasImage = canvas;
    mCurrentImage = canvas;
    mFrames.clear();
    mCel = 0;
    SetCurrentAlpha(0);
}

void ImageObjectTextBox::Draw(Graphics* g)
{
    if (mColor.mAlpha < 1)
        return;
    if (mCanvasImage)
        ImageObject::Draw(g);
    else
        DrawText(g);
}

bool ImageObjectTextBox::ReadExtra(const TiXmlElement* element) { return ReadXml(element, *mImages); }

bool ImageObjectTextBox::ReadXml(const TiXmlElement* element, ImageSource& images)
{
    if (!element)
        return false;
    const std::string tag = element->Value();
    if (tag != "TextHint" && tag != "TextHintAni")
        return false;
    std::wstring id;
    if (!ReadXmlWStringNarrow(element, "id", id) || id.empty()) {
        OutputDebugStrF(L"%S (line %d): text hint without \"id\"\n", tag.c_str(), element->Row());
        return false;
    }
    mId = id;
    std::wstring fontId = L"FONT_SYSTEM10";
    ReadXmlWStringNarrow(element, "font", fontId);
    if (fontId.empty())
        fontId = L"FONT_SYSTEM10";
    const TiXmlDocument* document = element->GetDocument();
    ReadBoundedXmlNumber(element, "fps", mFps, 1, 1000,
        document && document->Value() ? StringToWString(document->ValueStr()) : std::wstring());
    float timedTime = 0.0f;
    if (element->Attribute("timed_time"))
        ReadXmlFloatNarrow(element, "timed_time", timedTime);
    ReadXmlWStringNarrow(element, "timed_cmd", mScheduledCommand);
    mLoopCommand = ReadXmlBoolNarrow(element, "timed_cmd_loop", false);
    if (!mScheduledCommand.empty() && timedTime >= 0.0f) {
        mTimeline.mValue = 0.0f;
        mTimeline.SetDuration(timedTime);
        mTimeline.Start(Timeline::Up);
    }
    std::wstring text, fontColor, image, dimensions, color, frames;
    ReadXmlWStringNarrow(element, "text", text);
    ReadXmlWStringNarrow(element, "font_color", fontColor);
    ReadXmlWStringNarrow(element, "image", image);
    ReadXmlWStringNarrow(element, "dimensions", dimensions);
    IntPoint indents(10, 10);
    ReadXmlPointNarrow(element, "indents", indents);
    SetMargins(BoundXmlInt(element, "indents", indents.mX, 0, kMaxHintSide),
        BoundXmlInt(element, "indents", indents.mY, 0, kMaxHintSide));
    mBoxMode = ReadXmlBoolNarrow(element, "box_mode", false);
    ReadXmlWStringNarrow(element, "color", color);
    const bool centered = ReadXmlBoolNarrow(element, "center", false);
    if (element->Attribute("seq"))
        ReadXmlWStringNarrow(element, "seq", mFrameText);
    IntPoint lockedPos;
    const bool locked = ReadXmlPointNarrow(element, "locked_pos", lockedPos);
    lockedPos.mX = BoundXmlInt(element, "locked_pos", lockedPos.mX, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    lockedPos.mY = BoundXmlInt(element, "locked_pos", lockedPos.mY, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    if (text.empty()) {
        OutputDebugStrF(L"%S \"%s\" (line %d): no \"text\"\n", tag.c_str(), id.c_str(), element->Row());
        return false;
    }
    SetText(gTextHost ? gTextHost->GetText(text) : text);
    if (Font* font = AppFont(fontId))
        mFont = font;
    if (!image.empty()) {
        mBackground = images.GetImageResource(image);
        if (mBackground.expired())
            OutputDebugStrF(L"%S \"%s\" (line %d): no image \"%s\"\n", tag.c_str(), id.c_str(), element->Row(),
                image.c_str());
    }
    const std::shared_ptr<Image> background = mBackground.lock();
    if (!dimensions.empty()) {
        const std::vector<int> size = ParseIntegersW(dimensions);
        if (size.size() >= 2) {
            // The box is baked into a picture of its size: no wider or taller than the
            // largest picture a hint may have.
            mBoxWidth = BoundXmlInt(element, "dimensions", size[0], 0, kMaxHintSide);
            mBoxHeight = BoundXmlInt(element, "dimensions", size[1], 0, kMaxHintSide);
        }
    } else if (background) {
        mBoxWidth = background->GetWidth();
        mBoxHeight = background->GetHeight();
    }
    Layout();
    SetAllowClick(false);
    SetAllowOver(false);
    Color parsed;
    if (ParseColour(color, parsed))
        SetColor(parsed);
    if (ParseColour(fontColor, parsed))
        SetTextColor(parsed);
    SetCentered(centered);
    RenderToImage();
    mFadeTimer.mPeriod = 8;
    mFadeTimer.mCounter = 0;
    mState1 = -1;
    if (locked) {
        mState1 = 1;
        ImageObject::SetPosition(lockedPos.mX, lockedPos.mY, false);
    }
    return true;
}

void ImageObjectTextBox::FireScheduledCommand()
{
    // ExecuteCommand runs what the box takes and queues the rest at the registry.
    ExecuteCommand(mScheduledCommand);
    if (mLoopCommand) {
        mTimeline.mValue = 0.0f;
        mTimeline.Start(Timeline::Up);
    }
}

void ImageObjectAnimatedTextBox::Update()
{
    ImageObject::Update();
    // The animated box steps its timeline twice per update: its timed command runs
    // after half of its time, as the hints were tuned for.
    mTimeline.Step();
    if (!IsPlaying())
        FadeOut();
}

bool ImageObjectAnimatedTextBox::LoadExtra(const TiXmlElement* element)
{
    const bool result = ImageObjectTextBox::ReadExtra(element);
    if (element) {
        ReadXmlRectNarrow(element, "text_rect", mTextRect);
        mFirstTextFrame = 0;
        mLastTextFrame = 0;
        ReadXmlIntNarrow(element, "frame_idx_start", mFirstTextFrame);
        ReadXmlIntNarrow(element, "frame_idx_end", mLastTextFrame);
        if (mLastTextFrame < mFirstTextFrame)
            mLastTextFrame = mFirstTextFrame;
    }
    return result;
}

void ImageObjectAnimatedTextBox::RenderToImage() { mCanvasImage.reset(); }

void ImageObjectAnimatedTextBox::FadeIn()
{
    ColorManager::SetAlpha(255);
    Play(false, 0);
}

void ImageObjectAnimatedTextBox::FadeOut()
{
    Rewind();
    ColorManager::SetAlpha(0);
}

void ImageObjectAnimatedTextBox::DrawText(Graphics* g)
{
    if (!g)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color::White);
    ImageObject::Draw(g);
    const int frame = static_cast<int>(GetFrame());
    if (frame < mFirstTextFrame || frame > mLastTextFrame)
        return;
    if (!mFont)
        return;
    const int x = GetX(), y = GetY(), W = mBoxWidth, H = mBoxHeight;
    const bool rect = mTextRect.mWidth > 0 && mTextRect.mHeight > 0;
    g->SetFont(mFont);
    const auto pass = [&](const Color& color, int shift) {
        g->SetColor(color);
        if (mCentered) {
            if (rect)
                g->WriteWordWrapped(Rect(x + mTextRect.mX, y + mTextRect.mY + (mTextRect.mHeight - mTextHeight) / 2,
                    mTextRect.mWidth, mTextRect.mHeight), mText, -1, 0);
            else
                g->WriteWordWrapped(Rect(x + shift, y + (H - mTextHeight) / 2 + shift, W, H), mText, -1, 0);
        } else if (rect) {
            g->WriteWordWrappedAt(mText, x + mTextRect.mX, y + mTextRect.mY + mLineOffset, mTextRect.mWidth, -1, -1);
        } else {
            g->WriteWordWrappedAt(mText, x + mMarginX + shift, y + mLineOffset + mMarginY + shift, W, -1, -1);
        }
    };
    if (mShadowColor.mAlpha != 0)
        pass(mShadowColor, 1);
    pass(mTextColor, 0);
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

} // namespace Brio
