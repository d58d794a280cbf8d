// Engine side of VornaEngine.iOS.LocalNotification: each managed notification holds the address
// of its holder in its first field. Without a platform notification in the holder the getters
// answer 0, false or null (the repeat calendar the current one) and the setters do nothing.
#include <string>

#include "Platform/GameServices/LocalNotification.h"
#include "Runtime/ScriptBindings/NotificationUserInfo.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace localnotificationbindings
{
// Tells two kinds of missing apart: a null managed object raises the null exception, while an
// object without a holder, or a holder without a platform notification, gives null. Callers must
// test for that null; it is what lets the getters fall back to their defaults, also after Destroy
// has cleared the field.
PlatformLocalNotification* NotificationOf(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    auto* record = static_cast<LocalNotificationRecord*>(GetCachedPtrFromScriptingObject(self));
    return record != nullptr ? record->notification : nullptr;
}

// An absent text becomes a null managed string, whereas a text that is present but has no
// characters still becomes a string, so scripts can tell the two apart.
ScriptingStringPtr TextOrNull(const std::optional<std::string>& text)
{
    return text ? ScriptingStringNewWithLength(text->data(), text->size()) : nullptr;
}

// The reverse of TextOrNull: a null managed string gives no value, which the setters store to
// clear a field.
std::optional<std::string> TextOrNone(ScriptingStringPtr text)
{
    if (ICallString::IsNull(text))
        return std::nullopt;
    const core::string utf8 = ICallString::ToUTF8(text);
    // Copied by pointer and length from one string type to the other, since utf8 ends with this
    // function.
    return std::string(utf8.data(), utf8.size());
}

// Gives the managed object its holder. Until the field is filled, the accessors below find no
// notification and answer their defaults.
void InitWrapper(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    // A second construction frees the first holder instead of leaking it.
    DestroyLocalNotificationRecord(static_cast<LocalNotificationRecord*>(GetCachedPtrFromScriptingObject(self)));
    // Replaces the address of the holder just freed, so the field does not keep pointing at it.
    SetCachedPtrInScriptingObject(self, CreateLocalNotificationRecord());
}

// Unlike the accessors, this accepts a null object quietly. It may also run twice: the second call
// finds the cleared field and returns.
void Destroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    auto* record = static_cast<LocalNotificationRecord*>(GetCachedPtrFromScriptingObject(self));
    if (record == nullptr)
        return;
    // Cleared before the holder is freed, so the object never refers to freed memory; the local
    // keeps the address for the release.
    SetCachedPtrInScriptingObject(self, nullptr);
    DestroyLocalNotificationRecord(record);
}

// An unset date reads as 0, the same as a date stored as 0, so the result alone does not tell the
// two apart.
double GetFireDate(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    return notification != nullptr && notification->fireDate ? *notification->fireDate : 0.0;
}

// Any number counts as a date, 0 included: after this call the date is set, and the call offers no
// way to unset it.
void SetFireDate(ScriptingObjectPtr self, double seconds)
{
    if (PlatformLocalNotification* notification = NotificationOf(self))
        notification->fireDate = seconds;
}

ScriptingStringPtr get_timeZone(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    return notification != nullptr ? TextOrNull(notification->timeZone) : nullptr;
}

// With no notification to change, the function returns before the name is converted or looked up.
void set_timeZone(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    PlatformLocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return;
    // An unknown name gives no time zone, as null does.
    std::optional<std::string> zone = TextOrNone(name);
    if (zone && !IsKnownTimeZoneName(*zone))
        zone.reset();
    // Assigned in every case that gets here, so an unknown name also removes a time zone set
    // earlier; it does not leave the old one in place.
    notification->timeZone = zone;
}

// The units are kept unsigned but are a signed integer to scripts. The casts carry the bits over
// unchanged: a script's -1 is passed on as 4294967295 and reads back as -1.
int32_t get_repeatInterval(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    return notification != nullptr ? static_cast<int32_t>(notification->repeatInterval) : 0;
}

void set_repeatInterval(ScriptingObjectPtr self, int32_t units)
{
    if (PlatformLocalNotification* notification = NotificationOf(self))
        notification->repeatInterval = static_cast<uint32_t>(units);
}

int32_t get_repeatCalendar(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    return notification != nullptr && notification->repeatCalendar ? *notification->repeatCalendar : kCurrentNotificationCalendar;
}

// A number out of range is ignored and the earlier calendar stays, in contrast to an unknown time
// zone name, which clears the zone.
void set_repeatCalendar(ScriptingObjectPtr self, int32_t number)
{
    PlatformLocalNotification* notification = NotificationOf(self);
    // The unsigned comparison covers both ends at once: -1 becomes 4294967295, which is above the
    // calendar count, so no separate test for negative numbers is needed.
    if (notification == nullptr || static_cast<uint32_t>(number) >= static_cast<uint32_t>(kNotificationCalendarCount))
        return;
    notification->repeatCalendar = number;
}

