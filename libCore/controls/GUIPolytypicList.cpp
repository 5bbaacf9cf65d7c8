#include "libCore/controls/GUIPolytypicList.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/ControlReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

const Color kSelection(233, 131, 22, 128);
const Color kDropTarget(255, 0, 0, 255);

} // namespace

GUIPolytypicList::GUIPolytypicList(int id)
    : GUIBase(id)
    , mLineManager(std::make_unique<WidgetManager>(gAppBase))
{
    static const int kColors[][4] = {{128, 128, 128, 255}, {255, 255, 255, 255}};
    SetColorsRgba(kColors, 2);
    mWantsFocus = true;
}

GUIPolytypicList::~GUIPolytypicList()
{
    mLineManager->RemoveAllWidgets(false, false);
    // The bar belongs to a child record of this list's record, which goes first.
    mScrollbar = nullptr;
    Clear();
    mLineManager.reset();
}

void GUIPolytypicList::SetHoverLine(int index, bool /*notify*/)
{
    mHoverLine = index;
}

void GUIPolytypicList::SetSelectedLine(int index)
{
    mSelectedLine = index;
    MarkDirty();
}

void GUIPolytypicList::ScrollPosition(int /*id*/, double position)
{
    mPosition = position;
    MarkDirty();
}

int GUIPolytypicList::CurrentLineHeight() const
{
    if (mLineHeight != -1)
        return mLineHeight;
    return mLines.empty() ? 0 : mLines.front()->mHeight;
}

int GUIPolytypicList::LineY(double line) const
{
    return 4 + static_cast<int>((line - mPosition) * CurrentLineHeight());
}

int GUIPolytypicList::LineAt(int /*x*/, int y) const
{
    const int h = CurrentLineHeight();
    // Lines of no height have no point inside them.
    if (h <= 0)
        return -1;
    const double at = static_cast<double>(y - 4) / h + mPosition;
    if (!(at >= 0.0) || at >= static_cast<double>(mLines.size()))
        return -1;
    return static_cast<int>(at);
}

const TiXmlElement* GUIPolytypicList::FindLineTemplate() const
{
    const TiXmlElement* root = mTemplateRoot ? mTemplateRoot : ControlContainer::GetBaseDocumentRoot();
    if (!root || mLineTemplate.empty())
        return nullptr;
    const TiXmlElement* type = root->FirstChildElement();
    while (type && WStringToUpper(StringToWString(type->ValueStr())) != L"POLYTYPICLIST")
        type = type->NextSiblingElement();
    const TiXmlElement* lines = type ? type->FirstChildElement("Lines") : nullptr;
    return lines ? lines->FirstChildElement(WStringToString(mLineTemplate).c_str()) : nullptr;
}

ControlContainer* GUIPolytypicList::AddLine()
{
    const TiXmlElement* element = FindLineTemplate();
    if (!element) {
        ReportControlProblem(mTemplateRoot, "no line template \"" + WStringToString(mLineTemplate) + "\"");
        return nullptr;
    }
    auto line = std::make_unique<ControlContainer>(1);
    if (!line->Load(element)) {
        ReportControlProblem(element, "the line template does not load");
        return nullptr;
    }
    if (mLineManager->mWidth == 0 || mLineManager->mHeight == 0) {
        mLineManager->mWidth = mWidth;
        mLineManager->mHeight = mHeight;
    }
    line->mClip = false;
    ControlContainer* added = line.get();
    mLines.push_back(std::move(line));
    if (mLines.size() == 1)
        Resize(mX, mY, mWidth, mHeight); // the page size follows the first line's height
    if (mLineHeight == -1)
        mLineHeight = added->mHeight;
    mLineManager->AddWidget(added);
    // Line coordinates do not scroll: the offset is applied when drawing and for input.
    const int top = (static_cast<int>(mLines.size()) - 1) * CurrentLineHeight();
    added->Resize(4, top, added->mWidth, added->mHeight);
    if (mScrollbar)
        mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
    return added;
}

