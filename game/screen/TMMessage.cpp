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
unsigned char Narrowed(wchar_t c) { return static_cast<unsigned char>(c); }

// The word equals the lower-case one once its capitals are lowered.
bool SameLowered(std::wstring_view word, const wchar_t* lower)
{
    size_t i = 0;
    for (; i < word.size() && lower[i]; ++i) {
        const wchar_t c = word[i] >= L'A' && word[i] <= L'Z' ? static_cast<wchar_t>(word[i] - L'A' + L'a') : word[i];
        if (c != lower[i])
            return false;
    }
    return i == word.size() && !lower[i];
}

template <class Text> std::vector<std::wstring_view> Views(const std::vector<Text>& args)
{
    return std::vector<std::wstring_view>(args.begin(), args.end());
}

} // namespace

TaskAction TaskActionFromWord(std::wstring_view word)
{
    for (const ActionWord& entry : kActionWords)
        if (SameLowered(word, entry.word))
            return entry.action;
    return TaskAction::NoAction;
}

TaskTarget TaskTargetFromWord(std::wstring_view word)
{
    if (SameLowered(word, L"equipment"))
        return TaskTarget::Equipment;
    if (SameLowered(word, L"customer"))
        return TaskTarget::Customer;
    if (SameLowered(word, L"point"))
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

int32_t ReadTaskInt(std::wstring_view text)
{
    // As strtoll reads the 8-bit text up to its first NUL: C-locale spaces, a sign, the
    // digits; saturated to 32 bits.
    size_t i = 0;
    const auto at = [&](size_t k) { return k < text.size() ? Narrowed(text[k]) : '\0'; };
    while (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))
        ++i;
    const bool negative = at(i) == '-';
    if (at(i) == '-' || at(i) == '+')
        ++i;
    long long value = 0;
    for (; at(i) >= '0' && at(i) <= '9'; ++i)
        if (value <= INT32_MAX)
            value = value * 10 + (at(i) - '0');
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ReadTaskFloat(std::wstring_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text)
        narrow.push_back(static_cast<char>(Narrowed(c)));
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
    const std::vector<std::wstring_view> views = Views(args);
    return BuildMiraCommandTask(views.data(), views.size(), dailySpecial, checkTemplate);
}

TMMessagePtr BuildMiraCommandTask(const std::wstring_view* args, size_t count, bool dailySpecial,
    const Check* checkTemplate)
{
    if (count < 3)
        return nullptr;
    auto task = std::make_shared<TMMessage>();
    task->target = TaskTargetFromWord(args[0]);
    task->action = TaskActionFromWord(args[1]);
    if (IsMoneyAction(task->action)) {
        if (task->action == TaskAction::LooseMoney && dailySpecial)
            return nullptr;
        if (count >= 4) {
            task->x = ReadTaskInt(args[2]);
            task->y = ReadTaskInt(args[3]);
            task->amount = ReadTaskFloat(args[0]);
            if (task->action == TaskAction::EarnMoneyPlusTips && count >= 5)
                task->tips = ReadTaskFloat(args[4]);
            // A tips request names its tips where the others name their money.
            if (task->action == TaskAction::EarnTips)
                task->tips = task->amount;
        }
        return task;
    }
    if (task->action == TaskAction::GetTheMoney && count >= 6) {
        task->x = ReadTaskInt(args[4]);
        task->y = ReadTaskInt(args[5]);
    }
    if (!args[2].empty())
        task->index = ReadTaskInt(args[2]);
    if (count >= 4)
        task->objectName = std::wstring(args[3]);
    if (count >= 6 && checkTemplate) {
        task->marker = std::make_shared<Check>(*checkTemplate);
        task->marker->SetPosition(ReadTaskInt(args[4]), ReadTaskInt(args[5]));
        task->marker->mSceneLayer = count >= 7 ? ReadTaskInt(args[6]) : 255;
        task->marker->Show();
    }
    return task;
}

TMMessagePtr BuildMoveToTask(const std::vector<std::wstring>& args)
{
    const std::vector<std::wstring_view> views = Views(args);
    return BuildMoveToTask(views.data(), views.size());
}

TMMessagePtr BuildMoveToTask(const std::wstring_view* args, size_t count)
{
    if (count < 2)
        return nullptr;
    auto task = std::make_shared<TMMessage>();
    task->target = TaskTarget::Point;
    task->x = ReadTaskInt(args[0]);
    task->y = ReadTaskInt(args[1]);
    return task;
}

} // namespace Brio
