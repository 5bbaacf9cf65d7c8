// Manifests, records, groups and lookups of the resource manager; turning one record
// into a loaded object is in ResourceManagerLoad.cpp.
#include "framework/resources/ResourceManager.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace Brio {

namespace {

// Decimal as the C library reads it: leading white space and a sign, then digits up to
// the first other character; no digits give 0. Out-of-range values are clamped.
int ParseDecimal(const std::wstring& text)
{
    long value = std::wcstol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// False when the list has more than maxEntries entries; nothing is read then.
bool ParseDecimalList(const std::wstring& text, size_t maxEntries, std::vector<int>& values)
{
    if (static_cast<size_t>(std::count(text.begin(), text.end(), L',')) >= maxEntries)
        return false;
    values.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(L',', start);
        values.push_back(ParseDecimal(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start)));
        if (comma == std::wstring::npos)
            return true;
        start = comma + 1;
    }
}

const std::wstring* FindAttribute(const XMLParamMap* attributes, const wchar_t* name)
{
    auto it = attributes->find(name);
    return it == attributes->end() ? nullptr : &it->second;
}

bool HasAttribute(const XMLParamMap* attributes, const wchar_t* name)
{
    return attributes->find(name) != attributes->end();
}

std::string NarrowAttribute(const XMLParamMap* attributes, const wchar_t* name)
{
    const std::wstring* value = FindAttribute(attributes, name);
    return value ? WStringToString(*value) : std::string();
}

std::string WithoutTrailingSeparator(std::string text)
{
    if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

void ResourceManager::FontRes::DeleteResource()
{
    mFont.reset();
    mImage.reset();
}

ResourceManager::ResourceManager(BrioAppBase* app) : mApp(app) {}

ResourceManager::~ResourceManager()
{
    ScopedCriticalSection lock(mLoadLock);
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        for (auto& entry : *map)
            entry.second->DeleteResource();
}

bool ResourceManager::Fail(const std::string& error)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = error;
    if (mXMLParser) {
        int line = mXMLParser->GetLineNumber();
        if (line >= 1)
            mError += " on Line " + std::to_string(line);
        std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mError += " in File '" + file + "'";
    }
    return false;
}

void ResourceManager::ResetError()
{
    ScopedCriticalSection lock(mLoadLock);
    mError.clear();
    mHasFailed = false;
}

bool ResourceManager::HadError()
{
    ScopedCriticalSection lock(mLoadLock);
    return mHasFailed;
}

std::string ResourceManager::GetErrorText()
{
    ScopedCriticalSection lock(mLoadLock);
    return mError;
}

void ResourceManager::SetSkipFailedImages(bool skip)
{
    ScopedCriticalSection lock(mLoadLock);
    mSkipFailedImages = skip;
}

void ResourceManager::SetReplaceDefinedResources(bool replace)
{
    ScopedCriticalSection lock(mLoadLock);
    mReplaceDefinedResources = replace;
}

// ---- manifests

bool ResourceManager::ParseResourceManifest(const std::string& fileName)
{
    ScopedCriticalSection lock(mLoadLock);
    ResetError();
    mXMLParser = std::make_unique<XMLParser>();
    if (!mXMLParser->OpenFile(fileName))
        Fail("Resource file not found: " + fileName);

    XMLElement element;
    while (!mXMLParser->HasFailed()) {
        if (!mXMLParser->ReadXmlElement(&element)) {
            // A clean end has no text of its own; the missing root says what is wrong.
            if (mXMLParser->HasFailed())
                Fail(WStringToString(mXMLParser->GetErrorText()));
            Fail("Expecting ResourceManifest tag");
            break;
        }
        if (element.mType == XMLElement::TYPE_START) {
            if (element.mValue != L"ResourceManifest")
                Fail("Expecting ResourceManifest tag");
            break;
        }
    }
    return ParseResources();
}

bool ResourceManager::ReparseResourceManifest(const std::string& fileName)
{
    ScopedCriticalSection lock(mLoadLock);
    bool old = mAllowAlreadyDefinedResources;
    mAllowAlreadyDefinedResources = true;
    bool result = ParseResourceManifest(fileName);
    mAllowAlreadyDefinedResources = old;
    return result;
}

