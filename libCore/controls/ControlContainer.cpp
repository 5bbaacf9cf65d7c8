#include "libCore/controls/ControlContainer.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/Parsers/FontReaders.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/controls/ControlId.h"
#include "libCore/controls/ControlReaders.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/GuiFactory.h"

#include <algorithm>

namespace Brio {

std::function<bool()> ControlContainer::sModalDialogShown;

ControlContainer::ControlContainer(int kind)
    : ExtendedWidget(kind)
    , mContainerId(NextControlId())
{
}

ControlContainer::~ControlContainer()
{
    RemoveAllControls();
}

void ControlContainer::AddedToManager(WidgetManager* manager)
{
    ExtendedWidget::AddedToManager(manager);
    for (auto& control : mControls)
        control->AddToManager(manager);
}

void ControlContainer::RemovedFromManager(WidgetManager* manager)
{
    for (auto& control : mControls)
        control->RemoveFromManager(manager);
    ExtendedWidget::RemovedFromManager(manager);
}

void ControlContainer::SetVisible(bool visible)
{
    ExtendedWidget::SetVisible(visible);
    for (auto& control : mControls)
        control->SetVisible(visible);
}

void ControlContainer::Resize(int x, int y, int width, int height)
{
    ExtendedWidget::Resize(x, y, width, height);
    for (auto& control : mControls)
        control->Reposition(x, y, width, height);
}

Widget* ControlContainer::PutInFrontOf(Widget* reference)
{
    Widget* last = ExtendedWidget::PutInFrontOf(reference);
    for (auto& control : mControls)
        last = control->PutInFrontOf(last);
    return last;
}

Widget* ControlContainer::GetTopWidget()
{
    if (mControls.empty())
        return this;
    return mControls.back()->GetTopWidget();
}

bool ControlContainer::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    // Group boxes, tabs and pages load containers inside containers; a file nesting
    // them without end must not run the stack out.
    static thread_local int depth = 0;
    if (depth >= kMaxNesting) {
        ReportControlProblem(element, "containers nested deeper than " + std::to_string(kMaxNesting) + "; skipped");
        return false;
    }
    struct Nest
    {
        Nest() { ++depth; }
        ~Nest() { --depth; }
    } nest;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const int code = LookupControlType(StringToWString(child->ValueStr()));
        if (code == 0)
            continue;
        auto control = std::make_unique<Control>();
        control->mId = NextControlId();
        control->mTypeCode = code;
        ParsePointAttribute(child, L"offset", control->mOffset);
        ReadXmlWString(child, L"name", control->mName);
        GuiFactory::Get().CreateAndLoad(*child, *control, *this);
        ReadTagTextMap(child->FirstChildElement("Cmd"), control->mCmdMap);
        ReadTagTextMap(child->FirstChildElement("Snd"), control->mSndMap);
        ReadXmlWStringText(child->FirstChildElement("Hint"), control->mHint);
        control->mCenterPending = false;
        if (ReadXmlBool(child, L"centered", false) && control->mWidget) {
            Widget& w = *control->mWidget;
            if (w.mWidth != 0 && w.mHeight != 0) {
                control->mOffset.mX -= w.mWidth / 2;
                control->mOffset.mY -= w.mHeight / 2;
            } else {
                control->mCenterPending = true;
            }
        }
        mControls.push_back(std::move(control));
    }
    ReadTagTextMap(element->FirstChildElement("Cmd"), mCmdMap);
    std::array<int, 4> rect{0, 0, 0, 0};
    ReadXmlFourInts(element, L"rect", rect);
    Resize(rect[0], rect[1], rect[2], rect[3]);
    return true;
}

void ControlContainer::RemoveAllControls()
{
    for (auto& control : mControls)
        if (mWidgetManager)
            control->RemoveFromManager(mWidgetManager);
    mControls.clear();
}

void ControlContainer::PauseUpdates(bool pause)
{
    for (auto& control : mControls)
        if (control->mWidget)
            control->mWidget->mWidgetFlagsMod.PauseUpdates(pause);
    mWidgetFlagsMod.PauseUpdates(pause);
}

void ControlContainer::OffsetControls(const IntPoint& delta)
{
    for (auto& control : mControls)
        control->Offset(delta);
}

Control* ControlContainer::GetControlByName(const std::wstring& name) const
{
    if (name.empty())
        return nullptr;
    for (auto& control : mControls)
        if (control->mName == name)
            return control.get();
    return nullptr;
}

std::vector<Control*> ControlContainer::GetControlsByName(const std::wstring& name) const
{
    std::vector<Control*> found;
    for (auto& control : mControls)
        if (control->mName == name)
            found.push_back(control.get());
    return found;
}

Control* ControlContainer::GetControlById(int id) const
{
    for (auto& control : mControls)
        if (control->mId == id)
            return control.get();
    return nullptr;
}

