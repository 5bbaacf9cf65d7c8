#pragma once
// The cut-scene screen of a "CutScene,<folder>,<movie>,<next>..." chain: it plays the
// movie "Data/Resources/Movies/<folder>/<movie>.xml" (cut-scene objects, read into the
// cinema layer "Movie" of its own scene) with the pictures of the folder's manifest,
// and when the movie ends (its script sends "cut_scene_end", or its "length" in updates
// has passed), or the player clicks or presses Escape, it goes on to <next>... through
// the screen manager (an empty next ends on the town map). The movie counts as seen for
// the current player. Built on Screen; made by the screen factory as "CutScene".

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <tinyxml.h>

#include <string>

namespace Brio {

class CutScene : public Screen, public ScreenDummy<CutScene>
{
public:
    // A movie that gives no length ends after this many updates at the latest.
    static constexpr int kDefaultLength = 3000;

    CutScene();

    // Its own files, then the movie's: false, with GetLastError naming the file, when
    // the chain names no movie, a name is not a plain name, the movie file is missing or
    // malformed, or the folder's pictures do not load.
    bool LoadScreenResources(const std::string& folder) override;
    // Its scene with the movie's objects in the cinema layer "Movie".
    bool LoadFromXml(const TiXmlElement* element) override;
    void Activate(WidgetManager* manager) override;
    void Update() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void KeyDown(int key) override;
    void RegisterCommands() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    const std::wstring& GetFolder() const { return mFolder; }
    const std::wstring& GetMovie() const { return mMovie; }
    // The rest of the chain ("" for the town map).
    const std::wstring& GetNext() const { return mNext; }
    int GetLength() const { return mLength; }
    // The way on has been asked for.
    bool IsFinished() const { return mFinished; }
    // Asks once for the next screen of the chain.
    void Finish() override;

private:
    bool Fail(const std::string& error);

    std::wstring mFolder, mMovie, mNext;
    TiXmlDocument mMovieDocument;
    int mLength = kDefaultLength;
    int mUpdates = 0;
    bool mFinished = false;
};

} // namespace Brio
