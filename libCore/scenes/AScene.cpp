#include "libCore/scenes/AScene.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/GUIDialog.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/TextManager.h"
#include "libCore/controls/GuiFactory.h"
#include "libCore/scenes/Cinema.h"
#include "libCore/scenes/CinemaFactory.h"
#include "libCore/scenes/Layer.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace Brio {

namespace {

std::wstring Widen(const char* text)
{
    std::wstring out;
    for (const char* p = text; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

bool TextIsTrue(const char* text) { return text && strcasecmp(text, "true") == 0; }

// Four integers separated by blanks or commas; fewer gives (0, 0, 0, 0).
Rect ReadRect(const char* text)
{
    int v[4] = {0, 0, 0, 0};
    if (!text || std::sscanf(text, "%d%*[ ,\t\n]%d%*[ ,\t\n]%d%*[ ,\t\n]%d", &v[0], &v[1], &v[2], &v[3]) != 4)
        return Rect(0, 0, 0, 0);
    return Rect(v[0], v[1], v[2], v[3]);
}

void ReadNameList(const TiXmlElement* element, std::vector<std::wstring>& list)
{
    if (!element)
        return;
    list.clear();
    for (const TiXmlElement* e = element->FirstChildElement("DlgName"); e; e = e->NextSiblingElement("DlgName"))
        if (e->GetText())
            list.push_back(Widen(e->GetText()));
}

GUIDialog* ModalDialog(ExtendedWidget* widget)
{
    auto* dialog = dynamic_cast<GUIDialog*>(widget);
    return dialog && dialog->IsModal() ? dialog : nullptr;
}

// Whether the region holds the point with its coordinates truncated; done in double
// so that a huge or NaN position is simply outside.
bool RegionHolds(const Rect& r, double x, double y)
{
    x = std::trunc(x);
    y = std::trunc(y);
    return x >= r.mX && x < double(r.mX) + r.mWidth && y >= r.mY && y < double(r.mY) + r.mHeight;
}

void Echo(const std::wstring& message)
{
    GetCommandListener().ExecuteCommands(L"echo(" + message + L")");
}

} // namespace

std::wstring SceneFilePath(const std::wstring& name)
{
    bool ok = !name.empty();
    for (wchar_t c : name)
        ok = ok && ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_');
    if (!ok) {
        OutputDebugStrF(L"Scene name \"%s\" refused: only letters, digits and '_' are allowed\n", name.c_str());
        return std::wstring();
    }
    return L"Data/Resources/Screens/" + name + L"/" + name + L".xml";
}

AScene::AScene(const std::wstring& name) : ExtendedWidget(4)
{
    SetName(name);
    AScene::Resize(0, 0, 1024, 768);
}

AScene::~AScene()
{
    AScene::UnloadAll();
}

void AScene::PrepareSharedTables()
{
    GuiFactory::Get();
    GetCinemaFactory();
    CinemaObjectKind("ANIOBJ");
    TextManager::Get();
}

bool AScene::LoadFromFile(const std::wstring& path)
{
    TiXmlDocument document;
    if (path.empty() || !LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"Scene %s: cannot read \"%s\"\n", GetName().c_str(), path.c_str());
        return false;
    }
    mDocument = document;
    mSceneLoaded = LoadFromXml(mDocument.RootElement());
    return mSceneLoaded;
}

bool AScene::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    ReadNameList(element->FirstChildElement("Layers"), mDialogOrder);
    ReadNameList(element->FirstChildElement("ShowDlg"), mStartDialogs);
    ReadNameList(element->FirstChildElement("BanDlg"), mBannedDialogs);
    if (const TiXmlElement* commands = element->FirstChildElement("Commands"))
        ScriptDepot::Load(commands);
    const TiXmlElement* focus = element->FirstChildElement("Focus");
    mFocus = focus && focus->GetText() ? Widen(focus->GetText()) : L"SCENE";

