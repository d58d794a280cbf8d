// Engine side of VornaEngine.PlayerPrefs's internal calls over the installed preference store.
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace PlayerPrefsBindings
{
// Hands the store's own answer back to the managed side, so a refused value shows up as false
// rather than as an exception. The other two setters do the same.
bool TrySetInt(ScriptingStringPtr key, int32_t value)
{
    return GetPlayerPreferenceStore().SetInt(ICallString::ToUTF8(key), value);
}

bool TrySetFloat(ScriptingStringPtr key, float value)
{
    return GetPlayerPreferenceStore().SetFloat(ICallString::ToUTF8(key), value);
}

// The doubled "Set" is part of the name registered below, and the managed declaration has to use
// the same spelling.
bool TrySetSetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    return GetPlayerPreferenceStore().SetString(ICallString::ToUTF8(key), ICallString::ToUTF8(value));
}

int32_t GetInt(ScriptingStringPtr key, int32_t defaultValue)
{
    return GetPlayerPreferenceStore().GetInt(ICallString::ToUTF8(key), defaultValue);
}

float GetFloat(ScriptingStringPtr key, float defaultValue)
{
    return GetPlayerPreferenceStore().GetFloat(ICallString::ToUTF8(key), defaultValue);
}

ScriptingStringPtr GetString(ScriptingStringPtr key, ScriptingStringPtr defaultValue)
{
    // The default is converted too, so even for an absent key the script gets a string rebuilt
    // from UTF-8, not the object it passed in.
    const core::string text = GetPlayerPreferenceStore().GetString(ICallString::ToUTF8(key), ICallString::ToUTF8(defaultValue));
    // Passing the length keeps texts with embedded zero characters whole.
    return ScriptingStringNewWithLength(text.data(), text.size());
}

bool HasKey(ScriptingStringPtr key)
{
    return GetPlayerPreferenceStore().HasKey(ICallString::ToUTF8(key));
}

void DeleteKey(ScriptingStringPtr key)
{
    GetPlayerPreferenceStore().DeleteKey(ICallString::ToUTF8(key));
}

// Empties the whole installed store. Where the quality settings hooks point at it, the stored
// quality level goes as well.
void DeleteAll()
{
    GetPlayerPreferenceStore().DeleteAll();
}

// What this does depends on the store: the in-memory one merely counts the calls.
void Save()
{
    GetPlayerPreferenceStore().Sync();
}
}

// The names are matched as text and the casts drop the signatures, so a changed parameter list
// here still compiles and must be matched by hand in the managed declaration.
void RegisterPlayerPrefsBindings()
{
    using namespace PlayerPrefsBindings;
    RegisterInternalCall("VornaEngine.PlayerPrefs::TrySetInt", reinterpret_cast<const void*>(&TrySetInt));
    RegisterInternalCall("VornaEngine.PlayerPrefs::TrySetFloat", reinterpret_cast<const void*>(&TrySetFloat));
    RegisterInternalCall("VornaEngine.PlayerPrefs::TrySetSetString", reinterpret_cast<const void*>(&TrySetSetString));
    RegisterInternalCall("VornaEngine.PlayerPrefs::GetInt", reinterpret_cast<const void*>(&GetInt));
    RegisterInternalCall("VornaEngine.PlayerPrefs::GetFloat", reinterpret_cast<const void*>(&GetFloat));
    RegisterInternalCall("VornaEngine.PlayerPrefs::GetString", reinterpret_cast<const void*>(&GetString));
    RegisterInternalCall("VornaEngine.PlayerPrefs::HasKey", reinterpret_cast<const void*>(&HasKey));
    RegisterInternalCall("VornaEngine.PlayerPrefs::DeleteKey", reinterpret_cast<const void*>(&DeleteKey));
    RegisterInternalCall("VornaEngine.PlayerPrefs::DeleteAll", reinterpret_cast<const void*>(&DeleteAll));
    RegisterInternalCall("VornaEngine.PlayerPrefs::Save", reinterpret_cast<const void*>(&Save));
}
