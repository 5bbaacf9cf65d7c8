#pragma once
// The control-type table and the one factory that makes the widget of each control
// type and reads its description into it. Depends on libCore/controls.

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetListeners.h"

#include <string>

class TiXmlElement;

namespace Brio {

class Control;
class ControlContainer;
class GUIAniImage;
class GUIHint;
class GUILabel;
class ScrollbarWidget;

enum ControlTypeCode {
    CTRL_NONE = 0,
    CTRL_BUTTON = 1,
    CTRL_CHECKBOX = 2,
    CTRL_EDIT = 3,
    CTRL_LIST = 4,
    CTRL_SCROLLBAR = 5,
    CTRL_SLIDER = 6,
    CTRL_TEXT = 7,
    CTRL_POLYTYPICLIST = 8,
    CTRL_LABEL = 9,
    CTRL_HINT = 10,
    CTRL_PROGRESSBAR = 11,
    CTRL_IMAGE = 12,
    CTRL_PAGE = 13,
    CTRL_ANIIMAGE = 14,
    CTRL_MARKER = 15,
    CTRL_GROUPBOX = 16,
    CTRL_TAB = 17,
    CTRL_FLASH = 19,
    CTRL_GUIRECT = 20,
    CTRL_EMITTER = 21,
    CTRL_BTNSELECTED = 22,
    CTRL_CAKEPLACE = 23,
    CTRL_WRAPPERPLACE = 24,
};

struct ControlTypeRow
{
    const wchar_t* mName;
    int mCode;
};

// The rows in table order, ending with ("", 0).
const ControlTypeRow* ControlTypeTable();
// The tag upper-cased and matched exactly; 0 when no row has it.
int LookupControlType(const std::wstring& tag);
// Empty for a code without a row.
std::wstring GetControlTypeName(int code);
// The base template of a control type: the child, named after the type, of the root of
// the shared base-control document. That document starts empty and nothing loads it, so
// every lookup gives false and a null template; each control is built from its own
// element alone.
bool LoadBaseControl(const TiXmlElement*& base, int typeCode);

class IGuiFactory
{
public:
    virtual void CreateButton(Control* control, ButtonListener* listener) = 0;
    virtual void CreateCheckbox(Control* control, CheckboxListener* listener) = 0;
    virtual void CreateEdit(Control* control, EditListener* listener) = 0;
    virtual void CreateList(Control* control, ListListener* listener) = 0;
    virtual void CreateScrollbar(Control* control, ScrollListener* listener) = 0;
    virtual void CreateSlider(Control* control, SliderListener* listener) = 0;
    virtual void CreateText(Control* control) = 0;
    virtual void CreatePolytypicList(Control* control) = 0;
    virtual void CreateLabel(Control* control) = 0;
    virtual void CreateHint(Control* control) = 0;
    virtual void CreateProgressBar(Control* control, ButtonListener* listener) = 0;
    virtual void CreateImage(Control* control, ButtonListener* listener) = 0;
    virtual void CreatePage(Control* control) = 0;
    virtual void CreateAniImage(Control* control) = 0;
    virtual void CreateGroupBox(Control* control) = 0;
    virtual void CreateTab(Control* control) = 0;
    virtual void CreateRect(Control* control) = 0;
    virtual void CreateBtnSelect(Control* control, ButtonListener* listener) = 0;
    virtual bool LoadBtnSelect(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadButton(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadCheckbox(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadEdit(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadList(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadScrollbar(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadSlider(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadText(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadPolytypicList(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadLabel(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadHint(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadProgressBar(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadImage(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadPage(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadAniImage(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadGroupBox(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadTab(const TiXmlElement* element, Control* control) = 0;
    virtual bool LoadRect(const TiXmlElement* element, Control* control) = 0;
    virtual void CreateEmitter(Control* control) = 0;
    virtual bool LoadEmitter(const TiXmlElement* element, Control* control) = 0;
    virtual void CreateCakePlace(Control* control) = 0;
    virtual bool LoadCakePlace(const TiXmlElement* element, Control* control) = 0;
    virtual void CreateWrapperPlace(Control* control) = 0;
    virtual bool LoadWrapperPlace(const TiXmlElement* element, Control* control) = 0;

protected:
    ~IGuiFactory() = default;
};

// TEXT, MARKER and FLASH get a record without a widget; EMITTER's load reports false.
class GuiFactory : public IGuiFactory
{
public:
    static GuiFactory& Get();

    // Creates the widget of the element's type (with the container's listener face
    // where the type has one) and reads the element into it.
    void CreateAndLoad(const TiXmlElement& element, Control& control, ControlContainer& container);

    void CreateButton(Control* control, ButtonListener* listener) override;
    void CreateCheckbox(Control* control, CheckboxListener* listener) override;
    void CreateEdit(Control* control, EditListener* listener) override;
    void CreateList(Control* control, ListListener* listener) override;
    void CreateScrollbar(Control* control, ScrollListener* listener) override;
    void CreateSlider(Control* control, SliderListener* listener) override;
    // Nothing reaches it from a description: TEXT makes a record without a widget.
    void CreateText(Control* control) override;
    void CreatePolytypicList(Control* control) override;
    void CreateLabel(Control* control) override;
    void CreateHint(Control* control) override;
    void CreateProgressBar(Control* control, ButtonListener* listener) override;
    void CreateImage(Control* control, ButtonListener* listener) override;
    void CreatePage(Control* control) override;
    void CreateAniImage(Control* control) override;
    void CreateGroupBox(Control* control) override;
    void CreateTab(Control* control) override;
    void CreateRect(Control* control) override;
    void CreateBtnSelect(Control* control, ButtonListener* listener) override;
    bool LoadBtnSelect(const TiXmlElement* element, Control* control) override;
    bool LoadButton(const TiXmlElement* element, Control* control) override;
    bool LoadCheckbox(const TiXmlElement* element, Control* control) override;
    bool LoadEdit(const TiXmlElement* element, Control* control) override;
    // The list, then its "Scrollbar" as a child record placed beside it.
    bool LoadList(const TiXmlElement* element, Control* control) override;
    bool LoadScrollbar(const TiXmlElement* element, Control* control) override;
    bool LoadSlider(const TiXmlElement* element, Control* control) override;
    bool LoadText(const TiXmlElement* element, Control* control) override { return element && control; }
    bool LoadPolytypicList(const TiXmlElement* element, Control* control) override;
    // The label, then its "Next" and "Prev" page buttons as child records.
    bool LoadLabel(const TiXmlElement* element, Control* control) override;
    bool LoadHint(const TiXmlElement* element, Control* control) override;
    bool LoadProgressBar(const TiXmlElement* element, Control* control) override;
    bool LoadImage(const TiXmlElement* element, Control* control) override;
    bool LoadPage(const TiXmlElement* element, Control* control) override;
    bool LoadAniImage(const TiXmlElement* element, Control* control) override;
    bool LoadGroupBox(const TiXmlElement* element, Control* control) override;
    bool LoadTab(const TiXmlElement* element, Control* control) override;
    bool LoadRect(const TiXmlElement* element, Control* control) override;
    void CreateEmitter(Control*) override { }
    bool LoadEmitter(const TiXmlElement*, Control*) override { return false; }
    void CreateCakePlace(Control* control) override;
    // The place reads its own element.
    bool LoadCakePlace(const TiXmlElement* element, Control* control) override;
    void CreateWrapperPlace(Control* control) override;
    bool LoadWrapperPlace(const TiXmlElement* element, Control* control) override;

private:
    using LoadOperation = bool (IGuiFactory::*)(const TiXmlElement*, Control*);
    // A freshly made widget is handed its type's base template first, through the
    // interface, so a derived factory's reader runs.
    void LoadFromBase(Control* control, LoadOperation load);
    // The "Scrollbar" of a list's element: a child record of the list's record, sized
    // to the list and placed after it along the bar's axis. Null without one.
    ScrollbarWidget* LoadAttachedScrollbar(const TiXmlElement* element, Control* control, ScrollListener* list);
};

// The first "{str:version}" becomes the application's version text.
std::wstring ReplaceVersionPlaceholder(const std::wstring& text);
// The descriptions of a label (without its page buttons), a hint and an animated
// image, as the factory and the cut-scene objects read them. The animated image
// fails without an image with cels or without "Ani", reading nothing further.
bool ReadLabelDescription(const TiXmlElement* element, GUILabel* label);
bool ReadHintDescription(const TiXmlElement* element, GUIHint* hint);
bool ReadAniImageDescription(const TiXmlElement* element, GUIAniImage* ani);

} // namespace Brio
