#include "libCore/controls/GuiFactory.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/TextWidget.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/ControlId.h"
#include "libCore/controls/ControlReaders.h"
#include "libCore/controls/GUIAniImage.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUICakePlace.h"
#include "libCore/controls/GUICheckbox.h"
#include "libCore/controls/GUIEdit.h"
#include "libCore/controls/GUIList.h"
#include "libCore/controls/GUIPolytypicList.h"
#include "libCore/controls/GUIScrollbar.h"
#include "libCore/controls/GUISlider.h"
#include "libCore/controls/GUIWrapperPlace.h"
#include "libCore/controls/GUIGroupBox.h"
#include "libCore/controls/GUIHint.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/GUIPage.h"
#include "libCore/controls/GUIProgressBar.h"
#include "libCore/controls/GUIRect.h"
#include "libCore/controls/GUITab.h"
#include "libCore/controls/SprAni.h"
#include "libCore/scenes/ActionContext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

const ControlTypeRow kTable[] = {
    {L"BUTTON", CTRL_BUTTON},
    {L"CHECKBOX", CTRL_CHECKBOX},
    {L"EDIT", CTRL_EDIT},
    {L"LIST", CTRL_LIST},
    {L"SCROLLBAR", CTRL_SCROLLBAR},
    {L"SLIDER", CTRL_SLIDER},
    {L"TEXT", CTRL_TEXT},
    {L"POLYTYPICLIST", CTRL_POLYTYPICLIST},
    {L"LABEL", CTRL_LABEL},
    {L"HINT", CTRL_HINT},
    {L"PROGRESSBAR", CTRL_PROGRESSBAR},
    {L"IMAGE", CTRL_IMAGE},
    {L"PAGE", CTRL_PAGE},
    {L"ANIIMAGE", CTRL_ANIIMAGE},
    {L"MARKER", CTRL_MARKER},
    {L"GROUPBOX", CTRL_GROUPBOX},
    {L"TAB", CTRL_TAB},
    {L"FLASH", CTRL_FLASH},
    {L"GUIRECT", CTRL_GUIRECT},
    {L"EMITTER", CTRL_EMITTER},
    {L"BTNSELECTED", CTRL_BTNSELECTED},
    {L"CAKEPLACE", CTRL_CAKEPLACE},
    {L"WRAPPERPLACE", CTRL_WRAPPERPLACE},
    {L"", CTRL_NONE},
};

const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

bool ReadChildColor(const TiXmlElement* colors, const char* name, Color& out)
{
    const TiXmlElement* child = Child(colors, name);
    return child && child->GetText() && ReadXmlPackedColorText(child, out);
}

// Colours by child name and index; those missing keep the widget's defaults.
void ReadColors(const TiXmlElement* element, Widget* widget, std::initializer_list<std::pair<const char*, int>> rows)
{
    const TiXmlElement* colors = Child(element, "Colors");
    if (!colors)
        return;
    for (auto& [name, index] : rows) {
        Color c;
        if (ReadChildColor(colors, name, c))
            widget->SetColor(index, c);
    }
}

void ReadSize(const TiXmlElement* element, Widget* widget)
{
    ReadChildSize(element, "Width", widget->mWidth);
    ReadChildSize(element, "Height", widget->mHeight);
}

bool ReadImageChild(const TiXmlElement* element, const char* name, Image*& image, Rect& rect)
{
    const TiXmlElement* child = Child(element, name);
    if (!child)
        return false;
    return ReadXmlImageRect(child, image, rect);
}

// The button part, shared with the scroll bar's arrow buttons.
bool ReadButtonPart(const TiXmlElement* element, ButtonWidget* button)
{
    if (!element || !button)
        return false;
    if (const TiXmlElement* font = Child(element, "Font"))
        if (Font* appFont = FindApplicationFont(font))
            button->SetFont(appFont);
    ReadImageChild(element, "Normal", button->mButtonImage, button->mNormalRect);
    ReadImageChild(element, "Over", button->mOverImage, button->mOverRect);
    ReadImageChild(element, "Down", button->mDownImage, button->mDownRect);
    ReadImageChild(element, "Disabled", button->mDisabledImage, button->mDisabledRect);
    if (const TiXmlElement* colors = Child(element, "Colors")) {
        Color text, hilite, c;
        const bool hasText = ReadChildColor(colors, "Text", text);
        const bool hasHilite = ReadChildColor(colors, "TextHilite", hilite);
        const Color black(0, 0, 0, 255);
        if (hasText)
            button->SetColor(0, text);
        if (hasHilite)
            button->SetColor(1, hilite);
        button->SetColor(2, ReadChildColor(colors, "TextPressed", c) ? c : hasHilite ? hilite : hasText ? text : black);
        button->SetColor(3, ReadChildColor(colors, "TextDisabled", c) ? c : hasText ? text : black);
        button->SetColor(4, ReadChildColor(colors, "TextSelected", c) ? c : hasText ? text : black);
        const std::pair<const char*, int> rest[] = {{"DarkOutline", 5}, {"LightOutline", 6}, {"MediumOutline", 7}, {"Bkg", 8}};
        for (auto& [name, index] : rest)
            if (ReadChildColor(colors, name, c))
                button->SetColor(index, c);
    }
    ReadChildBool(element, "Inverted", button->mInverted);
    ReadChildBool(element, "BtnNoDraw", button->mNoDraw);
    ReadChildBool(element, "FrameNoDraw", button->mFrameNoDraw);
    int width = -1, height = -1;
    const bool hasWidth = ReadChildSize(element, "Width", width);
    const bool hasHeight = ReadChildSize(element, "Height", height);
    if (hasWidth && hasHeight)
        SizeWidgetToImage(button, button->mButtonImage, Rect(0, 0, width, height));
    else
        SizeWidgetToImage(button, button->mButtonImage, button->mNormalRect);
    return true;
}

