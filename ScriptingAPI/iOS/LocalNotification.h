// VornaEngine.iOS.LocalNotification: a script's local notification, over the holder of one
// platform notification (its address in the first field). The fire date is kept by the
// platform as seconds since 2001-01-01 00:00 UTC; reading it back gives universal time of
// unspecified kind.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine::iOS
{
// VornaEngine.iOS.CalendarIdentifier: 0 Gregorian … 10 ISO 8601, an index into the shell's table.
enum CalendarIdentifier : int32_t
{
    kGregorianCalendar = 0,
    kBuddhistCalendar = 1,
    kChineseCalendar = 2,
    kHebrewCalendar = 3,
    kIslamicCalendar = 4,
    kIslamicCivilCalendar = 5,
    kJapaneseCalendar = 6,
    kRepublicOfChinaCalendar = 7,
    kPersianCalendar = 8,
    kIndianCalendar = 9,
    kISO8601Calendar = 10,
};

// VornaEngine.iOS.CalendarUnit: the platform's calendar-unit bits.
enum CalendarUnit : int32_t
{
    kEraCalendarUnit = 2,
    kYearCalendarUnit = 4,
    kMonthCalendarUnit = 8,
    kDayCalendarUnit = 16,
    kHourCalendarUnit = 32,
    kMinuteCalendarUnit = 64,
    kSecondCalendarUnit = 128,
    kWeekCalendarUnit = 256,
    kWeekdayCalendarUnit = 512,
    kWeekdayOrdinalCalendarUnit = 1024,
    kQuarterCalendarUnit = 2048,
};

class LocalNotification : public System::Object
{
    VORNA_CLASS(LocalNotification, System::Object)
public:
    // 2001-01-01 00:00:00 UTC in ticks, from the date type once.
    static int64_t GetReferenceTicks();

    void Construct();
    void Finalize() override;
    void Destroy();

    System::DateTime GetFireDate();
    void SetFireDate(System::DateTime date);
    Managed::Ref<System::String> GetTimeZone();
    void SetTimeZone(System::String* name);
    int32_t GetRepeatInterval();
    void SetRepeatInterval(int32_t units);
    int32_t GetRepeatCalendar();
    void SetRepeatCalendar(int32_t calendar);
    Managed::Ref<System::String> GetAlertBody();
    void SetAlertBody(System::String* text);
    Managed::Ref<System::String> GetAlertAction();
    void SetAlertAction(System::String* text);
    bool GetHasAction();
    void SetHasAction(bool hasAction);
    Managed::Ref<System::String> GetAlertLaunchImage();
    void SetAlertLaunchImage(System::String* name);
    int32_t GetApplicationIconBadgeNumber();
    void SetApplicationIconBadgeNumber(int32_t number);
    Managed::Ref<System::String> GetSoundName();
    void SetSoundName(System::String* name);
    static Managed::Ref<System::String> GetDefaultSoundName();
    // A System.Collections.Hashtable (null without a platform notification).
    Managed::Ref<System::Object> GetUserInfo();
    // Raises VornaException "Invalid key/value type." for a key that is not a string.
    void SetUserInfo(System::Object* dictionary);

    void* GetNativePtr() const noexcept { return m_Ptr; }

private:
    void* m_Ptr;
};
}
