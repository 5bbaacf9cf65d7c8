// The demo day of every guest, played headless on the real third-person manager at
// 100 updates a second: a scripted heroine answers each customer request after a
// fixed walk, a scripted player clicks, collects, moves one customer and ends the
// tutorial. The trace of commands, sounds and customer states must show every one of
// the 26 behaviours at work, the day must account for every customer made and empty
// the bakery, and the same seed must give the same trace.
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/StringUtils.h"
#include "game/customers/behaviours/Cameraman.h"
#include "game/customers/behaviours/CopyOrder.h"
#include "game/customers/behaviours/DCWatcher.h"
#include "game/customers/behaviours/Disliker.h"
#include "game/customers/behaviours/Dude.h"
#include "game/customers/behaviours/Fireman.h"
#include "game/customers/behaviours/FortuneTeller.h"
#include "game/customers/behaviours/Freezer.h"
#include "game/customers/behaviours/HeartGiver.h"
#include "game/customers/behaviours/HeartRemover.h"
#include "game/customers/behaviours/Jack.h"
#include "game/customers/behaviours/Lena.h"
#include "game/customers/behaviours/MenuHelper.h"
#include "game/customers/behaviours/MiraLover.h"
#include "game/customers/behaviours/MoneyGrabber.h"
#include "game/customers/behaviours/Mutator.h"
#include "game/customers/behaviours/Ninja.h"
#include "game/customers/behaviours/Pirate.h"
#include "game/customers/behaviours/Politician.h"
#include "game/customers/behaviours/SRStarter.h"
#include "game/customers/behaviours/ScenarioHolder.h"
#include "game/customers/behaviours/SomebodyLover.h"
#include "game/customers/behaviours/Stuntman.h"
#include "game/customers/behaviours/Tutorialman.h"
#include "game/customers/behaviours/Twiner.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/customers/behaviours/Vip.h"
#include "game/food/ProductManager.h"
#include "game/objects/SceneHost.h"
#include "libCore/Xml/XmlDocument.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <typeinfo>

