#pragma once
// Screens by class name. A screen class made by the factory derives from
// ScreenDummy<itself>, the marker that it is built here with its default constructor;
// a name without a registered class gets a plain Screen of that name, marked plain.
// Names are compared without case.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Brio {

class Screen;

template <class T> class ScreenDummy
{
public:
    virtual ~ScreenDummy() = default;
};

class ScreenFactory
{
public:
    using Creator = std::function<std::unique_ptr<Screen>()>;

    // The first registration of a name wins; false for a repeat.
    bool Register(const std::wstring& name, Creator creator);
    template <class T> bool Register(const std::wstring& name)
    {
        static_assert(std::is_base_of_v<ScreenDummy<T>, T>, "a factory screen derives from ScreenDummy<itself>");
        return Register(name, [] { return std::unique_ptr<Screen>(std::make_unique<T>()); });
    }
    bool IsRegistered(const std::wstring& name) const;
    // The registered class's screen, or a plain Screen named `name`.
    std::unique_ptr<Screen> Create(const std::wstring& name) const;

private:
    std::map<std::wstring, Creator> mCreators; // by lower-case name
};

// The game's factory, with its screens registered on first use.
ScreenFactory& GetScreenFactory();

} // namespace Brio
