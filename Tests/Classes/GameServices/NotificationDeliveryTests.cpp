// Notifications as the headless shell delivers them: payload files read as JSON with their
// bounds, the remote record parsed from them, the device token and registration error kept,
// and every event posted on the shell's centre before the intake stores it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/NotificationDelivery.h"
#include "Platform/GameServices/NotificationIntake.h"
#include "Platform/GameServices/NotificationPayload.h"
#include "Platform/Shell/ShellNotificationCenter.h"

namespace
{
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += "}";
    return text;
}

TEST(NotificationPayloadTest, PayloadsBecomeRecordsWithTheirTypesAndBounds)
{
    struct Case
    {
        const char* name;
        std::string json;
        bool parses;
        const char* alertBody;
        bool hasAction;
        int32_t badge;
        const char* soundName;
        // The user information's entry "extra", if any, and its kind.
        NotificationValue::Kind extraKind;
    };
    const Case cases[] = {
        {"a plain alert keeps the action", R"({"aps":{"alert":"Ride on","badge":3,"sound":"bell.caf"}})", true, "Ride on", true, 3, "bell.caf",
         NotificationValue::kNone},
        {"an alert dictionary with show-view 0", R"({"aps":{"alert":{"body":"Trick","show-view":0}}})", true, "Trick", false, 0, nullptr,
         NotificationValue::kNone},
        {"only aps leaves no user information", R"({"aps":{}})", true, nullptr, true, 0, nullptr, NotificationValue::kNone},
        {"a 32-bit integer", R"({"aps":{},"extra":7})", true, nullptr, true, 0, nullptr, NotificationValue::kInt32},
        {"a wider integer", R"({"aps":{},"extra":5000000000})", true, nullptr, true, 0, nullptr, NotificationValue::kInt64},
        {"another number", R"({"aps":{},"extra":1.5})", true, nullptr, true, 0, nullptr, NotificationValue::kDouble},
        {"a Boolean", R"({"extra":true})", true, nullptr, true, 0, nullptr, NotificationValue::kBool},
        {"nested to the bound", "{\"extra\":" + Nested(30) + "}", true, nullptr, true, 0, nullptr, NotificationValue::kDictionary},
        {"nested past the bound", "{\"extra\":" + Nested(40) + "}", false, nullptr, true, 0, nullptr, NotificationValue::kNone},
        {"nested far past the bound", Nested(100000), false, nullptr, true, 0, nullptr, NotificationValue::kNone},
        {"no object", "[1,2]", false, nullptr, true, 0, nullptr, NotificationValue::kNone},
        {"no JSON", "{\"aps\":", false, nullptr, true, 0, nullptr, NotificationValue::kNone},
        {"too large", "{\"extra\":\"" + std::string(kMaxNotificationPayloadBytes, 'x') + "\"}", false, nullptr, true, 0, nullptr,
         NotificationValue::kNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NotificationValue payload;
        std::string why;
        ASSERT_EQ(c.parses, ParseNotificationPayload(c.json, payload, why)) << why;
        if (!c.parses)
        {
            EXPECT_FALSE(why.empty());
            continue;
        }
        RemoteNotificationRecord* record = CreateRemoteNotificationRecord(payload);
        EXPECT_EQ(c.alertBody != nullptr, record->alertBody.has_value());
        if (c.alertBody != nullptr && record->alertBody)
        {
            EXPECT_EQ(c.alertBody, *record->alertBody);
        }
        EXPECT_EQ(c.hasAction, record->hasAction);
        EXPECT_EQ(c.badge, record->applicationIconBadgeNumber);
        EXPECT_EQ(c.soundName != nullptr, record->soundName.has_value());
        const NotificationValue* extra = record->userInfo ? record->userInfo->Find("extra") : nullptr;
        EXPECT_EQ(c.extraKind, extra != nullptr ? extra->kind : NotificationValue::kNone);
        if (c.extraKind == NotificationValue::kInt32)
        {
            EXPECT_EQ(7, extra->integer);
        }
        DestroyRemoteNotificationRecord(record);
    }
}

TEST(NotificationPayloadTest, LocalNotificationFilesFillTheirFieldsAndRefuseWrongTypes)
{
    PlatformLocalNotification notification;
    std::string why;
    ASSERT_TRUE(ParseLocalNotification(
        R"({"alertBody":"Daily ride","hasAction":false,"applicationIconBadgeNumber":2,"fireDate":60.5,"timeZone":"UTC","userInfo":{"level":4}})",
        notification, why))
        << why;
    EXPECT_EQ("Daily ride", notification.alertBody.value_or(""));
    EXPECT_FALSE(notification.hasAction);
    EXPECT_EQ(2, notification.applicationIconBadgeNumber);
    EXPECT_DOUBLE_EQ(60.5, notification.fireDate.value_or(0.0));
    EXPECT_EQ("UTC", notification.timeZone.value_or(""));
    ASSERT_TRUE(notification.userInfo);
    ASSERT_NE(nullptr, notification.userInfo->Find("level"));
    EXPECT_FALSE(ParseLocalNotification(R"({"alertBody":5})", notification, why));
    EXPECT_FALSE(ParseLocalNotification(R"({"hasAction":"yes"})", notification, why));
    EXPECT_FALSE(ParseLocalNotification(R"({"repeatCalendar":11})", notification, why));
}

class NotificationDeliveryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearNotificationIntake();
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-notifications-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        const char* const names[] = {kVornaDidReceiveLocalNotification, kVornaDidReceiveRemoteNotification,
                                     kVornaDidRegisterForRemoteNotificationsWithDeviceToken, kVornaDidFailToRegisterForRemoteNotificationsWithError};
        for (const char* name : names)
        {
            GetDefaultShellNotificationCenter().AddObserver(this, "heard:", name, nullptr, [this](const ShellNotification& notification) {
                // What the intake held when the centre heard the event.
                m_Heard.push_back(notification.name + " " + std::to_string(GetReceivedLocalNotifications().size()) + " " +
                                  std::to_string(GetReceivedRemoteNotifications().size()) + " " + GetStoredRegistrationError());
                m_Info.push_back(notification.userInfo);
            });
        }
    }
    void TearDown() override
    {
        GetDefaultShellNotificationCenter().RemoveObserver(this);
        ClearNotificationIntake();
        std::filesystem::remove_all(m_Folder);
    }
    std::string Write(const char* name, const std::string& text)
    {
        const std::filesystem::path path = m_Folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path m_Folder;
    std::vector<std::string> m_Heard;
    std::vector<std::map<std::string, std::string>> m_Info;
};

