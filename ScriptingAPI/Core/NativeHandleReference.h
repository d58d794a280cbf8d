// VornaEngine.NativeHandleReference: a managed object that stands for a native object by its
// pointer alone. A null reference equals one whose pointer is zero; otherwise equal pointers
// are equal.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class NativeHandleReference : public System::Object
{
    VORNA_CLASS(NativeHandleReference, System::Object)
public:
    static bool OpEquality(NativeHandleReference* a, NativeHandleReference* b);
    static bool OpInequality(NativeHandleReference* a, NativeHandleReference* b) { return !OpEquality(a, b); }
    // The argument taken as this type (null when it is another type), then the rule above.
    bool Equals(const System::Object* other) const override;
    // The pointer as a 32-bit integer.
    int32_t GetHashCode() const override;

    void* GetPointer() const noexcept { return m_Ptr; }
    void SetPointer(void* pointer) noexcept { m_Ptr = pointer; }

private:
    void* m_Ptr;
};
}
