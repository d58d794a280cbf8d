#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Platform/GameServices/LocalNotification.h"
#include "Platform/GameServices/PlatformAds.h"
#include "Platform/GameServices/RemoteNotification.h"
#include "Platform/ManagedRuntime/ArrayList.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/Shell/DeviceInfo.h"
#include "ScriptingAPI/Core/NativeHandleReference.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/iOS/AdNotices.h"
#include "ScriptingAPI/iOS/Device.h"
#include "ScriptingAPI/iOS/LocalNotification.h"
#include "ScriptingAPI/iOS/RemoteNotification.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using Managed::Ref;
using System::Collections::ArrayList;
using System::Collections::Hashtable;
using VornaEngine::iOS::LocalNotification;
using VornaEngine::iOS::RemoteNotification;

namespace iOSServicesTests
{
VORNA_DECLARE_ASSEMBLY(iOSServicesTestAssembly)
VORNA_ASSEMBLY(iOSServicesTestAssembly, "iOSServicesTests.dll")

std::vector<std::string> s_Heard;

class NoticeListener : public System::Object
{
    VORNA_CLASS(NoticeListener, System::Object)
public:
    void First() { s_Heard.push_back("first"); }
    void Second() { s_Heard.push_back("second"); }
};

VORNA_CLASS_BEGIN(NoticeListener, "iOSServicesTests", "NoticeListener", iOSServicesTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(First);
    VORNA_METHOD(Second);
VORNA_CLASS_END

Ref<VornaEngine::iOS::AdNoticeCallback> NoticeCallback(System::Object* target, const char* method)
{
    const Managed::Method* found = target->GetClass().FindMethod(method);
    return Managed::Cast<VornaEngine::iOS::AdNoticeCallback>(
        System::MulticastDelegate::Create(VornaEngine::iOS::AdNoticeCallback::StaticClass(), target, *found).Get());
}

const PlatformLocalNotification& PlatformOf(LocalNotification& notification)
{
    return *static_cast<LocalNotificationRecord*>(notification.GetNativePtr())->notification;
}

Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// Runs the test body with TZ set, then restores the previous zone.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        m_HadPrevious = previous != nullptr;
        if (m_HadPrevious)
            m_Previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_HadPrevious)
            setenv("TZ", m_Previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_HadPrevious = false;
    std::string m_Previous;
};

TEST(LocalNotification, FireDatesPassSecondsSinceTheReferenceDate)
{
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    const System::DateTime reference = System::DateTime::FromDate(2001, 1, 1, 0, 0, 0, System::kDateTimeUtc);
    EXPECT_EQ(reference.GetTicks(), LocalNotification::GetReferenceTicks());
    notification->SetFireDate(reference);
    EXPECT_EQ(0.0, *PlatformOf(*notification).fireDate);
    notification->SetFireDate(System::DateTime::FromDate(2001, 1, 2, 0, 0, 0, System::kDateTimeUtc));
    EXPECT_EQ(86400.0, *PlatformOf(*notification).fireDate);
    notification->Destroy();
}

TEST(LocalNotification, ALocalFireDateReadsBackAsUniversalTimeOfUnspecifiedKind)
{
    ScopedTimeZone zone("Europe/Berlin");
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    // Summer time in Berlin: two hours ahead of universal time.
    notification->SetFireDate(System::DateTime::FromDate(2001, 7, 1, 12, 0, 0, System::kDateTimeLocal));
    const System::DateTime back = notification->GetFireDate();
    EXPECT_EQ(System::DateTime::FromDate(2001, 7, 1, 10, 0, 0, System::kDateTimeUtc).GetTicks(), back.GetTicks());
    EXPECT_EQ(System::kDateTimeUnspecified, back.GetKind());
    notification->Destroy();
}

TEST(LocalNotification, PropertiesReachThePlatformNotification)
{
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    EXPECT_TRUE(notification->GetHasAction());
    EXPECT_EQ(nullptr, notification->GetAlertBody().Get());
    notification->SetAlertBody(Text("Ride!").Get());
    notification->SetAlertAction(Text("Open").Get());
    notification->SetAlertLaunchImage(Text("launch.png").Get());
    notification->SetSoundName(Text("bell").Get());
    notification->SetApplicationIconBadgeNumber(-3);
    notification->SetRepeatInterval(VornaEngine::iOS::kDayCalendarUnit);
    notification->SetHasAction(false);
    EXPECT_EQ("Ride!", notification->GetAlertBody()->ToUTF8());
    EXPECT_EQ("Open", notification->GetAlertAction()->ToUTF8());
    EXPECT_EQ("launch.png", notification->GetAlertLaunchImage()->ToUTF8());
    EXPECT_EQ("bell", notification->GetSoundName()->ToUTF8());
    EXPECT_EQ(-3, notification->GetApplicationIconBadgeNumber());
    EXPECT_EQ(16, notification->GetRepeatInterval());
    EXPECT_FALSE(notification->GetHasAction());
    notification->SetAlertBody(nullptr);
    EXPECT_EQ(nullptr, notification->GetAlertBody().Get());
    EXPECT_FALSE(LocalNotification::GetDefaultSoundName()->ToUTF8().empty());
    notification->Destroy();
}

TEST(LocalNotification, CalendarsAndTimeZonesAreCheckedAgainstTheirTables)
{
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    EXPECT_EQ(VornaEngine::iOS::kGregorianCalendar, notification->GetRepeatCalendar());
    notification->SetRepeatCalendar(VornaEngine::iOS::kPersianCalendar);
    EXPECT_EQ(8, notification->GetRepeatCalendar());
    for (int32_t outside : {11, 12, -1})
    {
        notification->SetRepeatCalendar(outside);
        EXPECT_EQ(8, notification->GetRepeatCalendar()) << outside;
    }
    EXPECT_STREQ("persian", NotificationCalendarIdentifier(8));
    EXPECT_EQ(10, NotificationCalendarNumber("iso8601"));

    struct Case
    {
        const char* name;
        const char* kept;
    };
    const Case zones[] = {
        {"UTC", "UTC"},
        {"Europe/Berlin", "Europe/Berlin"},
        {"Nowhere/Special", nullptr},
        {"../../etc/passwd", nullptr},
        {"/etc/localtime", nullptr},
        {"Europe//Berlin", nullptr},
        {"", nullptr},
    };
    for (const Case& zone : zones)
    {
        notification->SetTimeZone(Text("UTC").Get());
        notification->SetTimeZone(Text(zone.name).Get());
        Ref<System::String> kept = notification->GetTimeZone();
        EXPECT_EQ(zone.kept != nullptr ? zone.kept : "(none)", kept ? kept->ToUTF8() : std::string("(none)")) << zone.name;
    }
    notification->SetTimeZone(nullptr);
    EXPECT_EQ(nullptr, notification->GetTimeZone().Get());
    notification->Destroy();
}

TEST(LocalNotification, WithoutAPlatformNotificationEveryMemberIsInert)
{
    SetLocalNotificationsAvailable(false);
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    SetLocalNotificationsAvailable(true);
    notification->SetAlertBody(Text("x").Get());
    notification->SetHasAction(true);
    notification->SetApplicationIconBadgeNumber(4);
    notification->SetRepeatCalendar(3);
    notification->SetFireDate(System::DateTime::FromDate(2020, 1, 1, 0, 0, 0, System::kDateTimeUtc));
    EXPECT_EQ(LocalNotification::GetReferenceTicks(), notification->GetFireDate().GetTicks());
    EXPECT_EQ(nullptr, notification->GetAlertBody().Get());
    EXPECT_FALSE(notification->GetHasAction());
    EXPECT_EQ(0, notification->GetApplicationIconBadgeNumber());
    EXPECT_EQ(VornaEngine::iOS::kGregorianCalendar, notification->GetRepeatCalendar());
    EXPECT_EQ(nullptr, notification->GetUserInfo().Get());
    notification->SetUserInfo(Managed::New<Hashtable>().Get());
    // Destroying twice is harmless; a destroyed notification raises nothing either.
    notification->Destroy();
    notification->Destroy();
    EXPECT_EQ(nullptr, notification->GetNativePtr());
    EXPECT_EQ(nullptr, notification->GetSoundName().Get());
}

TEST(LocalNotification, UserInformationTravelsBothWays)
{
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    Ref<Hashtable> info = Managed::New<Hashtable>();
    info->Add(Text("level").Get(), Managed::Box(int32_t(7)).Get());
    info->Add(Text("score").Get(), Managed::Box(int64_t(1) << 40).Get());
    info->Add(Text("ratio").Get(), Managed::Box(0.5).Get());
    info->Add(Text("on").Get(), Managed::Box(true).Get());
    Ref<ArrayList> list = Managed::New<ArrayList>();
    list->Add(Text("a").Get());
    list->Add(Managed::Box(2.0f).Get());
    info->Add(Text("list").Get(), list.Get());
    Ref<Hashtable> inner = Managed::New<Hashtable>();
    inner->Add(Text("name").Get(), Text("pier").Get());
    info->Add(Text("inner").Get(), inner.Get());
    notification->SetUserInfo(info.Get());

    Ref<Hashtable> back = Managed::Cast<Hashtable>(notification->GetUserInfo().Get());
    ASSERT_TRUE(back);
    EXPECT_EQ(6, back->GetCount());
    EXPECT_EQ(7, Managed::UnboxAs<int32_t>(back->GetItem(Text("level").Get())));
    EXPECT_EQ(int64_t(1) << 40, Managed::UnboxAs<int64_t>(back->GetItem(Text("score").Get())));
    EXPECT_EQ(0.5, Managed::UnboxAs<double>(back->GetItem(Text("ratio").Get())));
    EXPECT_TRUE(Managed::UnboxAs<bool>(back->GetItem(Text("on").Get())));
    auto* backList = Managed::Cast<ArrayList>(back->GetItem(Text("list").Get()));
    ASSERT_EQ(2, backList->GetCount());
    EXPECT_EQ("a", Managed::Cast<System::String>(backList->GetItem(0))->ToUTF8());
    EXPECT_EQ(2.0f, Managed::UnboxAs<float>(backList->GetItem(1)));
    auto* backInner = Managed::Cast<Hashtable>(back->GetItem(Text("inner").Get()));
    EXPECT_EQ("pier", Managed::Cast<System::String>(backInner->GetItem(Text("name").Get()))->ToUTF8());
    notification->Destroy();
}

TEST(LocalNotification, ANonTextKeyIsRefusedAndKeepsTheOldInformation)
{
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    Ref<Hashtable> good = Managed::New<Hashtable>();
    good->Add(Text("kept").Get(), Managed::Box(int32_t(1)).Get());
    notification->SetUserInfo(good.Get());
    Ref<Hashtable> bad = Managed::New<Hashtable>();
    bad->Add(Managed::Box(int32_t(3)).Get(), Text("three").Get());
    EXPECT_EQ("Invalid key/value type.", MessageRaisedBy<System::Exception>([&] { notification->SetUserInfo(bad.Get()); }));
    Ref<Hashtable> badValue = Managed::New<Hashtable>();
    badValue->Add(Text("object").Get(), Managed::New<ArrayList>()->GetEnumerator().Get());
    EXPECT_EQ("Invalid key/value type.",
              MessageRaisedBy<System::Exception>([&] { notification->SetUserInfo(badValue.Get()); }));
    Ref<Hashtable> back = Managed::Cast<Hashtable>(notification->GetUserInfo().Get());
    EXPECT_EQ(1, back->GetCount());
    notification->Destroy();
}

TEST(LocalNotification, ADictionaryThatHoldsItselfStopsAtTheDepthLimit)
{
    Ref<LocalNotification> notification = Managed::New<LocalNotification>();
    Ref<Hashtable> loop = Managed::New<Hashtable>();
    loop->Add(Text("self").Get(), loop.Get());
    loop->Add(Text("leaf").Get(), Managed::Box(int32_t(5)).Get());
    notification->SetUserInfo(loop.Get());
    // Walk down: every level down to the limit has the leaf and the next level.
    Ref<Hashtable> level = Managed::Cast<Hashtable>(notification->GetUserInfo().Get());
    int depth = 0;
    while (level && level->ContainsKey(Text("self").Get()))
    {
        EXPECT_EQ(5, Managed::UnboxAs<int32_t>(level->GetItem(Text("leaf").Get())));
        level = Managed::Cast<Hashtable>(level->GetItem(Text("self").Get()));
        ++depth;
    }
    EXPECT_GT(depth, 5);
    EXPECT_LE(depth, NotificationValue::kMaxDepth);
    loop->Remove(Text("self").Get());
    notification->Destroy();
}

Ref<RemoteNotification> RemoteFrom(const NotificationValue& payload)
{
    Ref<RemoteNotification> notification = Managed::New<RemoteNotification>();
    notification->SetNativePtr(CreateRemoteNotificationRecord(payload));
    return notification;
}

TEST(RemoteNotification, ThePayloadsApsEntryFillsTheRecord)
{
    {
        NotificationValue aps = NotificationValue::Dictionary();
        aps.Set("alert", NotificationValue::String("Ramp open"));
        aps.Set("badge", NotificationValue::Int32(3));
        aps.Set("sound", NotificationValue::String("chime"));
        NotificationValue payload = NotificationValue::Dictionary();
        payload.Set("aps", aps);
        Ref<RemoteNotification> notification = RemoteFrom(payload);
        EXPECT_EQ("Ramp open", notification->GetAlertBody()->ToUTF8());
        EXPECT_TRUE(notification->GetHasAction());
        EXPECT_EQ(3, notification->GetApplicationIconBadgeNumber());
        EXPECT_EQ("chime", notification->GetSoundName()->ToUTF8());
        // Only "aps": an empty table.
        EXPECT_EQ(0, Managed::Cast<Hashtable>(notification->GetUserInfo().Get())->GetCount());
        notification->Destroy();
    }
    {
        NotificationValue alert = NotificationValue::Dictionary();
        alert.Set("body", NotificationValue::String("New level"));
        alert.Set("show-view", NotificationValue::Int32(0));
        NotificationValue aps = NotificationValue::Dictionary();
        aps.Set("alert", alert);
        NotificationValue payload = NotificationValue::Dictionary();
        payload.Set("aps", aps);
        payload.Set("level", NotificationValue::Int32(7));
        Ref<RemoteNotification> notification = RemoteFrom(payload);
        EXPECT_EQ("New level", notification->GetAlertBody()->ToUTF8());
        EXPECT_FALSE(notification->GetHasAction());
        EXPECT_EQ(nullptr, notification->GetSoundName().Get());
        Ref<Hashtable> info = Managed::Cast<Hashtable>(notification->GetUserInfo().Get());
        EXPECT_EQ(7, Managed::UnboxAs<int32_t>(info->GetItem(Text("level").Get())));
        notification->Destroy();
        notification->Destroy();
        EXPECT_EQ(nullptr, notification->GetAlertBody().Get());
        EXPECT_EQ(0, notification->GetApplicationIconBadgeNumber());
    }
}

TEST(AdNotices, FiredNoticesRunTheirCallbacksInOrder)
{
    s_Heard.clear();
    using VornaEngine::iOS::ADBannerView;
    ADBannerView::FireBannerWasLoaded();
    EXPECT_TRUE(s_Heard.empty());
    Ref<NoticeListener> listener = Managed::New<NoticeListener>();
    Ref<VornaEngine::iOS::AdNoticeCallback> first = NoticeCallback(listener.Get(), "First");
    Ref<VornaEngine::iOS::AdNoticeCallback> second = NoticeCallback(listener.Get(), "Second");
    ADBannerView::AddBannerWasLoaded(first.Get());
    ADBannerView::AddBannerWasLoaded(second.Get());
    ADBannerView::FireBannerWasLoaded();
    ADBannerView::FireBannerWasClicked();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), s_Heard);
    ADBannerView::RemoveBannerWasLoaded(first.Get());
    ADBannerView::RemoveBannerWasLoaded(second.Get());
    ADBannerView::FireBannerWasLoaded();
    EXPECT_EQ(2u, s_Heard.size());
    s_Heard.clear();
}