    if (const TiXmlElement* cfg = element->FirstChildElement("Cfg")) {
        if (const TiXmlElement* e = cfg->FirstChildElement("MarkDirty"))
            mMarkDirty = TextIsTrue(e->GetText());
        if (const TiXmlElement* e = cfg->FirstChildElement("Clip"))
            mClip = TextIsTrue(e->GetText());
        if (const TiXmlElement* e = cfg->FirstChildElement("ViewPort"))
            mViewPort = ReadRect(e->GetText());
        else if (gBrioAppBase)
            mViewPort = Rect(0, 0, gBrioAppBase->mWidth, gBrioAppBase->mHeight);
        else
            mViewPort = Rect(0, 0, 1024, 768);
        const TiXmlElement* region = cfg->FirstChildElement("Region");
        mRegion = region ? ReadRect(region->GetText()) : mViewPort;
        if (const TiXmlElement* s = cfg->FirstChildElement("Scroll")) {
            mScroll.mKeyboard = TextIsTrue(s->Attribute("keyboard"));
            mScroll.mMouse = TextIsTrue(s->Attribute("mouse"));
            double speed = 4.0;
            s->QueryDoubleAttribute("speed", &speed);
            mScroll.mSpeed = static_cast<float>(speed);
            if (const char* border = s->Attribute("border"))
                mScroll.mBorder = ReadRect(border);
        }
    }

    if (const TiXmlElement* layers = element->FirstChildElement("InterfaceLayer")) {
        for (const TiXmlElement* child = layers->FirstChildElement(); child; child = child->NextSiblingElement()) {
            const char* type = child->Attribute("type");
            std::unique_ptr<Layer> layer;
            if (!type || strcasecmp(type, "WIDGET") == 0)
                layer = std::make_unique<Layer>();
            else if (strcasecmp(type, "CINEMA") == 0)
                layer = std::make_unique<CinemaLayer>();
            else {
                OutputDebugStrF(L"Scene %s: layer <%S> has the unknown type \"%S\"; skipped\n", GetName().c_str(),
                    child->Value(), type);
                continue;
            }
            layer->SetName(Widen(child->Value()));
            LayerEntry entry;
            entry.mDeferred = TextIsTrue(child->Attribute("unload"));
            layer->mScroll = TextIsTrue(child->Attribute("scroll"));
            if (!entry.mDeferred)
                layer->Load(child);
            entry.mLayer = layer.release();
            mLayers.push_back(entry);
        }
    }

    if (const TiXmlElement* keys = element->FirstChildElement("Keyboard"))
        Keyboard::Load(keys);
    return true;
}

void AScene::UnloadAll()
{
    // Dialogs, effects and whatever else the layers carry leave the tree while the
    // layers still exist, so nothing in the manager points into a deleted layer.
    CloseDialogs();
    for (LayerEntry& entry : mLayers) {
        const std::vector<Widget*> carried = entry.mLayer->GetCarriedWidgets();
        for (Widget* widget : carried)
            entry.mLayer->RemoveWidget(widget);
        if (entry.mLayer->mParent)
            entry.mLayer->mParent->RemoveWidget(entry.mLayer);
        delete entry.mLayer;
    }
    mLayers.clear();
    mCurrentLayer = nullptr;
    mSceneLoaded = false;
}

bool AScene::Create(const std::wstring& path)
{
    if (path.empty() || !LoadXmlDocument(path, mDocument))
        return false;
    if (const TiXmlElement* root = mDocument.RootElement())
        if (const TiXmlElement* commands = root->FirstChildElement("Commands"))
            ScriptDepot::Load(commands);
    RunEvent(L"Create");
    return true;
}

bool AScene::OnLoad(const std::wstring&)
{
    mLoadEvent = true;
    RunEvent(L"Load");
    return true;
}

void AScene::OnUnload()
{
    mLoadEvent = false;
    RunEvent(L"Unload");
}

void AScene::LoadDeferredLayers()
{
    const TiXmlElement* root = mDocument.RootElement();
    const TiXmlElement* layers = root ? root->FirstChildElement("InterfaceLayer") : nullptr;
    for (LayerEntry& entry : mLayers) {
        if (!entry.mDeferred)
            continue;
        const TiXmlElement* child = nullptr;
        for (const TiXmlElement* e = layers ? layers->FirstChildElement() : nullptr; e && !child; e = e->NextSiblingElement())
            if (Widen(e->Value()) == entry.mLayer->GetName())
                child = e;
        entry.mLayer->Load(child);
    }
}

void AScene::UnloadDeferredLayers()
{
    for (LayerEntry& entry : mLayers)
        if (entry.mDeferred)
            entry.mLayer->RemoveAllControls();
}

