#include "libCore/GUIDialog.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/ImageUtils/PointPaths.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/controls/ControlId.h"
#include "libCore/controls/ControlReaders.h"
#include "libCore/controls/GuiFactory.h"
#include "libCore/controls/SparkleSource.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

const int kDefaultColors[5][3] = {
    {255, 255, 255}, // Header
    {255, 255, 0},   // Lines
    {255, 255, 255}, // Footer
    {80, 80, 80},    // Bkg
    {255, 255, 255}, // OutLine
};
const char* const kColorNames[5] = {"Header", "Lines", "Footer", "Bkg", "OutLine"};

} // namespace

GUIDialog::GUIDialog()
    : ControlContainer(2)
{
    Construct();
    mDialogId = NextControlId();
}

GUIDialog::GUIDialog(const TiXmlElement* element)
    : ControlContainer(2)
{
    Construct();
    if (!element) {
        mDialogId = NextControlId();
        return;
    }
    ControlContainer::Load(element);
    ScriptDepot::Load(element->FirstChildElement("Commands"));
    Rect rect;
    if (const TiXmlElement* panel = element->FirstChildElement("Panel"))
        ReadPanel(panel, rect);
    mDialogId = NextControlId();
    mModal = ReadXmlBool(element, L"Modal", false);
    mNoParticle = ReadXmlBool(element, L"NoParticle", false);
    mNoDrag = ReadXmlBool(element, L"NoDrag", false);
    mWantsFocus = ReadXmlBool(element, L"wantsFocus", mWantsFocus);
    const char* layer = element->Attribute("layer");
    mLayer = layer ? StringToWString(layer) : std::wstring();
    SetName(StringToWString(element->ValueStr()));
    ReadXmlRect(element, L"rect", rect);
    rect.mX = BoundXmlInt(element, "rect", rect.mX, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    rect.mY = BoundXmlInt(element, "rect", rect.mY, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    rect.mWidth = BoundXmlInt(element, "rect", rect.mWidth, 0, kMaxLayoutSize);
    rect.mHeight = BoundXmlInt(element, "rect", rect.mHeight, 0, kMaxLayoutSize);
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    Keyboard::Load(element->FirstChildElement("Keyboard"));
    // The defaults come last, so a file binding of the same key wins.
    KeyBinding up;
    up.KeyCode = 38;
    up.Action = KeyBinding::ACTION_PREV;
    KeyBinding down;
    down.KeyCode = 40;
    down.Action = KeyBinding::ACTION_NEXT;
    KeyBinding press;
    press.KeyChar = L' ';
    press.KeyCode = 13;
    press.Action = KeyBinding::ACTION_PRESS;
    AddBinding(up);
    AddBinding(down);
    AddBinding(press);
    LinkTabOrder();
}

bool GUIDialog::TakesKeyboard(const Control& control)
{
    switch (control.mTypeCode) {
    case CTRL_EDIT:
    case CTRL_CHECKBOX:
    case CTRL_SLIDER:
    case CTRL_LIST:
        return control.mWidget != nullptr;
    default:
        return false;
    }
}

void GUIDialog::RemoveAllControls()
{
    // The Tab order must not lead to widgets that are gone.
    mTabNext = mTabPrev = nullptr;
    ControlContainer::RemoveAllControls();
}

void GUIDialog::LinkTabOrder()
{
    // Tab walks the controls that take keys in container order and comes back to the
    // dialog itself, where the dialog's own key bindings act again.
    std::vector<Widget*> ring{this};
    for (const auto& control : mControls)
        if (control && TakesKeyboard(*control))
            ring.push_back(control->mWidget.get());
    if (ring.size() < 2)
        return;
    for (size_t i = 0; i < ring.size(); ++i) {
        Widget* next = ring[(i + 1) % ring.size()];
        ring[i]->mTabNext = next;
        next->mTabPrev = ring[i];
    }
}

void GUIDialog::Construct()
{
    mHasAlpha = true;
    mPriority = 1;
    mHasTransparencies = true;
    SetColorsRgb(kDefaultColors, 5);
}

GUIDialog::~GUIDialog() = default;

void GUIDialog::ReadPanel(const TiXmlElement* panel, Rect& defaultRect)
{
    if (const TiXmlElement* image = panel->FirstChildElement("ComponentImage")) {
        Rect rect;
        if (ReadXmlImageRect(image, mPanelImage, rect)) // logs a missing image; the plain panel is drawn
            defaultRect = rect;
    }
    ReadXmlWStringText(panel->FirstChildElement("Header"), mHeaderText);
    ReadXmlWStringText(panel->FirstChildElement("Lines"), mLinesText);
    ReadXmlWStringText(panel->FirstChildElement("Footer"), mFooterText);
    if (const TiXmlElement* colors = panel->FirstChildElement("Colors")) {
        for (int i = 0; i < 5; ++i) {
            Color c = GetColor(i);
            if (ReadXmlPackedColorText(colors->FirstChildElement(kColorNames[i]), c))
                SetColor(i, c);
        }
    }
    ParseRenderMode(panel->FirstChildElement("RenderMode"), mRenderMode);
    mDrawPanel = ReadXmlBool(panel, L"draw", true);
    ReadWidgetAttributes(panel, this);
}

bool GUIDialog::KeyCharBound(char ch)
{
    return OnKeyChar(static_cast<signed char>(ch));
}

void GUIDialog::KeyChar(wchar_t ch)
{
    KeyCharBound(static_cast<char>(ch));
}

void GUIDialog::KeyUp(int key)
{
    OnKeyCode(key);
}

void GUIDialog::EditWidgetText(int id, const std::wstring& text)
{
    ControlContainer::EditWidgetText(id, text);
    OnKeyCode(13);
}

void GUIDialog::SetPrimaryFont(Font* font)
{
    mPrimaryFont = font ? font->Duplicate() : nullptr;
}

void GUIDialog::SetSecondaryFont(Font* font)
{
    mSecondaryFont = font ? font->Duplicate() : nullptr;
}

int GUIDialog::GetPanelExtent() const
{
    return mPanelTop + mPanelBottom + mFrameTop + mFrameBottom;
}

int GUIDialog::WaitForResult(bool close)
{
    while (gAppBase && IsInManager() && mResult == kNoResult) {
        bool updated = false;
        if (!gAppBase->StepApplication(&updated))
            break;
    }
    if (close && gAppBase)
        gAppBase->KillDialog(mDialogId, true, false);
    return mResult;
}

void GUIDialog::Update()
{
    ControlContainer::Update();
    UpdateParticles();
}

void GUIDialog::Draw(Graphics* g)
{
    if (!mDrawPanel)
        return;
    if (mPanelImage) {
        if (mRenderMode == 0)
            g->DrawImage(mPanelImage, 0, 0);
        else if (mRenderMode == 1)
            g->DrawImageStretched(mPanelImage, 0, 0, mWidth, mHeight);
        else if (mRenderMode == 2)
            g->DrawImageBoxWhole(Rect(mPanelLeft, mPanelTop, mWidth - mPanelLeft - mPanelRight,
                                     mHeight - mPanelTop - mPanelBottom),
                mPanelImage);
    } else {
        const Color bkg = GetColorOr(COLOR_BKG, Color(80, 80, 80, 255));
        if (bkg.mAlpha != 0) {
            g->SetColor(GetColorOr(COLOR_OUTLINE, Color(255, 255, 255, 255)));
            g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
            g->SetColor(bkg);
            g->FillRect(13, 13, mWidth - 26, mHeight - 26);
            g->SetColor(Color(0, 0, 0, 128));
            g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
            g->FillRect(24, mHeight - 12, mWidth - 24, 12);
        }
    }
    Graphics screen(mWidgetManager ? mWidgetManager->mImage : nullptr);
    if (mWidgetManager && mWidgetManager->mImage)
        DrawParticles(&screen);
    if (mModal)
        mWidgetFlagsMod.PauseUpdates(false);
}

void GUIDialog::StartShowEffect()
{
    PauseUpdates(false);
    if (mNoParticle)
        return;
    SparkleSource* source = SparkleSource::Installed();
    Zel::zelParticleSystem* templ = source ? source->GetParticleTemplate(kSparkleTemplate) : nullptr;
    if (!templ)
        return;
    mParticleSystems.clear();
    struct Edge
    {
        int x, y, length, angle;
    };
    const Edge edges[4] = {
        {mX, mY, mWidth, 0},
        {mX + mWidth, mY, mHeight, 90},
        {mX + mWidth, mY + mHeight, mWidth, 180},
        {mX, mY + mHeight, mHeight, 270},
    };
    for (const Edge& edge : edges) {
        PointPath path{IntPoint(edge.x, edge.y)};
        AppendSineWavePoints(path, edge.length, 10, 2, edge.angle, 20, 5);
        std::shared_ptr<Zel::zelParticleSystem> system = source->CopyConstruct(templ);
        mParticleSystems.push_back(system);
        if (!system)
            continue;
        source->SetMotionPath(*system, path, 0.9f);
        source->Start(*system, 0);
    }
}

void GUIDialog::UpdateParticles()
{
    SparkleSource* source = SparkleSource::Installed();
    if (!source)
        return;
    for (auto& system : mParticleSystems) {
        if (!system)
            continue;
        source->UpdateFixed(*system, 0.01f);
        if (source->GetAge(*system) == -2.0f && source->GetLiveCount(*system) == 0)
            system.reset();
    }
}

void GUIDialog::DrawParticles(Graphics* g)
{
    SparkleSource* source = SparkleSource::Installed();
    if (!source || !g)
        return;
    for (auto& system : mParticleSystems)
        if (system)
            source->Render(*system, g);
}

int GUIDialog::LiveParticleSystems() const
{
    return static_cast<int>(std::count_if(mParticleSystems.begin(), mParticleSystems.end(),
        [](const std::shared_ptr<Zel::zelParticleSystem>& s) { return s != nullptr; }));
}

void GUIDialog::MouseDown(int x, int y, int /*button*/, int clickCount)
{
    if (clickCount != 1 || mNoDrag)
        return;
    GetCommandListener().QueueCommands(L"show_dragging");
    mDragging = true;
    mGrab = IntPoint(x, y);
}

void GUIDialog::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    const int screenW = mWidgetManager ? mWidgetManager->mWidth : 0;
    const int screenH = mWidgetManager ? mWidgetManager->mHeight : 0;
    int nx = mX + x - mGrab.mX;
    int ny = mY + y - mGrab.mY;
    if (nx < -8)
        nx = -8;
    else if (nx + mWidth > screenW + 8)
        nx = screenW - mWidth + 8;
    if (ny < -8)
        ny = -8;
    else if (ny + mHeight > screenH + 8)
        ny = screenH - mHeight + 8;
    mGrab.mX = std::min(std::max(mX + x - nx, 8), mWidth - 9);
    mGrab.mY = std::min(std::max(mY + y - ny, 8), mHeight - 9);
    Move(nx, ny);
}

void GUIDialog::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    if (!mDragging)
        return;
    GetCommandListener().QueueCommands(L"show_pointer");
    mDragging = false;
}

