/*
 * Gives the social objects their default or supplied state, renders them as text and registers
 * them with the managed runtime under their script names. The profile, achievement and score
 * defaults are routed through ConstructWith, so each of those has one place that assigns its
 * fields; the leaderboard assigns its own directly. Arguments are stored as passed, null included,
 * and the text forms cope with that through the small helpers at the top. Dates reach those texts
 * through FormatSocialDate.
 */
#include "ScriptingAPI/SocialPlatforms/GameCenter/SocialObjects.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterTexts.h"

namespace VornaEngine::SocialPlatforms
{
namespace Texts = GameCenterTexts;

namespace
{
// The result points into storage, so that string must outlive the use of the pointer. Each text in
// one format call needs its own storage, since a second conversion into the same one would
// overwrite the first. A null reference becomes empty text, because %s cannot take a null pointer.
const char* Utf8(const Managed::Ref<System::String>& text, core::string& storage)
{
    storage = text ? text->ToUTF8() : core::string();
    return storage.c_str();
}

Managed::Ref<System::String> Text(const core::string& text)
{
    return System::String::New(text);
}

// Capitalised as .NET writes a Boolean, unlike the C++ spelling.
const char* Flag(bool value)
{
    return value ? "True" : "False";
}
}

// Uses integer arithmetic alone and applies no time zone. It relies on ticks not being negative,
// since C++ division truncates toward zero; zero ticks give 0001-01-01 00:00:00.
core::string FormatSocialDate(System::DateTime date)
{
    // Days since 0001-01-01 to the proleptic Gregorian civil date.
    const int64_t ticks = date.GetTicks();
    // A started second is cut off, not rounded up.
    const int64_t seconds = ticks / System::DateTime::kTicksPerSecond;
    int64_t days = seconds / 86400;
    const int64_t secondOfDay = seconds % 86400;
    // Shift to 0000-03-01 so leap days fall at the end of each year of the 400-year era.
    days += 365 - 59;
    // An era of 400 Gregorian years has 400 * 365 + 97 = 146097 days. For 1970-01-01 the shifted
    // count is 719162 + 306 = 719468, which is era 4, day 135080.
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365: (135080 - 92 + 3 - 0) / 365 = 369. The last
    // term matters only on the era's final day, 146096, which would otherwise give year 400
    // instead of 399.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    // Zero-based day counted from 1 March: 135080 - (134685 + 92 - 3) = 306. March to December
    // hold 306 days, so this is 1 January.
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // From March on, month lengths repeat in groups of five that total 153 days, which lets one
    // division find the month. Day 306 gives 1532 / 153 = 10, and the next line gives 306 - 306 +
    // 1 = 1 as the day of the month.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Indexes 0 to 9 are March to December; 10 and 11 are January and February.
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February close a counted year that began the March before, so they belong to the
    // next calendar year: 369 + 1600 + 1 = 1970.
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The casts match %lld on platforms where int64_t is a plain long. A second of day of 3661
    // prints as 01:01:01.
    return FormatString("%04lld-%02lld-%02lld %02lld:%02lld:%02lld", (long long)year, (long long)month, (long long)day,
                        (long long)(secondOfDay / 3600), (long long)(secondOfDay / 60 % 60), (long long)(secondOfDay % 60));
}

// --- SocialUserProfile ---

void SocialUserProfile::Construct()
{
    // Each default profile gets its own texture. A caller that already has an image can use
    // ConstructWith and avoid this allocation.
    Managed::Ref<Texture2D> image = Managed::New<Texture2D>();
    image->ConstructSized(32, 32);
    // The temporaries hold the new strings until the call returns, by which time the fields refer
    // to them.
    ConstructWith(System::String::New(Texts::kDefaultUserName).Get(), System::String::New(Texts::kDefaultUserId).Get(), false, 3, image.Get());
}

void SocialUserProfile::ConstructWith(System::String* userName, System::String* id, bool isFriend, int32_t state, Texture2D* image)
{
    m_UserName = userName;
    m_ID = id;
    m_IsFriend = isFriend;
    m_State = state;
    m_Image = image;
}

Managed::Ref<Texture2D> SocialUserProfile::GetImage()
{
    // Defined here because the header only forward-declares Texture2D, while this file includes
    // the full type.
    return m_Image;
}

void SocialUserProfile::SetImage(Texture2D* image)
{
    m_Image = image;
}

// The image has no part in the text. A default profile reads "0 - Player - False - 3".
Managed::Ref<System::String> SocialUserProfile::ToText()
{
    core::string id, name;
    return Text(FormatString("%s%s%s%s%s%s%d", Utf8(m_ID, id), Texts::kSeparator, Utf8(m_UserName, name), Texts::kSeparator, Flag(m_IsFriend),
                             Texts::kSeparator, m_State));
}

void SocialLocalUser::Construct()
{
    // This Construct hides the base one instead of overriding it, so the profile fields are filled
    // only by this explicit call.
    SocialUserProfile::Construct();
    // An empty array, not null, so the friends can be counted before any are set.
    m_Friends = System::Array::NewOf<Managed::Ref<SocialUserProfile>>(0);
    m_Authenticated = false;
    m_Underage = false;
}

// --- SocialAchievement ---

void SocialAchievement::Construct()
{
    // Zero ticks stand for 0001-01-01, the date shown for an achievement that was never reported.
    ConstructWith(System::String::New(Texts::kDefaultAchievementId).Get(), 0.0, false, false, System::DateTime{0});
}

void SocialAchievement::ConstructWith(System::String* id, double percentCompleted, bool completed, bool hidden, System::DateTime lastReportedDate)
{
    m_Id = id;
    m_PercentCompleted = percentCompleted;
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = lastReportedDate;
}

Managed::Ref<System::String> SocialAchievement::ToText()
{
    core::string id;
    // %g keeps six significant digits, so 33.3333333 shows as 33.3333. The temporary date string
    // lives until the whole statement ends, so its c_str stays valid during formatting. A default
    // achievement reads "unknown - 0 - False - False - 0001-01-01 00:00:00".
    return Text(FormatString("%s%s%g%s%s%s%s%s%s", Utf8(m_Id, id), Texts::kSeparator, m_PercentCompleted, Texts::kSeparator, Flag(m_Completed),
                             Texts::kSeparator, Flag(m_Hidden), Texts::kSeparator, FormatSocialDate(m_LastReportedDate).c_str()));
}

// --- SocialAchievementDescription ---

void SocialAchievementDescription::ConstructWith(System::String* id, System::String* title, Texture2D* image, System::String* achievedDescription,
                                                 System::String* unachievedDescription, bool hidden, int32_t points)
{
    // This class has no default form. After construction only the image can be replaced, through
    // SetImage; the other fields have no setter.
    m_Id = id;
    m_Title = title;
    m_Image = image;
    m_AchievedDescription = achievedDescription;
    m_UnachievedDescription = unachievedDescription;
    m_Hidden = hidden;
    m_Points = points;
}

Managed::Ref<Texture2D> SocialAchievementDescription::GetImage()
{
    return m_Image;
}

void SocialAchievementDescription::SetImage(Texture2D* image)
{
    m_Image = image;
}

Managed::Ref<System::String> SocialAchievementDescription::ToText()
{
    core::string id, title, achieved, unachieved;
    // Points come before the hidden flag here, the reverse of the order in which ConstructWith
    // takes them.
    return Text(FormatString("%s%s%s%s%s%s%s%s%d%s%s", Utf8(m_Id, id), Texts::kSeparator, Utf8(m_Title, title), Texts::kSeparator,
                             Utf8(m_AchievedDescription, achieved), Texts::kSeparator, Utf8(m_UnachievedDescription, unachieved), Texts::kSeparator,
                             m_Points, Texts::kSeparator, Flag(m_Hidden)));
}

// --- SocialScore ---

void SocialScore::ConstructFor(System::String* leaderboardID, int64_t value)
{
    // Only the leaderboard id and value have setters, so the user, date, formatted value and rank
    // given here stay unless ConstructWith is run on the score.
    ConstructWith(leaderboardID, value, System::String::New(Texts::kDefaultUserId).Get(), System::DateTime::GetNow(), System::String::New("").Get(),
                  -1);
}

void SocialScore::ConstructWith(System::String* leaderboardID, int64_t value, System::String* userID, System::DateTime date,
                                System::String* formattedValue, int32_t rank)
{
    m_LeaderboardID = leaderboardID;
    m_Value = value;
    m_UserID = userID;
    m_Date = date;
    m_FormattedValue = formattedValue;
    m_Rank = rank;
}

Managed::Ref<System::String> SocialScore::ToText()
{
    core::string board, user;
    // The formatted value is left out; the raw number is shown. A value of 50 on board "b" starts
    // as "Rank: '-1' Value: '50' Category: 'b' PlayerID: '0'", followed by the date. Each label
    // also closes the quote opened by the one before, so reordering fields means reworking the
    // labels.
    return Text(FormatString("%s%d%s%lld%s%s%s%s%s%s%s", Texts::kRankLabel, m_Rank, Texts::kValueLabel, (long long)m_Value, Texts::kCategoryLabel,
                             Utf8(m_LeaderboardID, board), Texts::kPlayerLabel, Utf8(m_UserID, user), Texts::kDateLabel,
                             FormatSocialDate(m_Date).c_str(), Texts::kLabelEnd));
}

// --- SocialLeaderboard ---

void SocialLeaderboard::Construct()
{
    m_Loading = false;
    m_LocalUserScore = Managed::New<SocialScore>();
    // The score carries its own copy of the default board id. A later SetId on the leaderboard
    // changes m_ID alone and leaves this score's id as it was.
    m_LocalUserScore->ConstructFor(System::String::New(Texts::kDefaultLeaderboardId).Get(), 0);
    m_MaxRange = 0;
    // The scores and the user filter start as empty arrays, so both can be counted before anything
    // is loaded or set.
    m_Scores = System::Array::NewOf<Managed::Ref<SocialScore>>(0);
    m_Title = System::String::New(Texts::kDefaultLeaderboardTitle);
    m_UserIDs = System::Array::NewOf<Managed::Ref<System::String>>(0);
    m_ID = System::String::New(Texts::kDefaultLeaderboardId);
    m_UserScope = 0;
    m_Range = SocialRange{1, 10};
    m_TimeScope = 2;
}

Managed::Ref<System::String> SocialLeaderboard::ToText()
{
    core::string id, title;
    // A null score or filter array, which the setters accept, counts as 0. Only the lengths are
    // printed, not the contents. A default board reads "ID: 'unknown' Title: 'Leaderboard'
    // Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: '0' TimeScope: '2'
    // UserFilter: '0'".
    return Text(FormatString("%s%s%s%s%s%s%s%d%s%d%s%u%s%d%s%d%s%d%s%d%s", Texts::kIdLabel, Utf8(m_ID, id), Texts::kTitleLabel, Utf8(m_Title, title),
                             Texts::kLoadingLabel, Flag(m_Loading), Texts::kRangeLabel, m_Range.from, Texts::kRangeSeparator, m_Range.count,
                             Texts::kMaxRangeLabel, m_MaxRange, Texts::kScoreCountLabel, m_Scores ? m_Scores->GetLength() : 0,
                             Texts::kUserScopeLabel, m_UserScope, Texts::kTimeScopeLabel, m_TimeScope, Texts::kFilterCountLabel,
                             m_UserIDs ? m_UserIDs->GetLength() : 0, Texts::kLabelEnd));
}
}

