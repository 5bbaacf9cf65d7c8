#pragma once
// The registry and cache of the program's images, sounds and fonts. Resource manifests
// (XML, root "ResourceManifest") declare every resource under an id in a named group;
// the manager keeps one record per id, loads a whole group at once or one resource per
// call from a loading thread, and hands loaded objects out by id, loading single ones on
// demand. The first failure since the last reset is kept as text for a message box.
//
// Every operation enters the load lock, which is re-entrant: the loading thread and
// on-demand lookups on the main thread never interleave inside the manager, and a
// caller may hold the lock around a sequence of calls.

#include "framework/app/CriticalSection.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SharedImageMap.h"
#include "framework/resources/XMLParser.h"

#include <exception>
#include <map>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Brio {

class BrioAppBase;
class MemoryImage;

class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(const std::string& what) : mWhat(what) {}
    const char* what() const noexcept override { return mWhat.c_str(); }

    std::string mWhat;
};

class ResourceManager
{
public:
    enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

    struct BaseRes
    {
        virtual ~BaseRes() = default;
        // Releases the loaded object; the record stays declared.
        virtual void DeleteResource() {}

        ResType mType = ResType_Image;
        std::string mId;
        std::string mResGroup;
        std::string mPath;
        XMLParamMap mXMLAttributes;
        bool mFromProgram = false; // the path was "!program": declared, never loaded
    };

    struct ImageRes : BaseRes
    {
        ImageRes() { mType = ResType_Image; }
        void DeleteResource() override { mImage.reset(); }

        SharedImageRef mImage;
        std::string mAlphaImage;
        std::string mAlphaGridImage;
        std::string mVariant;
        uint32_t mAlphaColor = 0xFFFFFF;
        bool mFailureShown = false; // a load on demand failed and said so (once)
        bool mNoLoad = false; // passed over by group loads
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false;
        bool mMinSubdivide = false;
        int mRows = 1;
        int mCols = 1;
        AnimInfo mAnimInfo;
    };

    struct SoundRes : BaseRes
    {
        SoundRes() { mType = ResType_Sound; }
        void DeleteResource() override { mSoundId = -1; }

        int mSoundId = -1; // -1 while not loaded
        double mVolume = -1.0;
        int mPanning = 0;
    };

    struct FontRes : BaseRes
    {
        FontRes() { mType = ResType_Font; }
        void DeleteResource() override;

        std::unique_ptr<Font> mFont;
        std::shared_ptr<Image> mImage; // the picture an image font was built from
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
    };

    // Bounds on what a manifest may ask for: each cel of a grid and each entry of a frame
    // list costs memory at parse time, so an absurd value must be refused, not filled.
    static constexpr int kMaxCelRowsOrCols = 1024;
    static constexpr int kMaxFrameListLength = 4096;

    // Run on the loading thread for each picture a record has just made, complete and
    // before anyone else can be handed it: the game learns there what it will ask of the
    // picture's pixels, so the first ask in play costs nothing. Null: nothing is run.
    using PictureLoadedHook = void (*)(const SharedImageRef& picture);
    static void SetPictureLoadedHook(PictureLoadedHook hook);
    static PictureLoadedHook PictureLoaded();

    // The records of one kind by id: walked in id order, and found by id through a
    // hashed index (the game asks for its pictures by id many times a step). The index
    // holds the ordered map's own nodes, which stay put while others come and go, and
    // every insertion and erasure goes through here, so it never disagrees with the map.
    class ResMap
    {
    public:
        using Ordered = std::map<std::string, std::unique_ptr<BaseRes>, std::less<>>;
        using iterator = Ordered::iterator;
        using const_iterator = Ordered::const_iterator;

        ResMap() = default;
        ResMap(const ResMap&) = delete;
        ResMap& operator=(const ResMap&) = delete;

        iterator begin() { return mOrdered.begin(); }
        iterator end() { return mOrdered.end(); }
        const_iterator begin() const { return mOrdered.begin(); }
        const_iterator end() const { return mOrdered.end(); }
        size_t size() const { return mOrdered.size(); }
        bool empty() const { return mOrdered.empty(); }

