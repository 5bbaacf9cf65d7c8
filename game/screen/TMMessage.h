#pragma once
// One task of the heroine and the text grammar that makes it: "mira_command" from
// stations, customers and screens, "mira_moveto" from a click on free floor. Money
// requests travel the same way and are applied at once by the character manager.
// Depends on game/objects (Check) and the command layer's argument split.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brio {

class Check;

enum class TaskTarget : int32_t { Customer = 0, Equipment = 1, Point = 2, None = 3 };

enum class TaskAction : int32_t {
    Get = 1,
    Put = 2,
    PutCreate = 3,
    GetPut = 4,
    Create = 5,
    Change = 6,
    ChangeCreate = 7,
    WantMenu = 8,
    GetTheMoney = 9,
    EarnMoney = 10,
    EarnTips = 11,
    EarnMoneyPlusTips = 12,
    LooseMoney = 13,
    KillCustomer = 14,
    NoAction = 15
};

// The word is compared whole after lower-casing; anything else is NoAction.
TaskAction TaskActionFromWord(std::wstring_view word);
// "equipment", "customer", "point" in any case; anything else is None.
TaskTarget TaskTargetFromWord(std::wstring_view word);
bool IsMoneyAction(TaskAction action);

struct TMMessage
{
    TMMessage() = default;
    TMMessage(const TMMessage&) = delete;
    TMMessage& operator=(const TMMessage&) = delete;
    // The marker leaves the active screen's scene with its last task.
    ~TMMessage();

    TaskTarget target = TaskTarget::None;
    int32_t index = -1;
    float amount = 0.0f;
    float tips = 0.0f;
    TaskAction action = TaskAction::NoAction;
    std::wstring objectName;
    int32_t x = -1;
    int32_t y = -1;
    std::shared_ptr<Check> marker;
};

using TMMessagePtr = std::shared_ptr<TMMessage>;

// The leading decimal integer of the text (optional sign; none gives 0), saturated
// to 32 bits, and the leading decimal number in the C locale (none gives 0).
int32_t ReadTaskInt(std::wstring_view text);
float ReadTaskFloat(std::wstring_view text);

// "mira_command" with its split arguments: null when the call is ignored (fewer than
// three arguments) or dropped ("loose_money" on a day with a daily special). A marker
// is a copy of checkTemplate (none without a template).
TMMessagePtr BuildMiraCommandTask(const std::vector<std::wstring>& args, bool dailySpecial, const Check* checkTemplate);
// The same from `count` arguments as the command listener hands them split.
TMMessagePtr BuildMiraCommandTask(const std::wstring_view* args, size_t count, bool dailySpecial,
    const Check* checkTemplate);
// "mira_moveto(x,y)": null with fewer than two arguments.
TMMessagePtr BuildMoveToTask(const std::vector<std::wstring>& args);
TMMessagePtr BuildMoveToTask(const std::wstring_view* args, size_t count);

} // namespace Brio