using namespace VornaEngine::SocialPlatforms;

// The registered names drop the Social prefix used in C++, and the classes below go into the Impl
// namespace while this value type does not.
VORNA_VALUE_TYPE_BEGIN(SocialRange, "VornaEngine.SocialPlatforms", "Range", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(from);
    VORNA_FIELD(count);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SocialUserProfile, "VornaEngine.SocialPlatforms.Impl", "UserProfile", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_UserName);
    VORNA_FIELD(m_ID);
    VORNA_FIELD(m_IsFriend);
    VORNA_FIELD(m_State);
    VORNA_FIELD(m_Image);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructWith);
    // The get_ names follow the .NET convention for property getters. The setters below keep their
    // plain names, so they are registered as ordinary methods.
    VORNA_NAMED_METHOD("get_userName", GetUserName);
    VORNA_NAMED_METHOD("get_id", GetId);
    VORNA_NAMED_METHOD("get_isFriend", GetIsFriend);
    VORNA_NAMED_METHOD("get_state", GetState);
    VORNA_NAMED_METHOD("get_image", GetImage);
    VORNA_METHOD(SetUserName);
    VORNA_METHOD(SetUserID);
    VORNA_METHOD(SetImage);
    VORNA_METHOD(SetIsFriend);
    VORNA_METHOD(SetState);
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SocialLocalUser, "VornaEngine.SocialPlatforms.Impl", "LocalUser", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Friends);
    VORNA_FIELD(m_Authenticated);
    VORNA_FIELD(m_Underage);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_friends", GetFriends);
    VORNA_METHOD(SetFriends);
    VORNA_NAMED_METHOD("get_authenticated", GetAuthenticated);
    VORNA_METHOD(SetAuthenticated);
    VORNA_NAMED_METHOD("get_underage", GetUnderage);
    VORNA_METHOD(SetUnderage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SocialAchievement, "VornaEngine.SocialPlatforms.Impl", "Achievement", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Id);
    VORNA_FIELD(m_PercentCompleted);
    VORNA_FIELD(m_Completed);
    VORNA_FIELD(m_Hidden);
    VORNA_FIELD(m_LastReportedDate);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_NAMED_METHOD("get_id", GetId);
    VORNA_NAMED_METHOD("set_id", SetId);
    VORNA_NAMED_METHOD("get_percentCompleted", GetPercentCompleted);
    VORNA_NAMED_METHOD("set_percentCompleted", SetPercentCompleted);
    // Completed, hidden and the last reported date are registered with getters alone, unlike the
    // id and percentage, which also have set_ forms.
    VORNA_NAMED_METHOD("get_completed", GetCompleted);
    VORNA_NAMED_METHOD("get_hidden", GetHidden);
    VORNA_NAMED_METHOD("get_lastReportedDate", GetLastReportedDate);
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SocialAchievementDescription, "VornaEngine.SocialPlatforms.Impl", "AchievementDescription", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(m_Id);
    VORNA_FIELD(m_Title);
    VORNA_FIELD(m_Image);
    VORNA_FIELD(m_AchievedDescription);
    VORNA_FIELD(m_UnachievedDescription);
    VORNA_FIELD(m_Hidden);
    VORNA_FIELD(m_Points);
    // The full form is the only constructor registered for this class.
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_NAMED_METHOD("get_id", GetId);
    VORNA_NAMED_METHOD("get_title", GetTitle);
    VORNA_NAMED_METHOD("get_image", GetImage);
    VORNA_METHOD(SetImage);
    VORNA_NAMED_METHOD("get_achievedDescription", GetAchievedDescription);
    VORNA_NAMED_METHOD("get_unachievedDescription", GetUnachievedDescription);
    VORNA_NAMED_METHOD("get_hidden", GetHidden);
    VORNA_NAMED_METHOD("get_points", GetPoints);
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SocialScore, "VornaEngine.SocialPlatforms.Impl", "Score", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Date);
    VORNA_FIELD(m_FormattedValue);
    VORNA_FIELD(m_UserID);
    VORNA_FIELD(m_Rank);
    VORNA_FIELD(m_LeaderboardID);
    VORNA_FIELD(m_Value);
    // The two constructors are told apart by their parameters: two for a new score, six for a
    // fully described one.
    VORNA_CONSTRUCTOR(ConstructFor);
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_NAMED_METHOD("get_date", GetDate);
    VORNA_NAMED_METHOD("get_formattedValue", GetFormattedValue);
    VORNA_NAMED_METHOD("get_userID", GetUserID);
    VORNA_NAMED_METHOD("get_rank", GetRank);
    VORNA_NAMED_METHOD("get_leaderboardID", GetLeaderboardID);
    VORNA_NAMED_METHOD("set_leaderboardID", SetLeaderboardID);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SocialLeaderboard, "VornaEngine.SocialPlatforms.Impl", "Leaderboard", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Loading);
    VORNA_FIELD(m_LocalUserScore);
    VORNA_FIELD(m_MaxRange);
    VORNA_FIELD(m_Scores);
    VORNA_FIELD(m_Title);
    VORNA_FIELD(m_UserIDs);
    VORNA_FIELD(m_ID);
    VORNA_FIELD(m_UserScope);
    VORNA_FIELD(m_Range);
    VORNA_FIELD(m_TimeScope);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_loading", GetLoading);
    // Loading, the local score, the maximum range, the scores and the title are set through plain
    // methods, whereas the id, scopes and range have set_ forms.
    VORNA_METHOD(SetLoading);
    VORNA_NAMED_METHOD("get_localUserScore", GetLocalUserScore);
    VORNA_METHOD(SetLocalUserScore);
    VORNA_NAMED_METHOD("get_maxRange", GetMaxRange);
    VORNA_METHOD(SetMaxRange);
    VORNA_NAMED_METHOD("get_scores", GetScores);
    VORNA_METHOD(SetScores);
    VORNA_NAMED_METHOD("get_title", GetTitle);
    VORNA_METHOD(SetTitle);
    VORNA_NAMED_METHOD("GetUserFilter", GetUserFilter);
    VORNA_NAMED_METHOD("SetUserFilter", SetUserFilter);
    VORNA_NAMED_METHOD("get_id", GetId);
    VORNA_NAMED_METHOD("set_id", SetId);
    VORNA_NAMED_METHOD("get_userScope", GetUserScope);
    VORNA_NAMED_METHOD("set_userScope", SetUserScope);
    VORNA_NAMED_METHOD("get_range", GetRange);
    VORNA_NAMED_METHOD("set_range", SetRange);
    VORNA_NAMED_METHOD("get_timeScope", GetTimeScope);
    VORNA_NAMED_METHOD("set_timeScope", SetTimeScope);
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END
