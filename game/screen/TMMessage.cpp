// The heroine's task record and the grammar of "mira_command" and "mira_moveto".
#include "game/screen/TMMessage.h"

#include "framework/app/StringUtils.h"
#include "game/objects/Check.h"
#include "game/objects/SceneHost.h"

#include <charconv>
#include <climits>
#include <cstdlib>

namespace Brio {

namespace {

struct ActionWord
{
    const wchar_t* word;
    TaskAction action;
};

constexpr ActionWord kActionWords[] = {
    {L"get", TaskAction::Get},
    {L"put", TaskAction::Put},
    {L"put_create", TaskAction::PutCreate},
    {L"getput", TaskAction::GetPut},
    {L"create", TaskAction::Create},
    {L"change", TaskAction::Change},
    {L"change_create", TaskAction::ChangeCreate},
    {L"want_menu", TaskAction::WantMenu},
    {L"get_the_money", TaskAction::GetTheMoney},
    {L"earn_money", TaskAction::EarnMoney},
    {L"earn_tips", TaskAction::EarnTips},
    {L"earn_money_plus_tips", TaskAction::EarnMoneyPlusTips},
    {L"loose_money", TaskAction::LooseMoney},
    {L"kill_customer", TaskAction::KillCustomer},
};

// Numbers are read from the 8-bit form of the text, as every command argument is.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

TaskAction TaskActionFromWord(const std::wstring& word)
{
    const std::wstring lower = WStringToLower(word);
    for (const ActionWord& entry : kActionWords)
        if (lower == entry.word)
            return entry.action;
    return TaskAction::NoAction;
}

TaskTarget TaskTargetFromWord(const std::wstring& word)
{
    const std::wstring lower = WStringToLower(word);
    if (lower == L"equipment")
        return TaskTarget::Equipment;
    if (lower == L"customer")
        return TaskTarget::Customer;
    if (lower == L"point")
        return TaskTarget::Point;
    return TaskTarget::None;
}

bool IsMoneyAction(TaskAction action)
{
    return action == TaskAction::EarnMoney || action == TaskAction::EarnTips ||
           action == TaskAction::EarnMoneyPlusTips || action == TaskAction::LooseMoney;
}

TMMessage::~TMMessage()
{
    if (!marker)
        return;
    if (SceneHost* scene = GetSceneHost())
        scene->QueueRemoveFromActiveScene(marker.get());
}

int32_t ReadTaskInt(const std::wstring& text)
{
    const std::string narrow = Narrow(text);
    const long long value = std::strtoll(narrow.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ReadTaskFloat(const std::wstring& text)
{
    std::string narrow = Narrow(text);
    size_t start = 0;
    while (start < narrow.size() && (narrow[start] == ' ' || narrow[start] == '\t'))
        ++start;
    if (start < narrow.size() && narrow[start] == '+')
        ++start;
    float value = 0.0f;
    const char* first = narrow.data() + start;
    const auto result = std::from_chars(first, narrow.data() + narrow.size(), value);
    if (result.ec != std::errc())
        return 0.0f;
    return value;
}

TMMessagePtr BuildMiraCommandTask(const std::vector<std::wstring>& args, bool dailySpecial, const Check* checkTemplate)
{
    if (args.size() < 3)
        return nullptr;
    auto task = std::make_shared<TMMessage>();
    task->target = TaskTargetFromWord(args[0]);
    task->action = TaskActionFromWord(args[1]);
    if (IsMoneyAction(task->action)) {
        if (task->action == TaskAction::LooseMoney && dailySpecial)
            return nullptr;
        if (args.size() >= 4) {
            task->x = ReadTaskInt(args[2]);
            task->y = ReadTaskInt(args[3]);
            task->amount = ReadTaskFloat(args[0]);
            if (task->action == TaskAction::EarnMoneyPlusTips && args.size() >= 5)
                task->tips = ReadTaskFloat(args[4]);
            // A tips request names its tips where the others name their money.
            if (task->action == TaskAction::EarnTips)
                task->tips = task->amount;
        }
        return task;
    }
    if (task->action == TaskAction::GetTheMoney && args.size() >= 6) {
        task->x = ReadTaskInt(args[4]);
        task->y = ReadTaskInt(args[5]);
    }
    if (!args[2].empty())
        task->index = ReadTaskInt(args[2]);
    if (args.size() >= 4)
        task->objectName = args[3];
    if (args.size() >= 6 && checkTemplate) {
        task->marker = std::make_shared<Check>(*checkTemplate);
        task->marker->SetPosition(ReadTaskInt(args[4]), ReadTaskInt(args[5]));
        task->marker->mSceneLayer = args.size() >= 7 ? ReadTaskInt(args[6]) : 255;
        task->marker->Show();
    }
    return task;
}

TMMessagePtr BuildMoveToTask(const std::vector<std::wstring>& args)
{
    if (args.size() < 2)
        return nullptr;
    auto task = std::make_shared<TMMessage>();
    task->target = TaskTarget::Point;
    task->x = ReadTaskInt(args[0]);
    task->y = ReadTaskInt(args[1]);
    return task;
}

} // namespace Brio