FloatPoint ReadAttrPoint(const TiXmlElement* element, const wchar_t* name, const FloatPoint& fallback)
{
    std::wstring text;
    std::vector<float> values;
    if (!element || !ReadXmlWString(element, name, text) || SplitFloatTokens(values, text, L" ,") < 2)
        return fallback;
    return FloatPoint(values[0], values[1]);
}

bool ReadImageEffect(const TiXmlElement* efx, GUIImage* image)
{
    std::wstring type;
    if (!efx || !image || !ReadXmlWString(efx, L"type", type))
        return false;
    image->mEffect = true;
    if (type == L"scale") {
        image->mEffectKind = 1;
        const TiXmlElement* size = Child(efx, "Size");
        image->mFromSize = ReadAttrPoint(size, L"from", image->mFromSize);
        image->mToSize = ReadAttrPoint(size, L"to", image->mToSize);
        image->mRotate = ReadXmlBool(size, L"rotate", false);
        image->mSpeed = 1.0f;
        ReadXmlFloatText(Child(efx, "Speed"), image->mSpeed);
        image->mDelay = 0.5f;
        float shift = 0.0f;
        if (ReadXmlFloat(Child(efx, "Speed"), L"shift", shift) && shift > 0.0f)
            image->mDelay = shift;
    }
    std::wstring mod;
    if (ReadXmlWString(efx, L"mod", mod) && mod == L"fly") {
        image->mEffectKind = 3;
        const TiXmlElement* ellipse = Child(efx, "Eclipse");
        ReadXmlInt(ellipse, L"axisA", image->mAxisA);
        ReadXmlInt(ellipse, L"axisB", image->mAxisB);
        image->mReverse = ReadXmlBool(ellipse, L"to_right", false);
        ReadXmlInt(ellipse, L"beginAngle", image->mBeginAngle);
        ReadXmlInt(ellipse, L"endAngle", image->mEndAngle);
        ReadXmlInt(ellipse, L"rotateAngle", image->mRotateAngle);
        ReadXmlInt(ellipse, L"numSteps", image->mNumSteps);
    }
    return true;
}


// A text id from "Text" with its first "{str:version}" replaced by the application's
// version text; "" when the child is missing.
std::wstring ReadTextId(const TiXmlElement* element)
{
    std::wstring text;
    ReadXmlWStringText(Child(element, "Text"), text);
    return ReplaceVersionPlaceholder(text);
}

// "offset": two integers separated by blanks; (0, 0) when missing or unreadable.
IntPoint ReadOffsetAttribute(const TiXmlElement* element)
{
    std::wstring text;
    std::vector<float> values;
    if (!ReadXmlWString(element, L"offset", text) || SplitFloatTokens(values, text, L" ") < 2)
        return IntPoint();
    auto toInt = [](float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e6f, 1e6f)) : 0; };
    return IntPoint(toInt(values[0]), toInt(values[1]));
}

bool ReadLabelEffect(const TiXmlElement* efx, GUILabel* label)
{
    std::wstring type;
    if (!efx || !label || !ReadXmlWString(efx, L"type", type))
        return false;
    label->SetEffectPending(true);
    if (type == L"scale") {
        const TiXmlElement* size = Child(efx, "Size");
        const FloatPoint none(NAN, NAN);
        for (const wchar_t* name : {L"from", L"to"}) {
            const FloatPoint p = ReadAttrPoint(size, name, none);
            if (!std::isnan(p.mX))
                label->AddEffectSize(p);
        }
        label->SetEffectDirect(ReadXmlBool(size, L"direct", false));
        const TiXmlElement* speed = Child(efx, "Speed");
        float value = 0.0f;
        if (speed && speed->GetText() && ReadXmlFloatText(speed, value))
            label->SetEffectSpeed(value);
        if (ReadXmlFloat(speed, L"shift", value))
            label->SetEffectShift(value);
    }
    return true;
}

