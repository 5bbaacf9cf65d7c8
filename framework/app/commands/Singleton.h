#pragma once
// The base of the program's managers: one instance per class, created by the first
// call of GetInstance and destroyed at exit. C++ makes the first creation thread-safe.

namespace Brio {

template <class T> class singleton
{
public:
    static T& GetInstance()
    {
        static T instance;
        return instance;
    }

    singleton(const singleton&) = delete;
    singleton& operator=(const singleton&) = delete;

protected:
    singleton() = default;
    virtual ~singleton() = default;
};

} // namespace Brio
