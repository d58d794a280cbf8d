// A delivered notification's JSON file, as a remote payload and as a local notification: every
// input reads or is refused with a reason; what reads parses into a remote record. The readers
// hand their reason to the caller, which reports it: here as an error record.
#include <cstdlib>

#include "Platform/GameServices/NotificationPayload.h"
#include "Platform/GameServices/RemoteNotification.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    NotificationValue payload;
    std::string why;
    const bool parsed = ParseNotificationPayload(text, payload, why);
    if (!parsed && why.empty())
        std::abort();
    if (parsed)
    {
        RemoteNotificationRecord* record = CreateRemoteNotificationRecord(payload);
        digest += record->alertBody.value_or("");
        AppendToDigest(digest, record->applicationIconBadgeNumber);
        AppendToDigest(digest, record->hasAction);
        DestroyRemoteNotificationRecord(record);
    }
    PlatformLocalNotification notification;
    why.clear();
    const bool local = ParseLocalNotification(text, notification, why);
    if (!local && why.empty())
        std::abort();
    if (local)
        digest += notification.alertBody.value_or("");
    if (!parsed && !local)
        ErrorString(("The notification file is refused: " + why).c_str());
    return parsed || local;
}
} // namespace

VORNA_FUZZ_READ(Read)
