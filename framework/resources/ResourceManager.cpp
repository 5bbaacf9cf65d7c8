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

// True when the data path would be refused for leaving the data folder. Only a path with
// "..", a leading separator or a drive can be, so the rest is not normalised to tell.
bool LeavesDataFolder(const std::string& path)
{
    const bool suspect = path.find("..") != std::string::npos ||
                         (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
    return suspect && NormaliseDataPath(path).empty();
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

// WStringToLower(text) == lower, without making the lower-case copy.
bool EqualsLowerAscii(const std::wstring& text, const wchar_t* lower)
{
    size_t i = 0;
    for (; i < text.size() && lower[i]; ++i) {
        wchar_t c = text[i] >= L'A' && text[i] <= L'Z' ? static_cast<wchar_t>(text[i] - L'A' + L'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return i == text.size() && !lower[i];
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

ResourceManager::BaseRes* ResourceManager::FindRecord(ResMap& map, std::string_view id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

ResourceManager::BaseRes* ResourceManager::AdoptRedefinition(BaseRes& record, ResMap& map, bool releaseOld)
{
    if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
        return nullptr;
    BaseRes* res = FindRecord(map, record.mId);
    if (!res)
        return nullptr;
    if (releaseOld)
        res->DeleteResource();
    res->mPath = std::move(record.mPath);
    res->mXMLAttributes = std::move(record.mXMLAttributes);
    return res;
}

bool ResourceManager::ParseCommonResource(XMLElement* element, std::unique_ptr<BaseRes>& record, ResMap& map)
{
    mHadAlreadyDefinedError = false;
    BaseRes* res = record.get();
    enum { kPath, kId };
    static const wchar_t* const names[] = {L"path", L"id"};
    static const XMLAttributeSet<2> set(names);
    const std::wstring* values[2];
    set.Find(element->mAttributes, values);
    std::string path = values[kPath] ? WStringToString(*values[kPath]) : std::string();
    if (path.empty())
        return Fail("No path specified.");

    res->mFromProgram = path == "!program";
    if (path[0] == '!') {
        res->mPath = NormalizePath(path);
    } else {
        mPathScratch.assign(mDefaultPath).append(path);
        if (LeavesDataFolder(mPathScratch))
            return Fail("Path outside the data folder: " + path);
        res->mPath = NormalizePath(mPathScratch);
    }
    if (values[kId])
        res->mId = mDefaultIdPrefix + WStringToString(*values[kId]);
    else
        res->mId = mDefaultIdPrefix + ExtractFileName(res->mPath, true);
    res->mResGroup = mCurResGroup;
    // The record keeps the element's attributes; the kind's own are read from there.
    res->mXMLAttributes = std::move(element->mAttributes);
    element->mAttributes.clear();

    auto existing = map.lower_bound(res->mId);
    if (existing != map.end() && existing->first == res->mId) {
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
        map.emplace_hint(existing, res->mId, std::move(record));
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
        res = static_cast<ImageRes*>(AdoptRedefinition(*record, mImageMap, false));
        if (!res)
            return mSkipFailedImages;
    } else if (record) {
        return true; // an ignored repeat
    }
    enum {
        kNoLoad, kNoPal, kA4R4G4B4, kDDSurface, kNoBits, kNoBits3D, kNoBits2D, kA8R8G8B8, kMinSubdivide,
        kAlphaImage, kAlphaColor, kVariant, kAlphaGrid, kRows, kCols, kAnim, kFrameDelay, kBeginDelay, kEndDelay,
        kPerFrameDelay, kFrameMap, kCount
    };
    static const wchar_t* const names[kCount] = {L"noload", L"nopal", L"a4r4g4b4", L"ddsurface", L"nobits",
        L"nobits3d", L"nobits2d", L"a8r8g8b8", L"minsubdivide", L"alphaimage", L"alphacolor", L"variant",
        L"alphagrid", L"rows", L"cols", L"anim", L"framedelay", L"begindelay", L"enddelay", L"perframedelay",
        L"framemap"};
    static const XMLAttributeSet<kCount> set(names);
    const std::wstring* values[kCount];
    set.Find(res->mXMLAttributes, values);

    res->mNoLoad = values[kNoLoad] != nullptr;
    res->mPalletize = values[kNoPal] == nullptr;
    res->mA4R4G4B4 = values[kA4R4G4B4] != nullptr;
    res->mDDSurface = values[kDDSurface] != nullptr;
    bool is3D = ImageHost::Is3D(mApp);
    res->mPurgeBits = values[kNoBits] || (is3D && values[kNoBits3D]) || (!is3D && values[kNoBits2D]);
    res->mA8R8G8B8 = values[kA8R8G8B8] != nullptr;
    res->mMinSubdivide = values[kMinSubdivide] != nullptr;
    if (values[kAlphaImage]) {
        res->mAlphaImage = mDefaultPath + WStringToString(*values[kAlphaImage]);
        if (LeavesDataFolder(res->mAlphaImage))
            return Fail("AlphaImage outside the data folder: id=" + res->mId);
    }
    if (values[kAlphaColor]) {
        unsigned int value = 0;
        if (std::swscanf(values[kAlphaColor]->c_str(), L"%x", &value) == 1)
            res->mAlphaColor = value;
    }
    res->mVariant = values[kVariant] ? WStringToString(*values[kVariant]) : std::string();
    if (values[kAlphaGrid]) {
        res->mAlphaGridImage = mDefaultPath + WStringToString(*values[kAlphaGrid]);
        if (LeavesDataFolder(res->mAlphaGridImage))
            return Fail("AlphaGrid outside the data folder: id=" + res->mId);
    }
    if (values[kRows])
        res->mRows = ParseDecimal(*values[kRows]);
    if (values[kCols])
        res->mCols = ParseDecimal(*values[kCols]);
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
    const std::wstring* type = values[kAnim];
    if (!type || EqualsLowerAscii(*type, L"none"))
        anim.mAnimType = AnimInfo::AnimType_None;
    else if (EqualsLowerAscii(*type, L"once"))
        anim.mAnimType = AnimInfo::AnimType_Once;
    else if (EqualsLowerAscii(*type, L"loop"))
        anim.mAnimType = AnimInfo::AnimType_Loop;
    else if (EqualsLowerAscii(*type, L"pingpong"))
        anim.mAnimType = AnimInfo::AnimType_PingPong;
    else
        return Fail("Invalid animation type.");

    if (anim.mAnimType != AnimInfo::AnimType_None) {
        int beginDelay = 0;
        int endDelay = 0;
        if (values[kFrameDelay])
            anim.mFrameDelay = ParseDecimal(*values[kFrameDelay]);
        if (values[kBeginDelay])
            beginDelay = ParseDecimal(*values[kBeginDelay]);
        if (values[kEndDelay])
            endDelay = ParseDecimal(*values[kEndDelay]);
        const int lists[] = {kPerFrameDelay, kFrameMap};
        std::vector<int>* targets[] = {&anim.mPerFrameDelay, &anim.mFrameMap};
        for (int i = 0; i < 2; ++i) {
            const std::wstring* value = values[lists[i]];
            if (value && !ParseDecimalList(*value, kMaxFrameListLength, *targets[i])) {
                anim = AnimInfo();
                return Fail("Frame list too long (" + WStringToString(names[lists[i]]) + "; at most " +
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
        res = static_cast<SoundRes*>(AdoptRedefinition(*record, mSoundMap, false));
        if (!res)
            return false;
    } else if (record) {
        return true;
    }
    static const wchar_t* const names[] = {L"volume", L"pan"};
    static const XMLAttributeSet<2> set(names);
    const std::wstring* values[2];
    set.Find(res->mXMLAttributes, values);
    if (values[0])
        std::swscanf(values[0]->c_str(), L"%lf", &res->mVolume);
    if (values[1])
        std::swscanf(values[1]->c_str(), L"%d", &res->mPanning);
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement* element)
{
    const std::wstring* values[kFontAttributeCount];
    bool again = false;
    FontRes* res = ParseFontEntry(element, false, values, again);
    if (!res)
        return again;
    if (values[kFontImage]) {
        const std::string image = WStringToString(*values[kFontImage]);
        if (LeavesDataFolder(image))
            return Fail("Font image outside the data folder: id=" + res->mId);
        res->mImagePath = NormalizePath(image);
    }
    if (values[kFontTags])
        res->mTags = WStringToString(*values[kFontTags]);

    res->mSysFont = StartsWith(res->mPath, "!sys:");
    if (res->mSysFont)
        return ParseSysFont(res, values);
    return true;
}

ResourceManager::FontRes* ResourceManager::ParseFontEntry(XMLElement* element, bool releaseOld,
                                         const std::wstring* (&values)[kFontAttributeCount], bool& again)
{
    again = false;
    std::unique_ptr<BaseRes> record = std::make_unique<FontRes>();
    FontRes* res = static_cast<FontRes*>(record.get());
    if (!ParseCommonResource(element, record, mFontMap)) {
        res = static_cast<FontRes*>(AdoptRedefinition(*record, mFontMap, releaseOld));
        if (!res)
            return nullptr;
    } else if (record) {
        again = true;
        return nullptr;
    }
    FindFontAttributes(res->mXMLAttributes, values);
    return res;
}

void ResourceManager::FindFontAttributes(const XMLParamMap& attributes, const std::wstring* (&values)[kFontAttributeCount])
{
    static const wchar_t* const names[kFontAttributeCount] = {
        L"image", L"tags", L"size", L"bold", L"italic", L"shadow", L"underline"};
    static const XMLAttributeSet<kFontAttributeCount> set(names);
    set.Find(attributes, values);
}

bool ResourceManager::ParseSysFont(FontRes* res, const std::wstring* const (&values)[kFontAttributeCount])
{
    res->mPath = res->mPath.substr(5);
    res->mSize = values[kFontSize] ? ParseDecimal(*values[kFontSize]) : 0;
    if (res->mSize <= 0)
        return Fail("SysFont needs point size");
    res->mBold = values[kFontBold] != nullptr;
    res->mItalic = values[kFontItalic] != nullptr;
    res->mShadow = values[kFontShadow] != nullptr;
    res->mUnderline = values[kFontUnderline] != nullptr;
    return true;
}

bool ResourceManager::ParseSetDefaults(XMLElement* element)
{
    static const wchar_t* const names[] = {L"path", L"idprefix"};
    static const XMLAttributeSet<2> set(names);
    const std::wstring* values[2];
    set.Find(element->mAttributes, values);
    if (values[0]) {
        const std::string path = WithoutTrailingSeparator(WStringToString(*values[0]));
        if (!path.empty() && LeavesDataFolder(path))
            return Fail("Default path outside the data folder: " + path);
        mDefaultPath = path.empty() ? std::string() : path + "/";
    }
    if (values[1])
        mDefaultIdPrefix = WithoutTrailingSeparator(WStringToString(*values[1]));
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

ResourceManager::BaseRes* ResourceManager::NextToLoad(const ResList& list, size_t& position)
{
    while (position < list.size()) {
        BaseRes* res = list[position++];
        if (res->mFromProgram)
            continue;
        switch (res->mType) {
        case ResType_Image: {
            const ImageRes* image = static_cast<ImageRes*>(res);
            if (image->mImage || image->mNoLoad)
                continue;
            return res;
        }
        case ResType_Sound:
            if (static_cast<SoundRes*>(res)->mSoundId != -1)
                continue;
            return res;
        case ResType_Font:
            if (static_cast<FontRes*>(res)->mFont)
                continue;
            return res;
        }
    }
    return nullptr;
}

bool ResourceManager::LoadNextInList(const ResList& list, size_t& position)
{
    BaseRes* res = NextToLoad(list, position);
    if (!res)
        return false;
    switch (res->mType) {
    case ResType_Image:
        return LoadImageResource(static_cast<ImageRes*>(res));
    case ResType_Sound:
        return LoadSound(static_cast<SoundRes*>(res));
    case ResType_Font:
        return LoadFontResource(static_cast<FontRes*>(res));
    }
    return false;
}

bool ResourceManager::FinishGroupLoad(const std::string& group)
{
    if (mHasFailed)
        return false;
    mLoadedGroups.insert(group);
    return true;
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
    return FinishGroupLoad(group);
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

void ResourceManager::ForEachMemoryImage(const std::string& group, const std::function<void(MemoryImage&)>& action)
{
    ScopedCriticalSection lock(mLoadLock);
    for (auto& entry : mImageMap) {
        ImageRes* res = static_cast<ImageRes*>(entry.second.get());
        if (!group.empty() && res->mResGroup != group)
            continue;
        if (auto* image = dynamic_cast<MemoryImage*>(res->mImage.get()))
            action(*image);
    }
}

void ResourceManager::DeleteExtraImageBuffers(const std::string& group)
{
    ForEachMemoryImage(group, [](MemoryImage& image) { image.DeleteExtraBuffers(); });
}

void ResourceManager::PurgeGroupImages(const std::string& group)
{
    ForEachMemoryImage(group, [](MemoryImage& image) { image.PurgeBits(); });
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

SharedImageRef ResourceManager::GetImageResource(const std::string& id) { return FindImageResource(id); }

SharedImageRef ResourceManager::FindImageResource(std::string_view id)
{
    ScopedCriticalSection lock(mLoadLock);
    ImageRes* res = static_cast<ImageRes*>(FindRecord(mImageMap, id));
    if (!res)
        return SharedImageRef();
    // A picture asked for by id and not loading says so once, naming its file: whoever
    // asked goes on without it and can only name the id.
    if (!res->mImage && !res->mFromProgram && !LoadImageResource(res) && !res->mFailureShown) {
        res->mFailureShown = true;
        OutputDebugStrF(L"Failed to load image: %S (id=%S); it is not drawn\n", res->mPath.c_str(), res->mId.c_str());
    }
    return res->mImage;
}

namespace {

// The id narrowed as WStringToString narrows it (up to its first NUL, empty when a
// character does not fit in a byte), in `buffer` when it fits there: the game asks for
// its pictures by wide id many times a step, and the look-up must not allocate.
template <size_t N> std::string_view NarrowId(const std::wstring& id, char (&buffer)[N], std::string& spill)
{
    if (id.size() > N) {
        spill = WStringToString(id);
        return spill;
    }
    const size_t n = wcsnlen(id.data(), id.size());
    // No early exit in the copy, so that it runs a vector at a time; a wide character
    // is looked for once, after it.
    unsigned long wide = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned long>(id[i]);
        wide |= c;
        buffer[i] = static_cast<char>(static_cast<unsigned char>(c));
    }
    if (wide > 255)
        return std::string_view();
    return std::string_view(buffer, n);
}

} // namespace

SharedImageRef ResourceManager::GetImageResourceW(const std::wstring& id)
{
    char buffer[128];
    std::string spill;
    return FindImageResource(NarrowId(id, buffer, spill));
}

SharedImageRef ResourceManager::GetImageRef(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    ImageRes* res = static_cast<ImageRes*>(FindRecord(mImageMap, id));
    return res ? res->mImage : SharedImageRef();
}

SharedImageRef ResourceManager::GetImageRefW(const std::wstring& id) { return GetImageRef(WStringToString(id)); }

std::string ResourceManager::GetResourcePath(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        if (BaseRes* res = FindRecord(*map, id))
            return res->mPath;
    return std::string();
}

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
