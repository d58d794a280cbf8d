/*
 * Looks up a layer's index by name through the engine and registers the mask type with the managed
 * runtime.
 */
#include "ScriptingAPI/Core/LayerMask.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
// The result is an index, not a mask: layer 8 becomes the mask 1 << 8, or 256. Check for -1 before
// shifting.
int32_t LayerMask::NameToLayer(System::String* name)
{
    static Managed::InternalCall<int32_t(System::String*)> s_Call("VornaEngine.LayerMask::NameToLayer(System.String)");
    return s_Call(name);
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::LayerMask, "VornaEngine", "LayerMask", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Mask);
    VORNA_METHOD(NameToLayer);
VORNA_CLASS_END