template <class T> T* As(Control* control) { return control ? dynamic_cast<T*>(control->mWidget.get()) : nullptr; }

// True when the widget was made now (not when the record already had one).
template <class T, class... Args> bool Make(Control* control, Args&&... args)
{
    if (!control || control->mWidget)
        return false;
    control->mWidget = std::make_unique<T>(control->mId, std::forward<Args>(args)...);
    return true;
}

template <class T> bool MakePlain(Control* control)
{
    if (!control || control->mWidget)
        return false;
    control->mWidget = std::make_unique<T>();
    return true;
}

} // namespace

const ControlTypeRow* ControlTypeTable() { return kTable; }

int LookupControlType(const std::wstring& tag)
{
    const std::wstring upper = WStringToUpper(tag);
    for (const ControlTypeRow* row = kTable; row->mCode != CTRL_NONE; ++row)
        if (upper == row->mName)
            return row->mCode;
    return CTRL_NONE;
}

std::wstring GetControlTypeName(int code)
{
    for (const ControlTypeRow* row = kTable; row->mCode != CTRL_NONE; ++row)
        if (row->mCode == code)
            return row->mName;
    return std::wstring();
}

bool LoadBaseControl(const TiXmlElement*& base, int typeCode)
{
    static TiXmlDocument document; // empty: no base templates are shipped
    base = nullptr;
    const std::wstring name = GetControlTypeName(typeCode);
    const TiXmlElement* root = document.RootElement();
    if (name.empty() || !root)
        return false;
    base = root->FirstChildElement(WStringToString(name).c_str());
    return base != nullptr;
}

void GuiFactory::LoadFromBase(Control* control, LoadOperation load)
{
    const TiXmlElement* base = nullptr;
    LoadBaseControl(base, control->mTypeCode);
    (this->*load)(base, control); // without a template the reader refuses at once
}

GuiFactory& GuiFactory::Get()
{
    static GuiFactory instance;
    return instance;
}

void GuiFactory::CreateAndLoad(const TiXmlElement& element, Control& control, ControlContainer& container)
{
    const TiXmlElement* e = &element;
    Control* c = &control;
    switch (control.mTypeCode) {
    case CTRL_BUTTON: CreateButton(c, &container); LoadButton(e, c); break;
    case CTRL_CHECKBOX: CreateCheckbox(c, &container); LoadCheckbox(e, c); break;
    case CTRL_EDIT: CreateEdit(c, &container); LoadEdit(e, c); break;
    case CTRL_LIST: CreateList(c, &container); LoadList(e, c); break;
    case CTRL_SCROLLBAR: CreateScrollbar(c, &container); LoadScrollbar(e, c); break;
    case CTRL_SLIDER: CreateSlider(c, &container); LoadSlider(e, c); break;
    case CTRL_POLYTYPICLIST: CreatePolytypicList(c); LoadPolytypicList(e, c); break;
    case CTRL_LABEL: CreateLabel(c); LoadLabel(e, c); break;
    case CTRL_HINT: CreateHint(c); LoadHint(e, c); break;
    case CTRL_PROGRESSBAR: CreateProgressBar(c, &container); LoadProgressBar(e, c); break;
    case CTRL_IMAGE: CreateImage(c, &container); LoadImage(e, c); break;
    case CTRL_PAGE: CreatePage(c); LoadPage(e, c); break;
    case CTRL_ANIIMAGE: CreateAniImage(c); LoadAniImage(e, c); break;
    case CTRL_GROUPBOX: CreateGroupBox(c); LoadGroupBox(e, c); break;
    case CTRL_TAB: CreateTab(c); LoadTab(e, c); break;
    case CTRL_GUIRECT: CreateRect(c); LoadRect(e, c); break;
    case CTRL_EMITTER: CreateEmitter(c); LoadEmitter(e, c); break;
    case CTRL_BTNSELECTED: CreateBtnSelect(c, &container); LoadBtnSelect(e, c); break;
    case CTRL_CAKEPLACE: CreateCakePlace(c); LoadCakePlace(e, c); break;
    case CTRL_WRAPPERPLACE: CreateWrapperPlace(c); LoadWrapperPlace(e, c); break;
    default: break; // TEXT, MARKER and FLASH make a record without a widget
    }
}

