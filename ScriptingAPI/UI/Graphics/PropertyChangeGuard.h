// VornaEngine.UI.PropertyChangeGuard: how every setter of the framework stores a value, so that
// it reacts (marks itself dirty, refreshes, rebuilds) only to a real change. Each operation
// assigns the new value only when it differs from the stored one and answers whether it did.
#pragma once

#include <cmath>
#include <type_traits>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine::UI
{
class PropertyChangeGuard : public System::Object
{
    VORNA_CLASS(PropertyChangeGuard, System::Object)
public:
    // Exact per channel: the last bit of one channel is a change.
    static bool SetColorIfChanged(Color& stored, Color value)
    {
        if (stored.r == value.r && stored.g == value.g && stored.b == value.b && stored.a == value.a)
            return false;
        stored = value;
        return true;
    }
    // The type's own equality; floats exactly, a NaN over a NaN being no change.
    template<class T>
    static bool SetValueIfChanged(T& stored, T value)
    {
        if (SameValue(stored, value))
            return false;
        stored = value;
        return true;
    }
    // Unchanged when both are null, or when the stored one equals the new one under its
    // equality (engine objects: a destroyed one equals null; other classes: identity).
    template<class T, class U>
    static bool SetReferenceIfChanged(Managed::Ref<T>& stored, U* value)
    {
        System::Object* current = Managed::AsObject(stored.Get());
        if ((current == nullptr && value == nullptr) || (current != nullptr && current->Equals(Managed::AsObject(value))))
            return false;
        stored = value;
        return true;
    }

private:
    template<class T>
    static bool SameValue(const T& a, const T& b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }
};
}
