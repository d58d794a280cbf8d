// Engine side of VornaEngine.iOS.RemoteNotification: the managed object holds the address of a
// received notification's record; without one the getters answer 0, false or null.
#include "Platform/GameServices/RemoteNotification.h"
#include "Runtime/ScriptBindings/NotificationUserInfo.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace remotenotificationbindings
{
// Tells two cases apart: a null managed object raises, while an object that holds no record gives
// null, which each getter must test before reading a field.
const RemoteNotificationRecord* RecordOf(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    // The cast is unchecked, so the cached pointer must have been stored as the address of a
    // RemoteNotificationRecord.
    return static_cast<const RemoteNotificationRecord*>(GetCachedPtrFromScriptingObject(self));
}

// An absent text becomes null, but a present, empty one still becomes a managed string of length
// 0, so scripts can tell the two apart.
ScriptingStringPtr TextOf(const std::optional<std::string>& text)
{
    return text ? ScriptingStringNewWithLength(text->data(), text->size()) : nullptr;
}

ScriptingStringPtr get_alertBody(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? TextOf(record->alertBody) : nullptr;
}

bool get_hasAction(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    // The null test comes first and short-circuits, so the field is not read without a record.
    return record != nullptr && record->hasAction;
}

int32_t get_applicationIconBadgeNumber(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? record->applicationIconBadgeNumber : 0;
}

ScriptingStringPtr get_soundName(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? TextOf(record->soundName) : nullptr;
}

ScriptingObjectPtr get_userInfo(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    if (record == nullptr)
        return nullptr;
    // Passes the address of the value inside the optional, not a copy, so the record has to stay
    // alive during the conversion. A record without user info passes null.
    return NotificationDictionaryToScripting(record->userInfo ? &*record->userInfo : nullptr);
}

void Destroy(ScriptingObjectPtr self)
{
    // Unlike the getters, a null object is ignored here and does not raise.
    if (self == nullptr)
        return;
    auto* record = static_cast<RemoteNotificationRecord*>(GetCachedPtrFromScriptingObject(self));
    if (record == nullptr)
        return;
    // The pointer is cleared before the record is destroyed, so the managed object does not keep a
    // stale address. A second Destroy then finds null and returns, and later getters answer as for
    // an object without a record.
    SetCachedPtrInScriptingObject(self, nullptr);
    DestroyRemoteNotificationRecord(record);
}
}

void RegisterRemoteNotificationBindings()
{
    using namespace remotenotificationbindings;
// Builds the string from the function's own name, for example
// "VornaEngine.iOS.RemoteNotification::get_alertBody".
#define REMOTE_NOTIFICATION_CALL(name) \
    RegisterInternalCall("VornaEngine.iOS.RemoteNotification::" #name, reinterpret_cast<const void*>(&name))
    REMOTE_NOTIFICATION_CALL(get_alertBody);
    REMOTE_NOTIFICATION_CALL(get_hasAction);
    REMOTE_NOTIFICATION_CALL(get_applicationIconBadgeNumber);
    REMOTE_NOTIFICATION_CALL(get_soundName);
    REMOTE_NOTIFICATION_CALL(get_userInfo);
    REMOTE_NOTIFICATION_CALL(Destroy);
#undef REMOTE_NOTIFICATION_CALL
}
