/*
 * Keeps what was received in one process-wide holder that the store functions fill and the getters
 * expose. Notifications pile up in order of arrival, while the token and the error keep just the
 * latest value. The getters return references into the holder, so record pointers taken from them
 * are valid until ClearNotificationIntake.
 */
#include "Platform/GameServices/NotificationIntake.h"

namespace
{
struct Intake
{
    std::vector<LocalNotificationRecord*> local;
    std::vector<RemoteNotificationRecord*> remote;
    std::vector<uint8_t> token;
    std::string error;

    // The lists own their records through bare pointers, so the records are destroyed before the
    // lists are emptied.
    void Clear()
    {
        for (LocalNotificationRecord* record : local)
            DestroyLocalNotificationRecord(record);
        for (RemoteNotificationRecord* record : remote)
            DestroyRemoteNotificationRecord(record);
        local.clear();
        remote.clear();
        token.clear();
        error.clear();
    }
};

// Kept to the end of the process (its records are freed through the memory manager, which
// static destruction may already have stopped).
Intake& GetIntake()
{
    static Intake* s_Intake = new Intake();
    return *s_Intake;
}
}

void StoreReceivedLocalNotification(const PlatformLocalNotification& notification)
{
    LocalNotificationRecord* record = CreateLocalNotificationRecord();
    // While notifications are unavailable the new record has nothing to copy into; it is still
    // appended.
    if (record->notification != nullptr)
        *record->notification = notification;
    GetIntake().local.push_back(record);
}

void StoreReceivedRemoteNotification(const NotificationValue& payload)
{
    const NotificationValue copy = payload;
    GetIntake().remote.push_back(CreateRemoteNotificationRecord(copy));
}

void StoreDeviceToken(const std::vector<uint8_t>& token)
{
    GetIntake().token = token;
}

void StoreRemoteRegistrationError(const std::optional<std::string>& description)
{
    // An empty description counts as none, so an empty stored error means that no failure was
    // recorded.
    GetIntake().error = description && !description->empty() ? *description : "unknown error";
}

const std::vector<LocalNotificationRecord*>& GetReceivedLocalNotifications()
{
    return GetIntake().local;
}

const std::vector<RemoteNotificationRecord*>& GetReceivedRemoteNotifications()
{
    return GetIntake().remote;
}

const std::vector<uint8_t>& GetStoredDeviceToken()
{
    return GetIntake().token;
}

const std::string& GetStoredRegistrationError()
{
    return GetIntake().error;
}

void ClearNotificationIntake()
{
    GetIntake().Clear();
}
