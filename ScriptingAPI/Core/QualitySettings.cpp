/*
 * Forwards quality-level and colour-space requests to the engine and keeps no copy of the
 * settings, so each query asks the engine again.
 */
#include "ScriptingAPI/Core/QualitySettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Managed::Ref<System::Array> QualitySettings::GetNames()
{
    static Managed::InternalCall<System::Array*()> s_Call("VornaEngine.QualitySettings::get_names()");
    // The array is passed on untested, so a null from the engine would reach the caller.
    return s_Call();
}

int32_t QualitySettings::GetQualityLevel()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.QualitySettings::GetQualityLevel()");
    return s_Call();
}

// Neither this nor DecreaseLevel reports the level that results; a caller that needs it has to ask
// GetQualityLevel afterwards.
void QualitySettings::IncreaseLevel(bool applyExpensiveChanges)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.QualitySettings::IncreaseLevel(System.Boolean)");
    s_Call(applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.QualitySettings::DecreaseLevel(System.Boolean)");
    s_Call(applyExpensiveChanges);
}

int32_t QualitySettings::GetActiveColorSpace()
{
    // The colour space arrives as a bare 32-bit integer and is not range-checked here.
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.QualitySettings::get_activeColorSpace()");
    return s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::QualitySettings, "VornaEngine", "QualitySettings", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_names", GetNames);
    VORNA_METHOD(GetQualityLevel);
    VORNA_METHOD(IncreaseLevel);
    VORNA_METHOD(DecreaseLevel);
    // Registered under the accessor name that the internal-call signature uses too.
    VORNA_NAMED_METHOD("get_activeColorSpace", GetActiveColorSpace);
VORNA_CLASS_END
