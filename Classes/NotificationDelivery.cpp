/*
 * Carries each notification event to two receivers: observers of the default centre, who get a
 * flat map of texts, and the intake, which gets the full typed value. Scripted event lines enter
 * through DeliverScriptedNotification, which decodes them and calls the same four callbacks the
 * platform would. Observers run before the event is stored, so a handler must not expect to find
 * it in the intake yet.
 */
#include "Classes/NotificationDelivery.h"

#include <fstream>

#include "Platform/GameServices/NotificationIntake.h"
#include "Platform/GameServices/NotificationPayload.h"
#include "Platform/Shell/ShellNotificationCenter.h"
#include "Runtime/Utilities/HexString.h"
#include "Runtime/Utilities/Logging.h"

const char* const kVornaDidReceiveLocalNotification = "kVornaDidReceiveLocalNotification";
const char* const kVornaDidReceiveRemoteNotification = "kVornaDidReceiveRemoteNotification";
const char* const kVornaDidRegisterForRemoteNotificationsWithDeviceToken = "kVornaDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kVornaDidFailToRegisterForRemoteNotificationsWithError = "kVornaDidFailToRegisterForRemoteNotificationsWithError";

namespace
{
void Warn(const std::string& text)
{
    LogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeWarning);
}

// At most one byte past the bound, so a larger file is refused without being read whole.
bool ReadPayloadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.resize(kMaxNotificationPayloadBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail and end flags, which is the normal
    // case, so gcount gives the true length and only bad() counts as an error. An empty file gives
    // empty text and true.
    text.resize(static_cast<size_t>(file.gcount()));
    return !file.bad();
}
}

void ApplicationDidReceiveLocalNotification(const PlatformLocalNotification& notification)
{
    std::map<std::string, std::string> info;
    // Without a body the key is left out, so an observer can tell a missing text from an empty
    // one.
    if (notification.alertBody)
        info["alertBody"] = *notification.alertBody;
    GetDefaultShellNotificationCenter().Post(kVornaDidReceiveLocalNotification, nullptr, info);
    StoreReceivedLocalNotification(notification);
}

void ApplicationDidReceiveRemoteNotification(const NotificationValue& payload)
{
    // The payload's top-level texts travel with the notification.
    std::map<std::string, std::string> info;
    for (const auto& [key, value] : payload.entries)
    {
        // Numbers, nested objects and other kinds are skipped here; the intake below still
        // receives the whole payload.
        if (value.kind == NotificationValue::kString)
            info[key] = value.text;
    }
    GetDefaultShellNotificationCenter().Post(kVornaDidReceiveRemoteNotification, nullptr, info);
    StoreReceivedRemoteNotification(payload);
}

void ApplicationDidRegisterForRemoteNotifications(const std::vector<uint8_t>& token)
{
    // The map holds only texts, so observers see the token as hex while the intake keeps the raw
    // bytes.
    GetDefaultShellNotificationCenter().Post(kVornaDidRegisterForRemoteNotificationsWithDeviceToken, nullptr, {{"token", BytesToHex(token.data(), token.size()).c_str()}});
    StoreDeviceToken(token);
}

void ApplicationDidFailToRegisterForRemoteNotifications(const std::optional<std::string>& description)
{
    std::map<std::string, std::string> info;
    if (description)
        info["localizedDescription"] = *description;
    GetDefaultShellNotificationCenter().Post(kVornaDidFailToRegisterForRemoteNotificationsWithError, nullptr, info);
    StoreRemoteRegistrationError(description);
}

void DeliverScriptedNotification(const std::vector<std::string>& words)
{
    if (words.empty())
        return;
    const std::string& kind = words[0];
    // Handled before the word count check because the error text may span several words:
    // "register-error no network" gives "no network", and a bare "register-error" gives no
    // description at all.
    if (kind == "register-error")
    {
        std::optional<std::string> description;
        for (size_t i = 1; i < words.size(); ++i)
            description = description ? *description + " " + words[i] : words[i];
        ApplicationDidFailToRegisterForRemoteNotifications(description);
        return;
    }
    // The remaining kinds take exactly one argument; other lines are dropped without a warning.
    if (words.size() != 2)
        return;
    if (kind == "token")
    {
        std::vector<uint8_t> token;
        // Two digits make one byte, so "0aff" becomes 10, 255. The bound keeps the second digit's
        // read inside the word, and one bad digit abandons the whole token.
        for (size_t i = 0; i + 1 < words[1].size(); i += 2)
        {
            const int high = HexDigitValue(words[1][i]);
            const int low = HexDigitValue(words[1][i + 1]);
            if (high < 0 || low < 0)
                return;
            token.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        ApplicationDidRegisterForRemoteNotifications(token);
        return;
    }
    std::string text;
    // The file is read before the kind is looked at, so an unknown kind also gets this far, then
    // matches neither branch and delivers nothing.
    if (!ReadPayloadFile(words[1], text))
    {
        Warn(FormatString("The notification file %s could not be read", words[1].c_str()).c_str());
        return;
    }
    std::string why;
    if (kind == "remote")
    {
        NotificationValue payload;
        if (!ParseNotificationPayload(text, payload, why))
        {
            Warn(FormatString("The notification file %s is refused: %s", words[1].c_str(), why.c_str()).c_str());
            return;
        }
        ApplicationDidReceiveRemoteNotification(payload);
    }
    else if (kind == "local")
    {
        PlatformLocalNotification notification;
        if (!ParseLocalNotification(text, notification, why))
        {
            Warn(FormatString("The notification file %s is refused: %s", words[1].c_str(), why.c_str()).c_str());
            return;
        }
        ApplicationDidReceiveLocalNotification(notification);
    }
}
