#pragma once
// The hub of a customer's 18 events: before an action the customer fires its event,
// every listener runs and the action goes ahead only when all of them agree (an event
// without listeners agrees). Behaviours subscribe here. A fire walks a copy of its
// list, so a listener added during a fire runs from the next fire and a list may be
// cleared from inside one (its listeners still finish that fire); a listener bound
// to an owner through a weak pointer answers true once the owner is gone and is
// dropped.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Brio {

class Graphics;
class Food;
class Product;

template <typename... Args>
class CustomerEvent
{
public:
    using Function = std::function<bool(Args...)>;

    // An empty function is not added.
    void Add(Function function) { Append(std::move(function), std::weak_ptr<void>(), false); }
    void AddBound(const std::weak_ptr<void>& owner, Function function) { Append(std::move(function), owner, true); }
    // During a fire the listeners are only marked: the one running must not be
    // destroyed, and those of the running fire still run in it.
    void Clear()
    {
        if (mFiring == 0) {
            mListeners.clear();
            mHasBound = false;
            return;
        }
        ++mEpoch;
        for (Listener& listener : mListeners)
            if (listener.diedAt == kAlive)
                listener.diedAt = mEpoch;
        mDirty = true;
    }
    size_t Size() const
    {
        size_t alive = 0;
        for (const Listener& listener : mListeners)
            alive += listener.diedAt == kAlive ? 1 : 0;
        return alive;
    }

    // Walks the list as it was when the fire began, without copying it: listeners
    // added meanwhile sit beyond the first `count` entries, and removals wait until
    // the outermost fire has finished.
    bool Fire(Args... args)
    {
        const size_t count = mListeners.size();
        if (count == 0)
            return true;
        bool result = true;
        auto it = mListeners.begin();
        ++mFiring;
        if (mFiring == 1 && !mHasBound) {
            // The common case: no fire is under way, so nothing has been marked yet,
            // and no listener has an owner to look at.
            for (size_t i = 0; i < count; ++i, ++it) {
                const uint64_t appends = mAppends;
                const bool answer = it->function(args...);
                result = result && answer;
                if (mAppends != appends)
                    it = mListeners.begin() + static_cast<std::ptrdiff_t>(i);
            }
            Finish();
            return result;
        }
        const uint64_t startEpoch = mEpoch;
        for (size_t i = 0; i < count; ++i, ++it) {
            Listener& listener = *it;
            if (listener.diedAt <= startEpoch)
                continue;
            if (listener.bound && listener.owner.expired()) {
                listener.diedAt = 0;
                mDirty = true;
                continue;
            }
            // No entry is erased while a fire runs, and appending to a deque keeps
            // references, so the callable lives through its own call; an append
            // does move the iterators, which are then taken again.
            const uint64_t appends = mAppends;
            const bool answer = listener.function(args...);
            result = result && answer;
            if (mAppends != appends)
                it = mListeners.begin() + static_cast<std::ptrdiff_t>(i);
        }
        Finish();
        return result;
    }

private:
    static constexpr uint64_t kAlive = ~uint64_t(0);
    struct Listener
    {
        Function function;
        uint64_t diedAt = kAlive;
        bool bound = false;
        std::weak_ptr<void> owner;
    };
    // The outermost fire drops what was marked during it.
    void Finish()
    {
        if (--mFiring != 0 || !mDirty)
            return;
        mHasBound = false;
        for (auto it = mListeners.begin(); it != mListeners.end();) {
            if (it->diedAt != kAlive) {
                it = mListeners.erase(it);
            } else {
                mHasBound = mHasBound || it->bound;
                ++it;
            }
        }
        mDirty = false;
    }
    void Append(Function function, const std::weak_ptr<void>& owner, bool bound)
    {
        if (!function)
            return;
        mListeners.push_back(Listener{std::move(function), kAlive, bound, owner});
        mHasBound = mHasBound || bound;
        ++mAppends;
    }
    std::deque<Listener> mListeners;
    int mFiring = 0;
    uint64_t mAppends = 0;
    bool mHasBound = false;
    uint64_t mEpoch = 0;
    bool mDirty = false;
};

class CustomerDelegate
{
public:
    using FoodPtr = std::shared_ptr<Food>;
    using OrderPart = std::deque<FoodPtr>;
    using ProductPtr = std::shared_ptr<Product>;

    virtual ~CustomerDelegate() = default;

    bool FireDraw(Graphics* g) { return mDraw.Fire(g); }
    bool FireUpdate() { return mUpdate.Fire(); }
    bool FireAddOrderItem(const OrderPart& part) { return mAddOrderItem.Fire(part); }
    bool FireGiveOrderItem(const FoodPtr& food) { return mGiveOrderItem.Fire(food); }
    bool FireMouseDown(int x, int y, int button, int clicks) { return mMouseDown.Fire(x, y, button, clicks); }
    bool FireServe() { return mServe.Fire(); }
    bool FireTakeMoney() { return mTakeMoney.Fire(); }
    bool FireGiveMenu() { return mGiveMenu.Fire(); }
    bool FireEnter() { return mEnter.Fire(); }
    bool FireEvent10() { return mEvent10.Fire(); }
    bool FireEvent11() { return mEvent11.Fire(); }
    bool FireEvent12() { return mEvent12.Fire(); }
    bool FireEvent13() { return mEvent13.Fire(); }
    bool FireReact(int delta, const std::wstring& source) { return mReact.Fire(delta, source); }
    bool FireCheerUp() { return mCheerUp.Fire(); }
    bool FireStatusEnded(int state) { return mStatusEnded.Fire(state); }
    bool FireTreat(const ProductPtr& product) { return mTreat.Fire(product); }
    bool FireChangeHearts(int delta) { return mChangeHearts.Fire(delta); }

