#include "libCore/controls/GUICakePlace.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/controls/CakeDecoration.h"
#include "libCore/controls/ControlReaders.h"

#include <tinyxml.h>

namespace Brio {

namespace {

// The hidden system cursor: only the dragged decoration shows.
constexpr int kCursorHidden = 11;

} // namespace

GUICakePlace::GUICakePlace() = default;

GUICakePlace::~GUICakePlace() = default;

bool GUICakePlace::Load(const TiXmlElement* element)
{
    mButtons.clear();
    if (!element)
        return false;
    if (const TiXmlElement* size = element->FirstChildElement("Size")) {
        std::wstring text;
        ReadXmlWStringText(size, text);
        std::vector<int> values;
        if (SplitIntTokens(values, text, L" ,") < 4) {
            ReportControlProblem(size, "\"Size\" needs x, y, width and height; the place is left empty");
            values.assign(4, 0);
        }
        mX = values[0];
        mY = values[1];
        mWidth = values[2];
        mHeight = values[3];
    }
    if (const TiXmlElement* buttons = element->FirstChildElement("Buttons"))
        for (const TiXmlElement* child = buttons->FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto button = std::make_shared<CPButton>();
            if (button->Load(child))
                mButtons.push_back(button);
        }
    if (const TiXmlElement* sound = element->FirstChildElement("SegmentSound"))
        ReadXmlWStringText(sound, mSegmentSound);
    return true;
}

void GUICakePlace::CopyFrom(const GUICakePlace& other)
{
    if (&other == this)
        return;
    Widget::operator=(other);
    mCakeImage = other.mCakeImage;
    mOverlayImage = other.mOverlayImage;
    mDecoration = other.mDecoration;
    mSelectedName = other.mSelectedName;
    mSelectedImage = other.mSelectedImage;
    mCursorPos = other.mCursorPos;
    mCursorShift = other.mCursorShift;
    mOverlayPos = other.mOverlayPos;
    mButtons.clear();
    for (const auto& button : other.mButtons) {
        auto copy = std::make_shared<CPButton>();
        copy->CopyFrom(*button);
        mButtons.push_back(copy);
    }
}

void GUICakePlace::SetDecoration(const CakeDecoration& decorationTemplate)
{
    mDecoration = decorationTemplate.Clone();
    for (auto& button : mButtons)
        button->LoadImage();
    if (mDecoration)
        mDecoration->SetSoundName(mSegmentSound);
    SelectDecoration(std::wstring());
}

void GUICakePlace::Pick(const CPButton& button)
{
    mSelectedName = button.GetName();
    mSelectedImage = button.GetImage();
    mCursorShift = button.GetCursorShift();
    mImageShift = button.GetImageShift();
}

void GUICakePlace::FollowManagerMouse()
{
    if (mWidgetManager)
        mCursorPos = IntPoint(mWidgetManager->mLastMouseX - mX, mWidgetManager->mLastMouseY - mY);
}

void GUICakePlace::SelectDecoration(const std::wstring& name)
{
    if (!mDecoration)
        return;
    const std::wstring key = WStringToLower(name.empty() ? mDecoration->GetCursorName() : name);
    if (key.empty())
        return;
    for (const auto& button : mButtons)
        if (WStringToLower(button->GetName()) == key) {
            Pick(*button);
            FollowManagerMouse();
            return;
        }
}

void GUICakePlace::UpdateButtons(const std::deque<std::wstring>& names)
{
    for (auto& button : mButtons)
        button->UpdateAvailability(names);
}

void GUICakePlace::SetCakeImage(Image* image, const IntPoint& position)
{
    mCakeImage = image;
    if (mDecoration)
        mDecoration->SetBackground(image, position);
}

void GUICakePlace::ClearDecoration()
{
    if (mDecoration)
        mDecoration->UnpaintAll();
}

void GUICakePlace::SetOverlay(Image* image, const IntPoint& position)
{
    mOverlayImage = image;
    mOverlayPos = position;
}

void GUICakePlace::SetSegmentImage(Image* image, const IntPoint& offset)
{
    if (mDecoration)
        mDecoration->SetAllImages(image, offset);
}

void GUICakePlace::SetSegmentSecondImage(Image* image, const IntPoint& offset)
{
    if (mDecoration)
        mDecoration->SetAllDefaultPaintImages(image, offset);
}

void GUICakePlace::SetSegmentHighlight(Image* image, const IntPoint& offset)
{
    if (mDecoration)
        mDecoration->SetAllMarkerImages(image, offset);
}

void GUICakePlace::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    FollowManagerMouse();
}

void GUICakePlace::Update()
{
    Widget::Update();
    MarkDirty();
    if (mDecoration)
        mDecoration->Update();
    if (mOverlayCounter != 0)
        --mOverlayCounter;
}

void GUICakePlace::Draw(Graphics* g)
{
    if (mDecoration)
        mDecoration->Draw(g);
    for (auto& button : mButtons)
        button->Draw(g);
    if (mOverlayImage) {
        const int alpha = static_cast<int>((200 - mOverlayCounter) / 200.0 * 255.0);
        if (alpha > 0) {
            const bool colorize = g->GetColorizeImages();
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, std::min(alpha, 255)));
            g->DrawImageAt(mOverlayImage, mOverlayPos.mX, mOverlayPos.mY);
            g->SetColor(Color(255, 255, 255, 255));
            g->SetColorizeImages(colorize);
        }
    }
    if (mSelectedImage)
        g->DrawImageAt(mSelectedImage, mCursorPos.mX + mCursorShift.mX, mCursorPos.mY + mCursorShift.mY);
}

void GUICakePlace::MouseMove(int x, int y)
{
    mCursorPos = IntPoint(x, y);
    if (mSelectedImage && mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(kCursorHidden);
}

void GUICakePlace::MouseDown(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (mDecoration)
        mDecoration->Paint(x, y, mSelectedName, mImageShift, mSelectedImage);
    for (const auto& button : mButtons)
        if (button->Contains(x, y))
            Pick(*button);
}

} // namespace Brio
