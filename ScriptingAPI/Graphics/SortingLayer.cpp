/*
 * Looks up a sorting layer's value from its ID with a single engine call.
 */
#include "ScriptingAPI/Graphics/SortingLayer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
int32_t SortingLayer::GetLayerValueFromID(int32_t id)
{
    static Managed::InternalCall<int32_t(int32_t)> s_Call("VornaEngine.SortingLayer::GetLayerValueFromID(System.Int32)");
    return s_Call(id);
}
}

// Registered as a value type whose one field is the ID; the layer's value is not stored but asked
// for at each call.
VORNA_VALUE_TYPE_BEGIN(VornaEngine::SortingLayer, "VornaEngine", "SortingLayer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Id);
    VORNA_METHOD(GetLayerValueFromID);
VORNA_CLASS_END