TEST(AdNotices, FinalizationReleasesOnlyThePlatformsOwnAd)
{
    const size_t before = GetLivePlatformAdCount();
    Ref<VornaEngine::iOS::ADBannerView> banner = Managed::New<VornaEngine::iOS::ADBannerView>();
    banner->SetNativePtr(CreatePlatformAd(kPlatformAdBanner));
    Ref<VornaEngine::iOS::ADInterstitialAd> interstitial = Managed::New<VornaEngine::iOS::ADInterstitialAd>();
    // A banner's pointer in an interstitial is not the interstitial's to release.
    void* other = CreatePlatformAd(kPlatformAdBanner);
    interstitial->SetNativePtr(other);
    EXPECT_EQ(before + 2, GetLivePlatformAdCount());
    banner->Finalize();
    interstitial->Finalize();
    EXPECT_EQ(before + 1, GetLivePlatformAdCount());
    EXPECT_TRUE(ReleasePlatformAd(other, kPlatformAdBanner));
    EXPECT_FALSE(ReleasePlatformAd(other, kPlatformAdBanner));
    banner->SetNativePtr(nullptr);
    interstitial->SetNativePtr(nullptr);
}

TEST(Device, GenerationComesFromTheShellsTableAndBackupFailuresAreSilent)
{
    EXPECT_EQ(GetDeviceGeneration(), VornaEngine::iOS::Device::GetGeneration());
    VornaEngine::iOS::Device::SetNoBackupFlag(Text("/nonexistent/folder/file").Get());
    VornaEngine::iOS::Device::SetNoBackupFlag(nullptr);
}