bool ResourceManager::ParseResources()
{
    if (mXMLParser && !mXMLParser->HasFailed()) {
        XMLElement element;
        while (mXMLParser->ReadXmlElement(&element)) {
            if (element.mType == XMLElement::TYPE_START) {
                if (element.mValue != L"Resources") {
                    Fail("Invalid Section '" + WStringToString(element.mValue) + "'");
                    break;
                }
                mCurResGroup = NarrowAttribute(&element.mAttributes, L"id");
                mParseResList = &mResGroupMap[mCurResGroup];
                if (mCurResGroup.empty()) {
                    Fail("No id specified.");
                    break;
                }
                if (!ParseResourceSection())
                    break;
            } else if (element.mType == XMLElement::TYPE_ELEMENT) {
                Fail("Element Not Expected '" + WStringToString(element.mValue) + "'");
                break;
            }
        }
    }
    if (mXMLParser && mXMLParser->HasFailed())
        Fail(WStringToString(mXMLParser->GetErrorText()));
    mXMLParser.reset();
    return !mHasFailed;
}

bool ResourceManager::ParseResourceSection()
{
    XMLElement element;
    while (mXMLParser->ReadXmlElement(&element)) {
        if (element.mType == XMLElement::TYPE_START) {
            bool ok;
            if (element.mValue == L"Image")
                ok = ParseImageResource(&element);
            else if (element.mValue == L"Sound")
                ok = ParseSoundResource(&element);
            else if (element.mValue == L"Font")
                ok = ParseFontResource(&element);
            else if (element.mValue == L"SetDefaults")
                ok = ParseSetDefaults(&element);
            else
                return Fail("Invalid Section '" + WStringToString(element.mValue) + "'");
            if (!ok)
                return false;
            // An entry has no content: its own end tag comes next.
            if (!mXMLParser->ReadXmlElement(&element))
                return false;
            if (element.mType != XMLElement::TYPE_END)
                return Fail("Unexpected element found.");
        } else if (element.mType == XMLElement::TYPE_ELEMENT) {
            return Fail("Element Not Expected '" + WStringToString(element.mValue) + "'");
        } else if (element.mType == XMLElement::TYPE_END) {
            return true;
        }
    }
    return false;
}

ResourceManager::BaseRes* ResourceManager::FindRecord(ResMap& map, const std::string& id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

bool ResourceManager::ParseCommonResource(XMLElement* element, std::unique_ptr<BaseRes>& record, ResMap& map)
{
    mHadAlreadyDefinedError = false;
    BaseRes* res = record.get();
    std::string path = NarrowAttribute(&element->mAttributes, L"path");
    if (path.empty())
        return Fail("No path specified.");

    // The record keeps the element's attributes; the kind's own are read from there.
    res->mXMLAttributes = std::move(element->mAttributes);
    element->mAttributes.clear();
    const XMLParamMap* attributes = &res->mXMLAttributes;
    res->mFromProgram = path == "!program";
    res->mPath = path[0] == '!' ? NormalizePathLower(path) : NormalizePathLower(mDefaultPath + path);

    if (HasAttribute(attributes, L"id"))
        res->mId = mDefaultIdPrefix + NarrowAttribute(attributes, L"id");
    else
        res->mId = mDefaultIdPrefix + ExtractFileName(res->mPath, true);
    res->mResGroup = mCurResGroup;

    auto existing = map.find(res->mId);
    if (existing != map.end()) {
        if (existing->second->mPath == res->mPath)
            return true; // a repeat: the first definition stays and the new record is dropped
        if (mAllowAlreadyDefinedResources) {
            // A permitted redefinition: the caller moves the new values into the record.
            mHadAlreadyDefinedError = true;
            return false;
        }
        if (!mReplaceDefinedResources) {
            mHadAlreadyDefinedError = true;
            return Fail(res->mId.empty() ? std::string("Resource already defined.")
                                         : "Resource already defined: id=" + res->mId);
        }
        // The new definition takes the id; the old record goes from every list.
        std::unique_ptr<BaseRes> replaced = std::move(existing->second);
        existing->second = std::move(record);
        DestroyRecord(std::move(replaced));
    } else {
        map.emplace(res->mId, std::move(record));
    }
    if (mParseResList)
        mParseResList->push_back(res);
    return true;
}

void ResourceManager::DestroyRecord(std::unique_ptr<BaseRes> record)
{
    if (!record)
        return;
    for (auto& group : mResGroupMap) {
        ResList& list = group.second;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i] != record.get())
                continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (&list == mLoadResList && i < mLoadPosition)
                --mLoadPosition;
        }
    }
    record->DeleteResource();
}