        iterator find(std::string_view id)
        {
            auto it = mIndex.find(id);
            return it == mIndex.end() ? mOrdered.end() : it->second;
        }
        size_t count(std::string_view id) const { return mIndex.count(id); }
        std::unique_ptr<BaseRes>& at(std::string_view id)
        {
            auto it = mIndex.find(id);
            if (it == mIndex.end())
                throw std::out_of_range("no resource record with that id");
            return it->second->second;
        }
        iterator lower_bound(std::string_view id) { return mOrdered.lower_bound(id); }
        std::unique_ptr<BaseRes>& operator[](const std::string& id)
        {
            if (auto it = mIndex.find(id); it != mIndex.end())
                return it->second->second;
            return emplace_hint(mOrdered.lower_bound(id), id, nullptr)->second;
        }
        iterator emplace_hint(iterator hint, const std::string& id, std::unique_ptr<BaseRes> record)
        {
            auto it = mOrdered.emplace_hint(hint, id, std::move(record));
            mIndex.emplace(std::string_view(it->first), it);
            return it;
        }
        iterator erase(iterator it)
        {
            mIndex.erase(std::string_view(it->first));
            return mOrdered.erase(it);
        }
        void clear()
        {
            mIndex.clear();
            mOrdered.clear();
        }

    private:
        Ordered mOrdered;
        std::unordered_map<std::string_view, iterator> mIndex;
    };
    using ResList = std::vector<BaseRes*>; // declaration order; points into the maps
    using ResGroupMap = std::map<std::string, ResList>;

    explicit ResourceManager(BrioAppBase* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Manifests
    virtual bool ParseResourceManifest(const std::string& fileName);
    // The same with redefinition allowed: an id met again takes the new path and attributes.
    virtual bool ReparseResourceManifest(const std::string& fileName);

    // Group loading: StartLoadResources, then LoadNextResource until false (HadError
    // tells a failure from the end), or LoadResources for all at once.
    virtual void StartLoadResources(const std::string& group);
    virtual bool LoadNextResource();
    virtual bool LoadResources(const std::string& group);
    bool IsGroupLoaded(const std::string& group);

    // Releasing: DeleteResources = DeleteGroupResources, then ForgetGroup.
    virtual void DeleteResources(const std::string& group);
    virtual void DeleteGroupResources(const std::string& group);
    virtual void ForgetGroup(const std::string& group);
    void DeleteExtraImageBuffers(const std::string& group);
    // Every loaded image of the group (of all groups for an empty name) drops its memory
    // copy of the pixels; the images stay registered and loaded.
    void PurgeGroupImages(const std::string& group);

    // Lookups. The Get...Resource forms load on demand; GetImageRef and GetFont do not.
    SharedImageRef GetImageResource(const std::string& id);
    SharedImageRef GetImageResourceW(const std::wstring& id);
    SharedImageRef GetImageRef(const std::string& id);
    SharedImageRef GetImageRefW(const std::wstring& id);
    // The file path of the resource with that id (image, sound or font); empty when none.
    std::string GetResourcePath(const std::string& id);
    Font* GetFontResource(const std::string& id);
    Font* GetFont(const std::string& id);
    // These two must find a loaded resource; otherwise they record "... not found: id"
    // and throw ResourceManagerException with the error text.
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);

    // Records of the group (all records for an empty group), "!program" ones left out
    // for a named group.
    int GetNumResources(const std::string& group);
    int CountGroupResources(const std::string& group) { return GetNumResources(group); }

    bool HadError();
    std::string GetErrorText();
    virtual void ResetError();

    // Both off by default: a refused image entry stops its section, and an id defined
    // again with another path is an error.
    void SetSkipFailedImages(bool skip);
    void SetReplaceDefinedResources(bool replace);
    void SetContinueAfterRejectedImage(bool skip) { SetSkipFailedImages(skip); }
    void SetReplaceOnDuplicate(bool replace) { SetReplaceDefinedResources(replace); }

