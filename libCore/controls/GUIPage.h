#pragma once
// A control that holds several pages, each a control container, and shows one at a
// time through a widget manager of its own; drawing, updates and input go to it.
// Depends on libCore/controls.

#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIBase.h"

#include <memory>
#include <vector>

namespace Brio {

class WidgetManager;

class GUIPage : public GUIBase
{
public:
    static constexpr unsigned kNoPage = ~0u;

    explicit GUIPage(int id);
    ~GUIPage() override;

    void AddPage(std::unique_ptr<ControlContainer> page);
    // Each page leaves the private manager before it is deleted.
    void RemoveAllPages();
    void SetActivePage(unsigned index);
    unsigned FindPage(const std::wstring& name) const;
    void SetActivePageByName(const std::wstring& name) { SetActivePage(FindPage(name)); }
    unsigned GetActivePageIndex() const { return mActivePage; }
    unsigned GetPageCount() const { return static_cast<unsigned>(mPages.size()); }
    ControlContainer* GetPage(unsigned index) const;
    ControlContainer* GetPageByName(const std::wstring& name) const { return GetPage(FindPage(name)); }
    ControlContainer* GetActivePage() const { return GetPage(mActivePage); }

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override { return true; }
    void KeyChar(wchar_t ch) override;
    void KeyDown(int key) override;
    void KeyUp(int key) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownClicks(int x, int y, int clickCount) override;
    void MouseUpClicks(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;

    bool mDrawOutline = false;
    std::vector<std::unique_ptr<ControlContainer>> mPages;
    unsigned mActivePage = 0;
    std::unique_ptr<WidgetManager> mPageManager;
};

} // namespace Brio
