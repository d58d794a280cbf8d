// The record of one received remote notification, filled from its payload: the "aps" entry
// gives alert body, has-action flag, badge and sound; every other payload key goes into the
// user information. The record never changes after parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/GameServices/NotificationValue.h"

struct RemoteNotificationRecord
{
    std::optional<std::string> alertBody;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::optional<std::string> soundName;
    // A dictionary of the payload's other keys, or none.
    std::optional<NotificationValue> userInfo;
};

// A new record from a payload dictionary (freed with DestroyRemoteNotificationRecord). An "alert"
// given as a dictionary takes "body" and "show-view"; any other alert value is its text.
RemoteNotificationRecord* CreateRemoteNotificationRecord(const NotificationValue& payload);
void DestroyRemoteNotificationRecord(RemoteNotificationRecord* record);
