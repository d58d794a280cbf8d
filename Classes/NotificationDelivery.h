// The application delegate's four notification callbacks: each posts its notification on the
// shell's default centre, then hands the event to the notification intake. The headless
// shell's "notification" event lines feed them; payload files are JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameServices/LocalNotification.h"
#include "Platform/GameServices/NotificationValue.h"

extern const char* const kVornaDidReceiveLocalNotification;
extern const char* const kVornaDidReceiveRemoteNotification;
extern const char* const kVornaDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kVornaDidFailToRegisterForRemoteNotificationsWithError;

void ApplicationDidReceiveLocalNotification(const PlatformLocalNotification& notification);
void ApplicationDidReceiveRemoteNotification(const NotificationValue& payload);
void ApplicationDidRegisterForRemoteNotifications(const std::vector<uint8_t>& token);
void ApplicationDidFailToRegisterForRemoteNotifications(const std::optional<std::string>& description);

// "local <file>", "remote <file>", "token <hex>" or "register-error [<text>]". A file that
// cannot be read or parsed is reported (a warning) and nothing is delivered.
void DeliverScriptedNotification(const std::vector<std::string>& words);