bool ResourceManager::ParseImageResource(XMLElement* element)
{
    std::unique_ptr<BaseRes> record = std::make_unique<ImageRes>();
    ImageRes* res = static_cast<ImageRes*>(record.get());
    if (!ParseCommonResource(element, record, mImageMap)) {
        if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
            return mSkipFailedImages;
        res = static_cast<ImageRes*>(FindRecord(mImageMap, record->mId));
        res->mPath = record->mPath;
        res->mXMLAttributes = record->mXMLAttributes;
    } else if (record) {
        return true; // an ignored repeat
    }
    const XMLParamMap* attributes = &res->mXMLAttributes;

    res->mNoLoad = HasAttribute(attributes, L"noload");
    res->mPalletize = !HasAttribute(attributes, L"nopal");
    res->mA4R4G4B4 = HasAttribute(attributes, L"a4r4g4b4");
    res->mDDSurface = HasAttribute(attributes, L"ddsurface");
    bool is3D = ImageHost::Is3D(mApp);
    res->mPurgeBits = HasAttribute(attributes, L"nobits") || (is3D && HasAttribute(attributes, L"nobits3d")) ||
                      (!is3D && HasAttribute(attributes, L"nobits2d"));
    res->mA8R8G8B8 = HasAttribute(attributes, L"a8r8g8b8");
    res->mMinSubdivide = HasAttribute(attributes, L"minsubdivide");
    if (HasAttribute(attributes, L"alphaimage"))
        res->mAlphaImage = mDefaultPath + NarrowAttribute(attributes, L"alphaimage");
    if (const std::wstring* color = FindAttribute(attributes, L"alphacolor")) {
        unsigned int value = 0;
        if (std::swscanf(color->c_str(), L"%x", &value) == 1)
            res->mAlphaColor = value;
    }
    res->mVariant = NarrowAttribute(attributes, L"variant");
    if (HasAttribute(attributes, L"alphagrid"))
        res->mAlphaGridImage = mDefaultPath + NarrowAttribute(attributes, L"alphagrid");
    if (const std::wstring* rows = FindAttribute(attributes, L"rows"))
        res->mRows = ParseDecimal(*rows);
    if (const std::wstring* cols = FindAttribute(attributes, L"cols"))
        res->mCols = ParseDecimal(*cols);
    if (res->mRows < 1 || res->mCols < 1 || res->mRows > kMaxCelRowsOrCols || res->mCols > kMaxCelRowsOrCols) {
        bool tooLarge = res->mRows > kMaxCelRowsOrCols || res->mCols > kMaxCelRowsOrCols;
        std::string text = std::string(tooLarge ? "Cel grid too large" : "Invalid cel grid") + " (rows " +
                           std::to_string(res->mRows) + ", cols " + std::to_string(res->mCols) +
                           (tooLarge ? "; at most " + std::to_string(kMaxCelRowsOrCols) + " each" : std::string()) +
                           "): id=" + res->mId;
        // The record stays declared with a grid the cel arithmetic can live with.
        if (res->mRows < 1 || res->mRows > kMaxCelRowsOrCols)
            res->mRows = 1;
        if (res->mCols < 1 || res->mCols > kMaxCelRowsOrCols)
            res->mCols = 1;
        return Fail(text);
    }

    AnimInfo& anim = res->mAnimInfo;
    anim = AnimInfo();
    std::wstring type = WStringToLower(HasAttribute(attributes, L"anim") ? *FindAttribute(attributes, L"anim") : L"none");
    if (type == L"none")
        anim.mAnimType = AnimInfo::AnimType_None;
    else if (type == L"once")
        anim.mAnimType = AnimInfo::AnimType_Once;
    else if (type == L"loop")
        anim.mAnimType = AnimInfo::AnimType_Loop;
    else if (type == L"pingpong")
        anim.mAnimType = AnimInfo::AnimType_PingPong;
    else
        return Fail("Invalid animation type.");

    if (anim.mAnimType != AnimInfo::AnimType_None) {
        int beginDelay = 0;
        int endDelay = 0;
        if (const std::wstring* value = FindAttribute(attributes, L"framedelay"))
            anim.mFrameDelay = ParseDecimal(*value);
        if (const std::wstring* value = FindAttribute(attributes, L"begindelay"))
            beginDelay = ParseDecimal(*value);
        if (const std::wstring* value = FindAttribute(attributes, L"enddelay"))
            endDelay = ParseDecimal(*value);
        const wchar_t* lists[] = {L"perframedelay", L"framemap"};
        std::vector<int>* targets[] = {&anim.mPerFrameDelay, &anim.mFrameMap};
        for (int i = 0; i < 2; ++i) {
            const std::wstring* value = FindAttribute(attributes, lists[i]);
            if (value && !ParseDecimalList(*value, kMaxFrameListLength, *targets[i])) {
                anim = AnimInfo();
                return Fail("Frame list too long (" + WStringToString(lists[i]) + "; at most " +
                            std::to_string(kMaxFrameListLength) + " entries): id=" + res->mId);
            }
        }
        anim.Compute(std::max(res->mRows, res->mCols), beginDelay, endDelay);
    }
    return true;
}

