#pragma once
// A customer who keeps the bakery's TV on her favourite channel (her customer's TV
// preference) while she is there. Depends on the behaviour base and the TV as the
// equipment host offers it.

#include "game/customers/CustomerHost.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Lena : public UniqueData, public UDDummy<Lena>, public TvChanelListener
{
public:
    Lena() : UniqueData(L"Lena") {}
    Lena(const Lena& other) : UniqueData(), UDDummy<Lena>(), TvChanelListener() { Assign(other); }
    ~Lena() override;
    using UniqueData::Assign;
    virtual void Assign(const Lena& other);
    int GetFavoriteChanel() override { return mFavoriteChanelID; }

    void OnTimer() override {}
    void Attach(Customer* customer) override;
    // False without "favoriteChanelID".
    bool Load(const TiXmlElement* element) override;
    void SetDone() override;
    bool OnEnter() override;

private:
    int32_t mFavoriteChanelID = 0;
    // Weak: the TV may go first; she unregisters herself when done or gone.
    std::weak_ptr<CustomerTv> mTv;
};

} // namespace Brio
