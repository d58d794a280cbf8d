/*
 * Forwards a local notification's properties to the engine through internal calls and registers
 * the class for scripts. The constructor asks the engine to set up the platform holder, the
 * accessors pass the object itself so that the engine can find that holder, and Destroy gives it
 * up, called by a script or by the finalizer. The fire date is converted on this side between date
 * ticks and seconds since the start of 2001. The other instance properties share one macro and
 * pass through unchanged.
 */
#include "ScriptingAPI/iOS/LocalNotification.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

// Adjacent string literals join at compile time, so name has to be a literal: "Destroy()" gives
// VornaEngine.iOS.LocalNotification::Destroy().
#define LOCAL_NOTIFICATION_ICALL(name) "VornaEngine.iOS.LocalNotification::" name

namespace VornaEngine::iOS
{
int64_t LocalNotification::GetReferenceTicks()
{
    // Worked out on the first call and then kept; both date conversions use it as their zero
    // point.
    static const int64_t s_Ticks = System::DateTime::FromDate(2001, 1, 1, 0, 0, 0, System::kDateTimeUtc).GetTicks();
    return s_Ticks;
}

void LocalNotification::Construct()
{
    static Managed::InternalCall<void(LocalNotification*)> s_Call(LOCAL_NOTIFICATION_ICALL("InitWrapper()"));
    // The call returns nothing: it gets the object itself, whose one field is there for the
    // holder's address.
    s_Call(this);
}

void LocalNotification::Finalize()
{
    // The base finalization runs even when Destroy raises; the exception follows it.
    Managed::FinalizeAfter(*this, [&] { Destroy(); });
}

// A script may call this before the finalizer does, so one object can come through here twice.
void LocalNotification::Destroy()
{
    static Managed::InternalCall<void(LocalNotification*)> s_Call(LOCAL_NOTIFICATION_ICALL("Destroy()"));
    s_Call(this);
}

System::DateTime LocalNotification::GetFireDate()
{
    static Managed::InternalCall<double(LocalNotification*)> s_Call(LOCAL_NOTIFICATION_ICALL("GetFireDate()"));
    const double seconds = s_Call(this);
    // The platform's seconds may have a fraction: 86400.5 becomes 864005000000 ticks, half a
    // second past midnight on 2 January 2001. The cast drops what is smaller than a tick, and a
    // time before 2001 gives a negative count that is simply added.
    const int64_t ticks = GetReferenceTicks() + static_cast<int64_t>(seconds * double(System::DateTime::kTicksPerSecond));
    return System::DateTime::FromTicks(ticks, System::kDateTimeUnspecified);
}

void LocalNotification::SetFireDate(System::DateTime date)
{
    static Managed::InternalCall<void(LocalNotification*, double)> s_Call(LOCAL_NOTIFICATION_ICALL("SetFireDate(System.Double)"));
    // Both sides of the subtraction have to be universal time, hence the conversion first. By
    // .NET's rules a UTC date passes unchanged, while a local or unspecified one is shifted from
    // local time.
    const int64_t ticks = date.ToUniversalTime().GetTicks() - GetReferenceTicks();
    // Dividing as doubles keeps fractions of a second: 15000000 ticks are sent as 1.5.
    s_Call(this, double(ticks) / double(System::DateTime::kTicksPerSecond));
}

// The text, integer and flag properties, each a getter and a setter over its internal calls.
#define LOCAL_NOTIFICATION_PROPERTY(Name, callName, Type, ManagedType, ParamName)                                                   \
    Type LocalNotification::Get##Name()                                                                                             \
    {                                                                                                                               \
        static Managed::InternalCall<ManagedType(LocalNotification*)> s_Call(LOCAL_NOTIFICATION_ICALL("get_" callName "()"));       \
        return s_Call(this);                                                                                                        \
    }                                                                                                                               \
    void LocalNotification::Set##Name(ManagedType value)                                                                            \
    {                                                                                                                               \
        static Managed::InternalCall<void(LocalNotification*, ManagedType)> s_Call(                                                 \
            LOCAL_NOTIFICATION_ICALL("set_" callName "(" ParamName ")"));                                                           \
        s_Call(this, value);                                                                                                        \
    }
// The last argument is the managed parameter type and becomes part of the setter call's name, so
// the two calendar properties spell their enumeration although C++ passes an int32_t. Text getters
// return a Managed::Ref while the setters take a plain pointer.
LOCAL_NOTIFICATION_PROPERTY(TimeZone, "timeZone", Managed::Ref<System::String>, System::String*, "System.String")
LOCAL_NOTIFICATION_PROPERTY(RepeatInterval, "repeatInterval", int32_t, int32_t, "VornaEngine.iOS.CalendarUnit")
LOCAL_NOTIFICATION_PROPERTY(RepeatCalendar, "repeatCalendar", int32_t, int32_t, "VornaEngine.iOS.CalendarIdentifier")
LOCAL_NOTIFICATION_PROPERTY(AlertBody, "alertBody", Managed::Ref<System::String>, System::String*, "System.String")
LOCAL_NOTIFICATION_PROPERTY(AlertAction, "alertAction", Managed::Ref<System::String>, System::String*, "System.String")
LOCAL_NOTIFICATION_PROPERTY(HasAction, "hasAction", bool, bool, "System.Boolean")
LOCAL_NOTIFICATION_PROPERTY(AlertLaunchImage, "alertLaunchImage", Managed::Ref<System::String>, System::String*, "System.String")
LOCAL_NOTIFICATION_PROPERTY(ApplicationIconBadgeNumber, "applicationIconBadgeNumber", int32_t, int32_t, "System.Int32")
LOCAL_NOTIFICATION_PROPERTY(SoundName, "soundName", Managed::Ref<System::String>, System::String*, "System.String")
LOCAL_NOTIFICATION_PROPERTY(UserInfo, "userInfo", Managed::Ref<System::Object>, System::Object*, "System.Collections.IDictionary")
#undef LOCAL_NOTIFICATION_PROPERTY

Managed::Ref<System::String> LocalNotification::GetDefaultSoundName()
{
    // Static, so the call takes no object.
    static Managed::InternalCall<System::String*()> s_Call(LOCAL_NOTIFICATION_ICALL("get_defaultSoundName()"));
    return s_Call();
}
}

