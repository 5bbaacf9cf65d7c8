#include "libCore/scenes/AScene.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/scenes/Layer.h"

#include <strings.h>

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
    for (LayerEntry& entry : mLayers) {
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
    ExtendedWidget::AddedToManager(manager);
    for (LayerEntry& entry : mLayers) {
        manager->AddWidget(entry.mLayer);
        entry.mLayer->mClip = false;
    }
}

void AScene::RemovedFromManager(WidgetManager* manager)
{
    for (LayerEntry& entry : mLayers)
        manager->RemoveWidget(entry.mLayer);
    ExtendedWidget::RemovedFromManager(manager);
}

void AScene::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    for (LayerEntry& entry : mLayers)
        entry.mLayer->Resize(x, y, 0, 0);
}

void AScene::Update()
{
    ExtendedWidget::Update();
    const LayerCommand pending = mPending;
    mPending = LayerCommand();
    switch (pending.mOperation) {
    case LayerCommand::HIDE: HideLayer(pending.mName); break;
    case LayerCommand::SHOW: ShowLayer(pending.mName); break;
    case LayerCommand::HIDE_ALL: HideAllLayers(); break;
    default: break;
    }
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