TEST_F(NotificationDeliveryTest, TheCentreHearsEachEventBeforeTheIntakeStoresIt)
{
    DeliverScriptedNotification({"local", Write("local.json", R"({"alertBody":"Come back"})")});
    DeliverScriptedNotification({"remote", Write("remote.json", R"({"aps":{"alert":"New park"},"park":"docks"})")});
    DeliverScriptedNotification({"token", "0aFF10"});
    DeliverScriptedNotification({"register-error"});
    EXPECT_EQ((std::vector<std::string>{"kVornaDidReceiveLocalNotification 0 0 ", "kVornaDidReceiveRemoteNotification 1 0 ",
                                        "kVornaDidRegisterForRemoteNotificationsWithDeviceToken 1 1 ",
                                        "kVornaDidFailToRegisterForRemoteNotificationsWithError 1 1 "}),
              m_Heard);
    ASSERT_EQ(1u, GetReceivedLocalNotifications().size());
    ASSERT_NE(nullptr, GetReceivedLocalNotifications()[0]->notification);
    EXPECT_EQ("Come back", GetReceivedLocalNotifications()[0]->notification->alertBody.value_or(""));
    ASSERT_EQ(1u, GetReceivedRemoteNotifications().size());
    EXPECT_EQ("New park", GetReceivedRemoteNotifications()[0]->alertBody.value_or(""));
    ASSERT_TRUE(GetReceivedRemoteNotifications()[0]->userInfo);
    EXPECT_EQ("docks", GetReceivedRemoteNotifications()[0]->userInfo->Find("park")->text);
    EXPECT_EQ((std::vector<uint8_t>{0x0a, 0xff, 0x10}), GetStoredDeviceToken());
    EXPECT_EQ("0aff10", m_Info[2]["token"]);
    // A registration error without a description is kept as "unknown error"; one with a text keeps it.
    EXPECT_EQ("unknown error", GetStoredRegistrationError());
    DeliverScriptedNotification({"register-error", "no", "network"});
    EXPECT_EQ("no network", GetStoredRegistrationError());
    EXPECT_EQ("no network", m_Info.back()["localizedDescription"]);
}

TEST_F(NotificationDeliveryTest, FilesThatCannotBeReadOrParsedDeliverNothing)
{
    DeliverScriptedNotification({"remote", (m_Folder / "missing.json").string()});
    DeliverScriptedNotification({"remote", Write("bad.json", "{\"aps\":")});
    DeliverScriptedNotification({"local", Write("deep.json", Nested(64))});
    DeliverScriptedNotification({"remote", Write("huge.json", "{\"a\":\"" + std::string(kMaxNotificationPayloadBytes + 10, 'x') + "\"}")});
    EXPECT_TRUE(m_Heard.empty());
    EXPECT_TRUE(GetReceivedRemoteNotifications().empty());
    EXPECT_TRUE(GetReceivedLocalNotifications().empty());
}
}