Layer* AScene::GetLayer(const std::wstring& name) const
{
    for (const LayerEntry& entry : mLayers)
        if (name.empty() || entry.mLayer->GetName() == name)
            return entry.mLayer;
    return nullptr;
}

// The screen's own manager while it is shown, else the application's.
WidgetManager* AScene::LayerManager() const
{
    if (mWidgetManager)
        return mWidgetManager;
    return gBrioAppBase ? gBrioAppBase->mWidgetManager.get() : nullptr;
}

void AScene::HideLayer(const std::wstring& name)
{
    bool found = false;
    WidgetManager* manager = LayerManager();
    for (LayerEntry& entry : mLayers) {
        if (entry.mLayer->GetName() != name)
            continue;
        found = true;
        if (manager)
            manager->RemoveWidget(entry.mLayer);
    }
    Echo(found ? L"Layer_" + name + L"_was_hided" : L"Can't_hide_layer_" + name + L":_layer_not_found");
}

void AScene::ShowLayer(const std::wstring& name)
{
    for (LayerEntry& entry : mLayers) {
        if (entry.mLayer->GetName() != name)
            continue;
        HideAllLayers();
        if (WidgetManager* manager = LayerManager())
            manager->AddWidget(entry.mLayer);
        mCurrentLayer = &entry;
        Echo(L"Layer_" + name + L"_was_showed");
        return;
    }
    Echo(L"Can't_show_layer_" + name + L":_layer_not_found");
}

void AScene::HideAllLayers()
{
    if (WidgetManager* manager = LayerManager())
        for (LayerEntry& entry : mLayers)
            manager->RemoveWidget(entry.mLayer);
    Echo(L"All_layers_hiden");
}

void AScene::SetLayersWidgetFlag(bool pause)
{
    for (LayerEntry& entry : mLayers)
        entry.mLayer->SetWidgetFlag(pause);
}

void AScene::AddedToManager(WidgetManager* manager)
{
    ForgetReleasedDialogs();
    ExtendedWidget::AddedToManager(manager);
    for (LayerEntry& entry : mLayers) {
        manager->AddWidget(entry.mLayer);
        entry.mLayer->mClip = false;
    }
}

void AScene::RemovedFromManager(WidgetManager* manager)
{
    ForgetReleasedDialogs();
    for (LayerEntry& entry : mLayers)
        manager->RemoveWidget(entry.mLayer);
    ExtendedWidget::RemovedFromManager(manager);
}

void AScene::Resize(int x, int y, int width, int height)
{
    ForgetReleasedDialogs();
    Widget::Resize(x, y, width, height);
    for (LayerEntry& entry : mLayers)
        entry.mLayer->Resize(x, y, 0, 0);
}

void AScene::Update()
{
    ReleaseClosedDialogs(false);
    WidgetManager* manager = LayerManager();
    if (mScroll.mMouse && manager && mViewPort.Contains(manager->mLastMouseX, manager->mLastMouseY)) {
        const int mx = manager->mLastMouseX;
        const int my = manager->mLastMouseY;
        // In 64 bits: margins come from the scene file.
        const int64_t vx = mViewPort.mX, vy = mViewPort.mY, vw = mViewPort.mWidth, vh = mViewPort.mHeight;
        const Rect& b = mScroll.mBorder; // left, top, right, bottom margins
        FloatPoint d;
        if (vx < mx && mx < vx + b.mX)
            d.mX = -1.0f;
        else if (vx + vw - b.mWidth < mx && mx < vx + vw)
            d.mX = 1.0f;
        if (vy < my && my < vy + b.mY)
            d.mY = -1.0f;
        else if (vy + vh - b.mHeight < my && my < vy + vh)
            d.mY = 1.0f;
        if (d.mX != 0.0f || d.mY != 0.0f)
            ScrollBy(d);
    }
    ExtendedWidget::Update();
    // Asked even when the flag is already set: a widget over the scene may have set it
    // for its own area alone, and only the scene's own request repaints the whole scene.
    if (mMarkDirty)
        MarkDirty();
    const LayerCommand pending = mPending;
    mPending = LayerCommand();
    switch (pending.mOperation) {
    case LayerCommand::HIDE: HideLayer(pending.mName); break;
    case LayerCommand::SHOW: ShowLayer(pending.mName); break;
    case LayerCommand::HIDE_ALL: HideAllLayers(); break;
    default: break;
    }
}