bool GUIDialog::IsFocusable(const Control& control) const
{
    switch (control.mTypeCode) {
    case CTRL_BUTTON:
    case CTRL_CHECKBOX:
    case CTRL_LIST:
    case CTRL_SLIDER:
    case CTRL_FLASH:
        return control.mWidget && !control.mWidget->mDisabled;
    default:
        return false;
    }
}

// The index of the control whose widget has the focus; the number of controls when none.
size_t GUIDialog::FocusedControlIndex() const
{
    for (size_t i = 0; i < mControls.size(); ++i)
        if (mControls[i]->mWidget && mControls[i]->mWidget->mHasFocus)
            return i;
    return mControls.size();
}

// The controls' widgets are placed in screen coordinates already, so the pointer
// needs no further origin.
Widget* GUIDialog::GetNextTarget(IntPoint& origin)
{
    origin = IntPoint(0, 0);
    if (!IsInManager() || mControls.empty())
        return nullptr;
    const size_t n = mControls.size();
    const size_t focused = FocusedControlIndex();
    if (focused == n) {
        for (size_t i = 0; i < n; ++i)
            if (IsFocusable(*mControls[i]))
                return mControls[i]->mWidget.get();
        return nullptr;
    }
    for (size_t step = 1; step <= n; ++step) {
        const Control& c = *mControls[(focused + step) % n];
        if (IsFocusable(c))
            return c.mWidget.get();
    }
    return nullptr;
}

