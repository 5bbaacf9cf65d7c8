// Reading a sublevel's "Customer" element.
#include "game/customers/CustomerPrototype.h"

#include "framework/app/StringUtils.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

namespace {

UniqueDataFactory& Factory()
{
    static UniqueDataFactory factory;
    return factory;
}

} // namespace

void SetUniqueDataFactory(UniqueDataFactory factory) { Factory() = std::move(factory); }
const UniqueDataFactory& GetUniqueDataFactory() { return Factory(); }

bool CustomerPrototype::Load(const TiXmlNode* node, bool strict) { return LoadAtDepth(node, strict, 0); }

bool CustomerPrototype::LoadAtDepth(const TiXmlNode* node, bool strict, int depth)
{
    mOrders.clear();
    mSpecialOrderIds.clear();
    mWraps.clear();
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
        return false;
    if (!ReadXmlWString(element, L"name", mName)) {
        OutputDebugStrF(L"line %d: %ls without \"name\"\n", element->Row(), ToWString(element->Value()).c_str());
        return false;
    }
    if (!ReadXmlInt(element, L"difficulty", mDifficulty)) {
        if (strict)
            return false;
        mDifficulty = 0;
    }
    if (element->FirstChildElement("Phone"))
        mIsPhone = true;
    // The wait before the customer comes: at most a day, never no number.
    if (!element->Attribute("deltaTime") && strict)
        return false;
    if (!ReadBoundedXmlNumber(element, "deltaTime", mDeltaTime, 0.0f, 86400.0f) && strict)
        return false;
    mUseText = ReadXmlBool(element, L"useText", false);
    mUseColor = ReadXmlBool(element, L"useColor", false);
    ReadBoundedXmlNumber(element, "specialPosition", mSpecialPosition, -1, 63);
    for (const TiXmlElement* orders = element->FirstChildElement("Orders"); orders;
         orders = orders->NextSiblingElement("Orders")) {
        const bool wrap = ReadXmlBool(orders, L"wrap", false);
        std::deque<std::wstring> items, ids;
        for (const TiXmlElement* item = orders->FirstChildElement(); item; item = item->NextSiblingElement()) {
            items.push_back(ToWString(item->Value()));
            std::wstring id;
            ReadXmlWString(item, L"specialOrderID", id);
            ids.push_back(id);
        }
        if (!items.empty()) {
            mOrders.push_back(std::move(items));
            mSpecialOrderIds.push_back(std::move(ids));
            mWraps.push_back(wrap);
        }
    }
    if (!LoadUniqueData(element) && element->FirstChildElement("UniqueData"))
        return false;
    mChildCustomer.reset();
    if (const TiXmlElement* child = element->FirstChildElement("ChildCustomer")) {
        if (depth + 1 > kMaxChildDepth) {
            OutputDebugStrF(L"line %d: ChildCustomer nested deeper than %d\n", child->Row(), kMaxChildDepth);
            return false;
        }
        mChildCustomer = std::make_shared<CustomerPrototype>();
        return mChildCustomer->LoadAtDepth(child, false, depth + 1);
    }
    return true;
}

bool CustomerPrototype::LoadUniqueData(const TiXmlNode* node)
{
    mUniqueData.clear();
    const TiXmlElement* list = node ? node->FirstChildElement("UniqueData") : nullptr;
    if (!list)
        return false;
    // A guest without the behaviour its day names would play a different day: the
    // customer, and with it the day, is refused.
    for (const TiXmlElement* element = list->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (!Factory()) {
            OutputDebugStrF(L"line %d: customer \"%ls\" names the behaviour \"%ls\", but no behaviours are "
                            L"registered; the customer is refused\n",
                element->Row(), mName.c_str(), ToWString(element->Value()).c_str());
            mUniqueData.clear();
            return false;
        }
        UniqueDataPtr behaviour = Factory()(element);
        if (!behaviour) {
            OutputDebugStrF(L"line %d: customer \"%ls\": the behaviour \"%ls\" is not registered or its element is "
                            L"refused; the customer is refused\n",
                element->Row(), mName.c_str(), ToWString(element->Value()).c_str());
            mUniqueData.clear();
            return false;
        }
        mUniqueData.push_back(behaviour);
    }
    return true;
}

} // namespace Brio