void GuiFactory::CreateButton(Control* control, ButtonListener* listener)
{
    if (Make<GUIButton>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadButton);
}
void GuiFactory::CreateBtnSelect(Control* control, ButtonListener* listener)
{
    if (Make<GUIBtnSelect>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadBtnSelect);
}
void GuiFactory::CreateProgressBar(Control* control, ButtonListener* listener)
{
    if (Make<GUIProgressBar>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadProgressBar);
}
void GuiFactory::CreateImage(Control* control, ButtonListener* listener)
{
    if (Make<GUIImage>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadImage);
}
void GuiFactory::CreatePage(Control* control)
{
    if (Make<GUIPage>(control))
        LoadFromBase(control, &IGuiFactory::LoadPage);
}
void GuiFactory::CreateGroupBox(Control* control)
{
    if (Make<GUIGroupBox>(control))
        LoadFromBase(control, &IGuiFactory::LoadGroupBox);
}
void GuiFactory::CreateTab(Control* control)
{
    if (Make<GUITab>(control))
        LoadFromBase(control, &IGuiFactory::LoadTab);
}
void GuiFactory::CreateRect(Control* control)
{
    if (Make<GUIRect>(control))
        LoadFromBase(control, &IGuiFactory::LoadRect);
}
void GuiFactory::CreateLabel(Control* control)
{
    if (Make<GUILabel>(control))
        LoadFromBase(control, &IGuiFactory::LoadLabel);
}
void GuiFactory::CreateHint(Control* control)
{
    if (Make<GUIHint>(control))
        LoadFromBase(control, &IGuiFactory::LoadHint);
}
void GuiFactory::CreateAniImage(Control* control)
{
    if (Make<GUIAniImage>(control))
        LoadFromBase(control, &IGuiFactory::LoadAniImage);
}
void GuiFactory::CreateCheckbox(Control* control, CheckboxListener* listener)
{
    if (Make<GUICheckbox>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadCheckbox);
}
void GuiFactory::CreateEdit(Control* control, EditListener* listener)
{
    if (Make<GUIEdit>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadEdit);
}
// The font comes from the description.
void GuiFactory::CreateList(Control* control, ListListener* listener)
{
    if (Make<GUIList>(control, static_cast<Font*>(nullptr), listener))
        LoadFromBase(control, &IGuiFactory::LoadList);
}
void GuiFactory::CreateScrollbar(Control* control, ScrollListener* listener)
{
    if (Make<GUIScrollbar>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadScrollbar);
}
void GuiFactory::CreateSlider(Control* control, SliderListener* listener)
{
    if (Make<GUISlider>(control, listener))
        LoadFromBase(control, &IGuiFactory::LoadSlider);
}
void GuiFactory::CreatePolytypicList(Control* control)
{
    if (Make<GUIPolytypicList>(control))
        LoadFromBase(control, &IGuiFactory::LoadPolytypicList);
}

void GuiFactory::CreateText(Control* control)
{
    if (MakePlain<TextWidget>(control))
        LoadFromBase(control, &IGuiFactory::LoadText);
}

void GuiFactory::CreateCakePlace(Control* control)
{
    if (MakePlain<GUICakePlace>(control))
        LoadFromBase(control, &IGuiFactory::LoadCakePlace);
}

void GuiFactory::CreateWrapperPlace(Control* control)
{
    if (MakePlain<GUIWrapperPlace>(control))
        LoadFromBase(control, &IGuiFactory::LoadWrapperPlace);
}

bool GuiFactory::LoadCheckbox(const TiXmlElement* element, Control* control)
{
    GUICheckbox* box = As<GUICheckbox>(control);
    if (!element || !box)
        return false;
    ReadImageChild(element, "UncheckedDisabled", box->mDisabledUncheckedImage, box->mDisabledUncheckedRect);
    ReadImageChild(element, "CheckedDisabled", box->mDisabledCheckedImage, box->mDisabledCheckedRect);
    ReadImageChild(element, "Unchecked", box->mUncheckedImage, box->mUncheckedRect);
    ReadImageChild(element, "Checked", box->mCheckedImage, box->mCheckedRect);
    SizeWidgetToImage(box, box->mUncheckedImage, box->mUncheckedRect);
    if (const TiXmlElement* colors = Child(element, "Colors")) {
        ReadChildColor(colors, "Outline", box->mOutlineColor);
        ReadChildColor(colors, "Bkg", box->mBkgColor);
        ReadChildColor(colors, "Check", box->mCheckColor);
    }
    ReadImageChild(element, "Over", box->mOverImage, box->mOverRect);
    ReadImageChild(element, "OverChecked", box->mOverCheckedImage, box->mOverCheckedRect);
    ReadWidgetAttributes(element, box);
    return true;
}

