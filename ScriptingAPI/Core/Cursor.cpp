/*
 * Passes the pointer's visibility and lock state to the engine, one native call per method, and
 * keeps no copy here. The rows at the end give the methods their managed property names.
 */
#include "ScriptingAPI/Core/Cursor.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void Cursor::SetVisible(bool visible)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.Cursor::set_visible(System.Boolean)");
    s_Call(visible);
}

int32_t Cursor::GetLockState()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.Cursor::get_lockState()");
    return s_Call();
}

// The mode goes on unchecked as a plain int32_t, although the native signature names the managed
// enum CursorLockMode.
void Cursor::SetLockState(int32_t mode)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.Cursor::set_lockState(VornaEngine.CursorLockMode)");
    s_Call(mode);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Cursor, "VornaEngine", "Cursor", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("set_visible", SetVisible);
    VORNA_NAMED_METHOD("get_lockState", GetLockState);
    VORNA_NAMED_METHOD("set_lockState", SetLockState);
VORNA_CLASS_END
