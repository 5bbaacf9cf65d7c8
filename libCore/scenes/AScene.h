#pragma once
// The widget a whole screen is built from: it reads a scene element (layers, dialog
// lists, scripted events, key bindings, view settings), owns its layers and runs the
// scene events. This half covers loading, layers and the layer commands.

#include "framework/app/commands/CommandHandler.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "libCore/Keyboard.h"
#include "libCore/ScriptDepot.h"
#include "libCore/controls/ExtendedWidget.h"

#include <tinyxml.h>

#include <list>
#include <string>
#include <vector>

namespace Brio {

class Layer;

struct LayerEntry
{
    Layer* mLayer = nullptr; // owned by the scene
    bool mDeferred = false;  // "unload": loaded only by LoadDeferredLayers
};

struct LayerCommand
{
    enum { HIDE = 0, SHOW = 1, HIDE_ALL = 2, NONE = 3 };
    std::wstring mName;
    int mOperation = NONE;
};

struct SceneScroll
{
    bool mKeyboard = false;
    bool mMouse = false;
    float mSpeed = 4.0f;
    FloatPoint mViewPos;
    Rect mBorder = Rect(10, 10, 10, 10); // left, top, right, bottom margins
};

// "Data/Resources/Screens/<name>/<name>.xml"; empty (and logged) for a name with
// anything but letters, digits and '_', so data never reaches outside the folder.
std::wstring SceneFilePath(const std::wstring& name);

class AScene : public ExtendedWidget, public CommandHandler, public ScriptDepot, public Keyboard
{
public:
    explicit AScene(const std::wstring& name);
    ~AScene() override;

    // False when the file cannot be read or parsed (nothing changes then).
    bool LoadFromFile(const std::wstring& path);
    virtual bool LoadFromXml(const TiXmlElement* element);
    virtual void UnloadAll();
    virtual bool Create(const std::wstring& path);
    virtual bool OnLoad(const std::wstring& text);
    virtual void OnUnload();
    virtual void LoadDeferredLayers();
    virtual void UnloadDeferredLayers();
    virtual void HideLayer(const std::wstring& name);
    virtual void ShowLayer(const std::wstring& name);
    virtual void HideAllLayers();
    virtual void SetLayersWidgetFlag(bool pause);
    virtual int GetLayerCount() const { return static_cast<int>(mLayers.size()); }
    virtual LayerEntry* GetCurrentLayer() { return mCurrentLayer; }

    // Empty name: the first layer; null when no layer has the name.
    Layer* GetLayer(const std::wstring& name) const;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;
    // Carries out the layer command given since the last update.
    void Update() override;

    // "screen_hide_layers", "screen_show_layer"(name), "screen_hide_layer"(name).
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    void RunEvent(const std::wstring& event) override { RunCommands(event, mEventMode, true); }
    void RunEventAlt(const std::wstring& event) override { RunCommands(event, mEventMode, false); }

    Widget* GetPressTarget(int&, int&, int&) override { return nullptr; }
    Widget* FindBoundControl(const std::wstring&) override { return nullptr; }

    bool IsLoaded() const { return mLoadEvent; }
    bool HasSceneFile() const { return mSceneLoaded; }
    const std::wstring& GetSceneName() const { return mSceneName; }
    void SetSceneName(const std::wstring& name) { mSceneName = name; }
    void SetEventMode(bool on) { mEventMode = on; }

    const std::vector<std::wstring>& GetDialogOrder() const { return mDialogOrder; }
    const std::vector<std::wstring>& GetStartDialogs() const { return mStartDialogs; }
    const std::vector<std::wstring>& GetBannedDialogs() const { return mBannedDialogs; }
    const std::wstring& GetFocusTarget() const { return mFocus; }
    bool GetMarkDirty() const { return mMarkDirty; }
    const Rect& GetViewPort() const { return mViewPort; }
    const Rect& GetRegion() const { return mRegion; }
    const SceneScroll& GetScroll() const { return mScroll; }
    const LayerCommand& GetPendingLayerCommand() const { return mPending; }

protected:
    WidgetManager* LayerManager() const;

    TiXmlDocument mDocument;
    std::wstring mSceneName;
    bool mLoadEvent = false;
    std::vector<std::wstring> mDialogOrder;
    std::vector<std::wstring> mStartDialogs;
    std::vector<std::wstring> mBannedDialogs;
    std::wstring mFocus = L"SCENE";
    bool mMarkDirty = false;
    Rect mViewPort = Rect(0, 0, 1024, 768);
    Rect mRegion = Rect(0, 0, 1024, 768);
    std::list<LayerEntry> mLayers; // a list: the current entry stays valid
    LayerEntry* mCurrentLayer = nullptr;
    LayerCommand mPending;
    SceneScroll mScroll;
    bool mEventMode = false;
    bool mSceneLoaded = false;
};

} // namespace Brio