Widget* GUIDialog::GetPrevTarget(IntPoint& origin)
{
    origin = IntPoint(0, 0);
    if (!IsInManager() || mControls.empty())
        return nullptr;
    const size_t n = mControls.size();
    const size_t focused = FocusedControlIndex();
    if (focused == n)
        return IsFocusable(*mControls[n - 1]) ? mControls[n - 1]->mWidget.get() : nullptr;
    for (size_t step = 1; step <= n; ++step) {
        const Control& c = *mControls[(focused + n - step) % n];
        if (IsFocusable(c))
            return c.mWidget.get();
    }
    return nullptr;
}

Widget* GUIDialog::GetPressTarget(int& x, int& y, int& kind)
{
    kind = 0;
    if (!IsInManager() || mControls.empty() || !mWidgetManager)
        return nullptr;
    int lx = 0, ly = 0;
    Widget* under = mWidgetManager->GetWidgetAt(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY, &lx, &ly);
    auto it = FindControlByWidget(under);
    if (it == mControls.end())
        return nullptr;
    x = lx;
    y = ly;
    switch ((*it)->mTypeCode) {
    case CTRL_BUTTON:
    case CTRL_LIST:
    case CTRL_SLIDER:
    case CTRL_PAGE:
    case CTRL_TAB:
    case 18:
    case CTRL_FLASH:
        kind = 1;
        break;
    case CTRL_CHECKBOX:
    case CTRL_EDIT:
        kind = 2;
        break;
    default:
        kind = 0;
        break;
    }
    return under;
}

Widget* GUIDialog::FindBoundControl(const std::wstring& name)
{
    Control* control = GetControlByName(name);
    return control ? control->mWidget.get() : nullptr;
}

} // namespace Brio