    // Entered by every operation; callers hold it around sequences of their own.
    CriticalSection mLoadLock;

protected:
    virtual bool Fail(const std::string& error);
    // Reads the common attributes and registers the record: on registration the map
    // takes it over (record becomes null); a repeat of an id with the same path leaves
    // it with the caller and is true.
    virtual bool ParseCommonResource(XMLElement* element, std::unique_ptr<BaseRes>& record, ResMap& map);
    virtual bool ParseSoundResource(XMLElement* element);
    virtual bool ParseImageResource(XMLElement* element);
    virtual bool ParseFontResource(XMLElement* element);
    virtual bool ParseSetDefaults(XMLElement* element);
    virtual bool ParseResourceSection();
    virtual bool ParseResources();
    virtual void DeleteMap(ResMap& map, const std::string& group);
    virtual bool LoadImageResource(ImageRes* res);
    virtual bool LoadAlphaImage(ImageRes* res, Image* image);
    virtual bool LoadAlphaGridImage(ImageRes* res, Image* image);
    virtual bool LoadFontResource(FontRes* res);
    virtual bool LoadSound(SoundRes* res);
    virtual void OnResourceLoaded(BaseRes* /*res*/) {}

    // Takes a record out of every group list (keeping the load position on the record
    // it pointed at), releases what it loaded and destroys it.
    void DestroyRecord(std::unique_ptr<BaseRes> record);
    // One step of a group load along a list: loads the next record that needs it.
    bool LoadNextInList(const ResList& list, size_t& position);
    // The next record along a list that still needs loading (the cursor moves past it);
    // null at the end of the list.
    static BaseRes* NextToLoad(const ResList& list, size_t& position);
    // The end of a whole group's load: the group counts as loaded unless a record failed.
    bool FinishGroupLoad(const std::string& group);
    BaseRes* FindRecord(ResMap& map, std::string_view id);
    // Runs `action` on each loaded memory image of `group` (every group when empty).
    void ForEachMemoryImage(const std::string& group, const std::function<void(MemoryImage&)>& action);
    SharedImageRef FindImageResource(std::string_view id);
    // After ParseCommonResource refused `record`: when the refusal was a permitted
    // redefinition, the record that holds the id takes the new path and attributes
    // (released first with releaseOld) and is returned; otherwise null.
    BaseRes* AdoptRedefinition(BaseRes& record, ResMap& map, bool releaseOld);
    // The font attributes, found in one walk; and the "!sys:" part of a font entry.
    enum { kFontImage, kFontTags, kFontSize, kFontBold, kFontItalic, kFontShadow, kFontUnderline, kFontAttributeCount };
    static void FindFontAttributes(const XMLParamMap& attributes, const std::wstring* (&values)[kFontAttributeCount]);
    bool ParseSysFont(FontRes* res, const std::wstring* const (&values)[kFontAttributeCount]);
    // A font entry's common part and its font attributes. Null on a failure, and null
    // with `again` set for an entry read before (registered already: nothing to do).
    FontRes* ParseFontEntry(XMLElement* element, bool releaseOld, const std::wstring* (&values)[kFontAttributeCount],
                            bool& again);

    std::set<std::string> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser;
    std::string mError;
    bool mHasFailed = false;
    BrioAppBase* mApp;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    std::string mPathScratch; // default path + entry path, before normalising
    bool mAllowAlreadyDefinedResources = false; // only during ReparseResourceManifest
    bool mHadAlreadyDefinedError = false;
    bool mReplaceDefinedResources = false;
    bool mSkipFailedImages = false;
    ResGroupMap mResGroupMap;
    // The section being parsed appends here; group loading walks its own list, so a
    // manifest read during a group load leaves the load position alone.
    ResList* mParseResList = nullptr;
    std::string mLoadGroup;
    ResList* mLoadResList = nullptr;
    size_t mLoadPosition = 0;
};

} // namespace Brio
