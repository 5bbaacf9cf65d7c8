#pragma once
// A ScreenWorld double that records what the screen asked for and answers from its
// fields: the customers, the day and the player as a test sets them.
#include "game/screen/ScreenWorld.h"

#include <map>
#include <string>
#include <vector>

namespace Brio {

struct RecordingWorld : ScreenWorld
{
    bool customerManager = true;
    int inBakery = 0;
    int served = 0;
    bool phoneOrder = false;
    bool sublevel = true;
    int sublevelId = 1;
    int dayTime = 60;
    bool dailySpecial = false;
    float money = 0, points = 0;
    bool relaxedOption = false;
    float dayGoal = 0, daySuperGoal = 0;
    bool location = true;
    std::map<int, std::wstring> screenEquipment, brokenEquipment;
    std::vector<WorkSpot> seats;
    std::vector<std::string> calls;

    bool HasCustomerManager() override { return customerManager; }
    bool QuerySeatCustomer(int seat, int value, bool& answered) override
    {
        calls.push_back("query " + std::to_string(seat) + " " + std::to_string(value));
        answered = true;
        return seat == waitingSeat;
    }
    bool CheckSeatCustomer(int seat) override { return seat == waitingSeat; }
    std::vector<std::wstring> CustomerResourceNames() override { return customerImages; }
    void LoadCustomerImages(const std::vector<std::wstring>& names) override
    {
        calls.push_back("load " + std::to_string(names.size()) + " customer images");
    }
    int waitingSeat = -1;
    std::vector<std::wstring> customerImages;
    void SetCustomersStopped(bool stopped) override { calls.push_back(stopped ? "stop" : "run"); }
    void StopAndClearCustomers() override { calls.push_back("clear"); }
    void StartCustomerDay(bool relaxed) override { calls.push_back(relaxed ? "day relaxed" : "day"); }
    void StopCustomerArrivals() override { calls.push_back("no arrivals"); }
    int CustomersInBakery() override { return inBakery; }
    int ServedCustomers() override { return served; }
    bool HasPendingPhoneOrder() override { return phoneOrder; }
    void SetCustomerBreak(bool on) override { calls.push_back(on ? "break on" : "break off"); }
    void BuildCustomerSeats(const std::vector<WorkSpot>& spots, const std::wstring&) override
    {
        seats = spots;
        calls.push_back("seats");
    }
    float DayGoal() override { return dayGoal; }
    float DaySuperGoal() override { return daySuperGoal; }
    std::map<int, std::wstring> SavedScreenEquipment() override { return screenEquipment; }
    std::map<int, std::wstring> SavedBrokenEquipment() override { return brokenEquipment; }
    void RecordEmptyResult() override { calls.push_back("empty result"); }
    bool HasLocation() override { return location; }
    std::wstring LocationShop() override { return shop; }
    int LocationDayCount() override { return dayCount; }
    std::pair<std::wstring, std::wstring> Movie(DayMovie which) override
    {
        return which == DayMovie::Intro ? intro : which == DayMovie::Shop ? shopMovie : outro;
    }
    bool OtherLocationsFinished() override { return othersFinished; }
    bool SelectDay(int id) override
    {
        calls.push_back("select " + std::to_string(id));
        return id <= dayCount;
    }
    void StoreCurrentDay() override { calls.push_back("store day"); }
    void ReselectPlayerDay() override { calls.push_back("reselect"); }
    bool ResetDayForRestart() override
    {
        calls.push_back("reset day");
        return true;
    }
    std::wstring shop;
    int dayCount = 3;
    std::pair<std::wstring, std::wstring> outro;
    std::pair<std::wstring, std::wstring> intro;
    std::pair<std::wstring, std::wstring> shopMovie;
    bool othersFinished = false;
    bool HasSublevel() override { return sublevel; }
    int SublevelId() override { return sublevelId; }
    int DayTimeSeconds() override { return dayTime; }
    bool HasDailySpecial() override { return dailySpecial; }
    std::wstring IntroTextId() override { return L"ID_INTRO"; }
    std::wstring OutroTextId(bool success) override { return success ? L"ID_WON" : L"ID_LOST"; }
    float PlayerMoney() override { return money; }
    float PlayerPoints() override { return points; }
    bool GetRelaxedOption() override { return relaxedOption; }
    void SetRelaxedOption(bool relaxed) override { relaxedOption = relaxed; }
};

} // namespace Brio
