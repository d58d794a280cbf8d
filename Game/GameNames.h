// Every fixed text of the game, grouped by the component that uses it. Game code and the content
// builder use only these; each later part of the game adds its group.
#pragma once

namespace GameNames
{
// Typed preferences (PrefsUtil).
namespace Prefs
{
// The two halves of a 64-bit value are stored under the key with these suffixes.
inline constexpr const char kLongLowSuffix[] = "_lo";
inline constexpr const char kLongHighSuffix[] = "_hi";
// Between the Base64 header of a text array and its texts; outside the Base64 alphabet.
inline constexpr char kStringArraySeparator = '|';
// The error compositions: corrupt value = text + key; wrong type = key + text (+ type + end).
inline constexpr const char kCorruptValue[] = "Corrupt preference data for key ";
inline constexpr const char kNotBoolArray[] = " is not a boolean array";
inline constexpr const char kNotStringArray[] = " is not a string array";
inline constexpr const char kNotArrayOf[] = " is not a ";
inline constexpr const char kArrayEnd[] = " array";
inline constexpr const char kShowArrayType[] = " is a ";
inline constexpr const char kNullString[] = "Can't store a null string in the string array under ";
inline constexpr const char kLongString[] = "Strings of 256 characters or more can't be stored in the string array under ";
}


// The persistent game data: level records, completion flags, unlocks, debug and option keys.
// Progress keys live in the cloud mirror; the option keys in the plain preferences.
namespace Progress
{
// The level key "lvl_<area>_<level>"; its leaderboard identifier is the key without the prefix.
inline constexpr const char kLevelKeyPrefix[] = "lvl_";
inline constexpr const char kLevelKeySeparator[] = "_";
// The twelve flag suffixes: score tiers "_score1"…"_score4", second tiers "_second1"…, then the
// challenges "_challenge1"…; each is a stem followed by the digit.
inline constexpr const char kScoreTierStem[] = "_score";
inline constexpr const char kSecondTierStem[] = "_second";
inline constexpr const char kChallengeStem[] = "_challenge";
// The five area unlocks U1, U2, U4, U6 and U8 are named after the area they open.
inline constexpr const char kUnlockArea2[] = "area2_open";
inline constexpr const char kUnlockArea3[] = "area3_open";
inline constexpr const char kUnlockArea4[] = "area4_open";
inline constexpr const char kUnlockArea5[] = "area5_open";
inline constexpr const char kUnlockArea6[] = "area6_open";
// The special levels S1–S4: their unlock keys are their scenes' names.
inline constexpr const char kSpecialLevel1[] = "special_level1";
inline constexpr const char kSpecialLevel2[] = "special_level2";
inline constexpr const char kSpecialLevel3[] = "special_level3";
inline constexpr const char kSpecialLevel4[] = "special_level4";
// The seventeen unlock entries: key, required count; their terms are "unlock_<key>_title" and
// "unlock_<key>_text".
struct UnlockName
{
    const char* key;
    int requiredCount;
};
inline constexpr UnlockName kUnlocks[] = {
    {kUnlockArea2, 40},      {kUnlockArea3, 100},     {"rider2_open", 150},    {kUnlockArea4, 200},     {"bike2_open", 275},
    {kUnlockArea5, 350},     {"rider3_open", 390},    {kUnlockArea6, 450},     {"bike3_open", 550},     {"rider4_open", 600},
    {"bike4_open", 650},     {"rider5_open", 700},    {"bike5_open", 720},     {kSpecialLevel1, 9999},  {kSpecialLevel2, 9999},
    {kSpecialLevel3, 9999},  {kSpecialLevel4, 9999},
};
inline constexpr const char kUnlockTermPrefix[] = "unlock_";
inline constexpr const char kUnlockTitleSuffix[] = "_title";
inline constexpr const char kUnlockTextSuffix[] = "_text";
// The debug keys D1–D5 (D2 tilt and D3 stick controls, D4 the control options).
inline constexpr const char kDebugKey1[] = "debug_all_tricks";
inline constexpr const char kDebugTiltControls[] = "tilt_controls_open";
inline constexpr const char kDebugStickControls[] = "stick_controls_open";
inline constexpr const char kDebugControlOptions[] = "control_options_open";
inline constexpr const char kDebugKey5[] = "debug_all_photos";
// The three option switches.
inline constexpr const char kOption1[] = "option_1";
inline constexpr const char kOption2[] = "option_2";
inline constexpr const char kOption3[] = "option_3";
// Devices whose generation name contains this text run with reduced quality.
inline constexpr const char kReducedQualityDevices[] = "iPodTouch";
inline constexpr const char kDebugCompleteAll[] = "GameDataManager: every level and unlock marked complete";
}

// The achievement service's three cumulative achievements: total key, identifier, goal.
namespace Achievements
{
struct Cumulative
{
    const char* totalKey;
    const char* identifier;
    int goal;
};
inline constexpr Cumulative kCumulative[] = {
    {"achievement_total_a", "bmx.achievement.tricks3000", 3000},
    {"achievement_total_b", "bmx.achievement.grinds1000", 1000},
    {"achievement_total_c", "bmx.achievement.bails500", 500},
};
}

// The rider-and-bike rig: the scene objects the rider controller finds at start, and the
// preference that switches the bail checks on.
namespace Rider
{
// The rider-and-bike object the world's scripts find by name.
inline constexpr const char kRiderObject[] = "Rider";
inline constexpr const char kProbeOrigin[] = "RiderProbeOrigin";
inline constexpr const char kStartMarker[] = "RiderStartMarker";
inline constexpr const char kPoseObject[] = "RiderBody";
inline constexpr const char kWheelSensorA[] = "WheelSensorFront";
inline constexpr const char kWheelSensorB[] = "WheelSensorBack";
inline constexpr const char kBodySensorA[] = "BodySensorUpper";
inline constexpr const char kBodySensorB[] = "BodySensorLower";
// Read as an integer; 1 turns the bails on whatever the game data says.
inline constexpr const char kBailsKey[] = "rider_bails";
}

// Scoring and the run's objectives: the UI manager's object (found by scoring and the challenges),
// the best-score key suffix (the level key followed by it; the results panel uses the same key),
// the four gameplay modifiers that stop a score from counting (plain preferences, also read by the
// trick controller and the bike) and the new-best notice.
namespace Scoring
{
inline constexpr const char kUIObjectName[] = "UIManager";
inline constexpr const char kBestScoreSuffix[] = "_best";
inline constexpr const char* kModifierKeys[] = {"modifier_gravity", "modifier_speed", "modifier_spin", "modifier_nobail"};
inline constexpr const char kNewBestNotice[] = "New best score!";
}

// The challenge manager's notice terms (tier k of either kind, challenge k as prefix, k, suffix)
// and the four scenes X1–X4 whose last challenge opens the special levels S1–S4 (the content
// builder names its scenes after these).
namespace Challenges
{
inline constexpr const char* kScoreTierTerms[] = {"notice_score_tier1", "notice_score_tier2", "notice_score_tier3", "notice_score_tier4"};
inline constexpr const char* kSecondTierTerms[] = {"notice_second_tier1", "notice_second_tier2", "notice_second_tier3",
                                                   "notice_second_tier4"};
inline constexpr const char kChallengeTermPrefix[] = "notice_challenge";
inline constexpr const char kChallengeTermSuffix[] = "_done";
inline constexpr const char* kSpecialGateScenes[] = {"special_gate1", "special_gate2", "special_gate3", "special_gate4"};
}

// Level building: the objects the world-building tools make.
namespace World
{
// The container of a procedural mesh's segment box colliders, and each segment's object.
inline constexpr const char kSegmentColliderRoot[] = "SegmentColliders";
inline constexpr const char kSegmentCollider[] = "SegmentCollider";
// The game object the Delaunay triangulator's mesh builder makes, and the merged mesh's name.
inline constexpr const char kDelaunayMeshObject[] = "DelaunayMesh";
inline constexpr const char kMergedMesh[] = "MergedMesh";
// The curve animator's three material properties: the source texture, the 0/1 switch and the
// animated value.
inline constexpr const char kCurveTextureProperty[] = "_MainTex";
inline constexpr const char kCurveToggleProperty[] = "_Invert";
inline constexpr const char kCurveFloatProperty[] = "_Progress";
// The delayed activator's play step, invoked by name after its delay.
inline constexpr const char kDelayedPlayMethod[] = "PlayAnimators";
// The material loader's four resources, for indices 1 to 4.
inline constexpr const char* kLoadedMaterialPaths[] = {"Materials/Variant1", "Materials/Variant2", "Materials/Variant3",
                                                       "Materials/Variant4"};
}
}
