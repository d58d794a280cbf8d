/*
 * Creates and frees the records that hold a local notification, and checks the calendar numbers
 * and time-zone names such a notification may carry. One switch decides whether new records get a
 * notification or stay empty. The calendar functions read one table in both directions. A
 * time-zone name passes a pure text check before it becomes part of a file path.
 */
#include "Platform/GameServices/LocalNotification.h"

#include <cstring>
#include <sys/stat.h>

#include "Runtime/Memory/Allocation.h"

namespace localnotification
{
bool s_Available = true;

// The position in this table is the calendar's number, so reordering entries would change what a
// repeatCalendar index means.
const char* const kCalendarIdentifiers[kNotificationCalendarCount] = {
    "gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil", "japanese", "republic-of-china", "persian", "indian",
    "iso8601",
};

bool IsTimeZoneNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
}

bool IsSafeTimeZoneName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    size_t partStart = 0;
    // Runs one step past the last character so that the end closes a part just as '/' does.
    // "Europe/Paris" has parts of length 6 and 5; "Europe/" or "/Paris" has a part of length 0 and
    // is refused.
    for (size_t i = 0; i <= name.size(); ++i)
    {
        if (i == name.size() || name[i] == '/')
        {
            const size_t length = i - partStart;
            if (length == 0)
                return false;
            partStart = i + 1;
            continue;
        }
        if (!IsTimeZoneNameCharacter(name[i]))
            return false;
    }
    // '.' is not among the characters, so no part can climb out of the database folder.
    return true;
}
}

LocalNotificationRecord* CreateLocalNotificationRecord()
{
    LocalNotificationRecord* record = VORNA_NEW(LocalNotificationRecord, kMemNewDelete)();
    if (localnotification::s_Available)
        record->notification = VORNA_NEW(PlatformLocalNotification, kMemNewDelete)();
    return record;
}

void DestroyLocalNotificationRecord(LocalNotificationRecord* record)
{
    if (record == nullptr)
        return;
    VORNA_DELETE(record->notification, kMemNewDelete);
    VORNA_DELETE(record, kMemNewDelete);
}

void SetLocalNotificationsAvailable(bool available)
{
    localnotification::s_Available = available;
}

const char* GetDefaultNotificationSoundName()
{
    return "DefaultNotificationSound";
}

const char* NotificationCalendarIdentifier(int32_t number)
{
    return number >= 0 && number < kNotificationCalendarCount ? localnotification::kCalendarIdentifiers[number] : nullptr;
}

int32_t NotificationCalendarNumber(const char* identifier)
{
    // A null identifier skips the loop and gives -1.
    for (int32_t number = 0; identifier != nullptr && number < kNotificationCalendarCount; ++number)
    {
        if (std::strcmp(localnotification::kCalendarIdentifiers[number], identifier) == 0)
            return number;
    }
    return -1;
}

bool IsKnownTimeZoneName(const std::string& name)
{
    if (name == "UTC" || name == "GMT")
        return true;
    if (!localnotification::IsSafeTimeZoneName(name))
        return false;
    const std::string path = "/usr/share/zoneinfo/" + name;
    struct stat info;
    // Some names in the database are folders: "Europe" passes the text check but is no regular
    // file, so it is refused.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
