// What the application delegate hands on of the notification events: the received local and
// remote notifications (kept for the run), the last device token and the last registration
// error. Nothing of the scripting API reads them back; the shell's tests and diagnostics do.
// Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameServices/LocalNotification.h"
#include "Platform/GameServices/RemoteNotification.h"

// Appends a record holding a copy of the notification.
void StoreReceivedLocalNotification(const PlatformLocalNotification& notification);
// Appends a record filled from a copy of the payload.
void StoreReceivedRemoteNotification(const NotificationValue& payload);
void StoreDeviceToken(const std::vector<uint8_t>& token);
// The description, or "unknown error" without one.
void StoreRemoteRegistrationError(const std::optional<std::string>& description);

const std::vector<LocalNotificationRecord*>& GetReceivedLocalNotifications();
const std::vector<RemoteNotificationRecord*>& GetReceivedRemoteNotifications();
const std::vector<uint8_t>& GetStoredDeviceToken();
const std::string& GetStoredRegistrationError();
// Tests: frees the records and forgets the token and the error.
void ClearNotificationIntake();