bool GuiFactory::LoadEdit(const TiXmlElement* element, Control* control)
{
    if (!element || !control)
        return false;
    // The record's filter, which the container applies to every typed or pasted character.
    if (const TiXmlElement* allow = Child(element, "AllowChar"))
        ReadXmlWStringText(allow, control->mAllowedChars);
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    GUIEdit* edit = As<GUIEdit>(control);
    if (!edit)
        return false;
    if (const TiXmlElement* font = Child(element, "Font"))
        if (Font* appFont = FindApplicationFont(font))
            edit->SetFont(appFont);
    ReadChildInt(element, "MaxChars", edit->mMaxChars);
    ReadSize(element, edit);
    if (const TiXmlElement* deny = Child(element, "DenyChars"))
        ReadXmlWStringText(deny, edit->mDenyChars);
    if (const TiXmlElement* allow = Child(element, "AllowChars"))
        ReadXmlWStringText(allow, edit->mAllowChars);
    ReadColors(element, edit, {{"Bkg", 0}, {"Outline", 1}, {"Text", 2}, {"HiLite", 3}, {"HiLiteText", 4}});
    ReadImageChild(element, "Bkg", edit->mBkgImage, edit->mBkgRect);
    ReadChildBool(element, "DrawOutline", edit->mDrawOutline);
    ReadWidgetAttributes(element, edit);
    return true;
}

ScrollbarWidget* GuiFactory::LoadAttachedScrollbar(const TiXmlElement* element, Control* control, ScrollListener* list)
{
    const TiXmlElement* barElement = Child(element, "Scrollbar");
    if (!barElement || !control)
        return nullptr;
    auto record = std::make_unique<Control>();
    record->mId = NextControlId();
    CreateScrollbar(record.get(), list);
    Control* added = record.get();
    control->mChildren.push_back(std::move(record));
    LoadScrollbar(barElement, added);
    auto* bar = As<GUIScrollbar>(added);
    Widget* owner = control->mWidget.get();
    if (!bar || !owner)
        return bar;
    const IntPoint at = bar->mHorizontal ? IntPoint(control->mOffset.mX, control->mOffset.mY + owner->mHeight)
                                         : IntPoint(control->mOffset.mX + owner->mWidth, control->mOffset.mY);
    added->SetOffset(at);
    if (bar->mHorizontal)
        bar->ResizeScrollbar(at.mX, at.mY, owner->mWidth, bar->mHeight);
    else
        bar->ResizeScrollbar(at.mX, at.mY, bar->mWidth, owner->mHeight);
    return bar;
}

bool GuiFactory::LoadList(const TiXmlElement* element, Control* control)
{
    GUIList* list = As<GUIList>(control);
    if (!element || !list)
        return false;
    // The application's own font object: a list keeps no copy.
    if (const TiXmlElement* font = Child(element, "Font"); font && font->GetText() && *font->GetText())
        list->mFont = FindApplicationFont(font);
    ReadSize(element, list);
    ReadChildBool(element, "DrawOutline", list->mDrawOutline);
    ReadColors(element, list, {{"Bkg", 0}, {"Outline", 1}, {"Text", 2}, {"HiLite", 3}, {"Select", 4}, {"SelectText", 5}});
    ReadWidgetAttributes(element, list);
    if (ScrollbarWidget* bar = LoadAttachedScrollbar(element, control, list))
        list->mScrollbar = bar;
    return true;
}

bool GuiFactory::LoadScrollbar(const TiXmlElement* element, Control* control)
{
    GUIScrollbar* bar = As<GUIScrollbar>(control);
    if (!element || !bar)
        return false;
    bool horizontal = bar->mHorizontal;
    if (ReadChildBool(element, "Horizontal", horizontal))
        bar->SetHorizontal(horizontal);
    ReadSize(element, bar);
    ReadImageChild(element, "Thumb", bar->mThumbImage, bar->mThumbRect);
    ReadImageChild(element, "Bkg", bar->mTrackImage, bar->mTrackRect);
    ReadButtonPart(Child(element, "ButtonUp"), bar->mUpButton.get());
    ReadButtonPart(Child(element, "ButtonDown"), bar->mDownButton.get());
    ReadChildBool(element, "ThumbDisable", bar->mThumbDisable);
    ReadWidgetAttributes(element, bar);
    return true;
}

bool GuiFactory::LoadSlider(const TiXmlElement* element, Control* control)
{
    GUISlider* slider = As<GUISlider>(control);
    if (!element || !slider)
        return false;
    Rect rect; // one rectangle for both images: it ends as the thumb's
    ReadImageChild(element, "Track", slider->mTrackImage, rect);
    ReadImageChild(element, "Thumb", slider->mThumbImage, rect);
    ReadChildBool(element, "Horizontal", slider->mHorizontal);
    rect.mX = 0;
    rect.mY = 0;
    ReadChildSize(element, "Width", rect.mWidth);
    ReadChildSize(element, "Height", rect.mHeight);
    SizeWidgetToImage(slider, slider->mTrackImage, rect);
    ReadWidgetAttributes(element, slider);
    return true;
}

