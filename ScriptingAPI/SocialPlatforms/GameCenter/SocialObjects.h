// The social objects a social platform answers scripts with: user profiles and the local user,
// achievements and their descriptions, scores, leaderboards and a range of ranks. Each has plain
// accessors and a text form of its fields; the Game Center platform builds them from the engine's
// records.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
class Texture2D;
}

namespace VornaEngine::SocialPlatforms
{
struct SocialRange
{
    int32_t from;
    int32_t count;

    static SocialRange Construct(int32_t from, int32_t count) { return SocialRange{from, count}; }
};

class SocialUserProfile : public System::Object
{
    VORNA_CLASS(SocialUserProfile, System::Object)
public:
    // The default name and id, not a friend, state 3, a new 32 x 32 image.
    void Construct();
    void ConstructWith(System::String* userName, System::String* id, bool isFriend, int32_t state, Texture2D* image);

    Managed::Ref<System::String> GetUserName() { return m_UserName; }
    Managed::Ref<System::String> GetId() { return m_ID; }
    bool GetIsFriend() const { return m_IsFriend; }
    int32_t GetState() const { return m_State; }
    Managed::Ref<Texture2D> GetImage();
    void SetUserName(System::String* name) { m_UserName = name; }
    void SetUserID(System::String* id) { m_ID = id; }
    void SetImage(Texture2D* image);
    void SetIsFriend(bool isFriend) { m_IsFriend = isFriend; }
    void SetState(int32_t state) { m_State = state; }
    // id, user name, is-friend and state joined by the separator.
    Managed::Ref<System::String> ToText();

protected:
    Managed::Ref<System::String> m_UserName;
    Managed::Ref<System::String> m_ID;
    bool m_IsFriend;
    int32_t m_State;
    Managed::Ref<Texture2D> m_Image;
};

class SocialLocalUser : public SocialUserProfile
{
    VORNA_CLASS(SocialLocalUser, SocialUserProfile)
public:
    // A plain profile without friends, not authenticated, not underage.
    void Construct();

    Managed::Ref<System::Array> GetFriends() { return m_Friends; }
    void SetFriends(System::Array* friends) { m_Friends = friends; }
    bool GetAuthenticated() const { return m_Authenticated; }
    void SetAuthenticated(bool value) { m_Authenticated = value; }
    bool GetUnderage() const { return m_Underage; }
    void SetUnderage(bool value) { m_Underage = value; }

private:
    Managed::Ref<System::Array> m_Friends;
    bool m_Authenticated;
    bool m_Underage;
};

class SocialAchievement : public System::Object
{
    VORNA_CLASS(SocialAchievement, System::Object)
public:
    // The default id, nothing completed, the minimum date.
    void Construct();
    void ConstructWith(System::String* id, double percentCompleted, bool completed, bool hidden, System::DateTime lastReportedDate);

    Managed::Ref<System::String> GetId() { return m_Id; }
    void SetId(System::String* id) { m_Id = id; }
    double GetPercentCompleted() const { return m_PercentCompleted; }
    void SetPercentCompleted(double value) { m_PercentCompleted = value; }
    bool GetCompleted() const { return m_Completed; }
    bool GetHidden() const { return m_Hidden; }
    System::DateTime GetLastReportedDate() const { return m_LastReportedDate; }
    // id, percent, completed, hidden and last reported date.
    Managed::Ref<System::String> ToText();

private:
    Managed::Ref<System::String> m_Id;
    double m_PercentCompleted;
    bool m_Completed;
    bool m_Hidden;
    System::DateTime m_LastReportedDate;
};

class SocialAchievementDescription : public System::Object
{
    VORNA_CLASS(SocialAchievementDescription, System::Object)
public:
    void ConstructWith(System::String* id, System::String* title, Texture2D* image, System::String* achievedDescription,
                       System::String* unachievedDescription, bool hidden, int32_t points);

