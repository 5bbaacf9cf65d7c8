#pragma once
// Fixtures for the station tests: a log of the commands the stations run or queue,
// stations read from element text with test images, and foods that really cook.
#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentManager.h"
#include "tests/game/equipment/RecordingEquipmentHost.h"
#include "tests/game/food/FoodTestSupport.h"

#include <tinyxml.h>

#include <string>
#include <thread>
#include <vector>

namespace Brio::testing_equipment {

// A windowless application on the test's own thread, for the stations' cursor and
// main-thread calls.
class CursorApp : public BrioAppBase
{
public:
    explicit CursorApp(const char* settingsKey = "TestStudio\\EquipmentTest")
    {
        mRegKey = settingsKey;
        mMainThreadId = std::this_thread::get_id();
        mWidth = 1024;
        mHeight = 768;
    }
};

using testing_food::CelImage;
using testing_food::MakeFood;
using testing_food::MapImages;
using testing_food::TempFile;

// Records "name(args)" of the commands it is registered for, run at once or queued
// (Flush runs the queue).
class CommandLog : public CommandHandler
{
public:
    CommandLog()
    {
        for (const wchar_t* name : {L"tutorial_notify", L"served_plus", L"mira_command", L"icon_state", L"finger_on_press"})
            GetCommandListener().RegisterCommand(name, this);
    }
    ~CommandLog() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override { calls.push_back(name + L"(" + args + L")"); }
    std::vector<std::wstring> Flush()
    {
        GetCommandListener().Update();
        std::vector<std::wstring> out;
        out.swap(calls);
        return out;
    }
    bool Has(const std::wstring& call) const
    {
        for (const auto& c : calls)
            if (c == call)
                return true;
        return false;
    }
    std::vector<std::wstring> calls;
};

// Images by id for the station readers, the manager's mistake picture among them.
class StationImages
{
public:
    StationImages()
    {
        images.images[L"IMAGE_EQUIPMENT_MISTAKE"] = CelImage(8, 8, 3);
        GetEquipmentManager().SetImageSource(&images);
    }
    ~StationImages() { GetEquipmentManager().SetImageSource(nullptr); }
    void Add(const std::wstring& id, int w, int h, int rows = 1, uint32_t color = 0xFF808080u)
    {
        images.images[id] = CelImage(w, h, rows, color);
    }
    MapImages images;
};

inline std::shared_ptr<Equipment> StationFromText(const std::string& text, bool thirdPerson = false)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return CreateEquipmentFromXml(document.FirstChildElement(), thirdPerson);
}

// A food whose cooking picture has four cels, so that StartCooking really cooks.
inline std::shared_ptr<Food> CookingFood(MapImages& images, const std::wstring& type, uint32_t color = 0xFF2080C0u)
{
    images.images[L"IMAGE_T_RAW"] = CelImage(20, 10, 1, color);
    images.images[L"IMAGE_T_COOKED"] = CelImage(20, 10, 1, color);
    images.images[L"IMAGE_T_PREPARING"] = CelImage(20, 10, 4, color);
    const std::string name(type.begin(), type.end());
    return testing_food::ReadFood("<" + name + " price=\"2\"><Images><RawImage id=\"IMAGE_T_RAW\"/>"
        "<CookedImage id=\"IMAGE_T_COOKED\"/><PreparingImage id=\"IMAGE_T_PREPARING\"/></Images></" + name + ">",
        images);
}

} // namespace Brio::testing_equipment
