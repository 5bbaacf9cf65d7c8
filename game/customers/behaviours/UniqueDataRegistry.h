#pragma once
// Behaviours by name: level files name a customer's behaviours by element tag, and
// customers copy their prototype's behaviours. Each registered class has a creator
// and a copier under its lower-cased key; copying tries the keys in ascending order
// and the one whose class the behaviour is (or derives from) makes the copy.
// Depends on the behaviour base and TinyXML.

#include "game/customers/behaviours/UniqueData.h"

#include <memory>
#include <string>

namespace Brio {

using UniqueDataCreate = UniqueDataPtr (*)();
using UniqueDataCopy = UniqueDataPtr (*)(const UniqueData*);

// A key already present gets the new pair in place of the old one.
void RegisterUniqueDataCreator(const std::wstring& key, UniqueDataCreate create, UniqueDataCopy copy);
size_t GetUniqueDataRegistrySize();

template <typename T>
class UDDummy
{
public:
    static void RegisterUD(const std::wstring& key) { RegisterUniqueDataCreator(key, &Create, &Copy); }

private:
    static UniqueDataPtr Create() { return std::make_shared<T>(); }
    static UniqueDataPtr Copy(const UniqueData* behaviour)
    {
        const T* typed = dynamic_cast<const T*>(behaviour);
        return typed ? std::make_shared<T>(*typed) : nullptr;
    }
};

// A behaviour from its element: the tag, widened and lower-cased, is the key. Null,
// with a message naming the element, for an unknown tag or an element the class's
// reader refuses.
UniqueDataPtr CreateUniqueData(const TiXmlElement* element);
// A fresh copy of the behaviour's own class; null for null or an unregistered class.
UniqueDataPtr CloneUniqueData(const UniqueData* behaviour);
// Registers the behaviour classes and hands the prototype reader and the template
// reader their factories (behaviours, smoke). Called once at start-up.
void RegisterUniqueDataTypes();

} // namespace Brio
