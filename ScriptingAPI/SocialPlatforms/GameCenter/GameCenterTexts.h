// The Game Center platform's fixed texts: the defaults of unfilled social objects, the messages it
// logs, the marshalling refusals and the labels of the text forms.
#pragma once

namespace VornaEngine::SocialPlatforms::GameCenterTexts
{
// A profile not filled yet; the default id also marks a local user that has not been filled.
inline constexpr const char* kDefaultUserName = "Player";
inline constexpr const char* kDefaultUserId = "0";
inline constexpr const char* kDefaultAchievementId = "unknown";
inline constexpr const char* kDefaultLeaderboardId = "unknown";
inline constexpr const char* kDefaultLeaderboardTitle = "Leaderboard";

inline constexpr const char* kNotAuthenticated = "GameCenter: the local user is not authenticated";
inline constexpr const char* kNoAchievementDescriptions = "GameCenter: no achievement descriptions were returned";
inline constexpr const char* kNoAchievements = "GameCenter: no achievements were returned";
inline constexpr const char* kDescriptionImageOutOfRange = "GameCenter: the achievement description image index is outside the descriptions";
inline constexpr const char* kUserOutOfRange = "GameCenter: the user index is outside the users";
inline constexpr const char* kFriendOutOfRange = "GameCenter: the friend index is outside the friends";
inline constexpr const char* kUserImageOutOfRange = "GameCenter: the user image index is outside the profiles";

// Records that hold a texture cannot cross to native code by value.
inline constexpr const char* kMarshalProfileImage =
    "Cannot marshal field 'image' of type 'GcUserProfileData': Reference type field marshaling is not supported.";
inline constexpr const char* kMarshalDescriptionImage =
    "Cannot marshal field 'm_Image' of type 'GcAchievementDescriptionData': Reference type field marshaling is not supported.";
inline constexpr const char* kMarshalGenericLeaderboard =
    "Cannot marshal field 'm_GenericLeaderboard' of type 'GcLeaderboard': Reference type field marshaling is not supported.";

// The text forms: each field after its label, fields joined by the separator.
inline constexpr const char* kSeparator = " - ";
inline constexpr const char* kRankLabel = "Rank: '";
inline constexpr const char* kValueLabel = "' Value: '";
inline constexpr const char* kCategoryLabel = "' Category: '";
inline constexpr const char* kPlayerLabel = "' PlayerID: '";
inline constexpr const char* kDateLabel = "' Date: '";
inline constexpr const char* kLabelEnd = "'";
inline constexpr const char* kIdLabel = "ID: '";
inline constexpr const char* kTitleLabel = "' Title: '";
inline constexpr const char* kLoadingLabel = "' Loading: '";
inline constexpr const char* kRangeLabel = "' Range: [";
inline constexpr const char* kRangeSeparator = ",";
inline constexpr const char* kMaxRangeLabel = "] MaxRange: '";
inline constexpr const char* kScoreCountLabel = "' Scores: '";
inline constexpr const char* kUserScopeLabel = "' UserScope: '";
inline constexpr const char* kTimeScopeLabel = "' TimeScope: '";
inline constexpr const char* kFilterCountLabel = "' UserFilter: '";
}
