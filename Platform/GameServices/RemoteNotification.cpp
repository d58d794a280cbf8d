#include "Platform/GameServices/RemoteNotification.h"

#include "Runtime/Memory/Allocation.h"

namespace remotenotification
{
// The text of a value that stands in for a text: texts as they are, numbers in decimal.
std::string TextOf(const NotificationValue& value)
{
    switch (value.kind)
    {
        case NotificationValue::kString: return value.text;
        case NotificationValue::kBool:
        case NotificationValue::kInt32:
        case NotificationValue::kInt64: return std::to_string(value.integer);
        case NotificationValue::kFloat:
        case NotificationValue::kDouble: return std::to_string(value.number);
        default: return std::string();
    }
}

void ReadAps(const NotificationValue& aps, RemoteNotificationRecord& record)
{
    if (const NotificationValue* alert = aps.Find("alert"))
    {
        if (alert->kind == NotificationValue::kDictionary)
        {
            if (const NotificationValue* body = alert->Find("body"))
                record.alertBody = TextOf(*body);
            if (const NotificationValue* showView = alert->Find("show-view"))
                record.hasAction = showView->BoolValue();
        }
        else
        {
            record.alertBody = TextOf(*alert);
        }
    }
    if (const NotificationValue* badge = aps.Find("badge"))
        record.applicationIconBadgeNumber = badge->IntValue();
    if (const NotificationValue* sound = aps.Find("sound"))
        record.soundName = TextOf(*sound);
}
}

RemoteNotificationRecord* CreateRemoteNotificationRecord(const NotificationValue& payload)
{
    RemoteNotificationRecord* record = VORNA_NEW(RemoteNotificationRecord, kMemNewDelete)();
    for (const auto& [key, value] : payload.entries)
    {
        if (key == "aps")
        {
            remotenotification::ReadAps(value, *record);
            continue;
        }
        if (!record->userInfo)
            record->userInfo = NotificationValue::Dictionary();
        record->userInfo->Set(key, value);
    }
    return record;
}

void DestroyRemoteNotificationRecord(RemoteNotificationRecord* record)
{
    VORNA_DELETE(record, kMemNewDelete);
}
