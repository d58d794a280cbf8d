#include "ScriptingAPI/iOS/Device.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::iOS
{
int32_t Device::GetGeneration()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.iOS.Device::get_generation()");
    return s_Call();
}

void Device::SetNoBackupFlag(System::String* path)
{
    static Managed::InternalCall<void(System::String*)> s_Call("VornaEngine.iOS.Device::SetNoBackupFlag(System.String)");
    s_Call(path);
}
}

VORNA_CLASS_BEGIN(VornaEngine::iOS::Device, "VornaEngine.iOS", "Device", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_generation", GetGeneration);
    VORNA_METHOD(SetNoBackupFlag);
VORNA_CLASS_END
