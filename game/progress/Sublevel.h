#pragma once
// One day of a location, read from its own XML file (root "Sublevel"): its length, money
// goals, dialog texts, cut scenes, folders, breakdowns, daily special and customers.

#include <tinyxml.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class CustomerPrototype;

// A cut scene: the set it belongs to and the movie in it ("NULL" for none). A screen
// starts one only when the folder is given.
struct MovieRef
{
    std::wstring folder;
    std::wstring movie;
};

using CustomerList = std::deque<std::shared_ptr<CustomerPrototype>>;

class Sublevel
{
public:
    virtual ~Sublevel() = default;

    int32_t GetId() const { return id; }
    const std::wstring& GetName() const { return name; }
    // False, with the reason in `error`, when "id" or "name" is missing or a customer is
    // rejected.
    virtual bool Parse(const TiXmlElement* element, std::string* error = nullptr);
    // False when the file cannot be read, does not parse, has another root than
    // "Sublevel" or fails Parse; every failure is named in the log with the file.
    virtual bool LoadFromFile(const std::wstring& path);
    bool Reload() { return LoadFromFile(filePath); }
    bool LoadDailySpecial(const TiXmlElement* element);

    const CustomerList& GetCustomers() const { return customers; }
    int32_t GetTime() const { return time; }
    float GetGoal() const { return goal; }
    float GetSuperGoal() const { return supergoal; }
    float GetDailySpecialGoal() const { return dailySpecialGoal; }
    const std::wstring& GetIntro() const { return intro; }
    const std::wstring& GetOutroSuccess() const { return outroSuccess; }
    const std::wstring& GetOutroFailed() const { return outroFailed; }
    const std::wstring& GetEquipmentFolder() const { return equipmentFolder; }
    const std::wstring& GetEquipmentFolderShop() const { return equipmentFolderShop; }
    const std::wstring& GetMainCharacter() const { return mainCharacter; }
    const std::wstring& GetUnlockTownObject() const { return unlockTownObject; }
    const MovieRef& GetMovieIntro() const { return movieIntro; }
    const MovieRef& GetMovieOutro() const { return movieOutro; }
    const MovieRef& GetMovieShop() const { return movieShop; }
    const std::wstring& GetCustomComboConfig() const { return customComboConfig; }
    const std::wstring& GetTutorialConfig() const { return tutorialConfig; }
    const std::wstring& GetTutorialConfigShop() const { return tutorialConfigShop; }
    bool HasDailySpecial() const { return hasDailySpecial; }
    float GetDailySpecialOrderPrice() const { return dailySpecialOrderPrice; }
    float GetDailySpecialSuperGoal() const { return dailySpecialSuperGoal; }
    const std::wstring& GetInteriorFolder() const { return interiorFolder; }
    int32_t GetMaxCustomerCount() const { return maxCustomerCount; }
    const std::vector<std::wstring>& GetBrokenEquipment() const { return brokenEquipment; }
    const std::map<int32_t, std::wstring>& GetAutoBuyEquipment() const { return autoBuyEquipment; }
    const std::map<std::wstring, std::wstring>& GetCustomize() const { return customize; }
    const std::wstring& GetFilePath() const { return filePath; }
    // The day's break time ("BreakTime" seconds="..." charges="..."): how long one break
    // lasts and how many the meter stores; both 0 on a day without breaks.
    int32_t GetBreakSeconds() const { return breakSeconds; }
    int32_t GetBreakCharges() const { return breakCharges; }
    bool LoadBreakTime(const TiXmlElement* element);

private:
    int32_t id = 0;
    std::wstring name;
    CustomerList customers;
    int32_t time = 0;
    float goal = 0;
    float supergoal = 0;
    std::wstring intro;
    std::wstring outroSuccess;
    std::wstring outroFailed;
    std::wstring equipmentFolder;
    std::wstring equipmentFolderShop;
    std::wstring mainCharacter;
    std::wstring unlockTownObject;
    MovieRef movieIntro;
    MovieRef movieOutro;
    MovieRef movieShop;
    std::vector<std::wstring> brokenEquipment;
    std::wstring customComboConfig;
    std::wstring tutorialConfig;
    std::wstring tutorialConfigShop;
    bool hasDailySpecial = false;
    float dailySpecialGoal = 0;
    float dailySpecialSuperGoal = 0;
    float dailySpecialOrderPrice = 0;
    std::wstring interiorFolder;
    int32_t maxCustomerCount = 4;
    std::map<int32_t, std::wstring> autoBuyEquipment;
    std::map<std::wstring, std::wstring> customize;
    std::wstring filePath;
    int32_t breakSeconds = 0;
    int32_t breakCharges = 0;
};

} // namespace Brio
