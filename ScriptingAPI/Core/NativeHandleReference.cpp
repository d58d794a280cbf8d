/*
 * Compares wrappers by native address; both operators and Equals end in one helper, so they agree
 * on null.
 */
#include "ScriptingAPI/Core/NativeHandleReference.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace
{
bool NativeHandlesEqual(const NativeHandleReference* a, const NativeHandleReference* b)
{
    if (a == nullptr && b == nullptr)
        return true;
    // Only one side can be null from here on, so the other is safe to dereference.
    if (a == nullptr)
        return b->GetPointer() == nullptr;
    if (b == nullptr)
        return a->GetPointer() == nullptr;
    return a->GetPointer() == b->GetPointer();
}
}

bool NativeHandleReference::OpEquality(NativeHandleReference* a, NativeHandleReference* b)
{
    return NativeHandlesEqual(a, b);
}

bool NativeHandleReference::Equals(const System::Object* other) const
{
    // Any object of another type becomes null here, so a wrapper whose pointer is zero compares
    // equal to it.
    const NativeHandleReference* handle = Managed::Is<NativeHandleReference>(other) ? static_cast<const NativeHandleReference*>(other) : nullptr;
    return NativeHandlesEqual(this, handle);
}

int32_t NativeHandleReference::GetHashCode() const
{
    // On a 64-bit platform only the low half counts: 0x100000010 and 0x10 both hash to 16. Equal
    // pointers still hash alike.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(m_Ptr));
}
}

VORNA_CLASS_BEGIN(VornaEngine::NativeHandleReference, "VornaEngine", "NativeHandleReference", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_NAMED_METHOD("op_Equality", OpEquality);
    VORNA_NAMED_METHOD("op_Inequality", OpInequality);
VORNA_CLASS_END