bool GuiFactory::LoadPolytypicList(const TiXmlElement* element, Control* control)
{
    GUIPolytypicList* list = As<GUIPolytypicList>(control);
    if (!element || !list)
        return false;
    ReadSize(element, list);
    if (const TiXmlElement* line = Child(element, "Line"))
        ReadXmlWStringText(line, list->mLineTemplate);
    ReadChildBool(element, "DrawOutline", list->mDrawOutline);
    ReadColors(element, list, {{"Bkg", 0}, {"Outline", 1}});
    ReadWidgetAttributes(element, list);
    if (ScrollbarWidget* bar = LoadAttachedScrollbar(element, control, list))
        list->mScrollbar = bar;
    return true;
}

bool GuiFactory::LoadCakePlace(const TiXmlElement* element, Control* control)
{
    GUICakePlace* place = As<GUICakePlace>(control);
    return element && place && place->Load(element);
}

bool GuiFactory::LoadWrapperPlace(const TiXmlElement* element, Control* control)
{
    GUIWrapperPlace* place = As<GUIWrapperPlace>(control);
    return element && place && place->Load(element);
}

bool GuiFactory::LoadButton(const TiXmlElement* element, Control* control)
{
    GUIButton* button = As<GUIButton>(control);
    if (!element || !button)
        return false;
    ParseRenderMode(Child(element, "RenderMode"), button->mRenderMode);
    std::wstring text;
    ReadXmlWStringText(Child(element, "Text"), text);
    button->SetTextById(text);
    int value = 0;
    ReadChildInt(element, "DownTickDelay", value);
    button->SetDownTickDelay(value);
    if (ReadChildInt(element, "DownTime", value))
        button->SetDownTime(value);
    if (ReadChildInt(element, "UpTime", value))
        button->SetUpTime(value);
    if (const TiXmlElement* efx = Child(element, "Efx")) {
        Rect dropped;
        ReadImageChild(Child(efx, "Show"), "Img", button->mShowImage, dropped);
        ReadImageChild(Child(efx, "Hide"), "Img", button->mHideImage, dropped);
        for (auto [name, target] : {std::make_pair("Show", &button->mShowAnim), std::make_pair("Hide", &button->mHideAnim)}) {
            if (const TiXmlElement* anim = Child(Child(efx, name), "Anim")) {
                auto animation = std::make_shared<SprAni>();
                ReadSpriteAnimation(anim, animation.get());
                *target = animation;
            }
        }
    }
    ReadButtonPart(element, button);
    ReadWidgetAttributes(element, button);
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    return true;
}

bool GuiFactory::LoadBtnSelect(const TiXmlElement* element, Control* control)
{
    if (!element || !control)
        return false;
    if (GUIBtnSelect* select = As<GUIBtnSelect>(control)) {
        ReadImageChild(element, "Select", select->mSelectImage, select->mSelectRect);
        select->mSelected = ReadXmlBool(element, L"selected", false);
    }
    return LoadButton(element, control);
}

bool GuiFactory::LoadProgressBar(const TiXmlElement* element, Control* control)
{
    GUIProgressBar* bar = As<GUIProgressBar>(control);
    if (!element || !bar)
        return false;
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    Rect dropped;
    ReadImageChild(element, "Back", bar->mBackImage, dropped);
    ReadImageChild(element, "Bar", bar->mBarImage, dropped);
    int width = 0, height = 0;
    ReadChildSize(element, "Width", width);
    ReadChildSize(element, "Height", height);
    ReadChildBool(element, "DrawOutline", bar->mDrawOutline);
    ReadChildBool(element, "Horizontal", bar->mHorizontal);
    ParseRenderMode(Child(element, "RenderMode"), bar->mRenderMode);
    if (width != 0 && height != 0) {
        bar->mWidth = width;
        bar->mHeight = height;
    } else if (bar->mBarImage) {
        bar->mWidth = bar->mBarImage->GetWidth();
        bar->mHeight = bar->mBarImage->GetHeight();
    }
    ReadColors(element, bar, {{"Bkg", 0}, {"Bar", 1}, {"Outline", 2}, {"Text", 3}});
    if (const TiXmlElement* value = Child(element, "Value")) {
        double minimum = 0, maximum = 0, pos = 0;
        ReadXmlDoubleText(Child(value, "Min"), minimum, 0.0);
        ReadXmlDoubleText(Child(value, "Max"), maximum, 0.0);
        ReadXmlDoubleText(Child(value, "Pos"), pos, 0.0);
        if (maximum < minimum)
            minimum = maximum;
        bar->SetMinimum(minimum);
        bar->SetMaximum(maximum);
        bar->SetValue(pos);
    }
    ReadWidgetAttributes(element, bar);
    return true;
}

