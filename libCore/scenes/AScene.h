#pragma once
// The widget a whole screen is built from: it reads a scene element (layers, dialog
// lists, scripted events, key bindings, view settings), owns its layers and runs the
// scene events. It stacks dialogs and their effects on its "Dialog" layer in the
// order of its "Layers" list, scrolls its view over its region and hands keys to its
// key bindings; as the application's active screen it is the dialogs' DialogScreen.

#include "framework/app/commands/CommandHandler.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "libCore/DialogScreen.h"
#include "libCore/Keyboard.h"
#include "libCore/ScriptDepot.h"
#include "libCore/controls/ExtendedWidget.h"

#include <tinyxml.h>

#include <list>
#include <map>
#include <memory>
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

class AScene : public ExtendedWidget, public CommandHandler, public ScriptDepot, public Keyboard, public DialogScreen
{
public:
    explicit AScene(const std::wstring& name);
    ~AScene() override;

    // Builds the tables every scene load reads (control types, cut-scene kinds,
    // texts), so that a scene loaded on a loading thread finds them made. Called
    // once on the main thread before such a thread starts.
    static void PrepareSharedTables();
    // False when the file cannot be read or parsed (nothing changes then). May run
    // on a loading thread before the scene is in a widget manager.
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

    // Makes the scene the one on show: visible, focused, its start dialogs shown (or,
    // when it was active before, its kept dialogs re-attached), "Activate" run, the
    // view reset and the scene placed at its viewport.
    virtual void Activate(WidgetManager* manager);
    // Detaches the dialogs (they stay on the scene), gives up the focus, hides the
    // scene and runs "Deactivate"; nothing when the scene is in no manager.
    virtual void Deactivate();

    // Dialogs: stacked on the "Dialog" layer by their place in the "Layers" list
    // (later names in front, the newest in front among equals), modal ones as modal
    // bases. Banned, null or already shown dialogs and scenes without a "Dialog"
    // layer are refused.
    void ShowDialog(ExtendedWidget* dialog, bool makeVisible, int order) override;
    void HideDialog(ExtendedWidget* dialog) override;
    // The scene keeps its share of an effect until the effect reports finished; an
    // effect it refuses is left to the caller's share and so deleted.
    void ShowDialogEffect(const std::shared_ptr<ExtendedWidget>& effect, int order) override;
    int FindDialogOrder(const std::wstring& name) override;
    virtual void CloseDialogs();
    // Drops finished effect widgets (every effect widget when forced).
    void ReleaseClosedDialogs(bool force);
    bool IsDialogBanned(const ExtendedWidget* dialog) const;
    Layer* GetDialogLayer() const { return GetLayer(L"Dialog"); }
    // The widgets on the scene in stacking order, back to front.
    const std::multimap<int, ExtendedWidget*>& GetDialogMap() const { return mDialogMap; }

    // Scrolling over the region; the view position is the view's centre.
    bool ScrollTo(const FloatPoint& position);
    bool ScrollBy(const FloatPoint& direction);
    bool CanScroll(const FloatPoint& direction) const;
    FloatPoint ClampView(const FloatPoint& position) const;
    void MoveLayers(const FloatPoint& offset);
    virtual void OnScrolled() {}

    // Draws the widgets the current (or the named) layer carries.
    virtual void DrawLayerControls(Graphics* g, const std::wstring& name);
    using Keyboard::OnKeyChar;
    virtual void OnKeyChar(wchar_t character);

    // Empty name: the first layer; null when no layer has the name.
    Layer* GetLayer(const std::wstring& name) const;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;
    // Drops finished effects, scrolls at the viewport's edges, updates the children,
    // then carries out the layer command given since the last update.
    void Update() override;
    // Left and right arrows scroll when keyboard scrolling is on.
    void KeyDown(int key) override;
    // Key-code bindings fire on release.
    void KeyUp(int key) override;
    void KeyChar(wchar_t character) override { OnKeyChar(character); }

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
    void AddDialogEntry(ExtendedWidget* dialog, int order);
    void EraseDialogEntry(ExtendedWidget* dialog);
    void DetachDialog(ExtendedWidget* dialog);
    void ReattachDialog(ExtendedWidget* dialog);
    void HideAllDialogs();
    void ReshowDialogs();

private:
    // ShowDialog's work; false when the dialog was refused.
    bool PlaceDialog(ExtendedWidget* dialog, bool makeVisible, int order);
    // Entries whose dialog the dialogs manager no longer holds (released while the
    // scene was not on show) leave the map and the dialog layer before anything
    // touches them.
    void ForgetReleasedDialogs();
    bool IsEffect(const ExtendedWidget* widget) const;
public:

    std::multimap<int, ExtendedWidget*> mDialogMap; // not owned, except the effects below
    std::vector<std::shared_ptr<ExtendedWidget>> mEffects; // the scene's shares of its effect widgets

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
