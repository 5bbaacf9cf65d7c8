// The cut-scene screen: the movie in its cinema layer and the way on along the chain.
#include "game/app/screens/CutScene.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/ResourceManager.h"
#include "game/objects/GameFader.h"
#include "game/progress/PlayerManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/WindowMessage.h"

namespace Brio {

namespace {

const char kMovieFolder[] = "Data/Resources/Movies/";
const char kMovieLayer[] = "Movie";

} // namespace

CutScene::CutScene() : Screen(L"CutScene") {}

bool CutScene::Fail(const std::string& error)
{
    lastError = error;
    platform::DebugOutput(error + "\n");
    return false;
}

bool CutScene::LoadScreenResources(const std::string& folder)
{
    if (!Screen::LoadScreenResources(folder))
        return false;
    // parameters: "CutScene", the folder, the movie, then the chain that follows.
    if (parameters.size() < 3)
        return Fail("CutScene: the chain names no movie folder and movie");
    mFolder = parameters[1];
    mMovie = parameters[2];
    mNext.clear();
    for (size_t i = 3; i < parameters.size(); ++i)
        mNext += (i > 3 ? L"," : L"") + parameters[i];
    // The names come from the level data: they stay plain names inside the movie folder.
    const std::string folderName = WStringToString(mFolder), movieName = WStringToString(mMovie);
    for (const std::string& name : {folderName, movieName})
        if (!DialogsManager::IsValidDialogFileName(name))
            return Fail("CutScene: \"" + name + "\" is not a movie name (letters, digits and _ only)");
    const std::string base = kMovieFolder + folderName + "/";
    const std::string path = base + movieName + ".xml";
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document) || !document.RootElement())
        return Fail(path + ": the movie is missing or malformed");
    mMovieDocument = document;
    int length = kDefaultLength;
    if (mMovieDocument.RootElement()->QueryIntAttribute("length", &length) == TIXML_SUCCESS && length > 0)
        mLength = length;
    // The folder's pictures, when it has any: they must all load.
    ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
    const std::string manifest = base + "resources.xml";
    TiXmlDocument probe;
    if (resources && LoadXmlDocumentNarrow(manifest, probe)) {
        resources->ParseResourceManifest(manifest);
        resources->ResetError();
        const std::string group = "Movie_" + folderName;
        if (!resources->LoadResources(group)) {
            const std::string why = resources->GetErrorText();
            return Fail(manifest + ": group \"" + group + "\" does not load" + (why.empty() ? "" : ": " + why));
        }
    }
    return true;
}

bool CutScene::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    // The movie's objects go into the scene's empty cinema layer, in the place the
    // scene gives it among its other layers.
    TiXmlElement scene(*element);
    TiXmlElement* layers = scene.FirstChildElement("InterfaceLayer");
    TiXmlElement* movie = layers ? layers->FirstChildElement(kMovieLayer) : nullptr;
    const TiXmlElement* objects = mMovieDocument.RootElement();
    if (!movie || !objects)
        return Fail("CutScene: the scene has no \"Movie\" layer or no movie was read");
    movie->Clear();
    movie->SetAttribute("type", "cinema");
    for (const TiXmlElement* child = objects->FirstChildElement(); child; child = child->NextSiblingElement())
        movie->InsertEndChild(*child);
    return Screen::LoadFromXml(&scene);
}

void CutScene::Activate(WidgetManager* manager)
{
    Screen::Activate(manager);
    // Seen once is seen: the player's list keeps it (by lower-case names).
    if (PlayerManager* players = GetPlayerManager(); players && players->GetCurrentPlayer())
        players->AddOpenedMovie(WStringToLower(mFolder), WStringToLower(mMovie));
}

void CutScene::Update()
{
    if (gameFader)
        gameFader->Update();
    Screen::Update();
    if (++mUpdates >= mLength)
        Finish();
}

void CutScene::MouseDown(int x, int y, int button, int clickCount)
{
    Screen::MouseDown(x, y, button, clickCount);
    Finish();
}

void CutScene::KeyDown(int key)
{
    if (key == static_cast<int>(platform::kVkEscape)) {
        Finish();
        return;
    }
    Screen::KeyDown(key);
}

void CutScene::RegisterCommands()
{
    Screen::RegisterCommands();
    GetCommandListener().RegisterCommand(L"cut_scene_end", this, L"Ends the cut scene and goes on along its chain");
}

void CutScene::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (name == L"cut_scene_end")
        Finish();
    else
        Screen::OnCommand(name, args);
}

void CutScene::Finish()
{
    if (mFinished)
        return;
    mFinished = true;
    GetCommandListener().QueueCommands(L"fadein_command(load_screen(" + mNext + L"))");
}

} // namespace Brio