#undef LOCAL_NOTIFICATION_ICALL

VORNA_CLASS_BEGIN(VornaEngine::iOS::LocalNotification, "VornaEngine.iOS", "LocalNotification", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("notificationWrapper", m_Ptr);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FINALIZER();
    VORNA_METHOD(Destroy);
    // Accessors need the get_ and set_ names that .NET properties use, so they are named by hand.
    VORNA_NAMED_METHOD("get_fireDate", GetFireDate);
    VORNA_NAMED_METHOD("set_fireDate", SetFireDate);
    VORNA_NAMED_METHOD("get_timeZone", GetTimeZone);
    VORNA_NAMED_METHOD("set_timeZone", SetTimeZone);
    VORNA_NAMED_METHOD("get_repeatInterval", GetRepeatInterval);
    VORNA_NAMED_METHOD("set_repeatInterval", SetRepeatInterval);
    VORNA_NAMED_METHOD("get_repeatCalendar", GetRepeatCalendar);
    VORNA_NAMED_METHOD("set_repeatCalendar", SetRepeatCalendar);
    VORNA_NAMED_METHOD("get_alertBody", GetAlertBody);
    VORNA_NAMED_METHOD("set_alertBody", SetAlertBody);
    VORNA_NAMED_METHOD("get_alertAction", GetAlertAction);
    VORNA_NAMED_METHOD("set_alertAction", SetAlertAction);
    VORNA_NAMED_METHOD("get_hasAction", GetHasAction);
    VORNA_NAMED_METHOD("set_hasAction", SetHasAction);
    VORNA_NAMED_METHOD("get_alertLaunchImage", GetAlertLaunchImage);
    VORNA_NAMED_METHOD("set_alertLaunchImage", SetAlertLaunchImage);
    VORNA_NAMED_METHOD("get_applicationIconBadgeNumber", GetApplicationIconBadgeNumber);
    VORNA_NAMED_METHOD("set_applicationIconBadgeNumber", SetApplicationIconBadgeNumber);
    VORNA_NAMED_METHOD("get_soundName", GetSoundName);
    VORNA_NAMED_METHOD("set_soundName", SetSoundName);
    VORNA_NAMED_METHOD("get_defaultSoundName", GetDefaultSoundName);
    VORNA_NAMED_METHOD("get_userInfo", GetUserInfo);
    VORNA_NAMED_METHOD("set_userInfo", SetUserInfo);
VORNA_CLASS_END
