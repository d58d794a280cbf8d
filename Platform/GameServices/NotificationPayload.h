// Notification payloads and local notifications read from JSON texts (the shell's scripted
// deliveries): objects become dictionaries in their key order, arrays arrays, texts strings,
// booleans Booleans, integers within 32 bits 32-bit numbers, other integers 64-bit ones and
// other numbers doubles; null entries are left out. Texts are data: bounded in size and in
// nesting depth, and parsed without recursion.
#pragma once

#include <string>

#include "Platform/GameServices/LocalNotification.h"
#include "Platform/GameServices/NotificationValue.h"

constexpr size_t kMaxNotificationPayloadBytes = 256u * 1024u;

// False with the reason when the text is no JSON object, too large or nested deeper than
// NotificationValue::kMaxDepth.
bool ParseNotificationPayload(const std::string& json, NotificationValue& payload, std::string& why);
// A local notification from an object with any of "fireDate" (seconds since 2001-01-01 UTC),
// "timeZone", "repeatInterval", "repeatCalendar", "alertBody", "alertAction",
// "alertLaunchImage", "soundName", "hasAction", "applicationIconBadgeNumber" and "userInfo".
// Keys of the wrong type are refused.
bool ParseLocalNotification(const std::string& json, PlatformLocalNotification& notification, std::string& why);