TEST(NativeHandleReference, NullEqualsAZeroPointerAndOtherTypesCompareAsNull)
{
    using VornaEngine::NativeHandleReference;
    Ref<NativeHandleReference> zero = Managed::New<NativeHandleReference>();
    Ref<NativeHandleReference> a = Managed::New<NativeHandleReference>();
    Ref<NativeHandleReference> b = Managed::New<NativeHandleReference>();
    int target = 0;
    a->SetPointer(&target);
    b->SetPointer(&target);
    EXPECT_TRUE(NativeHandleReference::OpEquality(nullptr, nullptr));
    EXPECT_TRUE(NativeHandleReference::OpEquality(nullptr, zero.Get()));
    EXPECT_TRUE(NativeHandleReference::OpEquality(zero.Get(), nullptr));
    EXPECT_TRUE(NativeHandleReference::OpEquality(a.Get(), b.Get()));
    EXPECT_FALSE(NativeHandleReference::OpEquality(a.Get(), zero.Get()));
    EXPECT_TRUE(NativeHandleReference::OpInequality(a.Get(), nullptr));
    EXPECT_TRUE(a->Equals(b.Get()));
    Ref<System::String> text = Text("x");
    EXPECT_TRUE(zero->Equals(text.Get()));
    EXPECT_FALSE(a->Equals(text.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_EQ(0, zero->GetHashCode());
}
}
