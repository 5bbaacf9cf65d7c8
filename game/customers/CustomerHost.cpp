// The customers' registered hosts, their sound and image sources and the generator.
#include "game/customers/CustomerHost.h"

#include "framework/resources/CSoundManager.h"
#include "game/objects/ImageSource.h"

namespace Brio {

namespace {

CustomerManagerHost* gManagerHost = nullptr;
CustomerScreenHost* gScreenHost = nullptr;
CustomerLevelHost* gLevelHost = nullptr;
CustomerEquipmentHost* gEquipmentHost = nullptr;
CustomerSounds* gSounds = nullptr;
ImageSource* gImages = nullptr;
uint32_t gRandomState = 1;

class SoundManagerSounds : public CustomerSounds
{
public:
    void PlaySound(const std::string& name) override { GetCSoundManager().PlaySound(name, false); }
    void PlaySoundNoPause(const std::string& name) override { GetCSoundManager().PlaySoundNoPause(name, false); }
};

} // namespace

void SetCustomerManagerHost(CustomerManagerHost* host) { gManagerHost = host; }
CustomerManagerHost* GetCustomerManagerHost() { return gManagerHost; }
void SetCustomerScreenHost(CustomerScreenHost* host) { gScreenHost = host; }
CustomerScreenHost* GetCustomerScreenHost() { return gScreenHost; }
void SetCustomerLevelHost(CustomerLevelHost* host) { gLevelHost = host; }
CustomerLevelHost* GetCustomerLevelHost() { return gLevelHost; }
void SetCustomerEquipmentHost(CustomerEquipmentHost* host) { gEquipmentHost = host; }
CustomerEquipmentHost* GetCustomerEquipmentHost() { return gEquipmentHost; }
void SetCustomerSounds(CustomerSounds* sounds) { gSounds = sounds; }

CustomerSounds& GetCustomerSounds()
{
    static SoundManagerSounds manager;
    return gSounds ? *gSounds : manager;
}

void SetCustomerImageSource(ImageSource* images) { gImages = images; }
ImageSource& GetCustomerImages() { return gImages ? *gImages : GetResourceImages(); }

// The classic linear congruential step, in unsigned arithmetic so that it wraps.
int GameRand()
{
    gRandomState = gRandomState * 214013u + 2531011u;
    return static_cast<int>((gRandomState >> 16) & 0x7FFFu);
}

void SeedGameRand(unsigned seed) { gRandomState = seed; }

} // namespace Brio