void AScene::KeyDown(int key)
{
    if (mScroll.mKeyboard && (key == 37 || key == 39)) {
        ScrollBy(FloatPoint(key == 37 ? -1.0f : 1.0f, 0.0f));
        return;
    }
    Widget::KeyDown(key);
}

void AScene::KeyUp(int key)
{
    OnKeyCode(key);
}

void AScene::OnKeyChar(wchar_t character)
{
    if (!Keyboard::OnKeyChar(static_cast<signed char>(character)))
        Widget::KeyChar(character);
}

// ---- lifecycle

void AScene::Activate(WidgetManager* manager)
{
    mVisible = true;
    DialogsManager* dialogs = GetDialogsManager();
    if (dialogs)
        dialogs->PushFocus(this, manager);
    ForgetReleasedDialogs();
    if (mDialogMap.empty()) {
        for (const std::wstring& name : mStartDialogs)
            if (ExtendedWidget* dialog = dialogs ? dialogs->GetDialog(name) : nullptr)
                ShowDialog(dialog, true, -1);
    } else {
        ReshowDialogs();
    }
    RunEvent(L"Activate");
    if (dialogs && !mFocus.empty()) {
        if (WStringToUpper(mFocus) == L"SCENE") {
            dialogs->PushFocus(this, manager);
        } else if (ExtendedWidget* target = dialogs->GetDialog(mFocus)) {
            if (target->IsInManager())
                dialogs->PushFocus(target, manager);
        }
    }
    mScroll.mViewPos = FloatPoint();
    AScene::Resize(mViewPort.mX, mViewPort.mY, mViewPort.mWidth, mViewPort.mHeight);
}

void AScene::Deactivate()
{
    if (!mWidgetManager)
        return;
    HideAllDialogs();
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->PopFocus(this, mWidgetManager);
    mVisible = false;
    RunEvent(L"Deactivate");
}

// ---- dialogs

int AScene::FindDialogOrder(const std::wstring& name)
{
    auto it = std::find(mDialogOrder.begin(), mDialogOrder.end(), name);
    return it == mDialogOrder.end() ? -1 : static_cast<int>(it - mDialogOrder.begin());
}

bool AScene::IsEffect(const ExtendedWidget* widget) const
{
    return std::any_of(mEffects.begin(), mEffects.end(),
        [widget](const std::shared_ptr<ExtendedWidget>& e) { return e.get() == widget; });
}

bool AScene::IsDialogBanned(const ExtendedWidget* dialog) const
{
    if (!dialog)
        return true;
    auto listed = [this](const std::wstring& name) {
        return !name.empty() && std::find(mBannedDialogs.begin(), mBannedDialogs.end(), name) != mBannedDialogs.end();
    };
    // An effect stands for the dialog it carries: a banned dialog is not faded in either.
    return listed(dialog->GetName()) || (dialog->GetKind() == 3 && listed(dialog->mAlias));
}

void AScene::ForgetReleasedDialogs()
{
    DialogsManager* dialogs = GetDialogsManager();
    auto held = [dialogs](const ExtendedWidget* widget) {
        if (!dialogs)
            return false;
        for (const auto& entry : dialogs->GetDialogs())
            if (entry.second.get() == widget)
                return true;
        return false;
    };
    Layer* layer = GetDialogLayer();
    for (auto it = mDialogMap.begin(); it != mDialogMap.end();) {
        if (IsEffect(it->second) || held(it->second)) {
            ++it;
            continue;
        }
        if (layer)
            layer->ForgetWidget(it->second);
        it = mDialogMap.erase(it);
    }
}

void AScene::AddDialogEntry(ExtendedWidget* dialog, int order)
{
    // A multimap puts an equal key after those already there.
    mDialogMap.emplace(order, dialog);
}

void AScene::EraseDialogEntry(ExtendedWidget* dialog)
{
    for (auto it = mDialogMap.begin(); it != mDialogMap.end(); ++it) {
        if (it->second == dialog) {
            mDialogMap.erase(it);
            return;
        }
    }
}

