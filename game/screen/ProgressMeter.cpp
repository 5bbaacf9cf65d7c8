// The meter's actions, chains, points and work, and its "PowerUp" file.
#include "game/screen/ProgressMeter.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/app/StringUtils.h"
#include "game/objects/CustomEffect.h"
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/ImageSource.h"
#include "game/objects/ZelEffectParticles.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"
#include "particles/zelParticleSystem.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace Brio {

namespace {

const Color kChargingColor(0, 0, 255, 255);
const Color kWorkingColor(255, 0, 0, 255);

// Everything a file sets, read whole before any of it reaches the meter.
struct MeterConfig
{
    int x = 0, y = 0;
    int toStart = 10, toWork = 20, plus = 1, minus = 1, amount = 3;
    float timeLimit = 0.0f;
    std::map<std::wstring, ImageObjectDesc> pictures; // LOGO, BAR_BACK, BAR_METER
    std::map<int, int> denominations;
    struct Action
    {
        std::wstring id;
        bool active = true, resets = true;
    };
    std::vector<Action> actions;
    bool hasCommand = false;
    std::wstring command;
    bool hasSound = false;
    std::wstring startSound, endSound;
    std::vector<std::wstring> stepSounds;
    int particles = -1;
};

// A present attribute must read as a whole number; an absent one keeps `out`.
bool ReadInt(const TiXmlElement* e, const char* name, int& out, const std::string& where, std::string& error)
{
    const char* text = e->Attribute(name);
    if (!text)
        return true;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || !end || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        error = where + ": attribute \"" + name + "\" is not a whole number: \"" + text + "\"";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadFloat(const TiXmlElement* e, const char* name, float& out, const std::string& where, std::string& error)
{
    if (!e->Attribute(name))
        return true;
    std::istringstream in(e->Attribute(name));
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    if (in.fail() || !(in >> std::ws).eof()) {
        error = where + ": attribute \"" + name + "\" is not a number: \"" + e->Attribute(name) + "\"";
        return false;
    }
    out = value;
    return true;
}

std::wstring Wide(const TiXmlElement* e, const char* name)
{
    const char* text = e->Attribute(name);
    return text ? StringToWString(text) : std::wstring();
}

bool ReadConfig(const TiXmlElement* root, const std::string& file, MeterConfig& c, std::string& error)
{
    const TiXmlElement* meter = root->FirstChildElement("ProgressMeter");
    const std::string where = file + ": <ProgressMeter>";
    if (!ReadInt(meter, "x", c.x, where, error) || !ReadInt(meter, "y", c.y, where, error)
        || !ReadInt(meter, "points_to_start", c.toStart, where, error)
        || !ReadInt(meter, "points_to_work", c.toWork, where, error)
        || !ReadInt(meter, "points_plus", c.plus, where, error)
        || !ReadInt(meter, "points_minus", c.minus, where, error)
        || !ReadInt(meter, "actions_amount", c.amount, where, error)
        || !ReadFloat(meter, "time_limit", c.timeLimit, where, error))
        return false;
    // These divide the bar and the step index; a file may not make them zero.
    const std::pair<const char*, int> divisors[]
        = { { "points_to_start", c.toStart }, { "points_to_work", c.toWork }, { "points_plus", c.plus } };
    for (const auto& [name, value] : divisors) {
        if (value <= 0) {
            error = where + ": attribute \"" + name + "\" must be above 0, not " + std::to_string(value);
            return false;
        }
    }
    if (c.minus < 0) {
        error = where + ": attribute \"points_minus\" must not be negative, not " + std::to_string(c.minus);
        return false;
    }

    for (const ImageObjectDesc& d : ReadImageObjectDescList(root, "ProgressMeter", true))
        if (d.id == L"LOGO" || d.id == L"BAR_BACK" || d.id == L"BAR_METER")
            c.pictures[d.id] = d;

    for (const TiXmlElement* m = meter; m; m = m->NextSiblingElement("ProgressMeter")) {
        for (const TiXmlElement* e = m->FirstChildElement("Progress"); e; e = e->NextSiblingElement("Progress")) {
            int step = -1, value = 0;
            if (!ReadInt(e, "step_index", step, file + ": <Progress>", error)
                || !ReadInt(e, "denomination", value, file + ": <Progress>", error))
                return false;
            if (step >= 0)
                c.denominations[step] = value;
        }
        for (const TiXmlElement* e = m->FirstChildElement("Action"); e; e = e->NextSiblingElement("Action")) {
            MeterConfig::Action a;
            a.id = Wide(e, "id");
            a.active = ReadXmlBoolNarrow(e, "active", true);
            a.resets = ReadXmlBoolNarrow(e, "resets", true);
            c.actions.push_back(a);
        }
        if (!c.hasCommand)
            if (const TiXmlElement* e = m->FirstChildElement("Command")) {
                c.hasCommand = true;
                c.command = Wide(e, "cmd");
            }
        if (!c.hasSound)
            if (const TiXmlElement* e = m->FirstChildElement("Sound")) {
                c.hasSound = true;
                c.startSound = Wide(e, "start");
                c.endSound = Wide(e, "end");
                for (int i = 1; i <= 50; ++i) {
                    const std::wstring step = Wide(e, ("step" + std::to_string(i)).c_str());
                    if (step.empty())
                        break;
                    c.stepSounds.push_back(step);
                }
            }
        if (c.particles < 0)
            if (const TiXmlElement* e = m->FirstChildElement("Particles"))
                if (!ReadInt(e, "logo", c.particles, file + ": <Particles>", error))
                    return false;
    }
    return true;
}

} // namespace

ProgressMeter::ProgressMeter()
    : logo(std::make_unique<CustomEffect>())
{
}

ProgressMeter::~ProgressMeter()
{
    if (logo)
        logo->mParticles = nullptr;
}

ImageSource& ProgressMeter::Images()
{
    return imageSource ? *imageSource : GetResourceImages();
}

bool ProgressMeter::LoadFromXml(const std::string& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        lastError = path + ": the file does not load or does not parse";
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    return LoadFromElement(document.RootElement(), path);
}

bool ProgressMeter::LoadFromElement(const TiXmlElement* root, const std::string& path)
{
    if (!root || std::string(root->Value()) != "PowerUp" || !root->FirstChildElement("ProgressMeter")) {
        lastError = path + ": <PowerUp> root with a <ProgressMeter> child expected";
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    MeterConfig c;
    if (!ReadConfig(root, path, c, lastError)) {
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    lastError.clear();

    Clear();
    SetPosition(c.x, c.y, false);
    pointsToStart = c.toStart;
    pointsToWork = c.toWork;
    pointsPlus = c.plus;
    pointsMinus = c.minus;
    actionsAmount = c.amount;
    timeLimit = c.timeLimit;

    ClearAnimations();
    for (const wchar_t* id : { L"LOGO", L"BAR_BACK", L"BAR_METER" }) {
        auto found = c.pictures.find(id);
        if (found == c.pictures.end() || found->second.image.empty())
            continue;
        SharedImageRef image = Images().GetImageResource(found->second.image);
        if (!image)
            continue;
        const ImageObjectDesc& d = found->second;
        if (d.id == L"LOGO")
            logo->AddAnimationById(image, d.x, d.y, 1.0f, false);
        else
            AddAnimationById(image, d.x, d.y, 1.0f, false);
    }
    denominations = c.denominations;
    for (const MeterConfig::Action& a : c.actions)
        if (!actionIndexByName.count(a.id))
            AddAction(a.id, a.active, a.resets);
    if (c.hasCommand)
        command = c.command;
    if (c.hasSound) {
        startSound = c.startSound;
        endSound = c.endSound;
        stepSounds = c.stepSounds;
    }
    logo->mParticles = nullptr;
    logoParticles.reset();
    if (c.particles >= 0)
        logoParticles = ZelEffectParticles::Wrap(CloneParticleTemplate(c.particles));
    logo->mParticles = logoParticles.get();
    Redraw();
    return true;
}

void ProgressMeter::Reset()
{
    ProgressBar::Reset();
    state = STATE_CHARGING;
    workStarted = false;
    points = 0;
    work = 0;
    chainsCompleted = 0;
}

void ProgressMeter::Clear()
{
    Reset();
    logo->ClearAnimations();
    ClearAnimations();
    workStartedPending = false;
    finishedPending = false;
    actionChains.clear();
    actionActive.clear();
    actionResets.clear();
    actionIndexByName.clear();
    actionNameByIndex.clear();
    pointsToStart = 10;
    pointsToWork = 20;
    pointsPlus = 1;
    pointsMinus = 1;
    actionsAmount = 3;
    denominations.clear();
    SetCurrentAlpha(0);
}

void ProgressMeter::SetParams(int toStart, int toWork, int plus, int minus, int amount)
{
    pointsToStart = toStart > 0 ? toStart : 1;
    pointsToWork = toWork > 0 ? toWork : 1;
    pointsPlus = plus > 0 ? plus : 1;
    pointsMinus = minus > 0 ? minus : 0;
    actionsAmount = amount;
}

void ProgressMeter::AddAction(const std::wstring& name, bool active, bool resets)
{
    actionActive.push_back(active);
    actionResets.push_back(resets);
    actionChains.resize(actionActive.size());
    const int index = static_cast<int>(actionActive.size()) - 1;
    actionIndexByName[name] = index;
    actionNameByIndex[index] = name;
}

void ProgressMeter::SetActionActive(int index, bool active)
{
    if (index >= 0 && static_cast<size_t>(index) < actionActive.size())
        actionActive[static_cast<size_t>(index)] = active;
}

void ProgressMeter::SetActionResets(int index, bool resets)
{
    if (index >= 0 && static_cast<size_t>(index) < actionResets.size())
        actionResets[static_cast<size_t>(index)] = resets;
}

void ProgressMeter::OnActionByName(const std::wstring& name)
{
    auto found = actionIndexByName.find(name);
    if (found != actionIndexByName.end())
        OnAction(found->second);
}

void ProgressMeter::OnAction(int index)
{
    if (index < 0)
        return;
    const size_t i = static_cast<size_t>(index);
    if (i < actionActive.size() && !actionActive[i] && !actionResets[i])
        return;
    if (i >= actionChains.size())
        return;
    for (size_t other = 0; other < actionChains.size(); ++other)
        if (other != i && !actionChains[other].empty()) {
            ClearAllChains();
            break;
        }
    if (i >= actionActive.size() || !actionActive[i])
        return;
    actionChains[i].push_back(1);
    if (static_cast<int>(actionChains[i].size()) < actionsAmount)
        return;
    ++chainsCompleted;
    chainCompletedPending = true;
    ClearAllChains();
    AddPoints();
}

void ProgressMeter::ClearAllChains()
{
    for (auto& chain : actionChains)
        chain.clear();
}

void ProgressMeter::AddPoints()
{
    if (finishedPending)
        return;
    if (state == STATE_WORKING) {
        work = std::min(work + pointsPlus, pointsToWork);
        return;
    }
    if (GetAlpha() == 0)
        Show();
    points = std::min(points + pointsPlus, pointsToStart);
    barColor = kChargingColor;
    SetFraction(pointsToStart > 0 ? static_cast<float>(points) / static_cast<float>(pointsToStart) : 0.0f);
    if (points >= pointsToStart)
        StartWork();
    else
        SetPulse(true, 350, 1.2f, 1);
}

void ProgressMeter::StartWork()
{
    if (GetAlpha() == 0)
        Show();
    ClearAllChains();
    work = pointsToWork;
    points = 0;
    barColor = kWorkingColor;
    SetFraction(pointsToWork > 0 ? static_cast<float>(work) / static_cast<float>(pointsToWork) : 0.0f);
    secondTimer.SetPeriod(1000);
    state = STATE_WORKING;
    finishedPending = false;
    SetPulse(true, 500, 1.3f, 2);
    logo->Start(0, 0);
    ++rushCount;
}

void ProgressMeter::Update()
{
    ProgressBar::Update();
    logo->Update();
    if (state != STATE_WORKING)
        return;
    if (!workStarted) {
        if (!IsPulsing()) {
            workStarted = true;
            workStartedPending = true;
        }
        return;
    }
    if (work == 0 || !secondTimer.Tick())
        return;
    work = std::max(work - pointsMinus, 0);
    if (pointsToStart != 0) {
        barColor = kWorkingColor;
        SetFraction(pointsToWork > 0 ? static_cast<float>(work) / static_cast<float>(pointsToWork) : 0.0f);
    }
    if (work != 0)
        return;
    Reset();
    if (pointsToStart != 0) {
        barColor = kChargingColor;
        SetFraction(static_cast<float>(points) / static_cast<float>(pointsToStart));
    }
    finishedPending = true;
    ClearAllChains();
}

void ProgressMeter::Draw(Graphics* g)
{
    ProgressBar::Draw(g);
    logo->Draw(g);
}

int ProgressMeter::GetDenomination(int stepIndex) const
{
    if (denominations.empty())
        return 0;
    if (stepIndex < 0) {
        const int base = state == STATE_CHARGING ? points : work;
        stepIndex = pointsPlus > 0 ? static_cast<int>(static_cast<float>(base) / static_cast<float>(pointsPlus)) : 0;
    }
    auto found = denominations.find(stepIndex);
    return found != denominations.end() ? found->second : denominations.begin()->second;
}

void ProgressMeter::SetDenomination(int stepIndex, int value)
{
    if (stepIndex >= 0)
        denominations[stepIndex] = value;
}

void ProgressMeter::Show()
{
    FadeIn();
}
void ProgressMeter::Hide()
{
    FadeOut();
}

bool ProgressMeter::IsLogoVisible() const
{
    return logo && logo->IsVisible();
}

int ProgressMeter::CurrentChainLength() const
{
    for (const auto& chain : actionChains)
        if (!chain.empty())
            return static_cast<int>(chain.size());
    return 0;
}

bool ProgressMeter::NoChainInProgress() const
{
    return CurrentChainLength() == 0;
}

bool ProgressMeter::TakeChainCompleted()
{
    const bool was = chainCompletedPending;
    chainCompletedPending = false;
    return was;
}

bool ProgressMeter::TakeWorkStarted()
{
    const bool was = workStartedPending;
    workStartedPending = false;
    return was;
}

bool ProgressMeter::TakeFinished()
{
    const bool was = finishedPending;
    finishedPending = false;
    if (was)
        Hide();
    return was;
}

} // namespace Brio
