// Calls of the framework's own interfaces. An interface is metadata (a class lists it in its
// registration block) and a table of C++ functions, one per operation in slot order, so that an
// interface call costs one indirect call and boxes nothing (the rebuild and layout passes make
// thousands of them a frame). A class binds the table next to the interface in its registration
// block (VORNA_UI_IMPLEMENTS); its table's functions call the class's C++ virtuals, so a derived
// class uses its nearest bound base's table. A class that lists the interface without a table
// (VORNA_IMPLEMENTS alone) is called through its metadata.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"

namespace VornaEngine::UI
{
// The flags of an interface's class record.
inline constexpr uint32_t kInterfaceClassFlags = Managed::kClassPublic | Managed::kClassInterface | Managed::kClassAbstract;

template<class I>
class InterfaceBinding
{
public:
    using Calls = typename I::Calls;
    static void Bind(const Managed::Class& klass, const Calls* calls)
    {
        Tables()[&klass] = calls;
        Recent().fill(RecentEntry{});
    }
    // The table the object's class answers the interface with; null for null or a class that
    // does not implement it. Main thread only (the caches are not locked).
    static const Calls* Find(const System::Object* object)
    {
        if (object == nullptr)
            return nullptr;
        const Managed::Class& klass = object->GetClass();
        // The layout and rebuild passes ask the same few classes again and again: a small
        // direct-mapped cache in front of the table answers most asks without hashing.
        RecentEntry& recent = Recent()[(reinterpret_cast<uintptr_t>(&klass) >> 4) % kRecentEntries];
        if (recent.klass == &klass)
            return recent.calls;
        auto& tables = Tables();
        const Calls* calls = nullptr;
        if (const auto found = tables.find(&klass); found != tables.end())
            calls = found->second;
        else
        {
            for (const Managed::Class* base = klass.GetParent(); base != nullptr && calls == nullptr; base = base->GetParent())
                if (const auto inherited = tables.find(base); inherited != tables.end())
                    calls = inherited->second;
            if (calls == nullptr && klass.Implements(I::StaticClass()))
                calls = &I::kMetadataCalls;
            tables[&klass] = calls;
        }
        recent = RecentEntry{&klass, calls};
        return calls;
    }
    // As Find; null raises NullReferenceException, a class without the interface InvalidCastException.
    static const Calls& Of(const System::Object* object)
    {
        if (object == nullptr)
            Managed::ThrowNullReference();
        const Calls* calls = Find(object);
        if (calls == nullptr)
            Managed::ThrowInvalidCast(object->GetClass(), I::StaticClass());
        return *calls;
    }

private:
    struct RecentEntry
    {
        const Managed::Class* klass = nullptr;
        const Calls* calls = nullptr;
    };
    static constexpr size_t kRecentEntries = 16;
    static std::unordered_map<const Managed::Class*, const Calls*>& Tables()
    {
        static auto& s_Tables = *new std::unordered_map<const Managed::Class*, const Calls*>();
        return s_Tables;
    }
    static std::array<RecentEntry, kRecentEntries>& Recent()
    {
        static std::array<RecentEntry, kRecentEntries> s_Recent;
        return s_Recent;
    }
};

namespace InterfaceCallsDetail
{
template<class A>
void* AddressOf(A& argument)
{
    if constexpr (std::is_pointer_v<A>)
        return const_cast<void*>(static_cast<const void*>(argument));
    else
        return &argument;
}
[[noreturn]] void RaiseMissingOperation(const System::Object& target, const Managed::Method& operation);
}

// Operation `slot` of the interface on the target through the metadata: the implementation the
// target's class runs, with the result unboxed. Exceptions propagate.
template<class R, class... A>
R CallThroughMetadata(const Managed::Class& interfaceClass, int32_t slot, System::Object* target, A... arguments)
{
    if (target == nullptr)
        Managed::ThrowNullReference();
    const Managed::Method& operation = *interfaceClass.GetMethods().at(size_t(slot));
    const Managed::Method* implementation = target->GetClass().ResolveVirtual(operation);
    if (implementation == nullptr || implementation->IsAbstract())
        InterfaceCallsDetail::RaiseMissingOperation(*target, operation);
    void* addresses[sizeof...(A) + 1] = {InterfaceCallsDetail::AddressOf(arguments)..., nullptr};
    Managed::Ref<System::Object> result(Managed::InvokeOrThrow(*implementation, target, addresses));
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (Managed::IsRef<R>::value)
        return R(static_cast<typename Managed::IsRef<R>::Element*>(result.Get()));
    else
        return Managed::UnboxAs<R>(result.Get());
}
}

// In a registration block: lists the interface and binds the class's table of it.
#define VORNA_UI_IMPLEMENTS(Interface) \
    VORNA_IMPLEMENTS(Interface);       \
    ::VornaEngine::UI::InterfaceBinding<Interface>::Bind(klass, &Interface::template kCallsOf<Self>)