// Writes the getter and setter of one optional text. The first parameter forms the function names
// and the second selects the field, so a property could be named differently from its field.
// Setting null clears the text, and the getter then answers null.
#define LOCAL_NOTIFICATION_TEXT(name, field)                                                                                        \
    ScriptingStringPtr get_##name(ScriptingObjectPtr self)                                                                          \
    {                                                                                                                               \
        const PlatformLocalNotification* notification = NotificationOf(self);                                                       \
        return notification != nullptr ? TextOrNull(notification->field) : nullptr;                                                 \
    }                                                                                                                               \
    void set_##name(ScriptingObjectPtr self, ScriptingStringPtr text)                                                               \
    {                                                                                                                               \
        if (PlatformLocalNotification* notification = NotificationOf(self))                                                         \
            notification->field = TextOrNone(text);                                                                                 \
    }
// The names generated here are the ones registered at the end; dropping a line breaks the build
// there.
LOCAL_NOTIFICATION_TEXT(alertBody, alertBody)
LOCAL_NOTIFICATION_TEXT(alertAction, alertAction)
LOCAL_NOTIFICATION_TEXT(alertLaunchImage, alertLaunchImage)
LOCAL_NOTIFICATION_TEXT(soundName, soundName)
#undef LOCAL_NOTIFICATION_TEXT

bool get_hasAction(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    return notification != nullptr && notification->hasAction;
}

void set_hasAction(ScriptingObjectPtr self, bool hasAction)
{
    if (PlatformLocalNotification* notification = NotificationOf(self))
        notification->hasAction = hasAction;
}

// Narrowed to the 32-bit integer the managed property has.
int32_t get_applicationIconBadgeNumber(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    return notification != nullptr ? static_cast<int32_t>(notification->applicationIconBadgeNumber) : 0;
}

void set_applicationIconBadgeNumber(ScriptingObjectPtr self, int32_t number)
{
    if (PlatformLocalNotification* notification = NotificationOf(self))
        notification->applicationIconBadgeNumber = number;
}

// Takes no object, since the name belongs to the platform and not to one notification.
ScriptingStringPtr get_defaultSoundName()
{
    return ScriptingStringNew(GetDefaultNotificationSoundName());
}

// Null means there is no platform notification; a notification without user information gives an
// empty table instead. The table is built anew on each call, so a script that edits it changes
// nothing in the notification until it assigns the table back.
ScriptingObjectPtr get_userInfo(ScriptingObjectPtr self)
{
    const PlatformLocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return nullptr;
    return NotificationDictionaryToScripting(notification->userInfo ? &*notification->userInfo : nullptr);
}

// A null dictionary is stored as an empty one, because that is what the conversion returns for
// null; the user information is then set but has no entries.
void set_userInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary)
{
    PlatformLocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return;
    // Converted completely before it replaces anything: a bad key leaves the old information.
    notification->userInfo = ScriptingDictionaryToNotification(dictionary);
}
}

void RegisterLocalNotificationBindings()
{
    using namespace localnotificationbindings;
// The managed name is made from the function's own name by #name, so the two cannot drift apart:
// get_timeZone is registered as "VornaEngine.iOS.LocalNotification::get_timeZone". Renaming a
// function above therefore also changes the name under which scripts must find it.
#define LOCAL_NOTIFICATION_CALL(name) \
    RegisterInternalCall("VornaEngine.iOS.LocalNotification::" #name, reinterpret_cast<const void*>(&name))
    LOCAL_NOTIFICATION_CALL(InitWrapper);
    LOCAL_NOTIFICATION_CALL(Destroy);
    LOCAL_NOTIFICATION_CALL(GetFireDate);
    LOCAL_NOTIFICATION_CALL(SetFireDate);
    LOCAL_NOTIFICATION_CALL(get_timeZone);
    LOCAL_NOTIFICATION_CALL(set_timeZone);
    LOCAL_NOTIFICATION_CALL(get_repeatInterval);
    LOCAL_NOTIFICATION_CALL(set_repeatInterval);
    LOCAL_NOTIFICATION_CALL(get_repeatCalendar);
    LOCAL_NOTIFICATION_CALL(set_repeatCalendar);
    // The accessors of the four texts come from LOCAL_NOTIFICATION_TEXT, so a search for their
    // definitions leads to that macro.
    LOCAL_NOTIFICATION_CALL(get_alertBody);
    LOCAL_NOTIFICATION_CALL(set_alertBody);
    LOCAL_NOTIFICATION_CALL(get_alertAction);
    LOCAL_NOTIFICATION_CALL(set_alertAction);
    LOCAL_NOTIFICATION_CALL(get_hasAction);
    LOCAL_NOTIFICATION_CALL(set_hasAction);
    LOCAL_NOTIFICATION_CALL(get_alertLaunchImage);
    LOCAL_NOTIFICATION_CALL(set_alertLaunchImage);
    LOCAL_NOTIFICATION_CALL(get_applicationIconBadgeNumber);
    LOCAL_NOTIFICATION_CALL(set_applicationIconBadgeNumber);
    LOCAL_NOTIFICATION_CALL(get_soundName);
    LOCAL_NOTIFICATION_CALL(set_soundName);
    LOCAL_NOTIFICATION_CALL(get_defaultSoundName);
    LOCAL_NOTIFICATION_CALL(get_userInfo);
    LOCAL_NOTIFICATION_CALL(set_userInfo);
#undef LOCAL_NOTIFICATION_CALL
}
