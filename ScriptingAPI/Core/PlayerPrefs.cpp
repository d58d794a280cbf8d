/*
 * Passes typed preference reads and writes to the engine by internal call. Writing has two layers:
 * a Try method reports a refusal as false, and the matching checked setter turns that into a
 * PreferenceStoreException. Reads send the caller's default along with the key, so no choice
 * between stored value and default is made here. The registration block lists the checked setters
 * and not the Try methods.
 */
#include "ScriptingAPI/Core/PlayerPrefs.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace
{
// Does not return, so a checked setter needs nothing after the call.
[[noreturn]] void RaisePreferenceRefused()
{
    Managed::Ref<PreferenceStoreException> exception = Managed::New<PreferenceStoreException>();
    // Construct is what sets the message, so it has to run before the exception is thrown.
    exception->Construct(System::String::New("The preference store refused to keep the value.").Get());
    Managed::Throw(exception.Get());
}
}

void PreferenceStoreException::Construct(System::String* message)
{
    SetMessage(message);
}

bool PlayerPrefs::TrySetInt(System::String* key, int32_t value)
{
    static Managed::InternalCall<bool(System::String*, int32_t)> s_Call("VornaEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)");
    return s_Call(key, value);
}

bool PlayerPrefs::TrySetFloat(System::String* key, float value)
{
    static Managed::InternalCall<bool(System::String*, float)> s_Call("VornaEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)");
    return s_Call(key, value);
}

bool PlayerPrefs::TrySetSetString(System::String* key, System::String* value)
{
    // The doubled Set belongs to the name in the signature string as well; the two are kept alike,
    // and the string must go on matching the engine's name.
    static Managed::InternalCall<bool(System::String*, System::String*)> s_Call(
        "VornaEngine.PlayerPrefs::TrySetSetString(System.String,System.String)");
    return s_Call(key, value);
}

void PlayerPrefs::SetIntChecked(System::String* key, int32_t value)
{
    // A normal return means the store accepted the value. Writing it to lasting storage remains a
    // separate step, Save.
    if (!TrySetInt(key, value))
        RaisePreferenceRefused();
}

void PlayerPrefs::SetFloatChecked(System::String* key, float value)
{
    if (!TrySetFloat(key, value))
        RaisePreferenceRefused();
}

void PlayerPrefs::SetStringChecked(System::String* key, System::String* value)
{
    if (!TrySetSetString(key, value))
        RaisePreferenceRefused();
}

int32_t PlayerPrefs::GetInt(System::String* key, int32_t defaultValue)
{
    static Managed::InternalCall<int32_t(System::String*, int32_t)> s_Call("VornaEngine.PlayerPrefs::GetInt(System.String,System.Int32)");
    // The result alone does not tell a missing key from a stored value equal to the default: with
    // a default of 0, a stored 0 looks the same. HasKey settles it.
    return s_Call(key, defaultValue);
}

float PlayerPrefs::GetFloat(System::String* key, float defaultValue)
{
    static Managed::InternalCall<float(System::String*, float)> s_Call("VornaEngine.PlayerPrefs::GetFloat(System.String,System.Single)");
    return s_Call(key, defaultValue);
}

Managed::Ref<System::String> PlayerPrefs::GetString(System::String* key, System::String* defaultValue)
{
    static Managed::InternalCall<System::String*(System::String*, System::String*)> s_Call(
        "VornaEngine.PlayerPrefs::GetString(System.String,System.String)");
    return s_Call(key, defaultValue);
}

Managed::Ref<System::String> PlayerPrefs::GetStringOrEmpty(System::String* key)
{
    // Texts cannot change: one empty default serves every read.
    static Managed::StaticRef<System::String> s_Empty;
    // The first call creates the string; the StaticRef then holds it between calls, so later reads
    // allocate no default.
    if (!s_Empty)
        s_Empty = System::String::New("");
    return GetString(key, s_Empty.Get());
}

bool PlayerPrefs::HasKey(System::String* key)
{
    static Managed::InternalCall<bool(System::String*)> s_Call("VornaEngine.PlayerPrefs::HasKey(System.String)");
    return s_Call(key);
}

void PlayerPrefs::DeleteKey(System::String* key)
{
    static Managed::InternalCall<void(System::String*)> s_Call("VornaEngine.PlayerPrefs::DeleteKey(System.String)");
    s_Call(key);
}

void PlayerPrefs::DeleteAll()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.PlayerPrefs::DeleteAll()");
    s_Call();
}

void PlayerPrefs::Save()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.PlayerPrefs::Save()");
    s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::PreferenceStoreException, "VornaEngine", "PreferenceStoreException", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::PlayerPrefs, "VornaEngine", "PlayerPrefs", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(SetIntChecked);
    VORNA_METHOD(SetFloatChecked);
    VORNA_METHOD(SetStringChecked);
    VORNA_METHOD(GetInt);
    // The forms without a default are registered under names of their own, not as overloads of
    // GetInt and GetString.
    VORNA_METHOD(GetIntOrZero);
    VORNA_METHOD(GetFloat);
    VORNA_METHOD(GetString);
    VORNA_METHOD(GetStringOrEmpty);
    VORNA_METHOD(HasKey);
    VORNA_METHOD(DeleteKey);
    VORNA_METHOD(DeleteAll);
    VORNA_METHOD(Save);
VORNA_CLASS_END