bool GuiFactory::LoadImage(const TiXmlElement* element, Control* control)
{
    GUIImage* image = As<GUIImage>(control);
    if (!element || !image)
        return false;
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    Rect normalRect, dropped;
    ReadImageChild(element, "Normal", image->mNormalImage, normalRect);
    ReadImageChild(element, "Disabled", image->mDisabledImage, dropped);
    ReadChildInt(element, "Rot", image->mRotation);
    std::pair<int, int> center{image->mRotCenter.mX, image->mRotCenter.mY};
    if (const TiXmlElement* rot = Child(element, "RotCenter"); rot && rot->GetText() && ReadXmlIntPairText(rot, center))
        image->mRotCenter = IntPoint(center.first, center.second);
    ReadSize(element, image);
    ParseRenderMode(Child(element, "RenderMode"), image->mRenderMode);
    if (image->mNormalImage && (image->mWidth == 0 || image->mHeight == 0)) {
        image->mWidth = normalRect.mWidth;
        image->mHeight = normalRect.mHeight;
    }
    ReadChildBool(element, "DrawOutline", image->mDrawOutline);
    ReadImageEffect(Child(element, "Efx"), image);
    ReadWidgetAttributes(element, image);
    return true;
}

bool GuiFactory::LoadPage(const TiXmlElement* element, Control* control)
{
    GUIPage* page = As<GUIPage>(control);
    if (!element || !page)
        return false;
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    ReadSize(element, page);
    ReadChildBool(element, "DrawOutline", page->mDrawOutline);
    for (const TiXmlElement* e = Child(Child(element, "Pages"), "Page"); e; e = e->NextSiblingElement()) {
        auto container = std::make_unique<ControlContainer>(1);
        container->Load(e);
        std::wstring name;
        ReadXmlWString(e, L"name", name);
        container->SetName(name);
        page->AddPage(std::move(container));
    }
    int active = 0;
    ReadChildInt(element, "ActivePage", active);
    page->SetActivePage(static_cast<unsigned>(active));
    ReadColors(element, page, {{"Bkg", 0}, {"Outline", 1}});
    ReadWidgetAttributes(element, page);
    // The pages fill the control.
    for (auto& p : page->mPages)
        p->Resize(0, 0, page->mWidth, page->mHeight);
    return true;
}

bool GuiFactory::LoadGroupBox(const TiXmlElement* element, Control* control)
{
    GUIGroupBox* box = As<GUIGroupBox>(control);
    if (!element || !box)
        return false;
    // The size is taken after the controls, whose loading places the box at the
    // "rect" of its own element.
    if (const TiXmlElement* controls = Child(element, "Controls"))
        box->Load(controls);
    ReadSize(element, box);
    ReadWidgetAttributes(element, box);
    return true;
}

bool GuiFactory::LoadTab(const TiXmlElement* element, Control* control)
{
    GUITab* tab = As<GUITab>(control);
    if (!element || !tab)
        return false;
    ReadImageChild(element, "Line", tab->mLineImage, tab->mLineRect);
    ReadImageChild(element, "Pointer", tab->mPointerImage, tab->mPointerRect);
    if (const TiXmlElement* tabs = Child(element, "Tabs"))
        tab->Load(tabs);
    ReadSize(element, tab);
    ReadWidgetAttributes(element, tab);
    tab->SelectDefaultTab();
    return true;
}

bool GuiFactory::LoadRect(const TiXmlElement* element, Control* control)
{
    GUIRect* rect = As<GUIRect>(control);
    if (!element || !rect)
        return false;
    ReadSize(element, rect);
    ReadColors(element, rect, {{"Bkg", 0}, {"Outline", 1}});
    ReadWidgetAttributes(element, rect);
    return true;
}

} // namespace Brio