void AScene::ShowDialog(ExtendedWidget* dialog, bool makeVisible, int order)
{
    PlaceDialog(dialog, makeVisible, order);
}

bool AScene::PlaceDialog(ExtendedWidget* dialog, bool makeVisible, int order)
{
    Layer* layer = GetDialogLayer();
    WidgetManager* manager = LayerManager();
    if (!dialog || dialog->IsInManager() || IsDialogBanned(dialog) || !layer || !manager)
        return false;
    ForgetReleasedDialogs();
    int place = FindDialogOrder(dialog->GetName());
    if (order >= 0)
        place = order;
    if (place == -1)
        place = FindDialogOrder(L"SCENE_DIALOG");

    if (!layer->mParent)
        manager->AddWidget(layer);
    // The layer may already be in another manager; the dialogs go where it is.
    manager = layer->mWidgetManager ? layer->mWidgetManager : manager;
    Widget* focus = manager->mFocusWidget;
    for (auto& entry : mDialogMap) {
        layer->RemoveWidget(entry.second);
        if (ModalDialog(entry.second)) {
            if (gBrioAppBase)
                gBrioAppBase->ModalClose();
            manager->RemoveBaseModal(entry.second);
        }
    }
    AddDialogEntry(dialog, place);
    for (auto& entry : mDialogMap) {
        layer->AddWidget(entry.second);
        if (ModalDialog(entry.second)) {
            manager->AddBaseModal(entry.second);
            if (gBrioAppBase)
                gBrioAppBase->ModalOpen();
        }
    }
    manager->mFocusWidget = focus;

    if (dialog->WantsFocus())
        if (DialogsManager* dialogs = GetDialogsManager())
            dialogs->PushFocus(dialog, manager);
    if (makeVisible)
        dialog->SetVisible(true);
    if (auto* gui = dynamic_cast<GUIDialog*>(dialog)) {
        gui->StartShowEffect();
        gui->RunEvent(L"Show");
    }
    return true;
}

void AScene::ShowDialogEffect(const std::shared_ptr<ExtendedWidget>& effect, int order)
{
    if (effect && PlaceDialog(effect.get(), true, order))
        mEffects.push_back(effect);
}

void AScene::DetachDialog(ExtendedWidget* dialog)
{
    if (!dialog || !dialog->IsInManager())
        return;
    WidgetManager* manager = dialog->mWidgetManager;
    if (Layer* layer = GetDialogLayer())
        layer->RemoveWidget(dialog);
    if (ModalDialog(dialog) && manager) {
        if (gBrioAppBase)
            gBrioAppBase->ModalClose();
        manager->RemoveBaseModal(dialog);
    }
    // A dialog some other container took over leaves the tree all the same.
    if (dialog->mParent)
        dialog->mParent->RemoveWidget(dialog);
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->PopFocus(dialog, manager);
}

void AScene::HideDialog(ExtendedWidget* dialog)
{
    if (!dialog)
        return;
    DetachDialog(dialog);
    EraseDialogEntry(dialog);
    if (auto* gui = dynamic_cast<GUIDialog*>(dialog))
        gui->RunEvent(L"Hide");
}

void AScene::ReattachDialog(ExtendedWidget* dialog)
{
    Layer* layer = GetDialogLayer();
    WidgetManager* manager = LayerManager();
    if (!dialog || dialog->IsInManager() || !layer || !manager)
        return;
    if (!layer->mParent)
        manager->AddWidget(layer);
    manager = layer->mWidgetManager ? layer->mWidgetManager : manager;
    layer->AddWidget(dialog);
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->PushFocus(dialog, manager);
    dialog->mVisible = true;
    dialog->mClip = true;
    if (ModalDialog(dialog)) {
        manager->AddBaseModal(dialog);
        if (gBrioAppBase)
            gBrioAppBase->ModalOpen();
    }
}

void AScene::ReshowDialogs()
{
    ForgetReleasedDialogs();
    for (auto& entry : mDialogMap)
        ReattachDialog(entry.second);
}

void AScene::HideAllDialogs()
{
    ForgetReleasedDialogs();
    for (auto& entry : mDialogMap)
        DetachDialog(entry.second);
}

void AScene::CloseDialogs()
{
    ForgetReleasedDialogs();
    for (auto& entry : mDialogMap)
        DetachDialog(entry.second);
    ReleaseClosedDialogs(true);
    mDialogMap.clear();
    mEffects.clear();
}