bool ResourceManager::ParseSoundResource(XMLElement* element)
{
    std::unique_ptr<BaseRes> record = std::make_unique<SoundRes>();
    SoundRes* res = static_cast<SoundRes*>(record.get());
    if (!ParseCommonResource(element, record, mSoundMap)) {
        if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
            return false;
        res = static_cast<SoundRes*>(FindRecord(mSoundMap, record->mId));
        res->mPath = record->mPath;
        res->mXMLAttributes = record->mXMLAttributes;
    } else if (record) {
        return true;
    }
    const XMLParamMap* attributes = &res->mXMLAttributes;
    if (const std::wstring* volume = FindAttribute(attributes, L"volume"))
        std::swscanf(volume->c_str(), L"%lf", &res->mVolume);
    if (const std::wstring* pan = FindAttribute(attributes, L"pan"))
        std::swscanf(pan->c_str(), L"%d", &res->mPanning);
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement* element)
{
    std::unique_ptr<BaseRes> record = std::make_unique<FontRes>();
    FontRes* res = static_cast<FontRes*>(record.get());
    if (!ParseCommonResource(element, record, mFontMap)) {
        if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
            return false;
        res = static_cast<FontRes*>(FindRecord(mFontMap, record->mId));
        res->mPath = record->mPath;
        res->mXMLAttributes = record->mXMLAttributes;
    } else if (record) {
        return true;
    }
    const XMLParamMap* attributes = &res->mXMLAttributes;
    if (HasAttribute(attributes, L"image"))
        res->mImagePath = NormalizePathLower(NarrowAttribute(attributes, L"image"));
    if (HasAttribute(attributes, L"tags"))
        res->mTags = NarrowAttribute(attributes, L"tags");

    res->mSysFont = StartsWith(res->mPath, "!sys:");
    if (res->mSysFont) {
        res->mPath = res->mPath.substr(5);
        res->mSize = 0;
        if (const std::wstring* size = FindAttribute(attributes, L"size"))
            res->mSize = ParseDecimal(*size);
        if (res->mSize <= 0)
            return Fail("SysFont needs point size");
        res->mBold = HasAttribute(attributes, L"bold");
        res->mItalic = HasAttribute(attributes, L"italic");
        res->mShadow = HasAttribute(attributes, L"shadow");
        res->mUnderline = HasAttribute(attributes, L"underline");
    }
    return true;
}

bool ResourceManager::ParseSetDefaults(XMLElement* element)
{
    if (HasAttribute(&element->mAttributes, L"path"))
        mDefaultPath = WithoutTrailingSeparator(NarrowAttribute(&element->mAttributes, L"path")) + "/";
    if (HasAttribute(&element->mAttributes, L"idprefix"))
        mDefaultIdPrefix = WithoutTrailingSeparator(NarrowAttribute(&element->mAttributes, L"idprefix"));
    return true;
}

// ---- groups

void ResourceManager::StartLoadResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    ResetError();
    mLoadGroup = group;
    mLoadResList = &mResGroupMap[group];
    mLoadPosition = 0;
}

