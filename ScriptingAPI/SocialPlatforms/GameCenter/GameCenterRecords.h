// The records the engine's Game Center layer hands the platform (value types; int fields are
// 32-bit, dates are seconds since 1970-01-01 00:00:00) and their conversions into social objects.
// A record holding a texture cannot cross to native code by value; the other two marshal their
// strings as UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/SocialObjects.h"

namespace VornaEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    Managed::Ref<System::String> userName;
    Managed::Ref<System::String> userID;
    int32_t isFriend;
    Managed::Ref<Texture2D> image;

    Managed::Ref<SocialUserProfile> ToUserProfile() const;
    // Raises MarshalDirectiveException: the image is a reference.
    void MarshalToNative() const;
};

struct GcAchievementDescriptionData
{
    Managed::Ref<System::String> m_Identifier;
    Managed::Ref<System::String> m_Title;
    Managed::Ref<Texture2D> m_Image;
    Managed::Ref<System::String> m_AchievedDescription;
    Managed::Ref<System::String> m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;

    Managed::Ref<SocialAchievementDescription> ToAchievementDescription() const;
    // Raises MarshalDirectiveException: the image is a reference.
    void MarshalToNative() const;
};

struct GcAchievementData
{
    Managed::Ref<System::String> m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate;

    // The record's native form: its strings as UTF-8 text, freed with it.
    struct Native
    {
        std::string identifier;
        double percentCompleted;
        int32_t completed;
        int32_t hidden;
        int32_t lastReportedDate;
    };

    Managed::Ref<SocialAchievement> ToAchievement() const;
    Native MarshalToNative() const;
};

struct GcScoreData
{
    Managed::Ref<System::String> m_Category;
    int64_t m_Value;
    int32_t m_Date;
    Managed::Ref<System::String> m_FormattedValue;
    Managed::Ref<System::String> m_PlayerID;
    int32_t m_Rank;

    struct Native
    {
        std::string category;
        int64_t value;
        int32_t date;
        std::string formattedValue;
        std::string playerID;
        int32_t rank;
    };

    Managed::Ref<SocialScore> ToScore() const;
    Native MarshalToNative() const;
};

// 1970-01-01 00:00:00 plus the seconds.
System::DateTime DateFromSeconds(int32_t seconds);
// Each record of an array of GcScoreData converted, in order, into a new array of scores.
Managed::Ref<System::Array> ScoresFromRecords(System::Array* records);
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::SocialPlatforms::GameCenter::GcUserProfileData)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::SocialPlatforms::GameCenter::GcAchievementDescriptionData)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::SocialPlatforms::GameCenter::GcAchievementData)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::SocialPlatforms::GameCenter::GcScoreData)
