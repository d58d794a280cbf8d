/*
 * Binds the managed shader class to the engine through wrappers that each keep a function-local
 * static call object, built from the full managed signature on the first call and reused
 * afterwards. Instance wrappers pass `this` as the first argument, while static ones pass only
 * their parameters. Setters that take a property name turn it into an id through PropertyToID and
 * then follow the same path as the id setters. The block at the end registers the methods under
 * their managed names.
 */
#include "ScriptingAPI/Graphics/Shader.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
Managed::Ref<Shader> Shader::Find(System::String* name)
{
    static Managed::InternalCall<Shader*(System::String*)> s_Call("VornaEngine.Shader::Find(System.String)");
    return s_Call(name);
}

bool Shader::GetIsSupported()
{
    static Managed::InternalCall<bool(Shader*)> s_Call("VornaEngine.Shader::get_isSupported()");
    return s_Call(this);
}

bool Shader::GetDisableBatching()
{
    static Managed::InternalCall<bool(Shader*)> s_Call("VornaEngine.Shader::get_disableBatching()");
    return s_Call(this);
}

int32_t Shader::PropertyToID(System::String* name)
{
    static Managed::InternalCall<int32_t(System::String*)> s_Call("VornaEngine.Shader::PropertyToID(System.String)");
    return s_Call(name);
}

void Shader::SetGlobalColorByName(System::String* name, const Color& color)
{
    // Two engine calls are made here, one for the id and one for the colour, so a caller that
    // keeps the id and sets by it saves the first. A null name is passed on as id -1.
    INTERNAL_CALL_SetGlobalColor(PropertyToID(name), color);
}

void Shader::SetGlobalColorById(int32_t id, const Color& color)
{
    INTERNAL_CALL_SetGlobalColor(id, color);
}

void Shader::INTERNAL_CALL_SetGlobalColor(int32_t id, const Color& color)
{
    // The managed signature takes the colour by reference (`Color&`), so its address is passed.
    static Managed::InternalCall<void(int32_t, const Color*)> s_Call(
        "VornaEngine.Shader::INTERNAL_CALL_SetGlobalColor(System.Int32,VornaEngine.Color&)");
    s_Call(id, &color);
}

void Shader::SetGlobalFloatByName(System::String* name, float value)
{
    SetGlobalFloat(PropertyToID(name), value);
}

void Shader::SetGlobalFloat(int32_t id, float value)
{
    static Managed::InternalCall<void(int32_t, float)> s_Call("VornaEngine.Shader::SetGlobalFloat(System.Int32,System.Single)");
    s_Call(id, value);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Shader, "VornaEngine", "Shader", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Find);
    VORNA_NAMED_METHOD("get_isSupported", GetIsSupported);
    VORNA_NAMED_METHOD("get_disableBatching", GetDisableBatching);
    VORNA_METHOD(PropertyToID);
    // Both colour setters become overloads of one managed name, told apart by their first
    // parameter, a string or an id.
    VORNA_NAMED_METHOD("SetGlobalColor", SetGlobalColorByName);
    VORNA_NAMED_METHOD("SetGlobalColor", SetGlobalColorById);
    VORNA_METHOD(INTERNAL_CALL_SetGlobalColor);
    VORNA_NAMED_METHOD("SetGlobalFloat", SetGlobalFloatByName);
    VORNA_METHOD(SetGlobalFloat);
VORNA_CLASS_END
