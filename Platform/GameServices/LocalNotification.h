// The platform's local notification as a record of ours: its fields only. Scheduling and
// delivery are the notification service's; the scripting API reads and writes these fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/GameServices/NotificationValue.h"

struct PlatformLocalNotification
{
    // Seconds since 2001-01-01 00:00 UTC; none reads as 0.
    std::optional<double> fireDate;
    // A known time-zone name, or none (the fire date floats with the device's zone).
    std::optional<std::string> timeZone;
    // Calendar-unit bits.
    uint32_t repeatInterval = 0;
    // An index into the calendar table, or none (the current calendar).
    std::optional<int32_t> repeatCalendar;
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> alertLaunchImage;
    std::optional<std::string> soundName;
    bool hasAction = true;
    int64_t applicationIconBadgeNumber = 0;
    // A dictionary, or none.
    std::optional<NotificationValue> userInfo;
};

// What a managed local notification points at: the holder of one platform notification, or of
// none when the platform has no local notifications.
struct LocalNotificationRecord
{
    PlatformLocalNotification* notification = nullptr;
};

// A new holder with a new notification (none while notifications are unavailable); freed with
// DestroyLocalNotificationRecord.
LocalNotificationRecord* CreateLocalNotificationRecord();
void DestroyLocalNotificationRecord(LocalNotificationRecord* record);
// Tests: whether the platform offers local notifications (it does unless told otherwise).
void SetLocalNotificationsAvailable(bool available);

// The platform's name for the default notification sound.
const char* GetDefaultNotificationSoundName();

// The eleven calendar identifiers by number (0 Gregorian … 10 ISO 8601); the device's
// current calendar is the Gregorian one.
constexpr int32_t kNotificationCalendarCount = 11;
constexpr int32_t kCurrentNotificationCalendar = 0;
// Null outside 0–10.
const char* NotificationCalendarIdentifier(int32_t number);
// -1 for an identifier outside the table.
int32_t NotificationCalendarNumber(const char* identifier);

// A time-zone name the system knows: "UTC", "GMT" or a zone of the system's time-zone
// database. Names are checked, never used as given paths: only letters, digits, '_', '-', '+'
// and '/' between non-empty parts, no "." or ".." part.
bool IsKnownTimeZoneName(const std::string& name);
