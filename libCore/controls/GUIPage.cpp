#include "libCore/controls/GUIPage.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

namespace Brio {

GUIPage::GUIPage(int id)
    : GUIBase(id)
    , mPageManager(std::make_unique<WidgetManager>(gAppBase))
{
    static const int kColors[][3] = {{128, 128, 128}, {255, 255, 255}};
    SetColorsRgb(kColors, 2);
}

GUIPage::~GUIPage()
{
    mPageManager->RemoveAllWidgets(false, false);
    RemoveAllPages();
    mPageManager.reset();
}

void GUIPage::AddPage(std::unique_ptr<ControlContainer> page)
{
    if (!page)
        return;
    page->mClip = false;
    mPages.push_back(std::move(page));
}

void GUIPage::RemoveAllPages()
{
    for (auto& page : mPages)
        mPageManager->RemoveWidget(page.get());
    mPages.clear();
    mActivePage = 0;
}

void GUIPage::SetActivePage(unsigned index)
{
    if (index >= mPages.size() || index == mActivePage)
        return;
    if (mWidgetManager && mActivePage < mPages.size())
        mPageManager->RemoveWidget(mPages[mActivePage].get());
    mActivePage = index;
    if (mWidgetManager)
        mPageManager->AddWidget(mPages[mActivePage].get());
}

unsigned GUIPage::FindPage(const std::wstring& name) const
{
    for (size_t i = 0; i < mPages.size(); ++i)
        if (mPages[i]->GetName() == name)
            return static_cast<unsigned>(i);
    return kNoPage;
}

ControlContainer* GUIPage::GetPage(unsigned index) const
{
    return index < mPages.size() ? mPages[index].get() : nullptr;
}

void GUIPage::AddedToManager(WidgetManager* manager)
{
    GUIBase::AddedToManager(manager);
    if (mActivePage < mPages.size())
        mPageManager->AddWidget(mPages[mActivePage].get());
}

void GUIPage::RemovedFromManager(WidgetManager* manager)
{
    GUIBase::RemovedFromManager(manager);
    if (mActivePage < mPages.size())
        mPageManager->RemoveWidget(mPages[mActivePage].get());
}

void GUIPage::Update()
{
    mPageManager->UpdateFrame();
    // The page's own repaints reach the screen through this control.
    if (mPageManager->mDirty) {
        mPageManager->mDirty = false;
        MarkDirty();
    }
}

void GUIPage::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    mPageManager->DrawWidgetsTo(g);
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

void GUIPage::Resize(int x, int y, int width, int height)
{
    GUIBase::Resize(x, y, width, height);
    for (auto& page : mPages)
        page->Resize(0, 0, width, height);
}

void GUIPage::KeyChar(wchar_t ch) { mPageManager->KeyChar(ch); }

void GUIPage::KeyDown(int key)
{
    GUIBase::KeyDown(key);
    mPageManager->KeyDown(key);
}

void GUIPage::KeyUp(int key) { mPageManager->KeyUp(key); }

void GUIPage::MouseLeave()
{
    mPageManager->UpdateHover(-1, -1);
    GetCommandListener().QueueCommands(L"show_pointer");
}

void GUIPage::MouseMove(int x, int y) { mPageManager->MouseMove(x, y); }

void GUIPage::MouseDownClicks(int x, int y, int clickCount)
{
    GUIBase::MouseDownClicks(x, y, clickCount);
    mPageManager->MouseDown(x, y, clickCount);
}

void GUIPage::MouseUpClicks(int x, int y, int clickCount)
{
    GUIBase::MouseUpClicks(x, y, clickCount);
    mPageManager->MouseUp(x, y, clickCount);
}

void GUIPage::MouseDrag(int x, int y) { mPageManager->MouseDrag(x, y); }

} // namespace Brio
