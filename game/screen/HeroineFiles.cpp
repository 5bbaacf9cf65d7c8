// The heroine's configuration, animations and shoes files.
#include "game/screen/HeroineFiles.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManager.h"
#include "game/objects/ImageSource.h"
#include "particles/zelParticleSystem.h"
#include "game/screen/ScreenFiles.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <charconv>
#include <cstring>

namespace Brio {

const std::array<const wchar_t*, Character::kShoesAnimationCount> kShoesAnimationIds = {
    L"ID_SHOES_EAST", L"ID_SHOES_NORTH_EAST", L"ID_SHOES_NORTH", L"ID_SHOES_NORTH_WEST", L"ID_SHOES_WEST",
    L"ID_SHOES_SOUTH_WEST", L"ID_SHOES_SOUTH", L"ID_SHOES_SOUTH_EAST", L"ID_SHOES_IDLE_0", L"ID_SHOES_IDLE_1",
    L"ID_SHOES_IDLE_2", L"ID_SHOES_LOOSE", L"ID_SHOES_CAKE_EAST", L"ID_SHOES_CAKE_NORTH_EAST",
    L"ID_SHOES_CAKE_NORTH", L"ID_SHOES_CAKE_NORTH_WEST", L"ID_SHOES_CAKE_WEST", L"ID_SHOES_CAKE_SOUTH_WEST",
    L"ID_SHOES_CAKE_SOUTH", L"ID_SHOES_CAKE_SOUTH_EAST", L"ID_SHOES_CAKE_IDLE_0", L"ID_SHOES_CAKE_IDLE_1",
    L"ID_SHOES_CAKE_IDLE_2", L"ID_SHOES_CAKE_LOOSE", L"ID_SHOES_IDLE_ANIM_0", L"ID_SHOES_IDLE_ANIM_1",
    L"ID_SHOES_IDLE_ANIM_2", L"ID_SHOES_CAKE_IDLE_ANIM_0", L"ID_SHOES_CAKE_IDLE_ANIM_1",
    L"ID_SHOES_CAKE_IDLE_ANIM_2"};

namespace {

bool Fail(std::string* error, const std::string& file, const TiXmlElement* element, const std::string& fault)
{
    if (error) {
        std::string where = element ? "<" + std::string(element->Value()) + ">" : std::string("<?>");
        if (element && element->Row() > 0)
            where += StrFormat(" (line %d)", element->Row());
        *error = file + ": " + where + ": " + fault;
    }
    return false;
}

// Whole-text numbers in the C locale; leading and trailing blanks are allowed.
template <typename Number>
bool ParseWhole(const char* text, Number& value)
{
    while (*text == ' ')
        ++text;
    if (*text == '+')
        ++text;
    const char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseWholeInt(const char* text, int& out)
{
    long long value = 0;
    if (!ParseWhole(text, value) || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseWholeFloat(const char* text, float& out)
{
    float value = 0.0f;
    if (!ParseWhole(text, value) || !(value == value))
        return false;
    out = value;
    return true;
}

// Absent: the value stays and the answer is true with *present false.
bool ReadInt(const TiXmlElement* e, const char* name, int& out, const std::string& file, std::string* error,
    bool* present = nullptr)
{
    const char* text = e->Attribute(name);
    if (present)
        *present = text != nullptr;
    if (!text)
        return true;
    if (!ParseWholeInt(text, out))
        return Fail(error, file, e, StrFormat("%s=\"%s\" is not a whole number", name, text));
    return true;
}

bool ReadFloat(const TiXmlElement* e, const char* name, float& out, const std::string& file, std::string* error)
{
    const char* text = e->Attribute(name);
    if (!text)
        return true;
    if (!ParseWholeFloat(text, out))
        return Fail(error, file, e, StrFormat("%s=\"%s\" is not a number", name, text));
    return true;
}

uint8_t ToByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// One indexed child: index in [0, count), ox, oy and order.
bool ReadOffsetChild(const TiXmlElement* child, int count, int& index, HoldOffset& entry, const std::string& file,
    std::string* error)
{
    index = -1;
    int ox = 0, oy = 0, order = 0;
    if (!ReadInt(child, "index", index, file, error) || !ReadInt(child, "ox", ox, file, error) ||
        !ReadInt(child, "oy", oy, file, error) || !ReadInt(child, "order", order, file, error))
        return false;
    if (index < 0 || index >= count)
        return Fail(error, file, child, StrFormat("index %d is outside 0 to %d", index, count - 1));
    entry = HoldOffset{ox, oy, order > 0};
    return true;
}

const TiXmlElement* Required(const TiXmlElement* root, const char* name, const std::string& file, std::string* error)
{
    const TiXmlElement* e = root->FirstChildElement(name);
    if (!e)
        Fail(error, file, root, StrFormat("no <%s> element", name));
    return e;
}

ResourceManager* Resources() { return gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr; }

void Report(std::vector<std::string>& messages, const std::string& text)
{
    OutputDebugStrF(L"%S\n", text.c_str());
    messages.push_back(text);
}

// Three things an animation slot needs: its description and image, or a placeholder.
int16_t ClampFps(int fps) { return static_cast<int16_t>(fps < 0 ? 0 : fps > 1000 ? 1000 : fps); }

} // namespace

bool ReadHeroineConfig(const TiXmlElement* root, const std::string& file, HeroineConfig& out, std::string* error)
{
    if (!root)
        return Fail(error, file, nullptr, "no root element");
    const TiXmlElement* order = Required(root, "AnimationOrder", file, error);
    const TiXmlElement* treat = order ? Required(root, "ConfigTreat", file, error) : nullptr;
    const TiXmlElement* shoesConfig = treat ? Required(root, "ConfigShoes", file, error) : nullptr;
    const TiXmlElement* plateConfig = shoesConfig ? Required(root, "ConfigPlate", file, error) : nullptr;
    const TiXmlElement* config = plateConfig ? Required(root, "Config", file, error) : nullptr;
    if (!config)
        return false;

    out = HeroineConfig();
    for (const TiXmlElement* c = order->FirstChildElement(); c; c = c->NextSiblingElement()) {
        int index = -1;
        if (!ReadInt(c, "index", index, file, error))
            return false;
        if (index < 0 || index >= Character::kAnimationCount)
            return Fail(error, file, c, StrFormat("index %d is outside 0 to 23", index));
        const char* id = c->Attribute("id");
        if (!id || !*id)
            return Fail(error, file, c, "no id");
        out.animOrder[static_cast<size_t>(index)] = StringToWString(id);
    }

    if (!ReadFloat(treat, "scale", out.treatScale, file, error))
        return false;
    if (const char* max = treat->Attribute("scale_max")) {
        const std::vector<int> values = ParseIntegersCStr(max);
        if (values.size() != 2)
            return Fail(error, file, treat, StrFormat("scale_max=\"%s\" is not two whole numbers", max));
        out.treatScaleMax = IntPoint(values[0], values[1]);
    }
    for (const TiXmlElement* c = treat->FirstChildElement(); c; c = c->NextSiblingElement()) {
        int index = -1;
        HoldOffset entry;
        if (!ReadOffsetChild(c, 12, index, entry, file, error))
            return false;
        out.treatOffsets[static_cast<size_t>(index)] = entry;
    }

    if (const TiXmlElement* paths = root->FirstChildElement("ResourcesShoes")) {
        for (const TiXmlElement* c = paths->FirstChildElement(); c; c = c->NextSiblingElement()) {
            int speed = 0;
            if (!ReadInt(c, "speed", speed, file, error))
                return false;
            const char* path = c->Attribute("path");
            if (speed <= 0 || speed > 255 || !path || !*path)
                continue;
            // The folder comes from data: it must stay inside the data folder.
            const std::string folder = NormaliseDataPath(path);
            if (folder.empty())
                return Fail(error, file, c, StrFormat("path \"%s\" leaves the data folder", path));
            out.shoesPaths[static_cast<uint8_t>(speed)] = folder;
        }
    }

    for (const TiXmlElement* c = shoesConfig->FirstChildElement(); c; c = c->NextSiblingElement()) {
        int index = -1;
        HoldOffset entry;
        if (!ReadOffsetChild(c, 24, index, entry, file, error))
            return false;
        out.shoesOffsets[static_cast<size_t>(index)] = entry;
    }

    if (const char* allowed = plateConfig->Attribute("allowed"))
        for (const std::wstring& piece : SplitWString(StringToWString(allowed), L" ;,."))
            if (!piece.empty())
                out.plateAllowed.push_back(WStringToLower(piece));
    for (const TiXmlElement* c = plateConfig->FirstChildElement(); c; c = c->NextSiblingElement()) {
        int index = -1;
        HoldOffset entry;
        if (!ReadOffsetChild(c, 12, index, entry, file, error))
            return false;
        const size_t i = static_cast<size_t>(index);
        out.plateOffsets[i] = entry;
        int dx = 0, dy = 0, tx = 0, ty = 0;
        bool hasDx = false, hasDy = false, hasTx = false, hasTy = false;
        if (!ReadInt(c, "drink_ox", dx, file, error, &hasDx) || !ReadInt(c, "drink_oy", dy, file, error, &hasDy) ||
            !ReadInt(c, "treat_ox", tx, file, error, &hasTx) || !ReadInt(c, "treat_oy", ty, file, error, &hasTy))
            return false;
        if (hasDx && hasDy) {
            out.drinkOffsets[i] = HoldOffset{dx, dy, entry.inFront};
            out.hasDrinkOffsets = true;
        }
        if (hasTx && hasTy)
            out.treatHoldOffsets[i] = HoldOffset{tx, ty, entry.inFront};
    }

    for (const TiXmlElement* c = config->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const std::string name = c->Value();
        if (name == "LayoutOffset") {
            int y = 0;
            if (!ReadInt(c, "y", y, file, error))
                return false;
            out.hasLayoutOffset = true;
            out.layoutOffsetY = ToByte(y);
        } else if (name == "IdleWait") {
            int wait = 0, extra = 0;
            if (!ReadInt(c, "val", wait, file, error) || !ReadInt(c, "rand", extra, file, error))
                return false;
            out.hasIdleWait = true;
            out.idleWait = ToByte(wait);
            out.idleRand = ToByte(extra);
        } else if (name == "SpeedUp") {
            float speed = 1.0f;
            if (!ReadFloat(c, "value", speed, file, error))
                return false;
            out.hasSpeedUp = true;
            // A speed from data is bounded: below 0.1 she would hardly move, and a huge
            // one would turn every walk into a jump.
            out.speedUp = speed < 0.1f ? 0.1f : speed > 20.0f ? 20.0f : speed;
        }
    }
    return true;
}

std::vector<const ImageObjectDesc*> ResolveHeroineAnimations(const ImageObjectDescList& descs,
    const std::array<std::wstring, Character::kAnimationCount>& order)
{
    std::vector<const ImageObjectDesc*> found;
    for (const std::wstring& id : order) {
        if (id.empty())
            continue;
        for (const ImageObjectDesc& d : descs)
            if (d.id == id) {
                found.push_back(&d);
                break;
            }
    }
    return found;
}

const ImageObjectDesc* FindShoesAnimation(const ImageObjectDescList& descs, int n)
{
    if (n < 0 || n >= Character::kShoesAnimationCount)
        return nullptr;
    const auto find = [&descs](const wchar_t* id) -> const ImageObjectDesc* {
        for (const ImageObjectDesc& d : descs)
            if (d.id == id)
                return &d;
        return nullptr;
    };
    if (const ImageObjectDesc* d = find(kShoesAnimationIds[static_cast<size_t>(n)]))
        return d;
    if (n >= 24 && n <= 26)
        return find(kShoesAnimationIds[static_cast<size_t>(n - 16)]);
    if (n >= 27)
        return find(kShoesAnimationIds[static_cast<size_t>(n - 7)]);
    return nullptr;
}

std::string HeroineFolder(const std::wstring& name)
{
    return "Data/Resources/Character/" + WStringToString(name) + "/";
}

void ReleaseHeroineResources()
{
    if (ResourceManager* resources = Resources()) {
        resources->DeleteResources("Character");
        resources->DeleteResources("Shoes");
    }
}

bool Character::LoadConfig(const std::wstring& name, bool quietWhenMissing)
{
    loadMessages.clear();
    const std::string folder = NormaliseDataPath(HeroineFolder(name));
    if (folder.empty()) {
        Report(loadMessages, "heroine \"" + WStringToString(name) + "\": folder leaves the data folder");
        return false;
    }
    const std::string file = folder + "config.xml";
    TiXmlDocument document;
    if (quietWhenMissing) {
        PFILE* probe = PakFOpen(file.c_str(), "rb");
        if (!probe) {
            loadMessages.push_back(file + ": missing");
            return false;
        }
        PakFClose(probe);
    }
    if (!LoadXmlDocumentNarrow(file, document)) {
        Report(loadMessages, file + ": missing or not well-formed");
        return false;
    }
    HeroineConfig config;
    std::string error;
    if (!ReadHeroineConfig(document.RootElement(), file, config, &error)) {
        Report(loadMessages, error);
        return false;
    }
    return ApplyConfig(config);
}

bool Character::ApplyConfig(const HeroineConfig& config)
{
    animOrder = config.animOrder;
    treatScale = config.treatScale;
    treatScaleMax = config.treatScaleMax;
    treatOffsets = config.treatOffsets;
    shoesPaths = config.shoesPaths;
    shoesOffsets = config.shoesOffsets;
    plateAllowed = config.plateAllowed;
    plateOffsets = config.plateOffsets;
    drinkOffsets = config.drinkOffsets;
    drinkOffsetsLoaded = config.hasDrinkOffsets;
    treatHoldOffsets = config.treatHoldOffsets;
    if (config.hasLayoutOffset)
        layoutOffsetY = config.layoutOffsetY;
    if (config.hasIdleWait) {
        idleWait = config.idleWait;
        idleRand = config.idleRand;
    }
    if (config.hasSpeedUp)
        speedUp = config.speedUp;
    return true;
}

bool Character::LoadAnimations(const std::wstring& name)
{
    const std::string folder = NormaliseDataPath(HeroineFolder(name));
    if (folder.empty())
        return false;
    const std::string animationFile = folder + "animation.xml";
    const std::string manifest = folder + "resources.xml";
    if (ResourceManager* resources = Resources()) {
        resources->ResetError();
        if (!resources->ParseResourceManifest(manifest) || !resources->LoadResources("Character")) {
            Report(loadMessages, manifest + ": group \"Character\" does not load");
            return false;
        }
    }
    const ImageObjectDescList descs = LoadImageObjectDescFile(animationFile, "Images", false);
    const std::vector<const ImageObjectDesc*> found = ResolveHeroineAnimations(descs, animOrder);
    if (found.size() < 20) {
        Report(loadMessages, StrFormat("%s: <Images>: %zu of the ordered animations found, 20 needed",
            animationFile.c_str(), found.size()));
        return false;
    }

    Reset();
    ImageObject::Reset();
    ClearAnimations();
    animOffsets.clear();
    animFps.clear();
    ImageSource& images = imageSource ? *imageSource : GetResourceImages();
    for (const ImageObjectDesc* d : found) {
        animOffsets.push_back(HoldOffset{d->x, d->y, false});
        animFps.push_back(ToByte(d->fps));
        SharedImageRef image = images.GetImageResource(d->image);
        if (image) {
            AddAnimationFrameList(image, d->frames, ClampFps(d->fps));
        } else {
            // The slot stays, drawn as nothing, so the numbers after it keep their meaning.
            Report(loadMessages, animationFile + ": <Image id=\"" + WStringToString(d->id) + "\">: image \"" +
                WStringToString(d->image) + "\" is missing; a placeholder keeps its slot");
            AddAnimationFramesUnchecked(std::weak_ptr<Image>(), "0", ClampFps(d->fps));
        }
    }
    plateImage = images.GetImageResource(StringToWString(kPlateImage));
    if (plateImage) {
        plate = std::make_shared<ImageObject>(kDesignRect);
        plate->AddAnimationFrames(plateImage, nullptr, 12);
    }
    return true;
}

void Character::LoadShoes()
{
    const auto path = shoesPaths.find(shoesLevel);
    if (path == shoesPaths.end())
        return;
    const std::string folder = path->second.back() == '/' ? path->second : path->second + "/";
    if (ResourceManager* resources = Resources()) {
        resources->DeleteResources("Shoes");
        resources->ResetError();
        if (!resources->ParseResourceManifest(folder + "resources.xml") || !resources->LoadResources("Shoes")) {
            Report(loadMessages, folder + "resources.xml: group \"Shoes\" does not load");
            return;
        }
    }
    if (!shoes)
        shoes = std::make_shared<ImageObject>(kDesignRect);
    else
        shoes->ClearAnimations();
    shoes->mTransformOn = true;

    const std::string file = folder + "animation.xml";
    const ImageObjectDescList descs = LoadImageObjectDescFile(file, "Images", false);
    ImageSource& images = imageSource ? *imageSource : GetResourceImages();
    for (int n = 0; n < kShoesAnimationCount; ++n) {
        const ImageObjectDesc* d = FindShoesAnimation(descs, n);
        SharedImageRef image = d ? images.GetImageResource(d->image) : nullptr;
        if (image) {
            shoes->AddAnimationEx(image, d->x, d->y, d->scale, d->frames, ClampFps(d->fps));
            continue;
        }
        const std::string id = WStringToString(kShoesAnimationIds[static_cast<size_t>(n)]);
        Report(loadMessages, d ? file + ": <Image id=\"" + id + "\">: image \"" + WStringToString(d->image) +
                                     "\" is missing; a placeholder keeps its slot"
                               : file + ": no <Image id=\"" + id + "\">; a placeholder keeps its slot");
        shoes->AddAnimationFramesUnchecked(std::weak_ptr<Image>(), "0", 12);
    }
    if (std::unique_ptr<Zel::zelParticleSystem> effect = CloneParticleTemplate(3))
        shoesEffect = std::move(effect);
    EndShoesIdle();
}

} // namespace Brio
