#pragma once
// A group of XML-built controls: reads a container element, makes one control per
// child through the GUI factory, places the controls relative to its rectangle and
// turns their events into queued commands and sound commands. The controls' widgets
// are top-level siblings of the container in the same manager, added, removed and
// moved with it. Depends on framework/widgets, libCore/Parsers.

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetListeners.h"
#include "libCore/controls/Control.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "libCore/controls/ExtendedWidget.h"

#include <functional>
#include <memory>

class TiXmlElement;

namespace Brio {

class Font;
class GUIButton;
class GUIImage;
class GUILabel;

class ControlContainer : public ExtendedWidget,
                         public ButtonListener,
                         public SliderListener,
                         public CheckboxListener,
                         public ListListener,
                         public EditListener,
                         public ScrollListener
{
public:
    using ControlList = std::vector<std::unique_ptr<Control>>;

    static constexpr int kMaxNesting = 32;

    explicit ControlContainer(int kind = 1);
    ~ControlContainer() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void SetVisible(bool visible) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseEnter() override { ButtonMouseEnter(mContainerId); }
    void MouseLeave() override { ButtonMouseLeave(mContainerId); }
    Widget* PutInFrontOf(Widget* reference) override;
    Widget* GetTopWidget() override;

    // Builds the controls of a container element; false for a null element.
    virtual bool Load(const TiXmlElement* element);
    // Deletes every record, each widget taken out of its manager first.
    virtual void RemoveAllControls();
    virtual void PauseUpdates(bool pause);
    virtual void OffsetControls(const IntPoint& delta);

    Control* GetControlByName(const std::wstring& name) const;
    std::vector<Control*> GetControlsByName(const std::wstring& name) const;
    Control* GetControlById(int id) const;
    ControlList::const_iterator FindControlByWidget(const Widget* widget) const;
    const ControlList& GetControls() const { return mControls; }
    void AddControl(std::unique_ptr<Control> control);
    std::wstring GetControlCmd(int id, const std::wstring& event) const;
    std::wstring GetControlSnd(int id, const std::wstring& event) const;
    static void SetMapEntry(EventTextMap& map, const std::wstring& key, const std::wstring& value) { map[key] = value; }
    static GUIButton* FindGUIButton(const ControlContainer* container, const std::wstring& name);
    static GUILabel* FindGUILabel(const ControlContainer* container, const std::wstring& name);
    static GUIImage* FindGUIImage(const ControlContainer* container, const std::wstring& name);

    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;
    // The shared half of the two hover reports.
    void HoverChanged(int id, bool entered);
    void CheckboxChecked(int id, bool checked) override;
    void SliderVal(int id, double value) override;
    bool AllowChar(int id, wchar_t ch) override;

    // The element's text, the font its "font" attribute names (a copy replacing the
    // old one; null for an unknown id) and its "color" attribute; each missing part
    // leaves its output as it was. False for a null element.
    static bool ReadTextFontColor(
        const TiXmlElement* element, std::wstring& text, std::unique_ptr<Font>& font, Color& color);
    // The base template document is never loaded: always null.
    static const TiXmlElement* GetBaseDocumentRoot();

    // Queues the event's command, then its sound as a sound command.
    void RunControlEvent(Control* control, const std::wstring& event);

    // Whether a modal dialog is shown; the dialogs manager installs the answer.
    static std::function<bool()> sModalDialogShown;

    int mContainerId;
    EventTextMap mCmdMap;
    ControlList mControls;
};

} // namespace Brio
