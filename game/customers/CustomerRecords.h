#pragma once
// The records that describe a kind of customer before any customer exists: the
// numbers of one customer (CustomerProperties), the image description of one state
// (CustomerAnimation) and one kind of customer (CustomerTemplate); plus the two tables
// the customer manager fills from "CustomerTemplates.xml" and
// "CustomerDifficulties.xml". Depends on game/objects (ImageObjectDesc) and TinyXML.

#include "game/objects/ImageObjectDesc.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class TiXmlElement;

namespace Brio {

class CustomerSmoke; // the smoke effect; made by the behaviours' effects

// Indexes into CustomerProperties::reactions and ::flags.
enum CustomerReaction { REACTION_NONE = 0, REACTION_INTERACTION, REACTION_TREAT, REACTION_TV, REACTION_TV_PREFERENCE,
    REACTION_DRINK };
enum CustomerFlag { FLAG_IT_PHONE = 0, FLAG_NO_EATING_SOUND, FLAG_USE_TEXT, FLAG_USE_COLOR };

struct CustomerProperties
{
    int startHearts = 0;
    float heartRate = 0.0f;
    float menuRate = 1.0f;
    int startMoney = 0;
    float startTime = 0.0f;
    std::array<int, 6> reactions{};
    float tip = 0.0f;
    int menu = 0;
    std::wstring tutorialDialog;
    bool noUpdate = false;
    int specialPosition = -1;
    std::array<bool, 4> flags{};

    // Missing numbers and strings keep the field; a missing bool clears it. A number
    // outside what a customer can use (a difficulty's offsets may be negative) is named
    // with `file` and keeps the field. Always true.
    bool Load(const TiXmlElement* element, const std::wstring& file = std::wstring(), bool offsets = false);
    void Assign(const CustomerProperties& other);
    // A difficulty record holds offsets: numbers are added, a few entries copied.
    void AddDifficulty(const CustomerProperties& difficulty);
};

using CustomerPropertiesPtr = std::shared_ptr<CustomerProperties>;

// The state numbers of a customer and the animation ids that name them.
enum CustomerState {
    STATE_HAPPY = 0, STATE_IDLE = 1, STATE_UPSET = 2, STATE_MENU = 3, STATE_EATING = 4, STATE_DRINKING = 5,
    STATE_AWAY_HAPPY = 6, STATE_AWAY_ANGRY = 7, STATE_WAITING = 8, STATE_SEATED = 9, STATE_GONE = 10,
    STATE_SPECIAL = 11, STATE_SPECIAL2 = 12, STATE_NONE = 13
};
// Exact, case-sensitive; 13 for any other id.
int GetStateForAnimationName(const std::wstring& id);

class CustomerAnimation
{
public:
    virtual ~CustomerAnimation() = default;
    // False when the description is refused or its id names no state (state stays 13).
    virtual bool Load(const TiXmlElement* element);
    virtual int GetState() const { return mState; }
    virtual int GetX() const { return mDesc.x; }
    virtual int GetY() const { return mDesc.y; }
    virtual float GetScale() const { return mDesc.scale; }
    virtual const std::vector<int>& GetFrames() const { return mDesc.frames; }
    virtual int GetFps() const { return mDesc.fps; }
    virtual const std::wstring& GetImageId() const { return mDesc.image; }
    virtual const std::wstring& GetTag() const { return mTag; }
    virtual void SetTag(const std::wstring& tag) { mTag = tag; }
    virtual const ImageObjectDesc& GetDesc() const { return mDesc; }

private:
    int mState = STATE_NONE;
    ImageObjectDesc mDesc;
    std::wstring mTag;
};

using CustomerAnimationPtr = std::shared_ptr<CustomerAnimation>;
using CustomerAnimationMap = std::map<int, CustomerAnimationPtr>;

class CustomerTemplate
{
public:
    CustomerTemplate() : properties(std::make_shared<CustomerProperties>()) {}

    // One "Customer" element of the templates file; `file` names it in messages.
    // False (and a logged reason) for a missing "id", "name" or "Properties" or a
    // sequence file that is refused.
    bool Load(const TiXmlElement* element, const std::wstring& file = std::wstring());
    // The "Animation" element and the sequence file it names.
    bool LoadAnimations(const TiXmlElement* element, const std::wstring& file = std::wstring());
    bool HasPhoneFlag() const { return properties && properties->flags[FLAG_IT_PHONE]; }

    int id = 0;
    std::wstring name;
    std::wstring fullName;
    std::wstring sound;
    CustomerPropertiesPtr properties;
    CustomerAnimationMap animations;
    std::shared_ptr<CustomerSmoke> smoke;
};

using CustomerTemplatePtr = std::shared_ptr<CustomerTemplate>;

// Reads a "Smoke" element into an effect; set by the effects when they land. Without
// one a template keeps no smoke.
using CustomerSmokeLoader = std::function<std::shared_ptr<CustomerSmoke>(const TiXmlElement*)>;
void SetCustomerSmokeLoader(CustomerSmokeLoader loader);

// True when a path named by a data file stays inside the data folder: relative, no
// ".." step and no drive or root.
bool IsConfinedDataPath(const std::wstring& path);

// The customer manager's two tables: templates by lower-cased name, difficulties by
// number. A lookup that finds nothing gives an empty pointer. The play screen reloads
// the templates on the screen-loading thread while the game thread may look them up:
// every access takes the tables' lock, a load reads its files outside it and puts the
// new table in place at once, and a record once handed out is never changed.
class CustomerTables
{
public:
    static const wchar_t* const kFolder; // "Data/Resources/Customers/"

    // Parses the folder's resource manifest; the game's parser is the application's
    // resource manager, a test hands in its own.
    using ManifestParser = std::function<bool(const std::string& path)>;
    void SetManifestParser(ManifestParser parser) { mManifestParser = std::move(parser); }
    void SetFolder(const std::wstring& folder) { mFolder = folder; }

    bool LoadCustomerTemplates();
    bool LoadCustomerDifficulties();

    CustomerTemplatePtr FindTemplate(const std::wstring& name) const;
    void AddTemplate(const CustomerTemplatePtr& customerTemplate);
    void ClearTemplates();
    // A copy of the template table as it is now.
    std::map<std::wstring, CustomerTemplatePtr> GetTemplates() const;

    CustomerPropertiesPtr GetDifficulty(int number) const;
    void AddDifficulty(int number, const CustomerPropertiesPtr& properties);
    void ClearDifficulties();
    size_t GetDifficultyCount() const;

private:
    mutable std::mutex mLock;
    std::wstring mFolder = kFolder;
    ManifestParser mManifestParser;
    std::map<std::wstring, CustomerTemplatePtr> mTemplates;
    std::map<int, CustomerPropertiesPtr> mDifficulties;
};

} // namespace Brio