void AScene::ReleaseClosedDialogs(bool force)
{
    if (mDialogMap.empty() && mEffects.empty())
        return;
    ForgetReleasedDialogs();
    std::vector<ExtendedWidget*> done;
    for (auto& entry : mDialogMap)
        if (entry.second->GetKind() == 3 && (force || entry.second->IsFinished()))
            done.push_back(entry.second);
    for (ExtendedWidget* widget : done) {
        DetachDialog(widget);
        EraseDialogEntry(widget);
        mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                           [widget](const std::shared_ptr<ExtendedWidget>& e) { return e.get() == widget; }),
            mEffects.end());
    }
    if (force)
        mEffects.clear();
}

// ---- scrolling

FloatPoint AScene::ClampView(const FloatPoint& p) const
{
    FloatPoint c(p.mX - mViewPort.mWidth / 2.0f, p.mY - mViewPort.mHeight / 2.0f);
    if (c.mX < mRegion.mX)
        c.mX = static_cast<float>(mRegion.mX);
    else if (double(mRegion.mX) + mRegion.mWidth < double(c.mX) + mViewPort.mWidth)
        c.mX = static_cast<float>(double(mRegion.mX) + mRegion.mWidth - mViewPort.mWidth);
    if (c.mY < mRegion.mY)
        c.mY = static_cast<float>(mRegion.mY);
    else if (double(mRegion.mY) + mRegion.mHeight < double(c.mY) + mViewPort.mHeight)
        c.mY = static_cast<float>(double(mRegion.mY) + mRegion.mHeight - mViewPort.mHeight);
    return c;
}

bool AScene::ScrollTo(const FloatPoint& p)
{
    if (!RegionHolds(mRegion, p.mX, p.mY))
        return false;
    const FloatPoint newCorner = ClampView(p);
    const FloatPoint oldCorner = ClampView(mScroll.mViewPos);
    mScroll.mViewPos = p;
    MoveLayers(FloatPoint(oldCorner.mX - newCorner.mX, oldCorner.mY - newCorner.mY));
    OnScrolled();
    return true;
}

bool AScene::ScrollBy(const FloatPoint& d)
{
    return ScrollTo(FloatPoint(mScroll.mViewPos.mX + d.mX * mScroll.mSpeed, mScroll.mViewPos.mY + d.mY * mScroll.mSpeed));
}

bool AScene::CanScroll(const FloatPoint& d) const
{
    const FloatPoint c = ClampView(mScroll.mViewPos);
    const double qx = double(c.mX) + d.mX * mScroll.mSpeed;
    const double qy = double(c.mY) + d.mY * mScroll.mSpeed;
    return RegionHolds(mRegion, qx, qy) && RegionHolds(mRegion, qx + mViewPort.mWidth - 1, qy + mViewPort.mHeight - 1);
}

void AScene::MoveLayers(const FloatPoint& offset)
{
    ForgetReleasedDialogs();
    for (LayerEntry& entry : mLayers)
        entry.mLayer->ScrollBy(offset);
}

void AScene::DrawLayerControls(Graphics* g, const std::wstring& name)
{
    Layer* layer = nullptr;
    if (!name.empty())
        layer = GetLayer(name);
    else if (mCurrentLayer)
        layer = mCurrentLayer->mLayer;
    if (!layer || !g)
        return;
    const std::vector<Widget*> carried = layer->GetCarriedWidgets();
    for (Widget* widget : carried)
        widget->Draw(g);
}

void AScene::OnCommand(const std::wstring& name, const std::wstring& args)
{
    CommandArgs parsed(name, args);
    if (name == L"screen_hide_layers") {
        mPending.mOperation = LayerCommand::HIDE_ALL;
    } else if (name == L"screen_show_layer" || name == L"screen_hide_layer") {
        if (parsed.ArgCount() == 0 || parsed.GetArg(0).empty()) {
            Echo(L"No arguments for command \"" + name + L"\"");
            return;
        }
        mPending.mName = parsed.GetArg(0);
        mPending.mOperation = name == L"screen_show_layer" ? LayerCommand::SHOW : LayerCommand::HIDE;
    }
}

} // namespace Brio