namespace Brio {
namespace {

using testing_customers::OrderDouble;
using testing_customers::SceneDouble;
using testing_customers::SublevelDouble;
using testing_customers::TrayDouble;

class AnyImage : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override { return id.empty() ? nullptr : image; }
    std::shared_ptr<MemoryImage> image = testing_food::CelImage(64, 128, 4, 0xFF8040C0u);
};

using Trace = std::vector<std::string>;

// The registry key of a behaviour's class.
std::string KeyOf(const UniqueData& b)
{
#define BRIO_KEY(T, key)                                                                                               \
    if (dynamic_cast<const T*>(&b))                                                                                    \
        return key;
    BRIO_KEY(Vip, "VIP") BRIO_KEY(DCWatcher, "DCWatcher") BRIO_KEY(MiraLover, "MiraLover")
    BRIO_KEY(Politician, "Politician") BRIO_KEY(ScenarioHolder, "ScenarioHolder") BRIO_KEY(HeartGiver, "HeartGiver")
    BRIO_KEY(FortuneTeller, "FortuneTeller") BRIO_KEY(Cameraman, "Cameraman") BRIO_KEY(Stuntman, "Stuntman")
    BRIO_KEY(Fireman, "Fireman") BRIO_KEY(Jack, "Jack") BRIO_KEY(Disliker, "Disliker")
    BRIO_KEY(HeartRemover, "HeartRemover") BRIO_KEY(SomebodyLover, "SomebodyLover")
    BRIO_KEY(Tutorialman, "Tutorialman") BRIO_KEY(SRStarter, "SRStarter") BRIO_KEY(MoneyGrabber, "MoneyGrabber")
    BRIO_KEY(Ninja, "Ninja") BRIO_KEY(Dude, "Dude") BRIO_KEY(Freezer, "Freezer") BRIO_KEY(Lena, "Lena")
    BRIO_KEY(MenuHelper, "MenuHelper") BRIO_KEY(Mutator, "Mutator") BRIO_KEY(Pirate, "Pirate")
    BRIO_KEY(CopyOrder, "CopyOrder") BRIO_KEY(Twiner, "Twiner")
#undef BRIO_KEY
    return "?";
}

class Tv : public CustomerTv
{
public:
    void AddChanelListener(TvChanelListener* listener) override
    {
        trace->push_back("tv listener channel " + std::to_string(listener->GetFavoriteChanel()));
    }
    void RemoveChanelListener(TvChanelListener*) override {}
    Trace* trace = nullptr;
};

class Equipment : public testing_customers::RecordingEquipment
{
public:
    std::shared_ptr<CustomerTv> FindTV() override { return tvShared; }
    std::shared_ptr<Tv> tvShared = std::make_shared<Tv>();
    Tv& tv = *tvShared;
};

// The play screen's side of the objects that take themselves off its scene.
class Removals : public SceneHost
{
public:
    explicit Removals(SceneDouble& s) : scene(s) { SetSceneHost(this); }
    ~Removals() override { SetSceneHost(nullptr); }
    void QueueRemoveFromActiveScene(ImageObject* object) override { queued.push_back(object); }
    bool HasActiveScreen() override { return true; }
    void InvalidateGoalLabels() override {}
    void RefreshGoalLabels() override {}
    void Run()
    {
        for (ImageObject* object : queued)
            scene.scene.RemoveByPointer(object);
        queued.clear();
    }
    SceneDouble& scene;
    std::vector<ImageObject*> queued;
};

class Sounds : public CustomerSounds
{
public:
    Sounds() { SetCustomerSounds(this); }
    ~Sounds() override { SetCustomerSounds(nullptr); }
    void PlaySound(const std::string& name) override { trace->push_back("sound " + name); }
    void PlaySoundNoPause(const std::string& name) override { trace->push_back("sound " + name); }
    Trace* trace = nullptr;
};

// Records every command a customer sends, and carries out the heroine's requests
// after her walk.
class Heroine : public CommandHandler
{
public:
    explicit Heroine(Trace& t) : trace(t)
    {
        for (const wchar_t* name : {L"mira_command", L"served_plus", L"customer_lost", L"start_rush",
                 L"tutorial_notify", L"icon_state", L"cutomer_hearts"})
            GetCommandListener().RegisterCommand(name, this);
    }
    ~Heroine() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        trace.push_back("command " + ToString(name) + "(" + ToString(args) + ")");
        const CommandArgs call(name, args);
        if (name == L"mira_command" && call.GetArg(0) == L"customer")
            requests.push_back({step + kWalk, call.GetArg(1), call.GetArgInt(2)});
    }
    // The requests whose walk has ended.
    void Arrive()
    {
        while (!requests.empty() && requests.front().due <= step) {
            const Request r = requests.front();
            requests.pop_front();
            CustomerManager* manager = GetCustomerManager();
            auto* tps = dynamic_cast<TPSCustomer*>(manager ? manager->FindCustomerById(r.seat).get() : nullptr);
            if (!tps)
                continue;
            if (r.action == L"want_menu") {
                tps->GiveMenu();
            } else if (r.action == L"get") {
                auto items = tps->GetOrderItems();
                if (!items.empty() && items.front())
                    tps->Treat(std::make_shared<BakeryProduct>(*items.front()));
            } else if (r.action == L"get_the_money") {
                tps->Customer::TakeMoney();
            }
        }
    }
    static constexpr int kWalk = 150;
    struct Request
    {
        int due;
        std::wstring action;
        int seat;
    };
    Trace& trace;
    std::deque<Request> requests;
    int step = 0;
};

// What the trace knows of one customer; a change of any field is a line.
struct Look
{
    std::map<std::string, std::string> fields;
};

std::map<std::string, std::string> LookAt(Customer& c)
{
    std::map<std::string, std::string> f;
    f["state"] = std::to_string(c.GetState());
    f["hearts"] = std::to_string(c.GetHearts());
    f["locked"] = std::to_string(c.IsLocked());
    f["frozen"] = std::to_string(c.IsFrozen());
    f["smoked"] = std::to_string(c.IsSmoked());
    f["fond"] = std::to_string(c.IsMiraLover());
    f["jack"] = std::to_string(c.IsJackDelirium());
    f["dude"] = std::to_string(c.IsDudeDelirium() && c.GetDelirium() != nullptr);
    f["double"] = std::to_string(c.GetChildCustomer() != nullptr);
    f["menu"] = std::to_string(c.HasMenu());
    f["template"] = ToString(c.GetTemplateName());
    if (auto vip = c.FindUniqueData<Vip>())
        f["locking"] = std::to_string(vip->IsLocking());
    if (auto holder = c.FindUniqueData<ScenarioHolder>())
        f["held"] = std::to_string(!holder->IsReleased());
    if (auto tutorial = c.FindUniqueData<Tutorialman>())
        f["held"] = std::to_string(!tutorial->IsReleased());
    if (auto remover = c.FindUniqueData<HeartRemover>())
        f["armed"] = std::to_string(remover->GetCountdown().IsRunning());
    if (auto* tps = dynamic_cast<TPSCustomer*>(&c))
        if (!tps->GetFrontOrderPart().empty() && tps->GetFrontOrderPart().front())
            f["order"] = ToString(tps->GetFrontOrderPart().front()->GetProductName());
    return f;
}

