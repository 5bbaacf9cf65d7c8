#pragma once
// One "Customer" element of a sublevel file: the template and difficulty to use, the
// fixed orders, the behaviours it carries and an optional child customer. Depends on
// TinyXML and the typed readers; behaviours are made through a factory the behaviour
// registry sets.

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>

class TiXmlElement;
class TiXmlNode;

namespace Brio {

class UniqueData;
using UniqueDataPtr = std::shared_ptr<UniqueData>;
// CreateUniqueData: a behaviour from its element (tag = behaviour name), or null.
using UniqueDataFactory = std::function<UniqueDataPtr(const TiXmlElement*)>;
void SetUniqueDataFactory(UniqueDataFactory factory);
const UniqueDataFactory& GetUniqueDataFactory();

class CustomerPrototype
{
public:
    // "ChildCustomer" elements nested deeper than this are refused.
    static constexpr int kMaxChildDepth = 8;

    virtual ~CustomerPrototype() = default;

    // False for a missing "name" (here or in a child) or children nested too deep.
    virtual bool Load(const TiXmlNode* node, bool strict);
    virtual const std::wstring& GetName() const { return mName; }
    virtual const std::shared_ptr<CustomerPrototype>& GetChildCustomer() const { return mChildCustomer; }
    virtual int GetDifficulty() const { return mDifficulty; }
    virtual const std::deque<std::deque<std::wstring>>& GetOrders() const { return mOrders; }
    virtual const std::deque<std::deque<std::wstring>>& GetSpecialOrderIds() const { return mSpecialOrderIds; }
    virtual const std::list<bool>& GetWraps() const { return mWraps; }
    virtual float GetDeltaTime() const { return mDeltaTime; }
    virtual const std::deque<UniqueDataPtr>& GetUniqueData() const { return mUniqueData; }
    virtual bool LoadUniqueData(const TiXmlNode* node);
    virtual int GetSpecialPosition() const { return mSpecialPosition; }
    virtual bool IsPhone() const { return mIsPhone; }
    virtual bool GetUseText() const { return mUseText; }
    virtual bool GetUseColor() const { return mUseColor; }

private:
    bool LoadAtDepth(const TiXmlNode* node, bool strict, int depth);

    std::wstring mName;
    int mDifficulty = 0;
    std::shared_ptr<CustomerPrototype> mChildCustomer;
    std::deque<std::deque<std::wstring>> mOrders;
    std::deque<std::deque<std::wstring>> mSpecialOrderIds;
    std::list<bool> mWraps;
    float mDeltaTime = 0.0f;
    std::deque<UniqueDataPtr> mUniqueData;
    int mSpecialPosition = -1;
    bool mIsPhone = false;
    bool mUseText = false;
    bool mUseColor = false;
};

using CustomerPrototypePtr = std::shared_ptr<CustomerPrototype>;

} // namespace Brio
