#pragma once
// The customer manager's effect templates: the ice, the lock, the mutation and the
// two deliria (the Dude's and Jack's). Each loader replaces its template only when
// the new one loaded, so a broken file keeps what was there; file names from
// commands must stay inside the data folder.
// The manager owns one and calls, from LoadBubbleTemplates, LoadIce, LoadMutation,
// LoadCustomerLocker and LoadMissingDeliria; its "load_dude_delirium" and
// "load_jack_delirium" commands call LoadDudeDelirium and LoadJackDelirium.

#include <memory>
#include <string>

namespace Brio {

class CustomerLocker;
class Delirium;
class Ice;
class Mutation;

class CustomerEffectTemplates
{
public:
    bool LoadIce(const std::wstring& file);
    bool LoadIce();
    bool LoadMutation(const std::wstring& file);
    bool LoadMutation();
    // The third-person manager's lock is the bakery's file.
    bool LoadCustomerLocker(const std::wstring& file);
    bool LoadCustomerLocker();
    // An empty argument loads the default delirium file.
    bool LoadDudeDelirium(const std::wstring& file);
    bool LoadJackDelirium(const std::wstring& file);
    // Each delirium not yet loaded gets the default file, so Dude and Jack show.
    bool LoadMissingDeliria();
    void Clear();

    const std::shared_ptr<Ice>& GetIce() const { return mIce; }
    const std::shared_ptr<CustomerLocker>& GetCustomerLocker() const { return mLocker; }
    const std::shared_ptr<Mutation>& GetMutation() const { return mMutation; }
    const std::shared_ptr<Delirium>& GetDudeDelirium() const { return mDudeDelirium; }
    const std::shared_ptr<Delirium>& GetJackDelirium() const { return mJackDelirium; }

private:
    bool LoadDelirium(const std::wstring& file, std::shared_ptr<Delirium>& slot, const wchar_t* command);

    std::shared_ptr<Ice> mIce;
    std::shared_ptr<CustomerLocker> mLocker;
    std::shared_ptr<Mutation> mMutation;
    std::shared_ptr<Delirium> mDudeDelirium;
    std::shared_ptr<Delirium> mJackDelirium;
};

} // namespace Brio