    void AddDraw(CustomerEvent<Graphics*>::Function f) { mDraw.Add(std::move(f)); }
    void AddUpdate(CustomerEvent<>::Function f) { mUpdate.Add(std::move(f)); }
    void AddAddOrderItem(CustomerEvent<const OrderPart&>::Function f) { mAddOrderItem.Add(std::move(f)); }
    void AddGiveOrderItem(CustomerEvent<const FoodPtr&>::Function f) { mGiveOrderItem.Add(std::move(f)); }
    void AddMouseDown(CustomerEvent<int, int, int, int>::Function f) { mMouseDown.Add(std::move(f)); }
    void AddServe(CustomerEvent<>::Function f) { mServe.Add(std::move(f)); }
    void AddTakeMoney(CustomerEvent<>::Function f) { mTakeMoney.Add(std::move(f)); }
    void AddGiveMenu(CustomerEvent<>::Function f) { mGiveMenu.Add(std::move(f)); }
    void AddEnter(CustomerEvent<>::Function f) { mEnter.Add(std::move(f)); }
    void AddEvent10(CustomerEvent<>::Function f) { mEvent10.Add(std::move(f)); }
    void AddEvent11(CustomerEvent<>::Function f) { mEvent11.Add(std::move(f)); }
    void AddEvent12(CustomerEvent<>::Function f) { mEvent12.Add(std::move(f)); }
    void AddEvent13(CustomerEvent<>::Function f) { mEvent13.Add(std::move(f)); }
    void AddReact(CustomerEvent<int, const std::wstring&>::Function f) { mReact.Add(std::move(f)); }
    void AddCheerUp(CustomerEvent<>::Function f) { mCheerUp.Add(std::move(f)); }
    void AddStatusEnded(CustomerEvent<int>::Function f) { mStatusEnded.Add(std::move(f)); }
    void AddTreat(CustomerEvent<const ProductPtr&>::Function f) { mTreat.Add(std::move(f)); }
    void AddChangeHearts(CustomerEvent<int>::Function f) { mChangeHearts.Add(std::move(f)); }

    void ClearAll()
    {
        ClearAddOrderItem();
        ClearGiveOrderItem();
        ClearDraw();
        ClearUpdate();
        ClearMouseDown();
        ClearServe();
        ClearTakeMoney();
        ClearGiveMenu();
        ClearEnter();
        ClearEvents10And13();
        ClearEvents11And12();
        ClearReact();
        ClearCheerUp();
        ClearStatusEnded();
        ClearTreat();
        ClearChangeHearts();
    }
    void ClearAddOrderItem() { mAddOrderItem.Clear(); }
    void ClearGiveOrderItem() { mGiveOrderItem.Clear(); }
    void ClearDraw() { mDraw.Clear(); }
    void ClearUpdate() { mUpdate.Clear(); }
    void ClearMouseDown() { mMouseDown.Clear(); }
    void ClearServe() { mServe.Clear(); }
    void ClearTakeMoney() { mTakeMoney.Clear(); }
    void ClearGiveMenu() { mGiveMenu.Clear(); }
    void ClearEnter() { mEnter.Clear(); }
    // 10 answers a pick-up and 13 its echo on the neighbours, 11 a seating and 12 its
    // echo: each pair goes together.
    void ClearEvents10And13()
    {
        mEvent10.Clear();
        mEvent13.Clear();
    }
    void ClearEvents11And12()
    {
        mEvent11.Clear();
        mEvent12.Clear();
    }
    void ClearReact() { mReact.Clear(); }
    void ClearCheerUp() { mCheerUp.Clear(); }
    void ClearStatusEnded() { mStatusEnded.Clear(); }
    void ClearTreat() { mTreat.Clear(); }
    void ClearChangeHearts() { mChangeHearts.Clear(); }

    // The lists themselves, for listeners bound to an owner (AddBound).
    CustomerEvent<const OrderPart&> mAddOrderItem;
    CustomerEvent<const FoodPtr&> mGiveOrderItem;
    CustomerEvent<Graphics*> mDraw;
    CustomerEvent<> mUpdate;
    CustomerEvent<int, int, int, int> mMouseDown;
    CustomerEvent<> mServe;
    CustomerEvent<> mTakeMoney;
    CustomerEvent<> mGiveMenu;
    CustomerEvent<> mEnter;
    CustomerEvent<> mEvent10;
    CustomerEvent<> mEvent11;
    CustomerEvent<> mEvent12;
    CustomerEvent<> mEvent13;
    CustomerEvent<int, const std::wstring&> mReact;
    CustomerEvent<> mCheerUp;
    CustomerEvent<int> mStatusEnded;
    CustomerEvent<const ProductPtr&> mTreat;
    CustomerEvent<int> mChangeHearts;
};

} // namespace Brio
