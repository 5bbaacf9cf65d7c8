// The screen's files: the resource manifest, the layout, the scene images with their
// back images and text hints, and the animation groups.
#include "game/screen/ScreenFiles.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageObjectContainer.h"
#include "game/objects/ImageObjectTextBox.h"
#include "game/objects/ImageSource.h"
#include "game/screen/Screen.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

namespace Brio {

std::shared_ptr<ImageObject> CreateSceneObject(const ImageObjectDesc& d, ImageSource& images)
{
    SharedImageRef image = images.GetImageResource(d.image);
    if (!image)
        return nullptr;
    auto object = std::make_shared<ImageObject>(ImageObject::kDesignRect);
    ApplyImageObjectDesc(*object, d, image);
    return object;
}

bool Screen::LoadScreenResources(const std::string& folderArgument)
{
    const std::string name = WStringToString(GetName());
    const std::string folder = NormaliseDataPath(
        folderArgument.empty() ? StrFormat("Data/Resources/Screens/%s/", name.c_str()) : folderArgument);
    if (folder.empty())
        return false;
    const std::string manifest = folder + "resources.xml";

    // The manifest must describe this screen: its last resource section carries the name.
    TiXmlDocument document;
    if (LoadXmlDocumentNarrow(manifest, document) && document.RootElement()) {
        std::string section;
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Resources"); e;
             e = e->NextSiblingElement("Resources"))
            if (const char* id = e->Attribute("id"))
                section = id;
        if (section != name) {
            lastError = manifest + ": <Resources>: section \"" + section + "\" is not the screen \"" + name + "\"";
            OutputDebugStrF(L"%S\n", lastError.c_str());
            return false;
        }
    }
    ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
    if (resources) {
        resources->ParseResourceManifest(manifest);
        if (!replayFolder.empty())
            resources->ParseResourceManifest(replayFolder + "/resources.xml");
        resources->ResetError();
        if (!sharedImagesToRelease.empty()) {
            gBrioAppBase->SharedImages().RemovePaths(sharedImagesToRelease);
            sharedImagesToRelease.clear();
        }
        if (!resources->LoadResources(name)) {
            lastError = manifest + ": group \"" + name + "\" does not load";
            OutputDebugStrF(L"%S\n", lastError.c_str());
            return false;
        }
    }
    // The file layer takes the single separator; the layout reader names the file.
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    bool layoutDone = !layoutFileOverride.empty() && LoadLayout(NormaliseDataPath(layoutFileOverride));
    if (!layoutDone && !replayFolder.empty())
        layoutDone = LoadLayout(replayFolder + "/layout.xml");
    // A screen may have no layout; one it has must read whole, or its day would start
    // without a heroine or stations to play with.
    if (!layoutDone && !LoadLayout(base + "layout.xml") && ImageLib::FileExists(base + "layout.xml")) {
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    LoadBackImages(base + "sceneimages.xml", false);
    if (!replayFolder.empty())
        LoadBackImages(replayFolder + "/sceneimages.xml", true);
    LoadSceneImages(base + "animations.xml");
    if (!replayFolder.empty())
        LoadSceneImages(replayFolder + "/animations.xml");
    return true;
}

void Screen::LoadBackImages(const std::string& path, bool extra)
{
    TiXmlDocument document;
    if (path.empty() || !LoadXmlDocumentNarrow(path, document) || !document.RootElement())
        return;
    const TiXmlElement* root = document.RootElement();
    ImageSource& images = GetImages();
    if (!extra) {
        backImages.clear();
        backImageDescs.clear();
    }
    for (const ImageObjectDesc& d : ReadImageObjectDescList(root, "BackImages", true)) {
        if (auto object = CreateSceneObject(d, images)) {
            backImages[d.id] = object;
            backImageDescs.push_back(d);
            if (d.addToScene)
                AddObjectToScene(object, d.layer);
        }
    }
    if (!extra) {
        sceneImages.clear();
        sceneImageDescs.clear();
    }
    for (const ImageObjectDesc& d : ReadImageObjectDescList(root, "Images", true)) {
        auto found = sceneImages.find(d.id);
        if (found != sceneImages.end()) {
            // An id met again adds an animation to the object it names.
            if (SharedImageRef image = images.GetImageResource(d.image)) {
                const int16_t fps =
                    static_cast<int16_t>(d.fps < INT16_MIN ? INT16_MIN : d.fps > INT16_MAX ? INT16_MAX : d.fps);
                found->second->AddAnimationFrameList(image, d.frames, fps);
            }
            continue;
        }
        if (auto object = CreateSceneObject(d, images)) {
            sceneImages[d.id] = object;
            sceneImageDescs.push_back(d);
            if (d.addToScene)
                AddObjectToScene(object, d.layer);
        }
    }
    if (!extra)
        textHints.clear();
    const auto addHint = [&](const std::shared_ptr<ImageObjectTextBox>& box) {
        const std::wstring boxName = box->mId; // the hint commands name it by its id
        if (!textHints.emplace(boxName, box).second)
            return; // the first hint of a name stays
        AddObjectToScene(box, 255);
    };
    for (const TiXmlElement* e = root->FirstChildElement("TextHint"); e; e = e->NextSiblingElement("TextHint")) {
        auto box = std::make_shared<ImageObjectTextBox>();
        if (box->ReadXml(e, images))
            addHint(box);
    }
    for (const TiXmlElement* e = root->FirstChildElement("TextHintAni"); e; e = e->NextSiblingElement("TextHintAni")) {
        auto box = std::make_shared<ImageObjectAnimatedTextBox>();
        if (!box->ReadXml(e, images))
            continue;
        // The animated box's own attributes: where its text goes and the frames that show it.
        ReadXmlRectNarrow(e, "text_rect", box->mTextRect);
        ReadBoundedXmlNumber(e, "frame_idx_start", box->mFirstTextFrame, 0, 100000);
        ReadBoundedXmlNumber(e, "frame_idx_end", box->mLastTextFrame, 0, 100000);
        if (box->mLastTextFrame < box->mFirstTextFrame)
            box->mLastTextFrame = box->mFirstTextFrame;
        addHint(box);
    }
}

void Screen::LoadSceneImages(const std::string& path)
{
    TiXmlDocument document;
    if (path.empty() || !LoadXmlDocumentNarrow(path, document) || !document.RootElement())
        return;
    int n = static_cast<int>(sceneAnimations.size());
    for (const TiXmlElement* group = document.RootElement()->FirstChildElement("Images"); group;
         group = group->NextSiblingElement("Images")) {
        int layer = 0;
        const ImageObjectDescList descs = ReadImageObjectGroup(group, "", &layer);
        if (descs.empty())
            continue;
        auto container = std::make_shared<ImageObjectContainer>();
        if (!container->BuildChildren(descs, GetImages()))
            continue; // a failed group uses up no number
        sceneAnimations[StringToWString(StrFormat("bg_animation_%d", n))] = container;
        AddObjectToScene(container, layer);
        ++n;
    }
}

void Screen::RemoveSceneAnimations()
{
    for (const auto& [name, object] : sceneAnimations)
        sceneObjects.Remove(object);
    sceneAnimations.clear();
}

ImageSource& Screen::GetImages()
{
    return imageSource ? *imageSource : GetResourceImages();
}

} // namespace Brio