ControlContainer* GUIPolytypicList::GetLine(int index) const
{
    return index >= 0 && index < GetLineCount() ? mLines[static_cast<size_t>(index)].get() : nullptr;
}

int GUIPolytypicList::IndexOf(const ControlContainer* line) const
{
    for (size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i].get() == line)
            return static_cast<int>(i);
    return -1;
}

void GUIPolytypicList::Clear()
{
    for (auto& line : mLines)
        mLineManager->RemoveWidget(line.get());
    mLines.clear();
    mHoverLine = -1;
    mSelectedLine = -1;
    if (mScrollbar)
        mScrollbar->SetMaxValue(0.0);
}

void GUIPolytypicList::Resize(int x, int y, int width, int height)
{
    GUIBase::Resize(x, y, width, height);
    int h = mLineHeight;
    if (h == -1)
        h = mLines.empty() ? 1 : mLines.front()->mHeight;
    mPageSize = h > 0 && height > h + 8 ? static_cast<double>(height - 8) / h : 1.0;
    if (mScrollbar)
        mScrollbar->SetPageSize(mPageSize);
}

void GUIPolytypicList::Update()
{
    mLineManager->UpdateFrame();
    // The lines' own repaints reach the screen through the list.
    if (mLineManager->mDirty) {
        mLineManager->mDirty = false;
        MarkDirty();
    }
}

void GUIPolytypicList::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    Graphics area(*g);
    area.ClipRect(4, 4, mWidth - 8, mHeight - 8);
    // Bands are placed in list coordinates, where LineY gives each line's top.
    auto band = [&](int line, bool fill) {
        const int top = LineY(line);
        const int bottom = LineY(line + 1);
        if (fill)
            area.FillRect(4, top, mWidth - 9, bottom - top);
        else
            area.DrawRect(4, top, mWidth - 9, bottom - top);
    };
    if (mSelectedLine != -1) {
        area.SetColor(kSelection);
        band(mSelectedLine, true);
    }
    Graphics lines(area);
    lines.Translate(0, LineY(0));
    mLineManager->DrawWidgetsTo(&lines);
    if (mDragLine != -1) {
        area.SetColor(kDropTarget);
        band(mDragLine, false);
        if (mPointerImage)
            area.DrawImageAt(mPointerImage, mPointerPos.mX, mPointerPos.mY);
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

void GUIPolytypicList::MouseMove(int x, int y)
{
    const int line = LineAt(x, y);
    if (line != mHoverLine)
        SetHoverLine(line, true);
    mLineManager->MouseMove(x, y - LineY(0));
}

void GUIPolytypicList::MouseDownClicks(int x, int y, int clickCount)
{
    GUIBase::MouseDownClicks(x, y, clickCount);
    mLineManager->MouseDown(x, y - LineY(0), clickCount);
}

void GUIPolytypicList::MouseUpClicks(int x, int y, int clickCount)
{
    GUIBase::MouseUpClicks(x, y, clickCount);
    mLineManager->MouseUp(x, y - LineY(0), clickCount);
    if (mDragging) {
        mDragging = false;
        mDragLine = -1;
        GetCommandListener().QueueCommands(L"show_pointer");
    }
}

void GUIPolytypicList::MouseDrag(int x, int y)
{
    mLineManager->MouseDrag(x, y - LineY(0));
    if (mDragging) {
        mDragLine = LineAt(x, y);
        mPointerPos = IntPoint(x, y);
        MarkDirty();
    }
}

void GUIPolytypicList::MouseLeave()
{
    SetHoverLine(-1, true);
    MarkDirty();
    mLineManager->UpdateHover(-1, -1);
    GetCommandListener().QueueCommands(L"show_pointer");
}

void GUIPolytypicList::KeyChar(wchar_t ch) { mLineManager->KeyChar(ch); }

void GUIPolytypicList::KeyDown(int key)
{
    GUIBase::KeyDown(key);
    mLineManager->KeyDown(key);
}

void GUIPolytypicList::KeyUp(int key) { mLineManager->KeyUp(key); }

} // namespace Brio