bool ResourceManager::LoadNextInList(const ResList& list, size_t& position)
{
    while (position < list.size()) {
        BaseRes* res = list[position++];
        if (res->mFromProgram)
            continue;
        switch (res->mType) {
        case ResType_Image: {
            ImageRes* image = static_cast<ImageRes*>(res);
            if (image->mImage || image->mNoLoad)
                continue;
            return LoadImageResource(image);
        }
        case ResType_Sound: {
            SoundRes* sound = static_cast<SoundRes*>(res);
            if (sound->mSoundId != -1)
                continue;
            return LoadSound(sound);
        }
        case ResType_Font: {
            FontRes* font = static_cast<FontRes*>(res);
            if (font->mFont)
                continue;
            return LoadFontResource(font);
        }
        }
    }
    return false;
}

bool ResourceManager::LoadNextResource()
{
    ScopedCriticalSection lock(mLoadLock);
    if (mHasFailed || !mLoadResList)
        return false;
    return LoadNextInList(*mLoadResList, mLoadPosition);
}

bool ResourceManager::LoadResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    ResetError();
    // A cursor of its own: a group loaded at once never moves the loading thread's.
    const ResList& list = mResGroupMap[group];
    size_t position = 0;
    while (!mHasFailed && LoadNextInList(list, position)) {
    }
    if (mHasFailed)
        return false;
    mLoadedGroups.insert(group);
    return true;
}

bool ResourceManager::IsGroupLoaded(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    return mLoadedGroups.count(group) != 0;
}

void ResourceManager::DeleteResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    DeleteGroupResources(group);
    ForgetGroup(group);
}

void ResourceManager::DeleteGroupResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    DeleteMap(mImageMap, group);
    DeleteMap(mSoundMap, group);
    DeleteMap(mFontMap, group);
}

void ResourceManager::DeleteMap(ResMap& map, const std::string& group)
{
    for (auto& entry : map)
        if (group.empty() || entry.second->mResGroup == group)
            entry.second->DeleteResource();
}

void ResourceManager::ForgetGroup(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    mLoadedGroups.erase(group);
    auto it = mResGroupMap.find(group);
    if (it == mResGroupMap.end())
        return;
    it->second.clear();
    if (&it->second == mLoadResList)
        mLoadPosition = 0;
}

void ResourceManager::DeleteExtraImageBuffers(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    for (auto& entry : mImageMap) {
        ImageRes* res = static_cast<ImageRes*>(entry.second.get());
        if (!group.empty() && res->mResGroup != group)
            continue;
        if (auto* image = dynamic_cast<MemoryImage*>(res->mImage.get()))
            image->DeleteExtraBuffers();
    }
}

int ResourceManager::GetNumResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    if (group.empty())
        return static_cast<int>(mImageMap.size() + mSoundMap.size() + mFontMap.size());
    int count = 0;
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        for (const auto& entry : *map)
            if (entry.second->mResGroup == group && !entry.second->mFromProgram)
                ++count;
    return count;
}

// ---- lookups

SharedImageRef ResourceManager::GetImageResource(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    ImageRes* res = static_cast<ImageRes*>(FindRecord(mImageMap, id));
    if (!res)
        return SharedImageRef();
    if (!res->mImage && !res->mFromProgram)
        LoadImageResource(res);
    return res->mImage;
}

SharedImageRef ResourceManager::GetImageResourceW(const std::wstring& id) { return GetImageResource(WStringToString(id)); }

SharedImageRef ResourceManager::GetImageRef(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    ImageRes* res = static_cast<ImageRes*>(FindRecord(mImageMap, id));
    return res ? res->mImage : SharedImageRef();
}

SharedImageRef ResourceManager::GetImageRefW(const std::wstring& id) { return GetImageRef(WStringToString(id)); }

Font* ResourceManager::GetFontResource(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    FontRes* res = static_cast<FontRes*>(FindRecord(mFontMap, id));
    if (!res)
        return nullptr;
    if (!res->mFont && !res->mFromProgram)
        LoadFontResource(res);
    return res->mFont.get();
}

Font* ResourceManager::GetFont(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    FontRes* res = static_cast<FontRes*>(FindRecord(mFontMap, id));
    return res ? res->mFont.get() : nullptr;
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    SoundRes* res = static_cast<SoundRes*>(FindRecord(mSoundMap, id));
    if (res && res->mSoundId != -1)
        return res->mSoundId;
    Fail(StrFormat("Sound resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    FontRes* res = static_cast<FontRes*>(FindRecord(mFontMap, id));
    if (res && res->mFont)
        return res->mFont.get();
    Fail(StrFormat("Font resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

bool ResourceManager::LoadSound(SoundRes*) { return true; }

} // namespace Brio
