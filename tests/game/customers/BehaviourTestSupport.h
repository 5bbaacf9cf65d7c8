#pragma once
// A bakery of a few seated customers for the behaviour and effect tests: a manager
// double that knows the customers, their seats, who is available and the effect
// templates, over the recording hosts of the customer tests; plus helpers to make
// customers with special animations and behaviours from element text.
#include "framework/app/StringUtils.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/customers/effects/CustomerEffectTemplates.h"
#include "tests/game/customers/RecordingCustomerHosts.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

namespace Brio::testing_customers {

class BehaviourManager : public RecordingManager
{
public:
    std::vector<std::shared_ptr<Customer>> GetCustomers() override { return customers; }
    std::vector<std::shared_ptr<Customer>> GetNeighbours(Customer* c) override
    {
        std::vector<std::shared_ptr<Customer>> out;
        for (const auto& other : customers)
            if (other.get() != c && !gone.count(other.get()) && std::abs(other->GetSeatIndex() - c->GetSeatIndex()) == 1)
                out.push_back(other);
        return out;
    }
    bool IsCustomerAvailable(const Customer* c) override
    {
        if (gone.count(c))
            return false;
        for (const auto& other : customers)
            if (other.get() == c || other->GetChildCustomer().get() == c)
                return true;
        return false;
    }
    bool ForgetCustomer(Customer* c) override
    {
        forgotten.push_back(c);
        return true;
    }
    std::shared_ptr<CustomerTemplate> FindTemplate(const std::wstring& name) override
    {
        auto it = templates.find(name);
        return it == templates.end() ? nullptr : it->second;
    }
    std::shared_ptr<CustomerProperties> GetDifficulty(int n) override
    {
        auto it = difficulties.find(n);
        return it == difficulties.end() ? nullptr : it->second;
    }
    std::shared_ptr<Ice> GetIce() override { return effects.GetIce(); }
    std::shared_ptr<CustomerLocker> GetCustomerLocker() override { return effects.GetCustomerLocker(); }
    std::shared_ptr<Mutation> GetMutation() override { return effects.GetMutation(); }
    std::shared_ptr<Delirium> GetDudeDelirium() override { return effects.GetDudeDelirium(); }
    void RebuildMutatedOrder(Customer* c) override { rebuilt.push_back(c); }

    std::vector<std::shared_ptr<Customer>> customers;
    std::set<const Customer*> gone;
    std::vector<Customer*> forgotten;
    std::vector<Customer*> rebuilt;
    std::map<std::wstring, std::shared_ptr<CustomerTemplate>> templates;
    std::map<int, std::shared_ptr<CustomerProperties>> difficulties;
    CustomerEffectTemplates effects;
};

// A behaviour from element text through the registry.
inline UniqueDataPtr MakeBehaviour(const std::string& text)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    return CreateUniqueData(doc.RootElement());
}

class BakeryFixture
{
public:
    BakeryFixture()
    {
        SetCustomerImageSource(&images);
        SeedGameRand(1);
        RegisterUniqueDataTypes();
    }
    ~BakeryFixture()
    {
        // The customers go while the hosts are there.
        manager.customers.clear();
        SetCustomerImageSource(nullptr);
    }

    // A waiting customer on seat `seat`, standing at x = 100 * seat, with hearts and
    // one soup to order, its special animations `special` and `special2` seconds long.
    std::shared_ptr<Customer> Seat(int seat, int hearts = 3, const std::wstring& name = L"Girl",
        float special = 0.5f, float special2 = 0.5f)
    {
        auto c = std::make_shared<Customer>();
        CustomerProperties p;
        p.startHearts = hearts;
        p.heartRate = 1000.0f;
        p.menuRate = 2.0f;
        p.tip = 1.0f;
        c->SetProperties(p);
        c->SetTemplateName(name);
        c->SetSeatIndex(seat);
        c->SetPosition(100 * seat, 300);
        c->SetAnimations(SpecialAnimations(special, special2));
        c->AddOrderPart({testing_food::MakeFood(L"Soup")});
        c->SetState(8, false);
        manager.customers.push_back(c);
        return c;
    }

    // States 1, 11 and 12 with cels of 0.1 s.
    CustomerAnimationMap SpecialAnimations(float special, float special2)
    {
        CustomerAnimationMap sets;
        const std::pair<const char*, float> states[] = {{"ID_IDLE", 0.4f}, {"ID_SPECIAL", special},
            {"ID_SPECIAL2", special2}};
        for (auto [id, seconds] : states) {
            const int frames = static_cast<int>(seconds * 10.0f + 0.5f);
            const std::wstring image = L"IMG_" + ToWString(id) + L"_" + std::to_wstring(frames);
            // Customers already seated keep drawing the picture they have.
            if (!images.images.count(image))
                images.images[image] = testing_food::CelImage(20, 40, frames);
            TiXmlDocument doc;
            doc.Parse(("<Image id=\"" + std::string(id) + "\" image=\"" + ToString(image)
                       + "\"><Timing fps=\"10\"/></Image>")
                          .c_str());
            auto set = std::make_shared<CustomerAnimation>();
            set->Load(doc.RootElement());
            sets[set->GetState()] = set;
        }
        return sets;
    }

    template <typename T = UniqueData>
    std::shared_ptr<T> Give(Customer& c, const std::string& behaviour)
    {
        UniqueDataPtr b = MakeBehaviour(behaviour);
        c.AddUniqueData(b);
        return std::dynamic_pointer_cast<T>(b);
    }
    // The number of commands whose text holds `part`.
    size_t CountCommands(const std::vector<std::wstring>& sent, const std::wstring& part)
    {
        return static_cast<size_t>(std::count_if(
            sent.begin(), sent.end(), [&](const std::wstring& text) { return text.find(part) != std::wstring::npos; }));
    }
    static size_t CountSounds(const std::vector<std::string>& played, const std::string& name)
    {
        return static_cast<size_t>(std::count(played.begin(), played.end(), name));
    }

    // One update: the manager shows the animations its present customers deferred,
    // then every customer updates, as the screen runs them.
    void Update(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            auto deferred = std::move(manager.deferred);
            manager.deferred.clear();
            for (auto& [customer, state] : deferred)
                for (const auto& c : manager.customers)
                    if (c.get() == customer)
                        c->ShowStateAnimation(state);
            for (const auto& c : std::vector<std::shared_ptr<Customer>>(manager.customers))
                c->Update();
        }
    }

    BehaviourManager manager;
    RecordingScreen screen;
    RecordingLevel level;
    RecordingEquipment equipment;
    RecordingSounds sounds;
    testing_food::MapImages images;
    testing_objects::CommandRecorder commands{
        {L"served_plus", L"tutorial_notify", L"mira_command", L"customer_lost", L"start_rush", L"icon_state"}};
};

} // namespace Brio::testing_customers