struct DayResult
{
    Trace trace;
    int made = 0;
    int joined = 0;
    int served = 0;
    int unserved = 0;
    unsigned left = 0;
    size_t sceneObjects = 0;
    bool ended = false;
    std::wstring standProduct;
};

DayResult PlayDay(unsigned seed)
{
    DayResult result;
    Trace& trace = result.trace;
    AnyImage images;
    SetCustomerImageSource(&images);
    SeedGameRand(seed);
    std::srand(seed); // the catalogue's cake components
    RegisterUniqueDataTypes();
    testing_customers::RecordingScreen tutorialGate;
    testing_customers::RecordingLevel level;
    Equipment equipment;
    equipment.tv.trace = &trace;
    Sounds sounds;
    sounds.trace = &trace;
    SceneDouble scene;
    Removals removals(scene);
    SublevelDouble sublevel;
    OrderDouble orders;
    orders.phone = true;
    // Nothing a previous day queued reaches this one.
    GetCommandListener().Update();
    Heroine heroine(trace);
    GetProductManager()->LoadProducts(L"Data/Resources/Products/Bakery/", {}, images);
    // The display stand holds one frosted sponge, which the order watcher always takes.
    auto stand = GetProductManager()->CreateFromComponent(L"frosting", L"Pink");
    if (stand)
        result.standProduct = stand->GetProductName();
    orders.trays.push_back(std::make_shared<TrayDouble>(stand));

    TPSCustomerManager manager;
    CustomerManager::GetTables().SetManifestParser([](const std::string&) { return true; });
    manager.LoadCustomerTemplates();
    manager.LoadCustomerDifficulties();
    manager.LoadBubbleTemplates();
    manager.LoadBoxTemplates();
    TiXmlDocument day;
    LoadXmlDocument(L"Data/Resources/Customers/Sublevels/EveryGuest.xml", day);
    const TiXmlElement* root = day.RootElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement("Customer") : nullptr; e;
         e = e->NextSiblingElement("Customer")) {
        auto prototype = std::make_shared<CustomerPrototype>();
        if (prototype->Load(e, false))
            sublevel.sublevel.prototypes.push_back(prototype);
    }
    if (root)
        root->QueryIntAttribute("maxCustomerCount", &sublevel.sublevel.maxCustomerCount);
    scene.spots = testing_customers::SixSeatLayout();
    scene.hasTutorial = true;
    SetCustomerManager(&manager);
    manager.SetupWorkSpots(L"");
    manager.StartCurrentSublevel();
    manager.Activate(true);
    manager.SetLoopArrivals(false);
    manager.Start();

    std::map<Customer*, std::pair<int, std::map<std::string, std::string>>> known;
    std::set<Customer*> joined;
    std::map<Customer*, int> arrival;
    std::vector<CustomerPtr> everyone; // kept, so that no address is reused within the day
    int nextId = 0;
    bool started = true, tutorial = true, moved = false, pirateScared = false, copied = false,
         stolen = false, linked = false;
    const size_t prototypes = sublevel.sublevel.prototypes.size();
    const int limit = 100 * 900;
    for (int step = 0; step < limit; ++step) {
        heroine.step = step;
        const size_t before = trace.size();
        removals.Run();
        scene.scene.Update();
        manager.Update();
        GetCommandListener().Update();
        heroine.Arrive();
        for (size_t i = before; i < trace.size(); ++i) {
            pirateScared = pirateScared || trace[i] == "sound SOUND_ID_PIRATESCARE";
            copied = copied || trace[i] == "sound SOUND_ID_MATCHORDER";
            stolen = stolen || trace[i] == "sound SOUND_ID_STEAL";
            linked = linked || trace[i] == "sound SOUND_ID_CUPID_LINK";
        }
        if (manager.IsStarted() != started) {
            started = manager.IsStarted();
            trace.push_back(std::string("arrivals ") + (started ? "started" : "stopped"));
        }
        for (const CustomerPtr& c : manager.GetCustomers()) {
            if (!c)
                continue;
            auto it = known.find(c.get());
            if (it == known.end()) {
                it = known.emplace(c.get(), std::make_pair(nextId++, std::map<std::string, std::string>())).first;
                everyone.push_back(c);
                arrival[c.get()] = step;
                ++result.made;
            }
            std::string keys;
            for (const auto& b : c->GetUniqueData())
                keys += KeyOf(*b) + ",";
            const auto look = LookAt(*c);
            auto& last = it->second.second;
            for (const auto& [field, value] : look) {
                auto old = last.find(field);
                if (old != last.end() && old->second == value)
                    continue;
                std::string line = "#" + std::to_string(it->second.first) + " {" + keys + "} " + field + "=" + value;
                if (field == "hearts" && old != last.end())
                    line += " (" + std::to_string(std::stoi(value) - std::stoi(old->second)) + ")";
                trace.push_back(line);
            }
            last = look;
        }
        for (const CustomerPtr& c : everyone)
            if (c->IsLinked() && joined.insert(c.get()).second)
                trace.push_back("#" + std::to_string(known[c.get()].first) + " joined its partner");
        // The tutorial ends once its stretch has come and gone.
        if (tutorial && manager.GetArrivalIndex() >= 3 && step >= 100 * 25) {
            tutorial = false;
            scene.hasTutorial = false;
            manager.RemoveScenarioBehaviours();
            trace.push_back("tutorial over");
        }
        // The player: every second she clicks each customer she means to serve that
        // has waited three seconds, every three seconds she collects the piles; once she
        // moves the disliker next to a girl.
        auto besidePirate = [&](Customer& c) {
            for (const CustomerPtr& n : manager.GetNeighbours(&c))
                if (n && n->FindUniqueData<Pirate>())
                    return true;
            return false;
        };
        if (step % 100 == 0)
            for (const CustomerPtr& c : manager.GetCustomers()) {
                if (!c || c->IsInactive() || c->GetMoneyPile() || step - arrival[c.get()] < 300)
                    continue;
                if (c->FindUniqueData<HeartRemover>())
                    continue; // left to lose its patience
                // The pirate and those beside it wait until it has scared someone.
                if (!pirateScared && (c->FindUniqueData<Pirate>() || besidePirate(*c)))
                    continue;
                // Those whose behaviour needs time wait until it has acted.
                if ((c->GetCopyOrder() && c->HasMenu() && !copied) || (c->FindUniqueData<MoneyGrabber>() && !stolen)
                    || (c->FindUniqueData<Twiner>() && !linked))
                    continue;
                if (c->FindUniqueData<Vip>() && !c->FindUniqueData<Vip>()->IsLocking() && !c->HasMenu())
                    continue; // she lets the Vip wait until it locks the others
                c->Serve();
            }
        if (step % 300 == 0)
            for (const CustomerPtr& c : manager.GetCustomers())
                if (c && c->GetMoneyPile())
                    c->TakeMoney();
        if (!moved)
            for (const CustomerPtr& c : manager.GetCustomers()) {
                if (!c || !c->FindUniqueData<Disliker>() || c->IsInactive())
                    continue;
                const int own = c->GetSeatIndex();
                for (int seat = 0; seat < 6 && !moved; ++seat) {
                    const CustomerPtr at = manager.GetCustomerAt(static_cast<size_t>(seat));
                    if (seat == own || (at && (at->IsInactive() || at->IsOrderComplete())))
                        continue;
                    for (int side : {seat - 1, seat + 1}) {
                        const CustomerPtr n = side >= 0 && side < 6 && side != own
                            ? manager.GetCustomerAt(static_cast<size_t>(side))
                            : nullptr;
                        if (n && !n->IsInactive() && WStringToLower(n->GetTemplateName()) == L"girl" && !moved) {
                            moved = manager.MoveCustomerToSeat(c, seat);
                            trace.push_back("moved the disliker to seat " + std::to_string(seat));
                        }
                    }
                }
            }
        if (static_cast<size_t>(manager.GetArrivalIndex()) == prototypes && manager.GetCustomerCount() == 0
            && manager.GetLeaving().empty() && manager.GetArrivalQueue().empty()) {
            result.ended = true;
            break;
        }
    }
    GetCommandListener().Update();
    result.joined = static_cast<int>(joined.size());
    result.served = manager.GetServedLeavers();
    result.unserved = manager.GetUnservedLeavers();
    result.left = manager.GetCustomerCount();
    removals.Run();
    result.sceneObjects = scene.scene.GetCount();
    for (ImageObject* o : scene.scene.GetObjects())
        result.trace.push_back(std::string("left on the scene: ") + typeid(*o).name());
    SetCustomerManager(nullptr);
    everyone.clear();
    manager.ClearAll();
    manager.ClearBubbleTemplates();
    CustomerManager::GetBoxTemplate().reset();
    CustomerManager::GetTables().SetManifestParser(nullptr);
    GetProductManager()->Clear();
    SetCustomerImageSource(nullptr);
    return result;
}

