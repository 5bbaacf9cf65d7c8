#pragma once
// The one owner of the station templates (by lower-case name and by group), the
// stations placed on the current screen with their unique ids, the mistake animation
// prototype, the sugar-rush flag and the global check mark. Receives five commands.

#include "framework/app/commands/CommandHandler.h"
#include "game/equipment/Equipment.h"
#include "game/objects/Check.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class FoodTray;
class ImageSource;
struct EquipmentInfo;

class EquipmentManager : public CommandHandler
{
public:
    using TemplateMap = std::map<std::wstring, EquipmentPtr>;
    static constexpr const wchar_t* kDefaultTemplates = L"Data/Resources/Equipment/Equipment.xml";
    static constexpr const wchar_t* kMistakeFile = L"Data/Resources/Equipment/Advanced/Mistake.xml";

    EquipmentManager();
    ~EquipmentManager() override;

    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    void SetImageSource(ImageSource* images);
    void SetMistakePath(const std::wstring& path) { mMistakePath = path; }

    // Reads the templates into new maps and swaps them in only when the file loads;
    // each rejected template is logged with its element and cause and skipped.
    // Without `append` the new maps replace the old ones, otherwise they are merged in.
    // `thirdPerson` builds every station as a product station.
    bool LoadTemplates(const std::wstring& path, bool thirdPerson, bool append);
    bool LoadDefaultTemplates();
    // Whether the current customers are those of the play screen with the walking
    // heroine: a load without a screen builds its stations for that play mode then.
    static bool IsThirdPersonPlay();
    // Rebuilds the mistake prototype; a broken file keeps the previous one.
    bool LoadMistakes();
    void ClearTemplates();
    void AddTemplate(const EquipmentPtr& equipment);
    const EquipmentPtr& FindTemplate(const std::wstring& name) const;
    std::wstring GetTemplateGroup(const std::wstring& name) const;
    std::wstring GetFirstTemplateOfGroup(const std::wstring& group) const;
    EquipmentPtr CreateEquipmentByName(const std::wstring& name) const;
    std::deque<EquipmentPtr> CloneCompulsoryTemplates() const;
    std::deque<EquipmentPtr> CloneCompulsoryGenerators() const;
    const TemplateMap& GetTemplates() const { return mTemplates; }
    const std::map<std::wstring, TemplateMap>& GetGroups() const { return mGroups; }

    void AddEquipment(const EquipmentPtr& equipment);
    void ClearEquipmentList();
    const std::deque<EquipmentPtr>& GetEquipmentList() const { return mEquipment; }
    const EquipmentPtr& FindEquipmentByUniqId(int id) const;
    const EquipmentPtr& FindEquipmentByGroup(const std::wstring& group) const;
    const EquipmentPtr& FindDisplayStand() const { return FindEquipmentByGroup(L"displaystand"); }
    // The first placed TV, phone or decoration station (by class); the static empty
    // pointer when none.
    const EquipmentPtr& FindTV() const;
    const EquipmentPtr& FindPhone() const;
    const EquipmentPtr& FindMiraStation() const;
    bool HasMiraStation() const { return FindMiraStation() != nullptr; }
    // Phone::IsBusy of the first placed phone; false without one.
    bool IsPhoneBusy() const;
    // Phone::TakeOrder at the first placed phone when it is not busy; otherwise false
    // and the caller keeps the customer.
    bool OfferPhoneOrder(EquipmentPhoneCall& call);
    void SetRushMode(bool on);
    bool IsRushMode() const { return mRushMode; }
    void UpdateHover(int x, int y);
    void ReleaseAll();

    // The templates themselves, in name order, whose trays (or generated food) deal
    // with that raw food type.
    std::deque<EquipmentPtr> GetTemplatesAcceptingFood(const std::wstring& foodType) const;
    // The drink tray of the first placed station that serves exactly that customer place.
    const std::shared_ptr<FoodTray>& FindTrayForCustomer(int customerIndex) const;
    void ResetBlenderTray();
    void RecheckBlenderOrders();
    void RefreshCustomerOrders();
    void PlayLooseAnimations();

    const std::shared_ptr<ImageObject>& GetMistakeAnimation() const { return mMistakeAnimation; }

    // Info records ("Description.xml"): a file that does not parse or has no
    // "Equipment" root keeps the records there were; false then.
    bool LoadInfos(const std::wstring& path);
    void ReadInfo(const TiXmlElement* element);
    void ClearInfos() { mInfos.clear(); }
    // Null for an unknown name (any letter case).
    std::shared_ptr<const EquipmentInfo> FindInfo(const std::wstring& name) const;
    const std::map<std::wstring, std::shared_ptr<EquipmentInfo>>& GetInfos() const { return mInfos; }
    // The level food table from a description file: the food definitions (and
    // segments) per lower-case product type. A file that does not parse changes nothing.
    bool LoadLevelEquipment(const std::wstring& path, bool append);
    const std::map<std::wstring, std::map<std::wstring, int>>& GetLevelFoods() const { return mLevelFoods; }
    // The placed stations' selected button foods per lower-case product type, sorted, once each.
    std::map<std::wstring, std::vector<std::wstring>> GetFoodsByProductType(bool skipDecorationStations) const;

private:
    void RegisterCommands();
    static void AddTemplateTo(TemplateMap& templates, std::map<std::wstring, TemplateMap>& groups,
        const EquipmentPtr& equipment);

    std::deque<EquipmentPtr> mEquipment;
    TemplateMap mTemplates;
    std::map<std::wstring, TemplateMap> mGroups;
    std::shared_ptr<ImageObject> mMistakeAnimation;
    bool mRushMode = false;
    ImageSource* mImages = nullptr;
    std::wstring mMistakePath = kMistakeFile;
    std::map<std::wstring, std::shared_ptr<EquipmentInfo>> mInfos;
    std::map<std::wstring, std::map<std::wstring, int>> mLevelFoods;
};

EquipmentManager& GetEquipmentManager();
Check* GetCheck();

} // namespace Brio