ControlContainer::ControlList::const_iterator ControlContainer::FindControlByWidget(const Widget* widget) const
{
    if (!widget)
        return mControls.end();
    return std::find_if(mControls.begin(), mControls.end(),
        [widget](const std::unique_ptr<Control>& c) { return c->mWidget.get() == widget; });
}

void ControlContainer::AddControl(std::unique_ptr<Control> control)
{
    if (control)
        mControls.push_back(std::move(control));
}

std::wstring ControlContainer::GetControlCmd(int id, const std::wstring& event) const
{
    const Control* control = GetControlById(id);
    if (!control)
        return std::wstring();
    auto it = control->mCmdMap.find(event);
    return it == control->mCmdMap.end() ? std::wstring() : it->second;
}

std::wstring ControlContainer::GetControlSnd(int id, const std::wstring& event) const
{
    const Control* control = GetControlById(id);
    if (!control)
        return std::wstring();
    auto it = control->mSndMap.find(event);
    return it == control->mSndMap.end() ? std::wstring() : it->second;
}

GUIButton* ControlContainer::FindGUIButton(const ControlContainer* container, const std::wstring& name)
{
    const Control* control = container ? container->GetControlByName(name) : nullptr;
    return control ? dynamic_cast<GUIButton*>(control->mWidget.get()) : nullptr;
}

bool ControlContainer::ReadTextFontColor(
    const TiXmlElement* element, std::wstring& text, std::unique_ptr<Font>& font, Color& color)
{
    if (!element)
        return false;
    if (element->GetText())
        ReadXmlWStringText(element, text);
    ReadXmlFont(element, L"font", font);
    ReadXmlPackedColor(element, L"color", color);
    return true;
}

const TiXmlElement* ControlContainer::GetBaseDocumentRoot()
{
    static const TiXmlDocument document; // nothing loads it
    return document.RootElement();
}

GUILabel* ControlContainer::FindGUILabel(const ControlContainer* container, const std::wstring& name)
{
    const Control* control = container ? container->GetControlByName(name) : nullptr;
    return control ? dynamic_cast<GUILabel*>(control->mWidget.get()) : nullptr;
}

GUIImage* ControlContainer::FindGUIImage(const ControlContainer* container, const std::wstring& name)
{
    const Control* control = container ? container->GetControlByName(name) : nullptr;
    return control ? dynamic_cast<GUIImage*>(control->mWidget.get()) : nullptr;
}

void ControlContainer::RunControlEvent(Control* control, const std::wstring& event)
{
    if (!control)
        return;
    auto cmd = control->mCmdMap.find(event);
    if (cmd != control->mCmdMap.end() && !cmd->second.empty())
        GetCommandListener().QueueCommands(cmd->second);
    auto snd = control->mSndMap.find(event);
    if (snd != control->mSndMap.end() && !snd->second.empty())
        GetCommandListener().QueueCommands(L"play_sound_no_pause(" + snd->second + L",iterate)");
}

void ControlContainer::ButtonPress(int id)
{
    RunControlEvent(GetControlById(id), L"ButtonPress");
}

void ControlContainer::ButtonDepress(int id)
{
    // Under a modal dialog only dialogs act on a release.
    if (mKind != 2 && sModalDialogShown && sModalDialogShown())
        return;
    RunControlEvent(GetControlById(id), L"ButtonDepress");
}

// The pointer entered or left a control: its hint shows while it is over, then the event.
void ControlContainer::HoverChanged(int id, bool entered)
{
    if (id == mContainerId)
        return;
    Control* control = GetControlById(id);
    if (!control)
        return;
    if (Control* hint = GetControlByName(control->mHint))
        hint->SetVisible(entered);
    RunControlEvent(control, entered ? L"ButtonMouseEnter" : L"ButtonMouseLeave");
}

void ControlContainer::ButtonMouseEnter(int id) { HoverChanged(id, true); }
void ControlContainer::ButtonMouseLeave(int id) { HoverChanged(id, false); }

void ControlContainer::CheckboxChecked(int id, bool checked)
{
    Control* control = GetControlById(id);
    if (!control)
        return;
    auto it = control->mCmdMap.find(checked ? L"CheckboxChecked" : L"CheckboxUnchecked");
    if (it != control->mCmdMap.end() && !it->second.empty())
        GetCommandListener().QueueCommands(it->second);
}

void ControlContainer::SliderVal(int id, double /*value*/)
{
    Control* control = GetControlById(id);
    if (!control)
        return;
    auto it = control->mCmdMap.find(L"SliderVal");
    if (it != control->mCmdMap.end() && !it->second.empty())
        GetCommandListener().QueueCommands(it->second);
}

bool ControlContainer::AllowChar(int id, wchar_t ch)
{
    const Control* control = GetControlById(id);
    if (!control)
        return false;
    return control->mAllowedChars.empty() || control->mAllowedChars.find(ch) != std::wstring::npos;
}

} // namespace Brio
