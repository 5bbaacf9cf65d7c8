#pragma once
// The developer console: a band across the top of the screen with the lines it has
// shown, a scroll bar and a command line. A line typed there is echoed and run through
// the command registry; the console's own commands show and hide it, write a line,
// clear it and list every registered command.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

#include <functional>
#include <memory>
#include <string>

namespace Brio {

class EditWidget;
class Font;
class ListWidget;
class ScrollbarWidget;

class Console : public singleton<Console>,
                public Widget,
                public EditListener,
                public ListListener,
                public CommandHandler
{
public:
    ~Console() override;

    // The one console; null until first made.
    static Console* Instance() { return sInstance; }

    void Update() override { }
    void Draw(Graphics* /*g*/) override { }
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;

    void EditWidgetText(int id, const std::wstring& text) override;
    void ListClicked(int id, int index, int clickCount) override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // Builds the widgets, joins the application's widget manager and takes the focus.
    void Show();
    // Leaves the widget manager, handing the focus to the active screen when nothing
    // else holds it.
    void Hide();
    void CreateWidgets();
    // Leaves the widget tree and lets go of the widgets and fonts: their text images
    // belong to the application's display, so this runs while the application exists.
    // The console is built again by the next Show.
    void ReleaseWidgets();

    EditWidget* GetInput() { return mInput.get(); }
    ListWidget* GetList() { return mList.get(); }
    ScrollbarWidget* GetScrollbar() { return mScrollbar.get(); }
    bool IsBuilt() const { return mBuilt; }

    // A line for whoever reads the console: shown when it is built, always in the
    // debug output.
    void Print(const std::wstring& text);

    // Where the focus goes when the console hides; the game answers its active screen.
    std::function<Widget*()> mActiveScreen;
    // Asked before a typed line runs; false when the game takes the line over (it asks
    // the player first), so the console does not run it.
    std::function<bool(const std::wstring& line)> mMayRun;

protected:
    Console();

private:
    friend class singleton<Console>;

    void AppendLine(const std::wstring& text);
    void AppendCommandListing();

    std::unique_ptr<EditWidget> mInput;
    std::unique_ptr<ListWidget> mList;
    std::unique_ptr<ScrollbarWidget> mScrollbar;
    bool mBuilt = false;
    // Stands in for the resource font when the resources do not provide it.
    std::unique_ptr<Font> mFallbackFont;

    static Console* sInstance;
};

} // namespace Brio