    Managed::Ref<System::String> GetId() { return m_Id; }
    Managed::Ref<System::String> GetTitle() { return m_Title; }
    Managed::Ref<Texture2D> GetImage();
    void SetImage(Texture2D* image);
    Managed::Ref<System::String> GetAchievedDescription() { return m_AchievedDescription; }
    Managed::Ref<System::String> GetUnachievedDescription() { return m_UnachievedDescription; }
    bool GetHidden() const { return m_Hidden; }
    int32_t GetPoints() const { return m_Points; }
    // id, title, achieved and unachieved descriptions, points and hidden.
    Managed::Ref<System::String> ToText();

private:
    Managed::Ref<System::String> m_Id;
    Managed::Ref<System::String> m_Title;
    Managed::Ref<Texture2D> m_Image;
    Managed::Ref<System::String> m_AchievedDescription;
    Managed::Ref<System::String> m_UnachievedDescription;
    bool m_Hidden;
    int32_t m_Points;
};

class SocialScore : public System::Object
{
    VORNA_CLASS(SocialScore, System::Object)
public:
    // The board's id and the value; dated now, no formatted value, the default user id, rank -1.
    void ConstructFor(System::String* leaderboardID, int64_t value);
    void ConstructWith(System::String* leaderboardID, int64_t value, System::String* userID, System::DateTime date,
                       System::String* formattedValue, int32_t rank);

    System::DateTime GetDate() const { return m_Date; }
    Managed::Ref<System::String> GetFormattedValue() { return m_FormattedValue; }
    Managed::Ref<System::String> GetUserID() { return m_UserID; }
    int32_t GetRank() const { return m_Rank; }
    Managed::Ref<System::String> GetLeaderboardID() { return m_LeaderboardID; }
    void SetLeaderboardID(System::String* id) { m_LeaderboardID = id; }
    int64_t GetValue() const { return m_Value; }
    void SetValue(int64_t value) { m_Value = value; }
    // rank, value, leaderboard id, user id and date, each after its label.
    Managed::Ref<System::String> ToText();

private:
    System::DateTime m_Date;
    Managed::Ref<System::String> m_FormattedValue;
    Managed::Ref<System::String> m_UserID;
    int32_t m_Rank;
    Managed::Ref<System::String> m_LeaderboardID;
    int64_t m_Value;
};

class SocialLeaderboard : public System::Object
{
    VORNA_CLASS(SocialLeaderboard, System::Object)
public:
    // Not loading, a zero score of the default id as the local user's, no scores, the default
    // title and id, no filter, user scope 0, range (1, 10), time scope 2.
    void Construct();

    bool GetLoading() const { return m_Loading; }
    void SetLoading(bool value) { m_Loading = value; }
    Managed::Ref<SocialScore> GetLocalUserScore() { return m_LocalUserScore; }
    void SetLocalUserScore(SocialScore* score) { m_LocalUserScore = score; }
    uint32_t GetMaxRange() const { return m_MaxRange; }
    void SetMaxRange(uint32_t value) { m_MaxRange = value; }
    Managed::Ref<System::Array> GetScores() { return m_Scores; }
    void SetScores(System::Array* scores) { m_Scores = scores; }
    Managed::Ref<System::String> GetTitle() { return m_Title; }
    void SetTitle(System::String* title) { m_Title = title; }
    Managed::Ref<System::Array> GetUserFilter() { return m_UserIDs; }
    void SetUserFilter(System::Array* ids) { m_UserIDs = ids; }
    Managed::Ref<System::String> GetId() { return m_ID; }
    void SetId(System::String* id) { m_ID = id; }
    int32_t GetUserScope() const { return m_UserScope; }
    void SetUserScope(int32_t scope) { m_UserScope = scope; }
    SocialRange GetRange() const { return m_Range; }
    void SetRange(SocialRange range) { m_Range = range; }
    int32_t GetTimeScope() const { return m_TimeScope; }
    void SetTimeScope(int32_t scope) { m_TimeScope = scope; }
    // id, title, loading, range from and count, maximum range, scores, scopes and filter count.
    Managed::Ref<System::String> ToText();

private:
    bool m_Loading;
    Managed::Ref<SocialScore> m_LocalUserScore;
    uint32_t m_MaxRange;
    Managed::Ref<System::Array> m_Scores;
    Managed::Ref<System::String> m_Title;
    Managed::Ref<System::Array> m_UserIDs;
    Managed::Ref<System::String> m_ID;
    int32_t m_UserScope;
    SocialRange m_Range;
    int32_t m_TimeScope;
};

// "yyyy-MM-dd HH:mm:ss" of the date's own clock.
core::string FormatSocialDate(System::DateTime date);
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::SocialPlatforms::SocialRange)
