/*
 * Reads a received notification through internal calls that take the object itself, and registers
 * the class without setters or a constructor for scripts. Nothing is cached here: each getter asks
 * the engine again, and Destroy, called by a script or the finalizer, gives the record up.
 */
#include "ScriptingAPI/iOS/RemoteNotification.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::iOS
{
void RemoteNotification::Finalize()
{
    // Destroy runs first; the base finalization follows even when Destroy raises.
    Managed::FinalizeAfter(*this, [&] { Destroy(); });
}

void RemoteNotification::Destroy()
{
    // The string is what the engine's function is looked up by, parameter list included; the same
    // holds for the getters below.
    static Managed::InternalCall<void(RemoteNotification*)> s_Call("VornaEngine.iOS.RemoteNotification::Destroy()");
    s_Call(this);
}

Managed::Ref<System::String> RemoteNotification::GetAlertBody()
{
    static Managed::InternalCall<System::String*(RemoteNotification*)> s_Call("VornaEngine.iOS.RemoteNotification::get_alertBody()");
    return s_Call(this);
}

bool RemoteNotification::GetHasAction()
{
    static Managed::InternalCall<bool(RemoteNotification*)> s_Call("VornaEngine.iOS.RemoteNotification::get_hasAction()");
    return s_Call(this);
}

int32_t RemoteNotification::GetApplicationIconBadgeNumber()
{
    static Managed::InternalCall<int32_t(RemoteNotification*)> s_Call(
        "VornaEngine.iOS.RemoteNotification::get_applicationIconBadgeNumber()");
    return s_Call(this);
}

Managed::Ref<System::String> RemoteNotification::GetSoundName()
{
    static Managed::InternalCall<System::String*(RemoteNotification*)> s_Call("VornaEngine.iOS.RemoteNotification::get_soundName()");
    return s_Call(this);
}

Managed::Ref<System::Object> RemoteNotification::GetUserInfo()
{
    static Managed::InternalCall<System::Object*(RemoteNotification*)> s_Call("VornaEngine.iOS.RemoteNotification::get_userInfo()");
    // The result is typed as a plain object, so a caller casts it before using it as a table.
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::iOS::RemoteNotification, "VornaEngine.iOS", "RemoteNotification", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("notificationWrapper", m_Ptr);
    // There is no constructor entry: the engine makes these objects and stores the record's
    // address itself.
    VORNA_FINALIZER();
    VORNA_METHOD(Destroy);
    VORNA_NAMED_METHOD("get_alertBody", GetAlertBody);
    VORNA_NAMED_METHOD("get_hasAction", GetHasAction);
    VORNA_NAMED_METHOD("get_applicationIconBadgeNumber", GetApplicationIconBadgeNumber);
    VORNA_NAMED_METHOD("get_soundName", GetSoundName);
    VORNA_NAMED_METHOD("get_userInfo", GetUserInfo);
VORNA_CLASS_END
