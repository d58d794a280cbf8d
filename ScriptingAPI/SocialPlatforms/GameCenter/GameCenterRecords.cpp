/*
 * Turns the plain records the engine fills in for Game Center into the social objects scripts work
 * with. Each To method creates one new object from a record and leaves the record unchanged, with
 * dates passing through DateFromSeconds. Achievement and score records can also be copied into a
 * native form holding UTF-8 strings, while the two records that carry an image raise an exception
 * instead.
 */
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterRecords.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterTexts.h"

namespace VornaEngine::SocialPlatforms::GameCenter
{
namespace
{
// A null string becomes an empty one, so the native form cannot tell the two apart. The text is
// copied before the temporary from ToUTF8 is destroyed, and the copy ends at the first zero
// character.
std::string Utf8(const Managed::Ref<System::String>& text)
{
    return text ? std::string(text->ToUTF8().c_str()) : std::string();
}

// Ticks of 1970-01-01 00:00:00 since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
}

// Converts Unix seconds to .NET ticks of 100 nanoseconds. For 86400 it adds 864,000,000,000 ticks
// to the epoch and gives 1970-01-02 00:00:00; negative seconds give dates before 1970. The cast
// keeps the multiplication in 64 bits, as 32 bits would overflow after 214 seconds. The kind is
// unspecified, so the date claims no time zone.
System::DateTime DateFromSeconds(int32_t seconds)
{
    return System::DateTime::FromTicks(kUnixEpochTicks + int64_t(seconds) * System::DateTime::kTicksPerSecond, System::kDateTimeUnspecified);
}

Managed::Ref<SocialUserProfile> GcUserProfileData::ToUserProfile() const
{
    Managed::Ref<SocialUserProfile> profile = Managed::New<SocialUserProfile>();
    // Only an isFriend of exactly 1 counts as a friend, unlike the flags of the other records,
    // where any non-zero value is true. The fourth argument is the same for every profile.
    profile->ConstructWith(userName.Get(), userID.Get(), isFriend == 1, 3, image.Get());
    return profile;
}

// Always raises: a record with a managed image reference has no native form here.
void GcUserProfileData::MarshalToNative() const
{
    Managed::Raise<System::Runtime::InteropServices::MarshalDirectiveException>(GameCenterTexts::kMarshalProfileImage);
}

Managed::Ref<SocialAchievementDescription> GcAchievementDescriptionData::ToAchievementDescription() const
{
    Managed::Ref<SocialAchievementDescription> description = Managed::New<SocialAchievementDescription>();
    description->ConstructWith(m_Identifier.Get(), m_Title.Get(), m_Image.Get(), m_AchievedDescription.Get(), m_UnachievedDescription.Get(),
                               m_Hidden != 0, m_Points);
    return description;
}

void GcAchievementDescriptionData::MarshalToNative() const
{
    Managed::Raise<System::Runtime::InteropServices::MarshalDirectiveException>(GameCenterTexts::kMarshalDescriptionImage);
}

Managed::Ref<SocialAchievement> GcAchievementData::ToAchievement() const
{
    Managed::Ref<SocialAchievement> achievement = Managed::New<SocialAchievement>();
    // The completed flag is taken from the record and not worked out from the percentage, so the
    // two are passed on as the engine gave them.
    achievement->ConstructWith(m_Identifier.Get(), m_PercentCompleted, m_Completed != 0, m_Hidden != 0, DateFromSeconds(m_LastReportedDate));
    return achievement;
}

GcAchievementData::Native GcAchievementData::MarshalToNative() const
{
    // The initialiser follows the field order of Native. Flags stay integers and the date stays in
    // seconds, unlike in ToAchievement.
    return Native{Utf8(m_Identifier), m_PercentCompleted, m_Completed, m_Hidden, m_LastReportedDate};
}

Managed::Ref<SocialScore> GcScoreData::ToScore() const
{
    Managed::Ref<SocialScore> score = Managed::New<SocialScore>();
    // The player id comes before the date here, whereas Native below takes the date second to last
    // of neither: it follows the record's own order.
    score->ConstructWith(m_Category.Get(), m_Value, m_PlayerID.Get(), DateFromSeconds(m_Date), m_FormattedValue.Get(), m_Rank);
    return score;
}

GcScoreData::Native GcScoreData::MarshalToNative() const
{
    // The formatted value and the player id are both strings, so swapping them would still
    // compile; keep them in the order Native declares.
    return Native{Utf8(m_Category), m_Value, m_Date, Utf8(m_FormattedValue), Utf8(m_PlayerID), m_Rank};
}

// Builds a new array of the same length, with record i becoming score i; no records give an empty
// array, not null.
Managed::Ref<System::Array> ScoresFromRecords(System::Array* records)
{
    const int32_t count = Managed::Ref<System::Array>(records)->GetLength();
    Managed::Ref<System::Array> scores = System::Array::NewOf<Managed::Ref<SocialScore>>(count);
    for (int32_t i = 0; i < count; ++i)
        scores->SetRef(i, records->At<GcScoreData>(i).ToScore().Get());
    return scores;
}
}

using namespace VornaEngine::SocialPlatforms::GameCenter;

// Registers the fields and the To conversion of each record as a value type; MarshalToNative is
// not registered for any of the four.
VORNA_VALUE_TYPE_BEGIN(GcUserProfileData, "VornaEngine.SocialPlatforms.GameCenter", "GcUserProfileData", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(userName);
    VORNA_FIELD(userID);
    VORNA_FIELD(isFriend);
    VORNA_FIELD(image);
    VORNA_METHOD(ToUserProfile);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(GcAchievementDescriptionData, "VornaEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData",
                       VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Identifier);
    VORNA_FIELD(m_Title);
    VORNA_FIELD(m_Image);
    VORNA_FIELD(m_AchievedDescription);
    VORNA_FIELD(m_UnachievedDescription);
    VORNA_FIELD(m_Hidden);
    VORNA_FIELD(m_Points);
    VORNA_METHOD(ToAchievementDescription);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(GcAchievementData, "VornaEngine.SocialPlatforms.GameCenter", "GcAchievementData", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(m_Identifier);
    VORNA_FIELD(m_PercentCompleted);
    VORNA_FIELD(m_Completed);
    VORNA_FIELD(m_Hidden);
    VORNA_FIELD(m_LastReportedDate);
    VORNA_METHOD(ToAchievement);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(GcScoreData, "VornaEngine.SocialPlatforms.GameCenter", "GcScoreData", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(m_Category);
    VORNA_FIELD(m_Value);
    VORNA_FIELD(m_Date);
    VORNA_FIELD(m_FormattedValue);
    VORNA_FIELD(m_PlayerID);
    VORNA_FIELD(m_Rank);
    VORNA_METHOD(ToScore);
VORNA_CLASS_END