bool Has(const Trace& trace, const std::string& a, const std::string& b = std::string())
{
    for (const std::string& line : trace)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
            return true;
    return false;
}

TEST(ScriptedDayTest, EveryBehaviourActsAndTheDayAccountsForEveryCustomer)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
    const DayResult day = PlayDay(11);
    const DayResult again = PlayDay(11);
    std::filesystem::current_path(previous);

    EXPECT_EQ(GetUniqueDataRegistrySize(), 26u);
    ASSERT_TRUE(day.ended) << "the day never emptied";
    EXPECT_EQ(day.left, 0u);
    EXPECT_EQ(day.sceneObjects, 0u) << "everyone's sprites, bubbles, piles and boxes are gone";
    EXPECT_EQ(day.made, 29) << "thirty guests, one of them on the phone";
    EXPECT_EQ(day.served + day.unserved, day.made - day.joined) << "a joined partner leaves with its pair";
    EXPECT_EQ(day.joined, 1);
    EXPECT_GT(day.unserved, 0) << "the heart remover is left to go";

    const std::string order = "order=" + ToString(day.standProduct);
    struct Mark
    {
        const char* key;
        std::string a, b;
    };
    const Mark marks[] = {
        {"VIP", "{VIP,", "locking=1"},
        {"DCWatcher", "{DCWatcher,", order},
        {"MiraLover", "{MiraLover,", "fond=1"},
        {"Politician", "sound SOUND_ID_POLITICIANHEART", ""},
        {"ScenarioHolder", "{ScenarioHolder,", "held=1"},
        {"HeartGiver", "{HeartGiver,", "state=11"},
        {"FortuneTeller", "{FortuneTeller,", "state=11"},
        {"Cameraman", "sound SOUND_ID_FILMING", ""},
        {"Stuntman", "{Stuntman,", "state=11"},
        {"Fireman", "sound SOUND_ID_FIREMAN", ""},
        {"Jack", "{Jack,", "jack=1"},
        {"Disliker", "{Disliker,", "(-2)"},
        {"HeartRemover", "{HeartRemover,", "armed=1"},
        {"SomebodyLover", "{SomebodyLover,", "state=0"},
        {"Tutorialman", "{Tutorialman,", "held=1"},
        {"SRStarter", "command start_rush", ""},
        {"MoneyGrabber", "sound SOUND_ID_STEAL", ""},
        {"Ninja", "sound SOUND_ID_NINJASMOKE", ""},
        {"Dude", "{Dude,", "dude=1"},
        {"Freezer", "frozen=1", ""},
        {"Lena", "tv listener channel 3", ""},
        {"MenuHelper", "{MenuHelper,", "state=1"}, // 11 or 12: it turns to its side
        {"Mutator", "sound SOUND_ID_TRANSFORM", ""},
        {"Pirate", "sound SOUND_ID_PIRATESCARE", ""},
        {"CopyOrder", "sound SOUND_ID_MATCHORDER", ""},
        {"Twiner", "sound SOUND_ID_CUPID_LINK", ""},
    };
    EXPECT_EQ(std::size(marks), 26u);
    for (const Mark& m : marks)
        EXPECT_TRUE(Has(day.trace, m.a, m.b)) << m.key;
    EXPECT_TRUE(Has(day.trace, "{MenuHelper,", "state=11") || Has(day.trace, "{MenuHelper,", "state=12"));
    EXPECT_TRUE(Has(day.trace, "arrivals stopped"));
    EXPECT_TRUE(Has(day.trace, "tutorial over"));
    EXPECT_TRUE(day.trace == again.trace) << "the same seed plays the same day";
    if (const char* dump = std::getenv("BRIO_DAY_TRACE")) {
        std::FILE* out = std::fopen(dump, "w");
        for (const std::string& line : day.trace)
            std::fprintf(out, "%s\n", line.c_str());
        std::fprintf(out, "==== again\n");
        for (const std::string& line : again.trace)
            std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

} // namespace
} // namespace Brio
