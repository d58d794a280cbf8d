// Internal calls: native functions registered by full name
// ("VornaEngine.Transform::INTERNAL_get_position"). A managed member resolves its call
// once, by its lookup name with or without the parameter list, and caches the pointer:
//
//   static Managed::InternalCall<void(VornaEngine::Transform*, Vector3*)> s_GetPosition(
//       "VornaEngine.Transform::INTERNAL_get_position(VornaEngine.Vector3&)");
//   s_GetPosition(this, &result);
//
// An unregistered name raises MissingMethodException with the lookup name, at every call.
#pragma once

#include <atomic>

namespace Managed
{
// Registering a name again replaces its function.
void RegisterInternalCall(const char* name, const void* function);
// The whole lookup name first, then the part before its first '('; null on a miss.
const void* ResolveInternalCall(const char* lookupName);
[[noreturn]] void ThrowMissingInternalCall(const char* lookupName);

template<class Signature>
class InternalCall;

template<class R, class... A>
class InternalCall<R(A...)>
{
public:
    using Function = R (*)(A...);
    explicit constexpr InternalCall(const char* lookupName) noexcept : m_Name(lookupName), m_Function(nullptr) {}

    // Inline at every call site: a resolved call is one load and one indirect call, the
    // resolution kept off that straight path (a taken branch at every call otherwise).
    __attribute__((always_inline)) R operator()(A... args) { return GetFunction()(args...); }

    // The function a call would make, resolved (or raising) as a call does: a pass that makes the
    // same call for many objects in a row takes it once and calls it directly.
    __attribute__((always_inline)) Function GetFunction()
    {
        Function function = m_Function.load(std::memory_order_relaxed);
        if (function == nullptr) [[unlikely]]
            function = Resolve();
        return function;
    }

private:
    __attribute__((noinline)) Function Resolve()
    {
        const void* found = ResolveInternalCall(m_Name);
        if (found == nullptr)
            ThrowMissingInternalCall(m_Name);
        Function function = reinterpret_cast<Function>(const_cast<void*>(found));
        m_Function.store(function, std::memory_order_relaxed);
        return function;
    }

    const char* m_Name;
    std::atomic<Function> m_Function;
};
}