namespace Brio {

std::wstring ReplaceVersionPlaceholder(const std::wstring& text)
{
    static const std::wstring kPlaceholder = L"{str:version}";
    const size_t at = text.find(kPlaceholder);
    if (at == std::wstring::npos)
        return text;
    const std::wstring version = gAppBase ? StringToWString(gAppBase->mProductVersion) : std::wstring();
    std::wstring result = text;
    result.replace(at, kPlaceholder.size(), version);
    return result;
}

bool ReadLabelDescription(const TiXmlElement* element, GUILabel* label)
{
    if (!element || !label)
        return false;
    if (const TiXmlElement* font = Child(element, "Font"))
        label->SetFont(FindApplicationFont(font));
    int width = 0, height = 0;
    ReadChildSize(element, "Width", width);
    ReadChildSize(element, "Height", height);
    ReadChildBool(element, "DrawOutline", label->mDrawOutline);
    ReadLabelEffect(Child(element, "Efx"), label);
    label->SetTextById(ReadTextId(element));
    label->SetTextRect(Rect(0, 0, width, height));
    if (width != 0 && height != 0) {
        label->mWidth = width;
        label->mHeight = height;
    }
    ReadChildBool(element, "SymbolBySymbol", label->mSymbolBySymbol);
    ReadColors(element, label, {{"Bkg", 0}, {"Outline", 1}, {"Text", 2}});
    LoadActions(Child(element, "Action"), label);
    ReadWidgetAttributes(element, label);
    return true;
}

bool ReadHintDescription(const TiXmlElement* element, GUIHint* hint)
{
    if (!element || !hint)
        return false;
    if (const TiXmlElement* font = Child(element, "Font"))
        hint->SetFont(FindApplicationFont(font));
    Rect imageRect;
    ReadImageChild(element, "Normal", hint->mBackground, imageRect);
    int width = 0, height = 0;
    ReadChildSize(element, "Width", width);
    ReadChildSize(element, "Height", height);
    ReadChildBool(element, "DrawOutline", hint->mDrawOutline);
    hint->SetTextById(ReadTextId(element));
    ReadChildBool(element, "SymbolBySymbol", hint->mSymbolBySymbol);
    if (width == 0 || height == 0) {
        SizeWidgetToImage(hint, hint->mBackground, imageRect);
        hint->SetBackgroundRect(imageRect);
    } else {
        hint->mWidth = width;
        hint->mHeight = height;
        hint->SetBackgroundRect(Rect(0, 0, width, height));
    }
    ReadColors(element, hint, {{"Bkg", 0}, {"Outline", 1}, {"Text", 2}});
    LoadActions(Child(element, "Action"), hint);
    ReadWidgetAttributes(element, hint);
    return true;
}

bool ReadAniImageDescription(const TiXmlElement* element, GUIAniImage* ani)
{
    if (!element || !ani)
        return false;
    ReadChildBool(element, "DrawOutline", ani->mDrawOutline);
    Rect dropped;
    ReadImageChild(element, "Image", ani->mImage, dropped);
    const TiXmlElement* aniElement = Child(element, "Ani");
    if (!ani->mImage || ani->mImage->mNumCols <= 0 || ani->mImage->mNumRows <= 0 || !aniElement) {
        ReportControlProblem(element, ani->mImage && aniElement ? "image without cels" : ani->mImage ? "no \"Ani\"" : "no image");
        return false;
    }
    auto animation = std::make_unique<SprAni>();
    ReadSpriteAnimation(aniElement, animation.get());
    ani->SetAnimation(std::move(animation));
    ani->mWidth = ani->mImage->GetCelWidth();
    ani->mHeight = ani->mImage->GetCelHeight();
    LoadActions(Child(element, "Action"), ani);
    float time = 0.0f;
    if (ReadXmlFloat(element, L"time", time))
        ani->mTickCounter = time;
    ReadSize(element, ani);
    ReadWidgetAttributes(element, ani);
    return true;
}

bool GuiFactory::LoadLabel(const TiXmlElement* element, Control* control)
{
    if (!element || !control)
        return false;
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    GUILabel* label = As<GUILabel>(control);
    const bool result = ReadLabelDescription(element, label);
    if (!label)
        return result;
    for (const char* name : {"Next", "Prev"}) {
        const TiXmlElement* buttonElement = Child(element, name);
        if (!buttonElement)
            continue;
        auto record = std::make_unique<Control>();
        record->mId = NextControlId();
        CreateButton(record.get(), label);
        Control* added = record.get();
        control->mChildren.push_back(std::move(record));
        LoadButton(buttonElement, added);
        added->SetOffset(ReadOffsetAttribute(buttonElement));
        auto* button = As<GUIButton>(added);
        if (!button)
            continue;
        button->mDisabled = true;
        (name[0] == 'N' ? label->mNextButton : label->mPrevButton) = button;
    }
    return result;
}

bool GuiFactory::LoadHint(const TiXmlElement* element, Control* control)
{
    if (!element || !control)
        return false;
    if (!ReadHintDescription(element, As<GUIHint>(control)))
        return false;
    ReadTagTextMap(Child(element, "Snd"), control->mSndMap);
    return true;
}

bool GuiFactory::LoadAniImage(const TiXmlElement* element, Control* control)
{
    if (!element || !control)
        return false;
    return ReadAniImageDescription(element, As<GUIAniImage>(control));
}

} // namespace Brio
