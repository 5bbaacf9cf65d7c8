// Loading the manager's effect templates.
#include "game/customers/effects/CustomerEffectTemplates.h"

#include "framework/app/StringUtils.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/Delirium.h"
#include "game/customers/effects/Ice.h"
#include "game/customers/effects/Mutation.h"

namespace Brio {

namespace {

// Loads into a fresh effect and keeps it only when it loaded.
template <typename T, typename Load>
bool Replace(std::shared_ptr<T>& slot, Load load)
{
    auto fresh = std::make_shared<T>();
    if (!load(*fresh))
        return false;
    slot = fresh;
    return true;
}

} // namespace

bool CustomerEffectTemplates::LoadIce(const std::wstring& file)
{
    return Replace(mIce, [&](Ice& ice) { return ice.Load(file); });
}

bool CustomerEffectTemplates::LoadIce() { return LoadIce(Ice::kDefaultFile); }

bool CustomerEffectTemplates::LoadMutation(const std::wstring& file)
{
    return Replace(mMutation, [&](Mutation& mutation) { return mutation.Load(file); });
}

bool CustomerEffectTemplates::LoadMutation() { return LoadMutation(Mutation::kDefaultFile); }

bool CustomerEffectTemplates::LoadCustomerLocker(const std::wstring& file)
{
    return Replace(mLocker, [&](CustomerLocker& locker) { return locker.Load(file); });
}

bool CustomerEffectTemplates::LoadCustomerLocker() { return LoadCustomerLocker(CustomerLocker::kBakeryFile); }

bool CustomerEffectTemplates::LoadDelirium(const std::wstring& file, std::shared_ptr<Delirium>& slot,
    const wchar_t* command)
{
    const std::wstring path = file.empty() ? std::wstring(Delirium::kDefaultFile) : file;
    if (!IsConfinedDataPath(path)) {
        OutputDebugStrF(L"%ls: file \"%ls\" is outside the data folder; template kept\n", command, path.c_str());
        return false;
    }
    return Replace(slot, [&](Delirium& delirium) { return delirium.Load(path); });
}

bool CustomerEffectTemplates::LoadDudeDelirium(const std::wstring& file)
{
    return LoadDelirium(file, mDudeDelirium, L"load_dude_delirium");
}

bool CustomerEffectTemplates::LoadJackDelirium(const std::wstring& file)
{
    return LoadDelirium(file, mJackDelirium, L"load_jack_delirium");
}

bool CustomerEffectTemplates::LoadMissingDeliria()
{
    bool ok = true;
    if (!mDudeDelirium)
        ok = LoadDudeDelirium(std::wstring()) && ok;
    if (!mJackDelirium)
        ok = LoadJackDelirium(std::wstring()) && ok;
    return ok;
}

void CustomerEffectTemplates::Clear()
{
    mIce.reset();
    mLocker.reset();
    mMutation.reset();
    mDudeDelirium.reset();
    mJackDelirium.reset();
}

} // namespace Brio
