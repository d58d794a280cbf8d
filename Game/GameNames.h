// Every fixed text of the game, grouped by the component that uses it. Game code and the content
// builder use only these; each later part of the game adds its group.
#pragma once

#include <cstdint>

namespace GameNames
{
// The bike's sounds: the player's sound setting (an integer preference, 3 is off) and the
// trick sound's delayed routine, started by name.
namespace Audio
{
// The audio mode every reader shares (plain preferences, default 1): 1 music and sounds, 2 the
// sounds and the lead music only, 3 silent.
inline constexpr const char kSoundSettingKey[] = "sound_setting";
inline constexpr const char kTrickSoundRoutine[] = "TrickSoundAfterDelay";
}

// The scenes the flow loads by name: the loading scene every change passes through, the title
// and the level list; with the area menu they are the menu scenes that keep the menu music.
namespace Scenes
{
inline constexpr const char kLoading[] = "Loading";
inline constexpr const char kTitle[] = "Title";
inline constexpr const char kAreaMenu[] = "Progress";
inline constexpr const char kLevelList[] = "LevelList";
inline constexpr const char* kMenuScenes[] = {kTitle, kAreaMenu, kLevelList};
// The in-level menu's two buttons (told apart by their objects' names; they reach the UI manager
// on Scoring::kUIObjectName) and the loading scene's waiting routine, started by name.
inline constexpr const char kCloseButton[] = "CloseMenuButton";
inline constexpr const char kReturnButton[] = "ReturnButton";
inline constexpr const char kWaitForMusicRoutine[] = "WaitForMusicRoutine";
}

// The language setting: the saved-language key and, per language in the cycle's order, the
// stored name, the caption's term, the string table's column (the localization kit's language
// name) and the engine's system-language value.
namespace Languages
{
inline constexpr const char kSavedLanguageKey[] = "language";
struct Language
{
    const char* storedName;
    const char* captionTerm;
    const char* kitName;
    int32_t systemLanguage;
};
inline constexpr Language kCycle[] = {
    {"en", "language_english", "English", 10}, {"fr", "language_french", "French", 14}, {"it", "language_italian", "Italian", 21},
    {"es", "language_spanish", "Spanish", 34}, {"de", "language_german", "German", 15}, {"ru", "language_russian", "Russian", 30},
};
}

// The rider's look from the garage: the selected position's key (plain preferences, default 1),
// the resource folders of the meshes and materials, and the two localized liveries (mesh key,
// term, texture path) that apply when the term's text is the comparison text.
namespace Garage
{
inline constexpr const char kSelectedPositionKey[] = "garage_selected";
inline constexpr const char kMeshFolder[] = "Riders/Meshes/";
inline constexpr const char kMaterialFolder[] = "Riders/Materials/";
struct Livery
{
    const char* meshKey;
    const char* term;
    const char* texturePath;
};
inline constexpr Livery kLiveries[] = {
    {"rider_team", "livery_team_local", "Riders/Liveries/TeamLocal"},
    {"rider_street", "livery_street_local", "Riders/Liveries/StreetLocal"},
};
inline constexpr const char kLiveryComparison[] = "local";
inline constexpr const char kLiveryApplied[] = "AppearanceLoader: the localized livery is applied";
}

// The content envelope: its two refusals (placed on its own target root, or under it) and the
// message it broadcasts to its object and children after resizing.
namespace Layout
{
inline constexpr const char kEnvelopOwnRoot[] = "EnvelopContent: the target root is this object itself; nothing is enveloped";
inline constexpr const char kEnvelopUnderRoot[] = "EnvelopContent: this object lies under its target root; nothing is enveloped";
inline constexpr const char kEnvelopMessage[] = "OnContentEnveloped";
}

// The music: the menu track, the two tracks of each area (the lead track and the delayed main
// track, for areas 1–6; the scenes' own music sources use the same pairs), and the fades' routine
// names, each started by name.
namespace Music
{
inline constexpr const char kMenuTrack[] = "Music/MenuTrack";
struct AreaTracks
{
    const char* lead;
    const char* delayed;
};
inline constexpr AreaTracks kAreaTracks[] = {
    {"Music/Area1Lead", "Music/Area1Main"}, {"Music/Area2Lead", "Music/Area2Main"}, {"Music/Area3Lead", "Music/Area3Main"},
    {"Music/Area4Lead", "Music/Area4Main"}, {"Music/Area5Lead", "Music/Area5Main"}, {"Music/Area6Lead", "Music/Area6Main"},
};
inline constexpr const char kLeadFadeIn[] = "FadeInLeadRoutine";
inline constexpr const char kDelayedFadeIn[] = "FadeInDelayedRoutine";
inline constexpr const char kFadeOutAll[] = "FadeOutAllRoutine";
inline constexpr const char kMenuFadeIn[] = "MenuFadeInRoutine";
inline constexpr const char kSlowFadeOut[] = "SlowFadeOutRoutine";
}

// The riding scene's effects: the two wheel trails, the two crash dusts and the second
// particle system the area tint colours.
namespace Effects
{
inline constexpr const char kFirstTrail[] = "AirTrail";
inline constexpr const char kSecondTrail[] = "WheelTrail";
inline constexpr const char kDustA[] = "CrashDust";
inline constexpr const char kDustB[] = "ZoneDust";
inline constexpr const char kTintedParticles[] = "AreaParticlesSecond";
}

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
// The training's level (area 0, level 1): the four training scenes play it, its four challenges
// the lessons in order.
inline constexpr int32_t kTrainingArea = 0;
inline constexpr int32_t kTrainingLevel = 1;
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

// The designer data of the game data object and its neighbours: the garage's sixteen items (the
// last the special bike, locked until its flag reads 1) with the look the levels dress the rider
// in, the preview clips, and the achievement service's combo goals.
namespace GameDataSetup
{
struct GarageLook
{
    const char* displayName;
    const char* iconSprite;
    // Both keys name resources under Garage::kMeshFolder and Garage::kMaterialFolder.
    const char* meshKey;
    const char* materialKey;
    const char* previewClip;
    // The rider variant the level title shows.
    const char* riderVariant;
};
inline constexpr const char kRiderPreviewClip[] = "garage_rider_pose";
inline constexpr const char kBikePreviewClip[] = "garage_bike_pose";
inline constexpr int32_t kGarageItemCount = 16;
inline constexpr GarageLook kGarageLooks[kGarageItemCount] = {
    {"Rookie", "icon_rider_rookie", "rider_rookie", "rider_rookie", kRiderPreviewClip, "rider_variant_rookie"},
    {"Street", "icon_rider_street", Garage::kLiveries[1].meshKey, "rider_street", kRiderPreviewClip, "rider_variant_street"},
    {"Team", "icon_rider_team", Garage::kLiveries[0].meshKey, "rider_team", kRiderPreviewClip, "rider_variant_team"},
    {"Dirt", "icon_rider_dirt", "rider_dirt", "rider_dirt", kRiderPreviewClip, "rider_variant_dirt"},
    {"Park", "icon_rider_park", "rider_park", "rider_park", kRiderPreviewClip, "rider_variant_park"},
    {"Vert", "icon_rider_vert", "rider_vert", "rider_vert", kRiderPreviewClip, "rider_variant_vert"},
    {"Flatland", "icon_rider_flatland", "rider_flatland", "rider_flatland", kRiderPreviewClip, "rider_variant_flatland"},
    {"Trail", "icon_rider_trail", "rider_trail", "rider_trail", kRiderPreviewClip, "rider_variant_trail"},
    {"Cruiser", "icon_bike_cruiser", "bike_cruiser", "bike_cruiser", kBikePreviewClip, "rider_variant_cruiser"},
    {"Racer", "icon_bike_racer", "bike_racer", "bike_racer", kBikePreviewClip, "rider_variant_racer"},
    {"Classic", "icon_bike_classic", "bike_classic", "bike_classic", kBikePreviewClip, "rider_variant_classic"},
    {"Night", "icon_bike_night", "bike_night", "bike_night", kBikePreviewClip, "rider_variant_night"},
    {"Desert", "icon_bike_desert", "bike_desert", "bike_desert", kBikePreviewClip, "rider_variant_desert"},
    {"Arctic", "icon_bike_arctic", "bike_arctic", "bike_arctic", kBikePreviewClip, "rider_variant_arctic"},
    {"Chrome", "icon_bike_chrome", "bike_chrome", "bike_chrome", kBikePreviewClip, "rider_variant_chrome"},
    {"Gold", "icon_bike_gold", "bike_gold", "bike_gold", kBikePreviewClip, "rider_variant_gold"},
};
// The achievement service's combo goals: each is earned by its three sequences in one attempt.
inline constexpr const char* kComboGoals[] = {"bmx.achievement.combo_air", "bmx.achievement.combo_spin", "bmx.achievement.combo_flip"};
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

// The bike physics controller: the objects it finds at start, the bike model's idle clip, the two
// keys beside the touch inputs, the preferences it reads and writes, its coroutines (started and
// stopped by name) and the unlock flags of the unlock scene (its name is the component's setting).
namespace Bike
{
inline constexpr const char kWheelObjectA[] = "WheelFront";
inline constexpr const char kWheelObjectB[] = "WheelBack";
inline constexpr const char kBikeModel[] = "BikeModel";
inline constexpr const char kRiderRoot[] = "RiderRoot";
inline constexpr const char kChaseCameraObject[] = "ChaseCameraRig";
inline constexpr const char kPropObject[] = "KnockOverProp";
inline constexpr const char kIdleClip[] = "bike_idle";
inline constexpr const char kJumpKey[] = "space";
inline constexpr const char kActionKey[] = "left ctrl";
inline constexpr const char kBoostKey[] = "impulse_boost";
inline constexpr const char kSpinKey[] = "fast_spin";
inline constexpr const char kRunTotalKey[] = "run_total";
inline constexpr const char kLiftNotice[] = "notice_lift";
inline constexpr const char kDiveNotice[] = "notice_dive";
inline constexpr const char kLiftImpulse[] = "LiftImpulse";
inline constexpr const char kDiveImpulse[] = "DiveImpulse";
inline constexpr const char kLaunchPulse[] = "LaunchPulse";
inline constexpr const char kDownforcePulse[] = "DownforcePulse";
inline constexpr const char kStallTimer[] = "StallTimer";
inline constexpr const char kAirDriveDelay[] = "AirDriveDelay";
inline constexpr const char kRestartSequence[] = "RestartSequence";
inline constexpr const char kKinematicAfterStep[] = "KinematicAfterStep";
inline constexpr const char* kUnlockSceneFlags[] = {"area2_open", "area3_open", "area4_open", "area5_open", "area6_open",
                                                    "rider2_open", "rider3_open", "rider4_open", "bike2_open", "bike3_open",
                                                    "special_level1", "unlock_scene_done"};
inline constexpr const char kRequestBFlag[] = "ride_request_b_done";
}

// The rider animator: the objects it finds at start (the bike model is Bike::kBikeModel), its
// clips and its coroutines.
namespace RiderAnimation
{
inline constexpr const char kWheelModelA[] = "WheelModelFront";
inline constexpr const char kWheelModelB[] = "WheelModelBack";
inline constexpr const char kPitchClip[] = "rider_pitch";
inline constexpr const char kSlowPoseClip[] = "rider_pitch_slow";
inline constexpr const char kIdleClip[] = "bike_idle";
inline constexpr const char* kStartClips[] = {"rider_start_a", "rider_start_b", "rider_start_c", "rider_start_d"};
inline constexpr const char kCelebrationClip[] = "rider_celebrate";
inline constexpr const char kRideEndClip[] = "rider_ride_end";
inline constexpr const char kRideStartClip[] = "rider_ride_start";
inline constexpr const char kStartClipTimer[] = "StartClipTimer";
inline constexpr const char kCelebrationTimer[] = "CelebrationTimer";
inline constexpr const char kRideStartRoutine[] = "RideStartClip";
inline constexpr const char kBailWobble[] = "BailWobble";
inline constexpr const char kStraightenYaw[] = "StraightenYaw";
}

// The crash: the preset switch's wreck and ragdoll objects, the ragdoll's eleven parts and the
// live rider's matching bones, the replica's five parts and the rig's, the rider body's named
// parts, the collider keep names and the relayed message.
namespace Crash
{
inline constexpr const char kReplicaObject[] = "BikeReplica";
inline constexpr const char kRagdollObject[] = "RiderRagdoll";
inline constexpr const char* kRagdollParts[] = {"RagdollPelvis", "RagdollSpine", "RagdollHead", "RagdollUpperArmL",
                                                "RagdollForeArmL", "RagdollUpperArmR", "RagdollForeArmR", "RagdollThighL",
                                                "RagdollShinL", "RagdollThighR", "RagdollShinR"};
inline constexpr const char* kRagdollBones[] = {"BonePelvis", "BoneSpine", "BoneHead", "BoneUpperArmL", "BoneForeArmL",
                                                "BoneUpperArmR", "BoneForeArmR", "BoneThighL", "BoneShinL", "BoneThighR",
                                                "BoneShinR"};
inline constexpr const char* kReplicaParts[] = {"ReplicaFrame", "ReplicaFork", "ReplicaBars", "ReplicaWheelFront",
                                                "ReplicaWheelBack"};
inline constexpr const char* kSourceParts[] = {"BikeFrame", "BikeFork", "BikeBars", "BikeWheelFront", "BikeWheelBack"};
inline constexpr const char kContactObjectA[] = "RiderHandContact";
inline constexpr const char kContactObjectB[] = "RiderFootContact";
inline constexpr const char kHingePart[] = "RiderHingePart";
inline constexpr const char kHingeParent[] = "RiderHingeParent";
inline constexpr const char kKeptCollider[] = "RiderKeptCollider";
// Kind-1 (box) colliders kept on these two objects; the kind-3 (sphere) collider on this one; the
// kind-2 (capsule) collider kept is the one on the kept collider's object.
inline constexpr const char* kBoxKeepNames[] = {"RiderChestBox", "RiderHipBox"};
inline constexpr const char kSphereKeepName[] = "RiderHeadSphere";
// Child bodies with these names keep their state at a crash.
inline constexpr const char* kCrashSkipNames[] = {"RiderHingePart", "RiderBodyRoot"};
inline constexpr const char kApplyBodyPreset[] = "ApplyBodyPreset";
inline constexpr const char kFreezeChildBodies[] = "FreezeChildBodies";
inline constexpr const char kHideAfterFixedStep[] = "HideAfterFixedStep";
inline constexpr const char kFreezeAfterTwoFrames[] = "FreezeAfterTwoFrames";
inline constexpr const char kHoldStillAfterDelay[] = "HoldStillAfterDelay";
inline constexpr const char kRelayedMessage[] = "OnRiderContact";
inline constexpr int32_t kRelayLayer = 14;
inline constexpr int32_t kCrashKey = 116;
inline constexpr int32_t kRagdollKey = 8;
}

// The level's rider-state and menu scripts: the objects they find, the trigger object and the
// enlarged part.
namespace LevelScripts
{
inline constexpr const char kModePanelObject[] = "ModeButtonPanel";
inline constexpr const char kMenuTriggerObject[] = "Rider";
inline constexpr const char kEnlargedPart[] = "RiderHead";
inline constexpr const char kLastLevelButton[] = "NextLevelButton";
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
// and the four gates, the scenes whose last challenge opens the four special levels in turn: the
// tenth levels of areas 2–5, so that each area the player opens leads to one special level
// (checked against the level scenes below).
namespace Challenges
{
inline constexpr const char* kScoreTierTerms[] = {"notice_score_tier1", "notice_score_tier2", "notice_score_tier3", "notice_score_tier4"};
inline constexpr const char* kSecondTierTerms[] = {"notice_second_tier1", "notice_second_tier2", "notice_second_tier3",
                                                   "notice_second_tier4"};
inline constexpr const char kChallengeTermPrefix[] = "notice_challenge";
inline constexpr const char kChallengeTermSuffix[] = "_done";
inline constexpr const char* kSpecialGateScenes[] = {"Area2_10", "Area3_10", "Area4_10", "Area5_10"};
}

// The trick controller: the clip bases and display terms of the 75 tricks in the trick table's
// order (a clip is its base followed by one of the three suffixes; the full and half spins of a
// direction share one term), the two rig objects found at start, the scene without held tricks,
// the three switches read as integer preferences, the eight fallback keys K1–K8 and the notice
// logged when the half-turn mode is on.
namespace Tricks
{
struct TrickName
{
    int type;
    const char* clipBase;
    const char* term;
};
inline constexpr TrickName kTrickNames[] = {
    {1, "superman", "trick_superman"},
    {10, "superman_2", "trick_superman_2"},
    {69, "superman_3", "trick_superman_3"},
    {46, "superman_4", "trick_superman_4"},
    {22, "superman_5", "trick_superman_5"},
    {64, "nothing", "trick_nothing"},
    {17, "nothing_2", "trick_nothing_2"},
    {76, "nothing_3", "trick_nothing_3"},
    {53, "nothing_4", "trick_nothing_4"},
    {29, "nothing_5", "trick_nothing_5"},
    {9, "tailwhip", "trick_tailwhip"},
    {14, "tailwhip_2", "trick_tailwhip_2"},
    {73, "tailwhip_3", "trick_tailwhip_3"},
    {50, "tailwhip_4", "trick_tailwhip_4"},
    {26, "tailwhip_5", "trick_tailwhip_5"},
    {2, "barspin", "trick_barspin"},
    {11, "barspin_2", "trick_barspin_2"},
    {70, "barspin_3", "trick_barspin_3"},
    {47, "barspin_4", "trick_barspin_4"},
    {23, "barspin_5", "trick_barspin_5"},
    {59, "candybar", "trick_candybar"},
    {16, "candybar_2", "trick_candybar_2"},
    {75, "candybar_3", "trick_candybar_3"},
    {52, "candybar_4", "trick_candybar_4"},
    {28, "candybar_5", "trick_candybar_5"},
    {4, "tabletop", "trick_tabletop"},
    {13, "tabletop_2", "trick_tabletop_2"},
    {72, "tabletop_3", "trick_tabletop_3"},
    {49, "tabletop_4", "trick_tabletop_4"},
    {25, "tabletop_5", "trick_tabletop_5"},
    {3, "turndown", "trick_turndown"},
    {12, "turndown_2", "trick_turndown_2"},
    {71, "turndown_3", "trick_turndown_3"},
    {48, "turndown_4", "trick_turndown_4"},
    {24, "turndown_5", "trick_turndown_5"},
    {55, "decade", "trick_decade"},
    {15, "decade_2", "trick_decade_2"},
    {74, "decade_3", "trick_decade_3"},
    {51, "decade_4", "trick_decade_4"},
    {27, "decade_5", "trick_decade_5"},
    {38, "can_can", "trick_can_can"},
    {63, "no_footer", "trick_no_footer"},
    {58, "x_up", "trick_x_up"},
    {67, "seat_grab", "trick_seat_grab"},
    {77, "lookback", "trick_lookback"},
    {40, "one_hander", "trick_one_hander"},
    {56, "double_can", "trick_double_can"},
    {41, "heel_clicker", "trick_heel_clicker"},
    {6, "crankflip", "trick_crankflip"},
    {78, "toboggan", "trick_toboggan"},
    {31, "one_footer", "trick_one_footer"},
    {33, "cancan_lander", "trick_cancan_lander"},
    {7, "superman_seat", "trick_superman_seat"},
    {8, "tuck_no_hander", "trick_tuck_no_hander"},
    {5, "rocket", "trick_rocket"},
    {32, "nac_nac", "trick_nac_nac"},
    {45, "suicide_no_hander", "trick_suicide_no_hander"},
    {37, "fakie_grab", "trick_fakie_grab"},
    {66, "truck_driver", "trick_truck_driver"},
    {34, "bike_flip", "trick_bike_flip"},
    {21, "hang_five", "trick_hang_five"},
    {57, "pedal_grab", "trick_pedal_grab"},
    {65, "spin_cw", "trick_spin_cw"},
    {43, "spin_ccw", "trick_spin_ccw"},
    {39, "half_spin_cw", "trick_spin_cw"},
    {42, "half_spin_ccw", "trick_spin_ccw"},
    {0, "flip", "trick_flip"},
    {19, "flip_opposite", "trick_flip_opposite"},
    {30, "manual", "trick_manual"},
    {36, "nose_manual", "trick_nose_manual"},
    {20, "grind_peg", "trick_grind_peg"},
    {68, "grind_double", "trick_grind_double"},
    {44, "wall_ride", "trick_wall_ride"},
    {18, "grind_feeble", "trick_grind_feeble"},
    {54, "grind_icepick", "trick_grind_icepick"},
};
inline constexpr const char kMainSuffix[] = "_main";
inline constexpr const char kExitSuffix[] = "_exit";
inline constexpr const char kEndSuffix[] = "_end";
inline constexpr const char kSpinPivot[] = "RiderSpinPivot";
inline constexpr const char kAnimationHolder[] = "RiderAnimation";
inline constexpr const char kNoHeldTricksScene[] = "level_tutorial";
inline constexpr const char kRelaxedSpinStartKey[] = "trick_relaxed_spin_start";
inline constexpr const char kFastSpinKey[] = "trick_fast_spin";
inline constexpr const char kHalfTurnModeKey[] = "trick_half_turn_mode";
inline constexpr const char* kFallbackKeys[] = {"h", "g", "y", "n", "t", "b", "r", "f"};
inline constexpr const char kHalfTurnModeNotice[] = "TrickController: half-turn mode on";
}

// The on-screen controls: their warnings and errors, and the suffix a duplicate name gets.
namespace Controls
{
inline constexpr const char kSecondManager[] = "A second touch input manager was destroyed; a scene has one";
inline constexpr const char kPoolFull[] = "All touch records are in use; a further finger is ignored";
inline constexpr const char kManagerAdded[] = "No touch input manager in the scene; one was added";
inline constexpr const char kDuplicateSuffix[] = "_dup";
inline constexpr const char kDuplicateName[] = "A touch control name is taken; renamed to ";
inline constexpr const char kButtonWithoutParts[] = "A touch button has no visual parts; its own object is used";
inline constexpr const char kButtonWithoutCollider[] = "A touch button needs a collider on its hit object";
inline constexpr const char kPadStickNotFixed[] = "A direction pad follows a stick whose origin is not fixed";
inline constexpr const char kPadButtonDisabled[] = "A direction pad follows a stick; its button was disabled";
inline constexpr const char kStickWithoutTarget[] = "A touch stick has no target object";
inline constexpr const char kStickBadZone[] = "A touch stick's full zone must lie above its dead zone";
// The preview drag's objects: the pivot a touch must go down on, and the main menu's object.
inline constexpr const char kPreviewPivot[] = "PreviewPivot";
inline constexpr const char kMenuObject[] = "MainMenu";
inline constexpr const char kReaderWithoutSource[] = "A touch reader found no control to read";
inline constexpr const char kButtonHitsItsPart[] = "A touch button's hit object is one of its visual parts";
inline constexpr const char kButtonWithoutHitArea[] = "A touch button's hit object has neither a GUI element nor a collider";
inline constexpr const char kStickWithoutPart[] = "A touch stick's target has no visual part";
inline constexpr const char kStickHitsItsTarget[] = "A touch stick hit-tests its own target";
inline constexpr const char kStickWithoutCollider[] = "A touch stick needs a collider on its hit object";
}

// The player's input state: the on-screen controls, panels and tutorial target it finds at start,
// the message the tutorial gets when the inputs reset, the input names (matched by the content
// build's input axes) and the two hidden sequences.
namespace PlayerInput
{
inline constexpr const char kMainButton[] = "RideButton";
inline constexpr const char kRotateButton[] = "RotateButton";
inline constexpr const char kToggleButtonA[] = "ToggleButtonA";
inline constexpr const char kToggleButtonB[] = "ToggleButtonB";
inline constexpr const char kStick[] = "TrickStick";
inline constexpr const char kHitArea[] = "ControlsHitArea";
inline constexpr const char kPanelA[] = "ControlsPanelA";
inline constexpr const char kPanelB[] = "ControlsPanelB";
inline constexpr const char kTutorialTarget[] = "Tutorial";
inline constexpr const char kInputsResetMessage[] = "OnInputsReset";
inline constexpr const char kMainInput[] = "Ride";
inline constexpr const char kLeanAxis[] = "Horizontal";
inline constexpr const char kRotateAxis[] = "Rotate";
inline constexpr const char kRotateKey[] = "x";
inline constexpr const char kRotateBackKey[] = "z";
inline constexpr const char kDirectionSwitchKey[] = "c";
inline constexpr const char kAnyInputKey[] = "return";
inline constexpr const char kControllerAxisX[] = "Trick X";
inline constexpr const char kControllerAxisY[] = "Trick Y";
// Left Shift and Caps Lock toggle the two trick buttons on release.
inline constexpr int32_t kToggleKeyA = 304;
inline constexpr int32_t kToggleKeyB = 301;
// A step of a hidden sequence: a stick sector or a toggle button held.
enum class SequenceInput : int8_t
{
    Up,
    Down,
    Left,
    Right,
    ToggleA,
    ToggleB,
};
using enum SequenceInput;
inline constexpr SequenceInput kSequenceA[] = {Right, Left, Up, Down, Up, Right, Down, Left, ToggleB, ToggleA};
inline constexpr SequenceInput kSequenceB[] = {Left, Left, Right, Right, Up, Down, Down, Up, ToggleA, ToggleA, ToggleB, ToggleB};
inline constexpr const char kSequenceADone[] = "PlayerControls: sequence A entered";
inline constexpr const char kSequenceBDone[] = "PlayerControls: sequence B entered";
}

// The viewer's orbit camera: its keys (the engine's key table), the scroll axis, and the texts of
// its shader-variant lookup: the marker that picks the base name, the two bases, the separator
// before each suffix, the two prefixes and the seven rows of suffix and keywords.
namespace Orbit
{
inline constexpr int32_t kKeyUp = 273;
inline constexpr int32_t kKeyDown = 274;
inline constexpr int32_t kKeyRight = 275;
inline constexpr int32_t kKeyLeft = 276;
inline constexpr int32_t kKeyReset = 114;
inline constexpr const char kScrollAxis[] = "Mouse ScrollWheel";
inline constexpr const char kShaderMarker[] = "skinned";
inline constexpr const char kMarkedBase[] = "Skinned";
inline constexpr const char kPlainBase[] = "Surface";
inline constexpr const char kSuffixSeparator[] = " ";
inline constexpr const char kPlainPrefix[] = "Game/";
inline constexpr const char kVariantPrefix[] = "Game/Variants/";
struct KeywordRow
{
    const char* suffix;
    const char* keywords[2];
};
inline constexpr KeywordRow kKeywordRows[] = {
    {"Diffuse", {"DIFFUSE_ON", nullptr}},          {"Specular", {"SPECULAR_ON", "GLOSS_ON"}}, {"Normal", {"NORMALMAP_ON", nullptr}},
    {"Emissive", {"EMISSION_ON", nullptr}},        {"Rim", {"RIM_ON", "RIMLIGHT_ON"}},        {"Cutout", {"ALPHATEST_ON", nullptr}},
    {"Lightmap", {"LIGHTMAP_ON", nullptr}},
};
}

// The follow cameras: the objects they find by name (the rider is Rider::kRiderObject), and
// their two overlay routines, started by name.
namespace Cameras
{
inline constexpr const char kHaltFocus[] = "CameraHaltFocus";
inline constexpr const char kSecondHaltFocus[] = "CameraHaltFocusSide";
inline constexpr const char kOverlay[] = "ScreenFadeOverlay";
inline constexpr const char kFadeOverlayRoutine[] = "FadeOverlay";
inline constexpr const char kFlashOverlayRoutine[] = "FlashOverlay";
// The trackside cameras a stretch of a course hands the view to, and the resets a new run sends
// them by name.
inline constexpr const char kTracksideRiderCamera[] = "TracksideRiderCamera";
inline constexpr const char kTracksideCameraRig[] = "TracksideCameraRig";
inline constexpr const char kRiderCameraReset[] = "ResetCamera";
inline constexpr const char kCameraRigReset[] = "ResetAfterFrames";
// The rider's bone the run photo's framing camera holds in its band: the pelvis, the middle of
// rider and bike.
inline constexpr const char* kPhotoFramingBone = Crash::kRagdollBones[0];
}

// The level lighting's global shader values, read by the level shader.
namespace Lighting
{
inline constexpr const char kMainColor[] = "_LevelMainLightColor";
inline constexpr const char kMainPosition[] = "_LevelMainLightPosition";
inline constexpr const char kMainDirection[] = "_LevelMainLightDirection";
inline constexpr const char kExtraFloat[] = "_LevelExtraFloat";
inline constexpr const char kExtraColor[] = "_LevelExtraColor";
inline constexpr const char kPointColor[] = "_LevelPointLightColor";
inline constexpr const char kPointPosition[] = "_LevelPointLightPosition";
inline constexpr const char kPointRange[] = "_LevelPointLightRange";
// The four nearest vertex lights: one channel, coordinate or range per vector, x…w slots 0…3.
inline constexpr const char kFourRed[] = "_LevelFourLightRed";
inline constexpr const char kFourGreen[] = "_LevelFourLightGreen";
inline constexpr const char kFourBlue[] = "_LevelFourLightBlue";
inline constexpr const char kFourX[] = "_LevelFourLightX";
inline constexpr const char kFourY[] = "_LevelFourLightY";
inline constexpr const char kFourZ[] = "_LevelFourLightZ";
inline constexpr const char kFourRange[] = "_LevelFourLightRange";
inline constexpr const char kAmbientA[] = "_LevelAmbientA";
inline constexpr const char kAmbientB[] = "_LevelAmbientB";
}

// The level's dressing: the five cloud flags K1…K5 that choose theme and lightmap set, the
// lightmap sets' resources, the variant's object and material properties, and the level set-up's
// scene names and texts.
namespace Themes
{
inline constexpr const char* kCloudFlags[] = {"theme_flag_1", "theme_flag_2", "theme_flag_3", "theme_flag_4", "theme_flag_5"};
inline constexpr const char* kLightmapObjectPaths[] = {"Lightmaps/Set1Props", "Lightmaps/Set2Props", "Lightmaps/Set3Props",
                                                       "Lightmaps/Set4Props"};
inline constexpr const char* kLightmapTexturePaths[] = {"Lightmaps/Set1Lightmap", "Lightmaps/Set2Lightmap", "Lightmaps/Set3Lightmap",
                                                        "Lightmaps/Set4Lightmap"};
inline constexpr const char kVariantFadeObject[] = "VariantFadeCover";
inline constexpr const char kVariantTintProperty[] = "_TintColor";
inline constexpr const char kVariantFadeProperty[] = "_Fade";
inline constexpr const char kSetupFadeObject[] = "SetupFadeCover";
// S1, S2 and V: the scene whose level text is V, the scene that stands for S1. The training's
// start scene passes on to its first lesson through the loading scene; no built scene stands for
// it.
inline constexpr const char kSetupScene1[] = "Training";
inline constexpr const char kSetupScene2[] = "TrainingReplay";
inline constexpr const char kSetupLevelText[] = "Intro1";
inline constexpr const char* kSetupNextScene = Scenes::kLoading;
inline constexpr const char kSetupFadeRoutine[] = "FadeAndLoad";
}

// The riding scenes' scenery: the objects each riding scene holds (the sun the level lighting
// drives, the backdrop the device scaler scales, the variant's fading veil, the switchers and the
// music refresher that has the music player pick the scene's music), and
// the resources the theme switcher's six themes and the lightmap switcher's four sets are found by
// (Themes::kLightmapObjectPaths and kLightmapTexturePaths name the sets' own).
namespace Scenery
{
inline constexpr const char kSun[] = "Sun";
inline constexpr const char kLevelLighting[] = "LevelLighting";
inline constexpr const char kBackdrop[] = "Backdrop";
// The visible ground: the track's surface over the run-out and the end wall, and the grass field.
inline constexpr const char kGround[] = "Scenery Ground";
inline constexpr const char kTrackSurface[] = "TrackSurface";
inline constexpr const char kEndWallSurface[] = "EndWallSurface";
inline constexpr const char kField[] = "Field";
inline constexpr const char kThemeSwitcher[] = "ThemeSwitcher";
inline constexpr const char kLightmapSwitcher[] = "LightmapSwitcher";
inline constexpr const char kVariantSwitcher[] = "VariantSwitcher";
inline constexpr const char kMusicRefresher[] = "MusicRefresher";
inline constexpr int32_t kThemeCount = 6;
inline constexpr const char* kThemePrefabPaths[] = {"Themes/Theme1Props", "Themes/Theme2Props", "Themes/Theme3Props",
                                                    "Themes/Theme4Props", "Themes/Theme5Props", "Themes/Theme6Props"};
inline constexpr const char* kThemeLightPaths[] = {"Themes/Theme1Light", "Themes/Theme2Light", "Themes/Theme3Light",
                                                   "Themes/Theme4Light", "Themes/Theme5Light", "Themes/Theme6Light"};
inline constexpr const char* kThemeSkyboxPaths[] = {"Themes/Theme1Sky", "Themes/Theme2Sky", "Themes/Theme3Sky",
                                                    "Themes/Theme4Sky", "Themes/Theme5Sky", "Themes/Theme6Sky"};
// Each theme's pair for the kickers: their back and sides, then their riding face.
inline constexpr const char* kThemeJumpSidePaths[] = {"Themes/Theme1JumpSides", "Themes/Theme2JumpSides", "Themes/Theme3JumpSides",
                                                      "Themes/Theme4JumpSides", "Themes/Theme5JumpSides", "Themes/Theme6JumpSides"};
inline constexpr const char* kThemeJumpFacePaths[] = {"Themes/Theme1JumpFace", "Themes/Theme2JumpFace", "Themes/Theme3JumpFace",
                                                      "Themes/Theme4JumpFace", "Themes/Theme5JumpFace", "Themes/Theme6JumpFace"};
// Where the lightmap switcher places each set's landmark: far off the course, some above the
// ground and one below it.
struct SetPosition
{
    float x, y, z;
};
inline constexpr SetPosition kLightmapSetPositions[] = {
    {-161.0f, 73.68f, 217.7212f}, {-204.4615f, 34.85f, -23.36678f}, {432.4748f, -120.58f, 212.4802f}, {-255.949f, -4.75f, 232.672f}};
// The scenery's own shaders: the vertical-gradient sky and the tinted veil that fades out.
inline constexpr const char kSkyShader[] = "Vorna/Gradient Sky";
inline constexpr const char kVeilShader[] = "Vorna/Fading Veil";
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
// The child whose toolkit tween the tween pop-up plays.
inline constexpr const char kPopupTweenChild[] = "Popup";
// The delayed activator's play step, invoked by name after its delay.
inline constexpr const char kDelayedPlayMethod[] = "PlayAnimators";
// The material loader's four resources, for indices 1 to 4.
// The object pool's texts: a second pool, and the missing-pool reports (lead + prefab name + key
// text + key + end).
inline constexpr const char kSecondPool[] = "A second object pool replaces the first";
inline constexpr const char kPoolMissingSpawn[] = "No pool for prefab ";
inline constexpr const char kPoolMissingDestroy[] = "No pool to destroy for prefab ";
inline constexpr const char kPoolKeyText[] = " (instance ";
inline constexpr const char kPoolEndText[] = ")";
// The effect browsers: their keys (previous, next, clear), the scroll axis, the counter's
// separator, the overlay's auto-spawn routine and first interval, and the overlay's captions.
inline constexpr int32_t kBrowserKeyPrevious = 276;
inline constexpr int32_t kBrowserKeyNext = 275;
inline constexpr int32_t kBrowserKeyClear = 127;
inline constexpr const char kBrowserScrollAxis[] = "Mouse ScrollWheel";
inline constexpr const char kBrowserCounterSeparator[] = " / ";
inline constexpr const char kBrowserAutoSpawnRoutine[] = "AutoSpawn";
inline constexpr const char kOverlayInterval[] = "0.5";
inline constexpr const char kOverlayEffectCaption[] = "Effect:";
inline constexpr const char kOverlayPrevious[] = "<";
inline constexpr const char kOverlayNext[] = ">";
inline constexpr const char kOverlayOrbitOn[] = "Orbit: on";
inline constexpr const char kOverlayOrbitOff[] = "Orbit: off";
inline constexpr const char kOverlayAutoSpawn[] = "Auto spawn every (s):";
inline constexpr const char kOverlayGround[] = "Ground";
inline constexpr const char kOverlaySlowMotion[] = "Slow motion";
inline constexpr const char kOverlayHint[] = "Click the ground to spawn the effect";
inline constexpr const char kOverlayKeys[] = "Left/right: choose, Delete: clear";
// The group the low-end hider gathers its object under.
inline constexpr const char kLowEndGroup[] = "LowEndObjects";
inline constexpr const char* kLoadedMaterialPaths[] = {"Materials/Variant1", "Materials/Variant2", "Materials/Variant3",
                                                       "Materials/Variant4"};
// The rider-state indicator's label object and the texts it shows for the body states X and Y,
// the two held tricks and flag 44, in that order.
inline constexpr const char kFlagIndicatorDisplay[] = "RiderFlagDisplay";
inline constexpr const char* kFlagIndicatorTexts[] = {"Body X", "Body Y", "Held A", "Held B", "Flag 44"};
}

// The heads-up display: the score format, the zero run-score text, the trick popup's pieces and flip
// texts (counts 1, 2, 3, 4 and more), and the two term lists the HUD picks from.
namespace Hud
{
// The score and the multiplier in its number format.
inline constexpr const char kScoreFormat[] = "{0} x{1:F1}";
inline constexpr const char kZeroRunScore[] = "0";
inline constexpr const char kGap[] = " ";
inline constexpr const char kJoiner[] = " + ";
inline constexpr const char kOverflowMark[] = "... ";
// Two gaps in a row, left where a record had no spin or flip before its names.
inline constexpr const char kCollapseText[] = "  ";
inline constexpr const char* kFlipTextsA[] = {"backflip", "double backflip", "triple backflip", "quad backflip",
                                               "insane backflip"};
inline constexpr const char* kFlipTextsB[] = {"frontflip", "double frontflip", "triple frontflip", "quad frontflip",
                                               "insane frontflip"};
// Counts 2, 3, 4 and more; a count of 1 prints nothing.
inline constexpr const char* kFlipTextsC[] = {"double", "triple", "quad", "insane"};
// The objective hint's term: prefix, area number, middle part, level number, step suffix; a
// step's objective is met when the level key followed by its flag suffix is set.
inline constexpr const char kHintPrefix[] = "hint_";
inline constexpr const char kHintMiddle[] = "_";
inline constexpr const char* kHintStepSuffixes[] = {"_step1", "_step2", "_step3", "_step4"};
inline constexpr const char* kObjectiveFlagSuffixes[] = {"_objective1", "_objective2", "_objective3", "_objective4"};
inline constexpr float kHintDelay = 0.35f;
inline constexpr const char* kTermListA[] = {
    "hud_a_01", "hud_a_02", "hud_a_03", "hud_a_04", "hud_a_05", "hud_a_06", "hud_a_07",
    "hud_a_08", "hud_a_09", "hud_a_10", "hud_a_11", "hud_a_12", "hud_a_13", "hud_a_14",
    "hud_a_15", "hud_a_16", "hud_a_17", "hud_a_18", "hud_a_19", "hud_a_20", "hud_a_21"};
inline constexpr const char* kTermListB[] = {
    "hud_b_01", "hud_b_02", "hud_b_03", "hud_b_04", "hud_b_05", "hud_b_06", "hud_b_07", "hud_b_08",
    "hud_b_09", "hud_b_10", "hud_b_11", "hud_b_12", "hud_b_13", "hud_b_14", "hud_b_15", "hud_b_16",
    "hud_b_17", "hud_b_18", "hud_b_19", "hud_b_20", "hud_b_21", "hud_b_22", "hud_b_23", "hud_b_24",
    "hud_b_25", "hud_b_26", "hud_b_27", "hud_b_28", "hud_b_29"};
}

// Demo runs: the 37 objects under the rig's root whose local poses a recording holds (track i + 1
// is entry i), the file naming and the log texts.
namespace Recording
{
inline constexpr const char* kTrackedObjects[] = {
    "RiderRoot", "BikeModel", "BikeFrame", "BikeFork", "BikeBars", "BikeWheelFront", "BikeWheelBack", "BikeCrank",
    "BikePedalL", "BikePedalR", "BikeSeat", "BonePelvis", "BoneSpine", "BoneChest", "BoneNeck", "BoneHead",
    "BoneShoulderL", "BoneUpperArmL", "BoneForeArmL", "BoneHandL", "BoneShoulderR", "BoneUpperArmR", "BoneForeArmR",
    "BoneHandR", "BoneThighL", "BoneShinL", "BoneFootL", "BoneToeL", "BoneThighR", "BoneShinR", "BoneFootR",
    "BoneToeR", "BoneFingersL", "BoneFingersR", "BoneThumbL", "BoneThumbR", "BoneHelmet"};
inline constexpr const char kSeparator[] = "/";
inline constexpr const char kExtension[] = ".rec";
inline constexpr const char kWaitBeforeRecording[] = "WaitBeforeRecording";
inline constexpr const char kWaitBeforePlaying[] = "WaitBeforePlaying";
inline constexpr const char kFramesPerSampleLog[] = "Recorder frames per sample: ";
inline constexpr const char kTracksLog[] = "Recorder tracks: ";
inline constexpr const char kStartedLog[] = "Recording started";
inline constexpr const char kWriteLog[] = "Writing recording";
inline constexpr const char kClampedWarning[] = "Recording: positions beyond the representable range were clamped: ";
inline constexpr const char kBadFileError[] = "Recording does not match the rig and is not played: ";
// The demo runs the content builder records into the streaming-assets folder, the title scene's
// run player's list.
inline constexpr const char* kDemoRecordings[] = {"demo_ride_hop", "demo_ride_spin"};
// The file a riding scene's recorder writes into the persistent data folder on the 0 key.
inline constexpr const char kRideRecording[] = "ride";
}
// Checkpoint triggers: the eight zone names (A to H), the preference that blocks layer 9 and the
// message a trigger sends its own object.
namespace Checkpoints
{
inline constexpr const char* kZoneNames[] = {"CheckpointA", "CheckpointB", "CheckpointC", "CheckpointD",
                                             "CheckpointE", "CheckpointF", "CheckpointG", "CheckpointH"};
inline constexpr const char kBlockPreference[] = "checkpoint_block_layer9";
inline constexpr const char kReachedMessage[] = "OnCheckpointReached";
}

// Link texts opened from labels: only these schemes reach the browser.
namespace Links
{
inline constexpr const char* kOpenableSchemes[] = {"http://", "https://", "mailto:"};
inline constexpr const char kRefusedLink[] = "A link of a scheme that is not opened was refused: ";
}
// The bike's part colours: the garage's 17 part names in the order they are matched (entry i paints
// slot kPartSlots[i]), the one preference entry of the saved colours and the log texts.
namespace Appearance
{
inline constexpr const char* kPartNames[] = {"Tyres", "Rims", "Frame", "Fork", "Bars", "Grips", "Seat", "Post", "Crank",
                                             "Pedals", "Chain", "Sprocket", "Pegs", "Hubs", "Spokes", "Stem", "Brakes"};
inline constexpr int32_t kPartSlots[] = {13, 12, 7, 4, 6, 5, 15, 9, 14, 16, 2, 10, 11, 3, 8, 1, 0};
inline constexpr const char kColoursKey[] = "bike_part_colours";
inline constexpr const char kPaintLog[] = "Painting part: ";
// The rider's painted mesh (found by the rider painter) and the region colouriser's child.
inline constexpr const char kRiderMeshObject[] = "RiderMesh";
inline constexpr const char kRegionMeshChild[] = "PaintedMesh";
inline constexpr const char kBadSavedColours[] = "Saved part colours do not hold 17 colours; the factory colours are shown";
// The part the garage's special palette marks (the ninth part name) and the plain preference
// that remembers it (1 while that palette painted it).
inline constexpr const char* kSpecialPart = kPartNames[8];
inline constexpr const char kSpecialPartKey[] = "special_part_colour";
}
// The menu demo's rider: the resource folders of the character meshes and materials, and the
// player's own character slot (1-based, an integer preference).
namespace Characters
{
inline constexpr const char kMeshPrefix[] = "Characters/Meshes/";
inline constexpr const char kMaterialPrefix[] = "Characters/Materials/";
inline constexpr const char kSelectedKey[] = "selected_character";
}
// The game's rider as the content build makes it: the objects it holds that no script finds by
// name (the spin's tilt and offset, the bike's mesh, the body rig's inner parts, the crash
// replica's and ragdoll's hidden groups, the seven sound sources in the bike audio's field order,
// the physic materials of the body's contacts and of the bike body's slide, the garage preview's
// root, the area's particles), and the list of every object the rider must hold for the scripts
// that find them.
namespace GameRider
{
inline constexpr const char kTiltObject[] = "RiderTilt";
inline constexpr const char kOffsetObject[] = "RiderOffset";
inline constexpr const char kBikeMesh[] = "BikeMesh";
inline constexpr const char kUpperRig[] = "RiderUpperRig";
inline constexpr const char kCap[] = "RiderCap";
inline constexpr const char kTip[] = "RiderTip";
inline constexpr const char kReplicaGroup[] = "BikeReplicaParts";
inline constexpr const char kRagdollGroup[] = "RiderRagdollParts";
inline constexpr const char* kSoundObjects[] = {"SwitchSound", "RollingSound", "BodyContactSound", "WheelBSound",
                                                "StartSound",  "ImpactSound",  "TrickSound"};
inline constexpr const char* kContactMaterials[] = {"RiderCrashGrip", "RiderCrashSlide", "RiderContactNormal"};
inline constexpr const char kBodySlide[] = "RiderBodySlide";
// The area's airborne particles around the rider (the second is Effects::kTintedParticles) and
// its prewarmed sparks.
inline constexpr const char kAreaParticles[] = "AreaParticles";
inline constexpr const char kAreaSparks[] = "AreaSparks";
inline constexpr const char kGarageRider[] = "GarageRider";
// Every object under the rider (Rider::kRiderObject) beside the recorder's tracked ones and the
// run menu's two entrants (RunEnd).
inline constexpr const char* kRiderHolds[] = {
    Rider::kProbeOrigin,         Rider::kPoseObject,          Rider::kWheelSensorA,       Rider::kWheelSensorB,
    Rider::kBodySensorA,         Rider::kBodySensorB,         Bike::kWheelObjectA,        Bike::kWheelObjectB,
    RiderAnimation::kWheelModelA, RiderAnimation::kWheelModelB, Tricks::kSpinPivot,        Tricks::kAnimationHolder,
    kTiltObject,                 kOffsetObject,               kBikeMesh,                  Appearance::kRiderMeshObject,
    Effects::kFirstTrail,        Effects::kSecondTrail,       Effects::kDustA,            Effects::kDustB,
    kAreaParticles,              Effects::kTintedParticles,   kAreaSparks,
    kUpperRig,                   Crash::kContactObjectA,      Crash::kContactObjectB,     Crash::kBoxKeepNames[1],
    Crash::kHingeParent,         Crash::kHingePart,           Crash::kKeptCollider,       Crash::kBoxKeepNames[0],
    Crash::kSphereKeepName,      Crash::kCrashSkipNames[1],   kCap,                       kTip,
    kSoundObjects[0],            kSoundObjects[1],            kSoundObjects[2],           kSoundObjects[3],
    kSoundObjects[4],            kSoundObjects[5],            kSoundObjects[6]};
}
// The scene widgets' scripts: the chat console's sample lines (prefix by even and odd line, text,
// number, end), the option whose switch the storage guard greys out on weak or full devices, and
// the guard's free-space line (text + megabytes).
namespace SceneWidgets
{
inline constexpr const char kChatSampleEvenPrefix[] = "[FFFFFF]";
inline constexpr const char kChatSampleOddPrefix[] = "[B0B0B0]";
inline constexpr const char kChatSampleText[] = "Sample chat line ";
inline constexpr const char kChatSampleEnd[] = "[-]";
inline constexpr const char kStorageGuardedOption[] = "replay_recording";
inline constexpr const char kFreeSpaceLog[] = "Free disk space (MiB): ";
}

// The settings screen's and the device scripts' fixed texts: the leave transition's routine and
// the preference that asks for it, the audio mode's caption terms (modes 1, 2, 3), the slow motion's preference, routines and the
// method its zone calls by name, the gated
// follower's two pairs of targets, the rigid body's reset key and the fitted layout's objects.
namespace Settings
{
inline constexpr const char kLeaveRoutine[] = "LeaveRoutine";
inline constexpr const char kLeavePreference[] = "leave_to_menu";
// The rating prompt's bundle-string keys and their defaults.
inline constexpr const char kRateTitleKey[] = "RATE_TITLE";
inline constexpr const char kRateTitleDefault[] = "Enjoying the ride?";
inline constexpr const char kRateMessageKey[] = "RATE_MESSAGE";
inline constexpr const char kRateMessageDefault[] = "A rating helps other riders find the game.";
inline constexpr const char* kAudioModeTerms[] = {"AUDIO_MODE_ALL", "AUDIO_MODE_SOUNDS", "AUDIO_MODE_SILENT"};
inline constexpr const char kSlowMotionPreference[] = "slow_motion";
inline constexpr const char kSlowDownRoutine[] = "SlowDownRoutine";
inline constexpr const char kSpeedUpRoutine[] = "SpeedUpRoutine";
inline constexpr const char kSlowMotionTrigger[] = "Trigger";
// The zone across each area's launch ramp whose entry slows time.
inline constexpr const char kSlowMotionZone[] = "SlowMotionZone";
struct TargetPair
{
    const char* free;
    const char* halted;
};
inline constexpr TargetPair kFollowTargets = {"FollowTarget", "FollowHaltTarget"};
inline constexpr TargetPair kAlternateFollowTargets = {"FollowTargetAlt", "FollowHaltTargetAlt"};
inline constexpr const char kBodyResetKey[] = "r";
// A and B shrink in x and y with a pulse on them, C in all three; D, E and F are transforms.
inline constexpr const char* kFitObjects[] = {"FitPanel", "FitPanelGlow", "FitBadge"};
inline constexpr const char* kFitTransforms[] = {"FitTitle", "FitMarker", "FitFrame"};
}

// The title's settings screen in its side panel: its objects, the switches' preferences and
// captions, and the methods its buttons call.
namespace SettingsScreen
{
inline constexpr const char kRows[] = "SettingsRows";
inline constexpr const char kHeading[] = "SettingsHeading";
inline constexpr const char kAudioButton[] = "AudioModeButton";
inline constexpr const char kAudioCaption[] = "AudioModeCaption";
inline constexpr const char kResetButton[] = "ResetButton";
inline constexpr const char kRateButton[] = "RateButton";
inline constexpr const char kSnapshotButton[] = "SnapshotButton";
inline constexpr const char kScoresButton[] = "ScoresButton";
inline constexpr const char kSnapshotCamera[] = "SnapshotCamera";
inline constexpr const char kConfirmQuestion[] = "ResetQuestion";
inline constexpr const char kConfirmButton[] = "ResetConfirmButton";
inline constexpr const char kCancelButton[] = "ResetCancelButton";
inline constexpr const char kSwitchOn[] = "On";
inline constexpr const char kSwitchOff[] = "Off";
inline constexpr const char kSwitchLocked[] = "Locked";
struct Switch
{
    const char* object;
    const char* preference;
    const char* caption;
};
inline constexpr Switch kSwitches[] = {{"BailSwitch", Progress::kOption1, "Bail on hard landings"},
                                       {"BigRiderSwitch", Progress::kOption2, "Big rider"},
                                       {"HalfTurnSwitch", Progress::kOption3, "Half-turn tricks"},
                                       {"SlowMotionSwitch", Settings::kSlowMotionPreference, "Slow motion"},
                                       {"ReplaySwitch", SceneWidgets::kStorageGuardedOption, "Record replays"},
                                       {"RelaxedSpinSwitch", Tricks::kRelaxedSpinStartKey, "Relaxed spin start"},
                                       {"FastSpinSwitch", Tricks::kFastSpinKey, "Fast spins"}};
inline constexpr const char kToggleMethod[] = "OnToggleChanged";
inline constexpr const char kCycleMethod[] = "Cycle";
inline constexpr const char kShowConfirmMethod[] = "ShowConfirm";
inline constexpr const char kConfirmMethod[] = "Confirm";
inline constexpr const char kCancelMethod[] = "Cancel";
inline constexpr const char kAskMethod[] = "Ask";
inline constexpr const char kRenderMethod[] = "Render";
inline constexpr const char kShowMethod[] = "Show";
}

// The level-select screens: the tiles' child objects, the area unlock keys (areas 2–6), the area
// tile's terms (formats with {0}) and routines, the fade and the scene an area opens through, and
// the backdrop's objects.
namespace SelectScreens
{
inline constexpr const char kTintChild[] = "Tint";
inline constexpr const char kLockChild[] = "Lock";
inline constexpr const char kProgressChild[] = "Progress";
inline constexpr const char kButtonChild[] = "Button";
inline constexpr const char kPercentChild[] = "Percent";
inline constexpr const char kInfoChild[] = "Info";
inline constexpr const char* kAreaUnlockKeys[] = {Progress::kUnlockArea2, Progress::kUnlockArea3, Progress::kUnlockArea4,
                                                   Progress::kUnlockArea5, Progress::kUnlockArea6};
inline constexpr const char kAllDonePrefix[] = "";
inline constexpr const char kAllDoneTerm[] = "select_all_done";
inline constexpr const char kItemsLeftTerm[] = "select_items_left";
inline constexpr const char kItemLeftTerm[] = "select_item_left";
inline constexpr const char kItemsNeededTerm[] = "select_items_needed";
inline constexpr const char kCountUpRoutine[] = "CountUpRoutine";
inline constexpr const char kOpenAreaRoutine[] = "OpenAreaRoutine";
inline constexpr const char kFadeObject[] = "SceneFade";
inline constexpr const char kBackdropFront[] = "BackdropFront";
inline constexpr const char kBackdropBack[] = "BackdropBack";
inline constexpr const char kPagesPanel[] = "AreaPages";
}

// The area and level buttons: the level's finished flag and the other flags they read (key
// suffixes after the level key), the buttons' child objects and the marker sprite, and the texts
// after their numbers.
namespace LevelButtons
{
inline constexpr const char kFinishedSuffix[] = "_finished";
// Followed by the digit 1–3: the challenge flags C1–C3, and the first further value is C4, so the
// buttons reach 100 % from flags the game writes.
inline constexpr const char* kThirdKindText = Progress::kChallengeStem;
inline constexpr const char* kFurtherSuffixes[] = {"_challenge4", "_extra2", "_extra3"};
inline constexpr const char* kMarkerChildren[] = {"Marker1", "Marker2", "Marker3", "Marker4", "Marker5"};
inline constexpr const char kBarChild[] = "Bar";
inline constexpr const char kCountChild[] = "Count";
inline constexpr const char kTitleChild[] = "Title";
inline constexpr const char kBadgeChild[] = "Badge";
inline constexpr const char kLitMarkerSprite[] = "marker_lit";
inline constexpr const char kPercentSuffix[] = "%";
inline constexpr const char kNeededSingular[] = " more completion";
inline constexpr const char kNeededPlural[] = " more completions";
inline constexpr const char kFillRoutine[] = "FillBarRoutine";
inline constexpr const char kCountRoutine[] = "CountPercentRoutine";
}
// The garage palette: its selection marker, the eight objects whose local positions the marker
// takes, the two palette shader values and the routine that reads the tapped pixel, started by name.
namespace Palette
{
inline constexpr const char kMarkerObject[] = "PaletteMarker";
inline constexpr const char* kMarkerSpots[] = {"PaletteSpot1", "PaletteSpot2", "PaletteSpot3", "PaletteSpot4",
                                               "PaletteSpot5", "PaletteSpot6", "PaletteSpot7", "PaletteSpot8"};
// The eight palette buttons, each over its marker spot.
inline constexpr const char* kButtons[] = {"PaletteButton1", "PaletteButton2", "PaletteButton3", "PaletteButton4",
                                           "PaletteButton5", "PaletteButton6", "PaletteButton7", "PaletteButton8"};
inline constexpr const char kSelectMethodPrefix[] = "SelectPalette";
inline constexpr const char kHueShiftProperty[] = "_HueShift";
inline constexpr const char kGreyProperty[] = "_Grey";
inline constexpr const char kReadRoutine[] = "ReadColourAfterFrame";
}
// The offset line's own clip, which animates its alpha.
namespace OffsetLine
{
inline constexpr const char kClip[] = "OffsetLineFade";
}
// The level title: the area's term (prefix and area number), the level's term (prefix, area
// number, middle, level number, suffix) and the title's layout of the rider variant, the level's
// name and the area's name.
namespace LevelTitles
{
inline constexpr const char kAreaTermPrefix[] = "area_name_";
inline constexpr const char kLevelTermPrefix[] = "level_name_";
inline constexpr const char kLevelTermMiddle[] = "_";
inline constexpr const char kLevelTermSuffix[] = "_title";
inline constexpr const char kTitleFormat[] = "{0}\n{1} - {2}";
}
// The main menu and garage: the scene objects the menu finds by name, its fixed texts, terms,
// sprites, resource paths, layer, preference keys and the coroutines it starts and stops by name.
namespace FrontMenu
{
inline constexpr const char kCameraRig[] = "MenuCameraRig";
// The customisation's lists' scroll bar (one on each list's header) and its thumb.
inline constexpr const char kListBar[] = "ListBar";
inline constexpr const char kListBarThumb[] = "Thumb";
inline constexpr const char kMainAnchor[] = "MainViewAnchor";
inline constexpr const char kCustomiseAnchor[] = "CustomiseAnchor";
inline constexpr const char kCustomiseAnchorReduced[] = "CustomiseAnchorReduced";
inline constexpr const char kCustomiseAnchorWide[] = "CustomiseAnchorWide";
inline constexpr const char kSecondaryAnchor1[] = "SecondaryAnchor1";
inline constexpr const char kSecondaryAnchor2[] = "SecondaryAnchor2";
inline constexpr const char kMainTweenA[] = "MainViewTweenA";
inline constexpr const char kMainTweenB[] = "MainViewTweenB";
inline constexpr const char kMainTweenC[] = "MainViewTweenC";
inline constexpr const char kDetailTween[] = "DetailViewTween";
inline constexpr const char kGarageTweenA[] = "GarageTweenA";
inline constexpr const char kNameCardTween1[] = "NameCardTween1";
inline constexpr const char kNameCardTween2[] = "NameCardTween2";
inline constexpr const char kCustomiseTween[] = "CustomiseTween";
inline constexpr const char kPanelTween[] = "SidePanelTween";
inline constexpr const char kBackdrop[] = "MenuBackdrop";
inline constexpr const char kPreviewCamera[] = "PreviewCamera";
inline constexpr const char kPreviewAnimation[] = "PreviewRider";
inline constexpr const char kTurntable[] = "PreviewTurntable";
inline constexpr const char kNameLabel[] = "ItemNameLabel";
inline constexpr const char kIconSprite[] = "ItemIcon";
inline constexpr const char kColourSprite[] = "ItemColour";
inline constexpr const char kShadedColourSprite[] = "ItemColourShade";
inline constexpr const char kMainView[] = "MainView";
inline constexpr const char kGarageView[] = "GarageView";
inline constexpr const char kCustomiseView[] = "CustomiseView";
inline constexpr const char kPanelView[] = "SidePanel";
inline constexpr const char kTabButtonA[] = "TabButtonA";
inline constexpr const char kTabButtonB[] = "TabButtonB";
inline constexpr const char kTabSprite[] = "TabSprite";
inline constexpr const char kOptionLabel[] = "OptionLabel";
inline constexpr const char kNoticeLabel[] = "CustomiseNotice";
// The detail views' back button, greyed while the locked item holds the garage open.
inline constexpr const char kBackButton[] = "DetailBack";
inline constexpr const char* kFitSprites[] = {"OptionBacking", "OptionBackingShade", "TabBacking", "TabBackingShade"};
inline constexpr const char* kTabAObjects[] = {"TabAHeader", "TabAList"};
inline constexpr const char* kTabBObjects[] = {"TabBHeader", "TabBList"};
inline constexpr const char* kSubListObjects[] = {"SubListHeader", "SubList"};
inline constexpr const char kSceneFade[] = "MenuFade";
inline constexpr const char kGeneralFade[] = "FadeGeneral";
inline constexpr const char* kKindFades[] = {"FadeKind1", "FadeKind2", "FadeKind3", "FadeKind4", "FadeKind5", "FadeKind6"};
// The item whose record counts as locked until the cloud flag reads 1, its card and material,
// and the position stored while it shows.
inline constexpr int32_t kLockedItem = 16;
inline constexpr int32_t kLockedPosition = 15;
inline constexpr const char kLockedItemKey[] = "special_item_open";
inline constexpr const char kLockedText[] = "???";
inline constexpr const char kLockedSprite[] = "icon_locked";
inline constexpr const char kLockedMaterial[] = "Riders/Materials/locked";
inline constexpr const char kPreviewLayer[] = "Preview";
// The garage bike's layer: the preview camera keeps it while the customisation hides the rider.
inline constexpr const char kPreviewBikeLayer[] = "PreviewBike";
inline constexpr const char kOptionTermPrefix[] = "part_";
inline constexpr const char kOptionPicked[] = "MainMenu: a part to colour is picked";
inline constexpr const char kFirstRunKey[] = "menu_first_run";
inline constexpr const char kLockedNoticeTerm[] = "customise_locked_notice";
// Coroutines started or stopped by name.
inline constexpr const char kNameSwapRoutine[] = "NameSwapRoutine";
inline constexpr const char kRigSnapRoutine[] = "RigSnapRoutine";
inline constexpr const char kBackdropHideRoutine[] = "BackdropHideRoutine";
inline constexpr const char kPanelResetRoutine[] = "PanelResetRoutine";
inline constexpr const char kSceneChangeRoutine[] = "SceneChangeRoutine";
inline constexpr const char* kCameraStepRoutines[] = {"ShowPreviewLayerAfter", "HidePreviewLayerAfter", "EnablePreviewAnimationAfter"};
}

// The title scene (the player's first scene): its music, the six area tiles (area 1 first), the
// button that opens the progress page, the language button with its caption, the menu's buttons
// and the garage's anchors, tweens and items. The UI root is the main menu's object
// (Controls::kMenuObject).
namespace TitleScene
{
inline constexpr const char kMusicObject[] = "Music";
inline constexpr const char kMusicRefresher[] = "MusicRefresher";
// The start-up script that sets the game's frame rate for the device.
inline constexpr const char kFrameRateObject[] = "FrameRateSetup";
inline constexpr const char* kAreaTiles[] = {"AreaTile1", "AreaTile2", "AreaTile3", "AreaTile4", "AreaTile5", "AreaTile6"};
inline constexpr const char kProgressButton[] = "ProgressButton";
inline constexpr const char kLanguageButton[] = "LanguageButton";
inline constexpr const char kLanguageCaption[] = "LanguageCaption";
inline constexpr const char kGarageButton[] = "GarageButton";
inline constexpr const char kGarageAnchor[] = "GarageAnchor";
inline constexpr const char kStepTween1[] = "GarageStepTween1";
inline constexpr const char kStepTween2[] = "GarageStepTween2";
inline constexpr const char* kGarageTweens[] = {"GarageTweenB", "GarageTweenC", "GarageTweenD"};
inline constexpr const char kGarageCollider[] = "GarageHitArea";
inline constexpr const char kHeightReference[] = "PreviewHeight";
// The menu's buttons beside those the menu finds, the side panel's two places and the heading.
inline constexpr const char kCustomiseButton[] = "CustomiseButton";
inline constexpr const char kPanelButton[] = "PanelButton";
inline constexpr const char kPreviousButton[] = "GaragePrevious";
inline constexpr const char kNextButton[] = "GarageNext";
// The garage's and the customisation's way on: the ride of the menu's level.
inline constexpr const char kGarageRideButton[] = "GarageRide";
inline constexpr const char kCustomiseRideButton[] = "CustomiseRide";
inline constexpr const char kSidePanelFrom[] = "SidePanelFrom";
inline constexpr const char kSidePanelTo[] = "SidePanelTo";
inline constexpr const char kHeading[] = "TitleHeading";
inline constexpr const char kCaption[] = "Caption";
inline constexpr const char kFades[] = "Fades";
inline constexpr const char kHeadingText[] = "BMX";
// Each tile names its area (its localized name).
inline constexpr const char kTileName[] = "Name";
// A tile's band under its name, the footer under its count and the track of its bar.
inline constexpr const char kTileBand[] = "Band";
inline constexpr const char kTileFooter[] = "Footer";
inline constexpr const char kTileTrack[] = "Track";
// The picture of the area's course on its tile.
inline constexpr const char kTileArt[] = "Art";
// The methods the buttons call by name.
inline constexpr const char kOpenGarageMethod[] = "OpenGarage";
inline constexpr const char kOpenCustomiseMethod[] = "OpenCustomise";
inline constexpr const char kOpenPanelMethod[] = "OpenPanel";
inline constexpr const char kLeaveViewMethod[] = "SelectPreviewItem";
inline constexpr const char kPreviousMethod[] = "SelectPrevious";
inline constexpr const char kNextMethod[] = "SelectNext";
inline constexpr const char kSelectTabMethod[] = "SelectTab";
inline constexpr const char kPickOptionMethod[] = "PickOption";
inline constexpr const char kPlayLevelMethod[] = "PlayLevel";
// The customisation's colour palette (its picker reads the tapped colour).
inline constexpr const char kPaletteObject[] = "Palette";
inline constexpr const char kNextLanguageMethod[] = "NextLanguage";
// The menus' UI roots are laid out for a 2208 x 1242 design fitted to the screen's width: on the
// 1136 x 640 screen one screen pixel is 2208 / 1136 virtual pixels.
inline constexpr int32_t kUIDesignWidth = 2208;
inline constexpr int32_t kUIDesignHeight = 1242;
// The area tiles: each tile's size and the centre of each, in the UI root's virtual pixels
// ((0, 0) at the screen's centre, y up); two rows of three.
inline constexpr int32_t kTileWidth = 560;
inline constexpr int32_t kTileHeight = 280;
inline constexpr float kTileCentres[][2] = {{-660.0f, 80.0f}, {0.0f, 80.0f}, {660.0f, 80.0f},
                                            {-660.0f, -260.0f}, {0.0f, -260.0f}, {660.0f, -260.0f}};
// Area 1's tile centre in pixels of the 1136 x 640 screen, from its top left (a touch script
// takes it in points at content scale 2: these halved).
inline constexpr float kAreaTile1ScreenX = 568.0f + kTileCentres[0][0] * 1136.0f / float(kUIDesignWidth);
inline constexpr float kAreaTile1ScreenY = 320.0f - kTileCentres[0][1] * 1136.0f / float(kUIDesignWidth);
// Every object the title holds by name: the menu's and the tiles' lookups, its buttons, the music
// and the UI root (the services and the game data are DataFolder's).
inline constexpr const char* kObjects[] = {
    kMusicObject, kMusicRefresher, kFrameRateObject, kAreaTiles[0], kAreaTiles[1], kAreaTiles[2], kAreaTiles[3],
    kAreaTiles[4], kAreaTiles[5], kProgressButton, kLanguageButton, kLanguageCaption, kGarageButton, kGarageAnchor,
    kStepTween1, kStepTween2, kGarageTweens[0], kGarageTweens[1], kGarageTweens[2], kGarageCollider, kHeightReference,
    kCustomiseButton, kPanelButton, kPreviousButton, kNextButton, kGarageRideButton, kCustomiseRideButton, kSidePanelFrom,
    kSidePanelTo, kHeading, kFades,
    Controls::kMenuObject, Controls::kPreviewPivot, SelectScreens::kFadeObject, FrontMenu::kCameraRig, FrontMenu::kMainAnchor,
    FrontMenu::kCustomiseAnchor, FrontMenu::kCustomiseAnchorReduced, FrontMenu::kCustomiseAnchorWide,
    FrontMenu::kSecondaryAnchor1, FrontMenu::kSecondaryAnchor2, FrontMenu::kMainTweenA, FrontMenu::kMainTweenB,
    FrontMenu::kMainTweenC, FrontMenu::kDetailTween, FrontMenu::kGarageTweenA, FrontMenu::kNameCardTween1,
    FrontMenu::kNameCardTween2, FrontMenu::kCustomiseTween, FrontMenu::kPanelTween, FrontMenu::kBackdrop,
    FrontMenu::kPreviewCamera, FrontMenu::kPreviewAnimation, FrontMenu::kTurntable, FrontMenu::kNameLabel,
    FrontMenu::kIconSprite, FrontMenu::kColourSprite, FrontMenu::kShadedColourSprite, FrontMenu::kMainView,
    FrontMenu::kGarageView, FrontMenu::kCustomiseView, FrontMenu::kPanelView, FrontMenu::kTabButtonA,
    FrontMenu::kTabButtonB, FrontMenu::kTabSprite, FrontMenu::kOptionLabel, FrontMenu::kNoticeLabel, FrontMenu::kBackButton,
    FrontMenu::kFitSprites[0], FrontMenu::kFitSprites[1], FrontMenu::kFitSprites[2], FrontMenu::kFitSprites[3],
    FrontMenu::kTabAObjects[0], FrontMenu::kTabAObjects[1], FrontMenu::kTabBObjects[0], FrontMenu::kTabBObjects[1],
    FrontMenu::kSubListObjects[0], FrontMenu::kSubListObjects[1], FrontMenu::kSceneFade, FrontMenu::kGeneralFade,
    FrontMenu::kKindFades[0], FrontMenu::kKindFades[1], FrontMenu::kKindFades[2], FrontMenu::kKindFades[3],
    FrontMenu::kKindFades[4], FrontMenu::kKindFades[5]};
}

// The menu's demo behind the main view: the stage that places the recorded runs across the title
// camera's view, and on it the demo rider (the garage rider's model with the run player and the
// character selector) the recordings move about the stage.
namespace TitleDemo
{
inline constexpr const char kStage[] = "DemoStage";
inline constexpr const char kRider[] = "DemoRider";
inline constexpr const char* kObjects[] = {kStage, kRider};
}

// The end of a run: the results panel's named objects, terms and keys, the level flow's routines,
// counters and achievements, the two menu triggers, the photo file and the screen recorder.
namespace RunEnd
{
// The results panel's components, found by these object names.
inline constexpr const char kTitleLabel[] = "ResultsTitleLabel";
inline constexpr const char kBestLabel[] = "ResultsBestLabel";
inline constexpr const char kScoreLabel[] = "ResultsScoreLabel";
inline constexpr const char kBestButton[] = "ResultsBestButton";
inline constexpr const char* kScoreMedals[] = {"ResultsMedalA1", "ResultsMedalA2", "ResultsMedalA3", "ResultsMedalA4"};
inline constexpr const char* kSecondMedals[] = {"ResultsMedalB1", "ResultsMedalB2", "ResultsMedalB3", "ResultsMedalB4"};
inline constexpr const char* kChallengeSprites[] = {"ResultsMark1", "ResultsMark2", "ResultsMark3", "ResultsMark4"};
inline constexpr const char kGoalLabelA[] = "ResultsGoalA";
inline constexpr const char kGoalLabelB[] = "ResultsGoalB";
inline constexpr const char* kChallengeLabels[] = {"ResultsChallenge1", "ResultsChallenge2", "ResultsChallenge3", "ResultsChallenge4"};
// The title term "level_<area>_<level>_title" and the challenge terms "challenge_<area>_<level>_<n>".
inline constexpr const char kTitlePrefix[] = "level_";
inline constexpr const char kTitleSeparator[] = "_";
inline constexpr const char kTitleSuffix[] = "_title";
inline constexpr const char kChallengePrefix[] = "challenge_";
inline constexpr const char kChallengeSeparator[] = "_";
inline constexpr const char* kChallengeSuffixes[] = {"_1", "_2", "_3", "_4"};
// The best-score text; the placeholder stands for the number.
inline constexpr const char kBestTerm[] = "results_best";
inline constexpr const char kScorePlaceholder[] = "{score}";
// A goal label: the track's term, the step's text, the threshold, the closing text; the term alone
// once all four goals are reached.
inline constexpr const char kScoreGoalTerm[] = "results_goal_score";
inline constexpr const char kSecondGoalTerm[] = "results_goal_second";
inline constexpr const char* kGoalStepTexts[] = {" 1/4: ", " 2/4: ", " 3/4: ", " 4/4: "};
inline constexpr const char kGoalClosing[] = "";
inline constexpr const char kMarkDoneSprite[] = "challenge_done";
inline constexpr const char kMarkOpenSprite[] = "challenge_open";
// Challenge labels stack this far apart and share this height.
inline constexpr int32_t kChallengeGap = 35;
inline constexpr int32_t kChallengeColumnHeight = 310;
// The level's finished flag (level key + suffix) and the area key (prefix + area 1-4), written
// when a run of the level finishes; the level buttons and the run menu's next button read them.
inline constexpr const char* kFinishedSuffix = LevelButtons::kFinishedSuffix;
inline constexpr const char kAreaKeyPrefix[] = "area_done_";
// A run with one of these plain preferences at 1 shows no results.
inline constexpr const char* kResultsOffKeys[] = {"modifier_gravity", "modifier_speed", "modifier_spin"};
inline constexpr const char kUnknownLevel[] = "ResultsScreen: no level record for the key ";
inline constexpr const char kCountUpBest[] = "CountUpBest";
inline constexpr const char kCountUpScore[] = "CountUpScore";
inline constexpr const char kRevealProgress[] = "RevealProgress";

// The level flow's routines, started by name.
inline constexpr const char kFinishRunRoutine[] = "FinishRunRoutine";
inline constexpr const char kEndRunRoutine[] = "EndRunRoutine";
inline constexpr const char kOpenRunMenuRoutine[] = "OpenRunMenuRoutine";
// Run counters (cloud-mirrored) and the appearance flag the garage stores (plain preferences).
inline constexpr const char kFinishedRunsKey[] = "runs_finished";
inline constexpr const char kAppearanceRunsKey[] = "appearance_runs";
inline constexpr const char kLongRunDoneKey[] = "long_run_done";
inline constexpr const char kAppearanceFlagKey[] = "appearance_special";
inline constexpr const char kRunCountAchievement[] = "bmx.achievement.runs500";
inline constexpr const char kAppearanceAchievement[] = "bmx.achievement.appearance50";
inline constexpr const char kLongRunAchievement[] = "bmx.achievement.longrun";
inline constexpr int32_t kRunCountGoal = 500;
inline constexpr int32_t kAppearanceGoal = 50;
inline constexpr int32_t kLongRunCounter = 20;
// The announcement of an unlock: the next-unlock note with its count, and the joins.
inline constexpr const char kNextUnlockTerm[] = "unlock_next";
inline constexpr const char kCountToken[] = "{count}";
inline constexpr const char kNoteSeparator[] = "\n\n";
inline constexpr const char kUnlockTextPrefix[] = "\n";
// The special levels' scenes and the chain's last one.
inline constexpr const char* kSpecialScenes[] = {Progress::kSpecialLevel1, Progress::kSpecialLevel2, Progress::kSpecialLevel3, Progress::kSpecialLevel4,
                                                 "special_finale"};
// The level whose area and record a special level plays (its music and looks, its tiers,
// challenges and texts): the hardest, the last area's last. A special's flags and best score are
// kept under its own key, its scene's name, which the game data registers with its record.
inline constexpr int32_t kSpecialRecordArea = 6;
inline constexpr int32_t kSpecialRecordLevel = 10;
// The colliders that set off the run menu trigger and the mode trigger.
inline constexpr const char kRunMenuEntrant[] = "RiderMenuSensor";
inline constexpr const char kModeSelectEntrant[] = "RiderModeSensor";

// The photo: its camera's object and the file under the persistent data folder.
inline constexpr const char kPhotoCamera[] = "PhotoCamera";
inline constexpr const char kPhotoFileName[] = "/run_photo.png";
inline constexpr const char kPhotoSavedLog[] = "The run's photo is saved at ";

// The screen recorder's object name, which the recording plug-in's answers are addressed to.
inline constexpr const char kReplayKitObject[] = "vorna_replay_kit";
}
// The in-level pause and the run menu: the objects the pause controller finds, the area key (its
// prefix followed by the area number; 1 marks the area's run as done), the scenes its choices
// select, the chain of special levels that ends in the finale, the next button's two terms and the
// texts around the attempts left, the routines it starts by name; and the rate prompt's terms and
// the store identifier the UI manager passes with them.
namespace Pause
{
inline constexpr const char kPauseButton[] = "PauseButton";
inline constexpr const char kMenuButtonA[] = "RunMenuButtonA";
inline constexpr const char kMenuButtonB[] = "RunMenuButtonB";
inline constexpr const char kScaledObjectA[] = "RunMenuScaledA";
inline constexpr const char kScaledObjectB[] = "RunMenuScaledB";
// The area key the results panel writes.
inline constexpr const char* kAreaKeyPrefix = RunEnd::kAreaKeyPrefix;
inline constexpr const char kSpecialFinale[] = "special_finale";
inline constexpr const char kNextLevelTerm[] = "menu_next_level";
inline constexpr const char kAttemptsTerm[] = "menu_retry";
inline constexpr const char kAttemptsOpen[] = " (";
inline constexpr const char kAttemptsClose[] = ")";
inline constexpr int32_t kAttemptLimit = 5;
inline constexpr int32_t kPauseKeyCode = 113;
inline constexpr const char kDisableMenuColliders[] = "DisableMenuCollidersRoutine";
inline constexpr const char kEnableAllColliders[] = "EnableAllCollidersRoutine";
inline constexpr const char kEnableMenuColliders[] = "EnableMenuCollidersRoutine";
inline constexpr const char kReviewTitleTerm[] = "rate_title";
inline constexpr const char kReviewMessageTerm[] = "rate_message";
inline constexpr const char kStoreIdentifier[] = "vorna-bmx";
inline constexpr int32_t kReviewLaunchCount = 20;
inline constexpr float kReviewHours = 5.0f;
}
// The run menu's UI states: the 71 tags of the state table's slots (slot n shows while the UI
// manager's state text is tag n; the first 11 are the mode panel's states, and the later slots
// are further objects of those states, in turn), the object whose
// menu toggle the mode panel's three-click sequence switches to trigger mode, and the run
// button's freeze routine, started by name.
namespace UIStates
{
inline constexpr int32_t kSlotCount = 71;
// Slots 1-11 are the mode panel's states; 12-15 the guided sequence's four (a training scene's
// texts); the rest repeat the mode states.
inline constexpr const char* kTags[kSlotCount] = {
    "state_01", "state_02", "state_03", "state_04", "state_05", "state_06", "state_07", "state_08", "state_09", "state_10",
    "state_11", "guide_1",  "guide_2",  "guide_3",  "guide_4",  "state_05", "state_06", "state_07", "state_08", "state_09",
    "state_10", "state_11", "state_01", "state_02", "state_03", "state_04", "state_05", "state_06", "state_07", "state_08",
    "state_09", "state_10", "state_11", "state_01", "state_02", "state_03", "state_04", "state_05", "state_06", "state_07",
    "state_08", "state_09", "state_10", "state_11", "state_01", "state_02", "state_03", "state_04", "state_05", "state_06",
    "state_07", "state_08", "state_09", "state_10", "state_11", "state_01", "state_02", "state_03", "state_04", "state_05",
    "state_06", "state_07", "state_08", "state_09", "state_10", "state_11", "state_01", "state_02", "state_03", "state_04",
    "state_05",
};
// The guided sequence's four states are slots 12-15.
inline constexpr int32_t kFirstGuideSlot = 12;
inline constexpr const char* kGuideTags[] = {"guide_1", "guide_2", "guide_3", "guide_4"};
inline constexpr const char kHintObject[] = "MenuToggle";
// The start notice's two sprites (variant true, false) and the UI manager's routines.
inline constexpr const char kStartNoticeSpriteA[] = "notice_go";
inline constexpr const char kStartNoticeSpriteB[] = "notice_ready";
inline constexpr const char kFreezeRoutine[] = "FreezeRoutine";
}
// The guided menu sequence and the small menu scripts: the guide's marker object, the trigger's
// object, the step hints' marker, the level buttons' completion mark child and the five level
// buttons (the levels they select and the scene they load follow the build list's names).
namespace MenuSequence
{
inline constexpr const char kGuideMarker[] = "GuideMarker";
// The riding UI's two buttons of the sequence: the guide's, which advances it, and the menu
// panel's run button.
inline constexpr const char kGuideButton[] = "GuideButton";
inline constexpr const char kRunButton[] = "GuideRunButton";
// The course's zone whose entry ends the sequence.
inline constexpr const char kTriggerZone[] = "GuideTrigger";
inline constexpr const char kTriggerObject[] = "Rider";
inline constexpr const char kStepHintMarker[] = "StepHintMarker";
inline constexpr const char kCompletionMark[] = "CompletionMark";
// The lesson buttons are named after the flag that marks their lesson passed (a lesson scene's
// objective flag of the lesson's challenge); the fifth scene has no lesson to pass.
inline constexpr const char* kLevelButtons[] = {"objectives_Intro1_objective1", "objectives_Intro2_objective2", "objectives_Intro3_objective3",
                                                "objectives_Intro4_objective4", "TrainingButton5"};
// The first four buttons are the training level's lessons, which open in turn: a locked one
// shows its lock child, and the row's hint names the lesson to pass first (its number, then the
// locked lesson's).
inline constexpr int32_t kLessonCount = 4;
inline constexpr const char kLessonLock[] = "LessonLock";
inline constexpr const char kLessonHint[] = "TrainingHint";
inline constexpr const char kLessonHintFormat[] = "Pass lesson %d to open lesson %d";
}
// The results panel's object, which the results link finds.
namespace ResultsScreenTexts
{
inline constexpr const char kResultsObject[] = "ResultsPanel";
}

// The stock scripts: the orbit camera's two mouse axes, the object the look-at camera turns
// toward, the dragger object the rigid-body drag makes and its routine, the self-destruct's
// delayed call, the frame counter's message and number format, the seven shader globals the
// animator sets (three wave colours, a base colour, three floats) and the parameter holder's two
// labels, and the spline mesh builder's node names and tag.
namespace StockScripts
{
inline constexpr const char kOrbitAxisX[] = "Mouse X";
inline constexpr const char kOrbitAxisY[] = "Mouse Y";
inline constexpr const char kLookAtTargetObject[] = "Look Target";
inline constexpr const char kDraggerObject[] = "Rigidbody dragger";
inline constexpr const char kDragRoutine[] = "DragObject";
inline constexpr const char kDestroyNowMethod[] = "DestroyNow";
inline constexpr const char kFrameCounterNeedsText[] = "FrameRateCounter needs a GUIText component on its object";
inline constexpr const char kFrameRateFormat[] = "%.1f";
inline constexpr const char* kShaderGlobals[] = {"_WaveColor1", "_WaveColor2", "_WaveColor3", "_BaseColor",
                                                 "_WaveBlend", "_GlobalAmount", "_WaveScale"};
inline constexpr const char* kParameterLabels[] = {"Primary", "Secondary"};
// The spline mesh builder's node objects ("Node0", "Node1", …) and the tag its set-up gives its
// object (the game has no tag of its own for built pieces).
inline constexpr const char kSplineNodePrefix[] = "Node";
inline constexpr const char kSplineMeshTag[] = "Untagged";
}

// The mesh effect objects (Game/EffectObjects): the fifteen shader properties a combiner keeps as
// records, by slot (vectors 0–8, floats 0–5), the overlay colour, the combined overlay object's
// name, the registry's two hidden end objects and the line logged when an overlay object is built.
namespace EffectObjects
{
inline constexpr const char* kVectorProperties[] = {"_EffectTint",    "_EffectColor",    "_EffectSecondColor",
                                                    "_EffectUvOffset", "_EffectChannel0", "_EffectChannel1",
                                                    "_EffectChannel2", "_EffectChannel3", "_EffectUvScale"};
inline constexpr const char* kFloatProperties[] = {"_EffectIntensity",    "_EffectBlend",        "_EffectChannelFloat0",
                                                   "_EffectChannelFloat1", "_EffectChannelFloat2", "_EffectChannelFloat3"};
inline constexpr const char kOverlayColorProperty[] = "_OverlayColor";
inline constexpr const char kOverlayObject[] = "Overlay";
inline constexpr const char kRegistrySentinel[] = "Effect registry end";
inline constexpr const char kOverlayObjectBuilt[] = "Combined overlay object built; sub-meshes: ";
// The trigger's broadcast message, the merged ring's object, the spin switch's log line and the
// four objects that carry a combiner pool's list ends (in-use head and tail, free head and tail).
inline constexpr const char kTriggerMessage[] = "OnTriggerAction";
inline constexpr const char kRingObject[] = "Ring pieces";
inline constexpr const char kSpinToggled[] = "Rotator: spin switched";
inline constexpr const char* kPoolSentinels[] = {"Pool in-use head", "Pool in-use tail", "Pool free head", "Pool free tail"};
}

// The camera image effects (Game/ImageEffects): the shaders' names and the properties the effects
// set on their materials.
namespace ImageEffects
{
inline constexpr const char kSepiaShader[] = "Hidden/Image Effects/Sepia Tone";
inline constexpr const char kGrayscaleShader[] = "Hidden/Image Effects/Grayscale";
inline constexpr const char kColorRampShader[] = "Hidden/Image Effects/Color Correction Ramp";
inline constexpr const char kEdgeDetectionShader[] = "Hidden/Image Effects/Edge Detection Color";
inline constexpr const char kTwirlShader[] = "Hidden/Image Effects/Twirl";
inline constexpr const char kVortexShader[] = "Hidden/Image Effects/Vortex";
inline constexpr const char kBlurShader[] = "Hidden/Image Effects/Blur Four Taps";
inline constexpr const char kGlowDownsampleShader[] = "Hidden/Image Effects/Glow Downsample";
inline constexpr const char kGlowBlurShader[] = "Hidden/Image Effects/Glow Blur";
inline constexpr const char kGlowCompositeShader[] = "Hidden/Image Effects/Glow Composite";
inline constexpr const char kGlowNoDownsampleShader[] = "The glow has no downsample shader set; it stays off.";
inline constexpr const char kLuminanceShader[] = "Hidden/Image Effects/Contrast Stretch Luminance";
inline constexpr const char kReduceShader[] = "Hidden/Image Effects/Contrast Stretch Reduction";
inline constexpr const char kAdaptShader[] = "Hidden/Image Effects/Contrast Stretch Adaptation";
inline constexpr const char kApplyShader[] = "Hidden/Image Effects/Contrast Stretch Apply";
inline constexpr const char kMotionBlurShader[] = "Hidden/Image Effects/Motion Blur Accumulation";
inline constexpr const char kNoiseBasicShader[] = "Hidden/Image Effects/Noise and Scratches";
inline constexpr const char kNoiseSecondShader[] = "Hidden/Image Effects/Noise and Scratches Overlay";
inline constexpr const char kNoiseNoShaders[] = "The noise effect needs both of its shaders; it stays off.";
inline constexpr const char kTint[] = "_Color";
inline constexpr const char kCurrentLuminance[] = "_CurTex";
inline constexpr const char kAdaptParameters[] = "_AdaptParams";
inline constexpr const char kAdaptedLuminance[] = "_AdaptTex";
inline constexpr const char kHistoryTexture[] = "_HistoryTex";
inline constexpr const char kAccumulationBlend[] = "_AccumOrig";
inline constexpr const char kGrainTexture[] = "_GrainTex";
inline constexpr const char kScratchTexture[] = "_ScratchTex";
inline constexpr const char kGrainPlacement[] = "_GrainOffsetScale";
inline constexpr const char kScratchPlacement[] = "_ScratchOffsetScale";
inline constexpr const char kNoiseStrengths[] = "_Intensity";
inline constexpr const char kAmbientOcclusionShader[] = "Hidden/Image Effects/Screen Space Ambient Occlusion";
inline constexpr const char kRandomTexture[] = "_RandomTexture";
inline constexpr const char kFarCorner[] = "_FarCorner";
inline constexpr const char kNoiseScale[] = "_NoiseScale";
inline constexpr const char kOcclusionParameters[] = "_Params";
inline constexpr const char kTexelOffset[] = "_TexelOffsetScale";
inline constexpr const char kOcclusionTexture[] = "_SSAO";
inline constexpr const char kDepthNormalsTexture[] = "_CameraDepthNormalsTexture";
inline constexpr const char kRampTexture[] = "_RampTex";
inline constexpr const char kRampOffset[] = "_RampOffset";
inline constexpr const char kEdgeThreshold[] = "_Threshold";
inline constexpr const char kRotationMatrix[] = "_RotationMatrix";
inline constexpr const char kCenterRadius[] = "_CenterRadius";
inline constexpr const char kAngle[] = "_Angle";
inline constexpr const char kBlitCopyObsolete[] = "Use Graphics.Blit(source,dest) instead";
inline constexpr const char kBlitMaterialObsolete[] = "Use Graphics.Blit(source, destination, material) instead";
}

// The post-effects (Game/PostEffects): the fixed parts of their log lines, the shaders' names and
// the properties the effects set on their materials.
namespace PostEffects
{
inline constexpr const char kNoOwnPreparationBefore[] = "The post-effect ";
inline constexpr const char kNoOwnPreparationAfter[] = " does not prepare its own resources; it runs with the base's answer.";
inline constexpr const char kDisabledBefore[] = "The post-effect ";
inline constexpr const char kDisabledAfter[] = " has been switched off: this device does not support it.";
inline constexpr const char kNoShader[] = "No shader is assigned to the post-effect ";
inline constexpr const char kShaderCheckBefore[] = "Checking the shader ";
inline constexpr const char kShaderCheckMiddle[] = " of the post-effect ";
inline constexpr const char kShaderCheckAfter[] = ".";
inline constexpr const char kUnsupportedShaderBefore[] = "The shader ";
inline constexpr const char kUnsupportedShaderMiddle[] = " of the post-effect ";
inline constexpr const char kUnsupportedShaderAfter[] = " is not supported on this platform.";
inline constexpr const char kMainTexture[] = "_MainTex";
inline constexpr const char kBorderFillShader[] = "Hidden/Post Effects/Border Fill";
inline constexpr const char kBorderColor[] = "_Color";
inline constexpr const char kBloomBlendShader[] = "Hidden/Post Effects/Bloom Blend";
inline constexpr const char kBloomBlurShader[] = "Hidden/Post Effects/Bloom Blur";
inline constexpr const char kBloomBrightPassShader[] = "Hidden/Post Effects/Bloom Bright Pass";
inline constexpr const char kLensFlareShader[] = "Hidden/Post Effects/Lens Flare";
inline constexpr const char kOffsets[] = "_Offsets";
inline constexpr const char kThreshold[] = "_Threshold";
inline constexpr const char kTintColor[] = "_TintColor";
inline constexpr const char kSaturation[] = "_Saturation";
inline constexpr const char kStreakWidth[] = "_StreakWidth";
inline constexpr const char kIntensity[] = "_Intensity";
inline constexpr const char kColorBuffer[] = "_ColorBuffer";
inline constexpr const char kFlareColors[4][16] = {"_FlareColorA", "_FlareColorB", "_FlareColorC", "_FlareColorD"};
inline constexpr const char kBloomMenu[] = "Image Effects/Bloom and Glow/Bloom";
inline constexpr const char kLensFlareBloomMenu[] = "Image Effects/Bloom and Glow/Lens Flare Bloom (Deprecated)";
inline constexpr const char kSeparableBlurShader[] = "Hidden/Post Effects/Separable Blur";
inline constexpr const char kAdditiveShader[] = "Hidden/Post Effects/Additive";
inline constexpr const char kVignetteShader[] = "Hidden/Post Effects/Vignette";
inline constexpr const char kMaskedBrightPassShader[] = "Hidden/Post Effects/Bright Pass Masked";
inline constexpr const char kVignetteAmount[] = "_VignetteAmount";
inline constexpr const char kMaskWeight[] = "_MaskWeight";
// The camera motion blur: menu, shaders, the hidden proxy camera's name around the camera's and
// the properties of its passes.
inline constexpr const char kCameraMotionBlurMenu[] = "Image Effects/Camera/Camera Motion Blur";
inline constexpr const char kMotionBlurShader[] = "Hidden/Post Effects/Camera Motion Blur";
inline constexpr const char kMotionBlurComputeShader[] = "Hidden/Post Effects/Camera Motion Blur Compute";
inline constexpr const char kMotionBlurExcludeShader[] = "Hidden/Post Effects/Camera Motion Blur Exclude";
inline constexpr const char kProxyCameraPrefix[] = "~MotionBlurProxy(";
inline constexpr const char kProxyCameraSuffix[] = ")";
inline constexpr const char kInvViewProjection[] = "_InvViewProj";
inline constexpr const char kPrevViewProjection[] = "_PrevViewProj";
inline constexpr const char kToPrevViewProjection[] = "_ToPrevViewProjCombined";
inline constexpr const char kMaxVelocity[] = "_MaxVelocity";
inline constexpr const char kMaxRadius[] = "_MaxRadiusOrKInPaper";
inline constexpr const char kMinVelocity[] = "_MinVelocity";
inline constexpr const char kVelocityScale[] = "_VelocityScale";
inline constexpr const char kJitter[] = "_Jitter";
inline constexpr const char kNoiseTexture[] = "_NoiseTex";
inline constexpr const char kVelocityTexture[] = "_VelTex";
inline constexpr const char kNeighbourMaxTexture[] = "_NeighbourMaxTex";
inline constexpr const char kTileMaxTexture[] = "_TileTexDebug";
inline constexpr const char kCameraBlurVector[] = "_BlurDirectionPacked";
inline constexpr const char kSoftZDistance[] = "_SoftZDistance";
inline constexpr const char kVelocityDisplayScale[] = "_DisplayVelocityScale";
// The depths of field: menus, shaders and the properties of their passes.
inline constexpr const char kLegacyDepthOfFieldMenu[] = "Image Effects/Camera/Depth of Field (deprecated)";
inline constexpr const char kScatterDepthOfFieldMenu[] = "Image Effects/Camera/Depth of Field (Lens Blur, Scatter, DX11)";
inline constexpr const char kLegacyDofShader[] = "Hidden/Post Effects/Depth of Field Legacy";
inline constexpr const char kLegacyDofBlurShader[] = "Hidden/Post Effects/Depth of Field Legacy Blur";
inline constexpr const char kLegacyBokehShader[] = "Hidden/Post Effects/Depth of Field Legacy Bokeh";
inline constexpr const char kScatterDofShader[] = "Hidden/Post Effects/Depth of Field Scatter";
inline constexpr const char kScatterBokehShader[] = "Hidden/Post Effects/Depth of Field Scatter Bokeh";
inline constexpr const char kForegroundExtrude[] = "_ForegroundBlurExtrude";
inline constexpr const char kCurveParams[] = "_CurveParams";
inline constexpr const char kInvTargetSize[] = "_InvRenderTargetSize";
inline constexpr const char kLowBackground[] = "_TapLowBackground";
inline constexpr const char kLowForeground[] = "_TapLowForeground";
inline constexpr const char kTapLow[] = "_TapLow";
inline constexpr const char kTapMedium[] = "_TapMedium";
inline constexpr const char kTapHigh[] = "_TapHigh";
inline constexpr const char kBokehInfo[] = "_Source";
inline constexpr const char kBokehScale[] = "_ArScale";
inline constexpr const char kForegroundTexture[] = "_FgOverlap";
inline constexpr const char kLowResTexture[] = "_LowRez";
inline constexpr const char kBlurredColor[] = "_BlurredColor";
inline constexpr const char kSpawnHeuristic[] = "_SpawnHeuristic";
inline constexpr const char kBokehParams[] = "_BokehParams";
inline constexpr const char kForegroundMask[] = "_FgCocMask";
inline constexpr const char kPointBuffer[] = "pointBuffer";
inline constexpr const char kScreenVector[] = "_Screen";
// The colour-correction effects: menus, shaders, their tables' properties and the lookup's messages.
inline constexpr const char kColorCurvesMenu[] = "Image Effects/Color Adjustments/Color Correction (Curves, Saturation)";
inline constexpr const char kColorLookupMenu[] = "Image Effects/Color Adjustments/Color Correction (3D Lookup Texture)";
inline constexpr const char kContrastEnhanceMenu[] = "Image Effects/Color Adjustments/Contrast Enhance (Unsharp Mask)";
inline constexpr const char kCurvesShader[] = "Hidden/Post Effects/Color Curves";
inline constexpr const char kDepthCurvesShader[] = "Hidden/Post Effects/Color Curves Depth";
inline constexpr const char kSelectiveColorShader[] = "Hidden/Post Effects/Selective Color";
inline constexpr const char kLookupShader[] = "Hidden/Post Effects/Color Lookup";
inline constexpr const char kContrastCompositeShader[] = "Hidden/Post Effects/Contrast Composite";
inline constexpr const char kRgbCurveTable[] = "_RgbTex";
inline constexpr const char kDepthCurveTable[] = "_ZCurve";
inline constexpr const char kDepthRgbCurveTable[] = "_RgbDepthTex";
inline constexpr const char kSelectFromColor[] = "selColor";
inline constexpr const char kSelectToColor[] = "targetColor";
inline constexpr const char kLookupScale[] = "_Scale";
inline constexpr const char kLookupOffset[] = "_Offset";
inline constexpr const char kLookupTable[] = "_ClutTex";
inline constexpr const char kBlurredImage[] = "_MainTexBlurred";
inline constexpr const char kNoLookupStrip[] = "No strip texture was given to convert into a colour lookup table.";
inline constexpr const char kBadLookupStripBefore[] = "The strip texture ";
inline constexpr const char kBadLookupStripAfter[] =
    " cannot become a colour lookup table: its height must be the square root of its width (for example 256 x 16).";
inline constexpr const char kCreaseMenu[] = "Image Effects/Edge Detection/Crease Shading";
inline constexpr const char kCameraInfoMenu[] = "Image Effects/Camera Info";
inline constexpr const char kDepthFetchShader[] = "Hidden/Post Effects/Depth Fetch";
inline constexpr const char kCreaseShader[] = "Hidden/Post Effects/Crease Apply";
inline constexpr const char kCameraDepthTexture[] = "_CameraDepthTexture";
inline constexpr const char kSharpDepth[] = "_HrDepthTex";
inline constexpr const char kBlurredDepth[] = "_LrDepthTex";
inline constexpr const char kObscuranceMenu[] = "Image Effects/Rendering/Screen Space Ambient Obscurance";
inline constexpr const char kObscuranceShader[] = "Hidden/Post Effects/Ambient Obscurance";
inline constexpr const char kProjectionInfo[] = "_ProjInfo";
inline constexpr const char kInverseProjection[] = "_ProjectionInv";
inline constexpr const char kRandomTexture[] = "_Rand";
inline constexpr const char kRadius[] = "_Radius";
inline constexpr const char kSquaredRadius[] = "_Radius2";
inline constexpr const char kBlurFilterDistance[] = "_BlurFilterDistance";
inline constexpr const char kBlurAxis[] = "_Axis";
inline constexpr const char kObscuranceTexture[] = "_AOTex";
inline constexpr const char kOptimizedBlurShader[] = "Hidden/Post Effects/Optimized Blur";
inline constexpr const char kBlurParameter[] = "_Parameter";
inline constexpr const char kOptimizedBlurMenu[] = "Image Effects/Blur/Blur (Optimized)";
// The antialiasing filters, by mode 0 to 6.
inline constexpr const char kAntialiasingShaders[7][48] = {
    "Hidden/Post Effects/Antialiasing Contrast", "Hidden/Post Effects/Antialiasing Edge Blend", "Hidden/Post Effects/Antialiasing Rotated Grid",
    "Hidden/Post Effects/Antialiasing Soft",     "Hidden/Post Effects/Antialiasing Offset Blur", "Hidden/Post Effects/Antialiasing Luma Weighted",
    "Hidden/Post Effects/Antialiasing Two Pass"};
inline constexpr const char kEdgeLow[] = "_EdgeThresholdMin";
inline constexpr const char kEdgeHigh[] = "_EdgeThreshold";
inline constexpr const char kEdgeSharpen[] = "_EdgeSharpness";
inline constexpr const char kOffsetScale[] = "_OffsetScale";
inline constexpr const char kBlurRadius[] = "_BlurRadius";
inline constexpr const char kAntialiasingMenu[] = "Image Effects/Other/Antialiasing";
inline constexpr const char kHelperNotice[] = "The post-effect helper only draws through its static operations.";
}

// The post-effects of edges, lenses and light: their menu entries, shaders, properties and log lines.
namespace PostEffects
{
inline constexpr const char kEdgeDetectionMenu[] = "Image Effects/Edge Detection/Edge Detection";
inline constexpr const char kScreenOverlayMenu[] = "Image Effects/Other/Screen Overlay";
inline constexpr const char kFisheyeMenu[] = "Image Effects/Displacement/Fisheye";
inline constexpr const char kEdgeDetectShader[] = "Hidden/Post Effects/Edge Detect";
inline constexpr const char kScreenOverlayShader[] = "Hidden/Post Effects/Screen Overlay";
inline constexpr const char kFisheyeShader[] = "Hidden/Post Effects/Fisheye";
inline constexpr const char kCameraDepthNormalsTexture[] = "_CameraDepthNormalsTexture";
inline constexpr const char kSensitivity[] = "_Sensitivity";
inline constexpr const char kEdgesOnly[] = "_BgFade";
inline constexpr const char kSampleDistance[] = "_SampleDistance";
inline constexpr const char kBackgroundColor[] = "_BgColor";
inline constexpr const char kExponent[] = "_Exponent";
inline constexpr const char kUvTransform[] = "_UV_Transform";
inline constexpr const char kOverlay[] = "_Overlay";
inline constexpr const char kBloomOptimizedMenu[] = "Image Effects/Bloom and Glow/Bloom (Optimized)";
inline constexpr const char kTiltShiftMenu[] = "Image Effects/Tilt shift";
inline constexpr const char kTiltShiftLensBlurMenu[] = "Image Effects/Camera/Tilt Shift (Lens Blur)";
inline constexpr const char kBloomOptimizedShader[] = "Hidden/Post Effects/Fast Bloom";
inline constexpr const char kTiltShiftShader[] = "Hidden/Post Effects/Tilt Shift";
inline constexpr const char kTiltShiftLensShader[] = "Hidden/Post Effects/Tilt Shift Lens Blur";
inline constexpr const char kBloomTexture[] = "_Bloom";
inline constexpr const char kFocusParameters[] = "_FocusParams";
inline constexpr const char kCocTexture[] = "_CocTex";
inline constexpr const char kBlurredTexture[] = "_Blurred";
inline constexpr const char kBlurSize[] = "_BlurSize";
inline constexpr const char kBlurArea[] = "_BlurArea";
inline constexpr const char kNoiseAndGrainMenu[] = "Image Effects/Noise/Noise And Grain (Filmic)";
inline constexpr const char kVignetteAndAberrationMenu[] = "Image Effects/Camera/Vignette and Chromatic Aberration";
inline constexpr const char kGrainShader[] = "Hidden/Post Effects/Noise And Grain";
inline constexpr const char kGrainComputeShader[] = "Hidden/Post Effects/Noise And Grain (Compute)";
inline constexpr const char kVignettingShader[] = "Hidden/Post Effects/Vignetting";
inline constexpr const char kChromaticAberrationShader[] = "Hidden/Post Effects/Chromatic Aberration";
inline constexpr const char kNoiseTime[] = "_NoiseTime";
inline constexpr const char kNoisePerChannel[] = "_NoisePerChannel";
inline constexpr const char kNoiseTiling[] = "_NoiseTilingPerChannel";
inline constexpr const char kMidGrey[] = "_MidGrey";
inline constexpr const char kNoiseAmount[] = "_NoiseAmount";
inline constexpr const char kNoNoiseTexture[] = "The noise-and-grain effect has no noise texture; the image passes through unchanged.";
inline constexpr const char kVignetteIntensity[] = "_Intensity";
inline constexpr const char kVignetteBlur[] = "_Blur";
inline constexpr const char kVignetteTexture[] = "_VignetteTex";
inline constexpr const char kChromaticAberration[] = "_ChromaticAberration";
inline constexpr const char kAxialAberration[] = "_AxialAberration";
inline constexpr const char kBlurDistance[] = "_BlurDistance";
inline constexpr const char kLuminance[] = "_Luminance";
inline constexpr const char kTonemappingMenu[] = "Image Effects/Color Adjustments/Tonemapping";
inline constexpr const char kTonemapperShader[] = "Hidden/Post Effects/Tonemapper";
inline constexpr const char kExposure[] = "_ExposureAdjustment";
inline constexpr const char kRangeScale[] = "_RangeScale";
inline constexpr const char kCurveTexture[] = "_Curve";
inline constexpr const char kAdaptionSpeed[] = "_AdaptionSpeed";
inline constexpr const char kHdrParameters[] = "_HdrParams";
inline constexpr const char kSmallTexture[] = "_SmallTex";
inline constexpr const char kGlobalFogMenu[] = "Image Effects/Rendering/Global Fog";
inline constexpr const char kSunShaftsMenu[] = "Image Effects/Rendering/Sun Shafts";
inline constexpr const char kGlobalFogShader[] = "Hidden/Post Effects/Global Fog";
inline constexpr const char kSunShaftsShader[] = "Hidden/Post Effects/Sun Shafts";
inline constexpr const char kFrustumCorners[] = "_FrustumCornersWS";
inline constexpr const char kCameraPosition[] = "_CameraWS";
inline constexpr const char kStartDistance[] = "_StartDistance";
inline constexpr const char kFogHeight[] = "_Y";
inline constexpr const char kGlobalDensity[] = "_GlobalDensity";
inline constexpr const char kFogColor[] = "_FogColor";
inline constexpr const char kBlurRadius4[] = "_BlurRadius4";
inline constexpr const char kSunPosition[] = "_SunPosition";
inline constexpr const char kNoSkyboxMask[] = "_NoSkyBoxMask";
inline constexpr const char kSunColor[] = "_SunColor";
inline constexpr const char kSkybox[] = "_Skybox";
inline constexpr const char kNoAdaptiveOperator[] = "The tonemapping effect has no adaptive operator of this type; the image passes through unchanged.";
inline constexpr const char kNoLuminancePyramid[] =
    "The tonemapping effect's adaptive luminance target is smaller than 2 texels, too small to measure; the image passes through unchanged.";
}

// The small level and menu scripts (Game/Scene): the objects they find by name, the names their
// zones act under, the coroutines they start by name, their keys, properties, tags and texts.
namespace SceneScripts
{
inline constexpr const char kFpsNoText[] = "FpsCounter needs a GUIText component on its object";
inline constexpr const char kFpsFormat[] = "%.2f FPS";
inline constexpr const char kTesterProperty[] = "_TestValue";
inline constexpr const char kTesterIncreaseButton[] = "Fire1";
inline constexpr const char kTesterDecreaseButton[] = "Fire2";
inline constexpr const char kTesterLabel[] = "Test value: ";
inline constexpr const char kMarkerTag[] = "LevelMarker";
// The turn zone's turned object and routine.
inline constexpr const char kTurnedObject[] = "RiderTurnPivot";
inline constexpr const char kTurnRoutine[] = "TurnRoutine";
// The trigger zones: the bike body (the rider object, which carries the bike's rigidbody), the
// two names a state zone acts under and its arming routine; the steering zone's name and routine.
inline constexpr const char* kBikeBodyObject = Rider::kRiderObject;
inline constexpr const char kZoneNameA[] = "StateZone";
inline constexpr const char kZoneNameB[] = "StateZoneAlt";
inline constexpr const char kArmRoutine[] = "ArmAfterDelay";
inline constexpr const char kSteerZoneName[] = "SteerZone";
inline constexpr const char kSteerRoutine[] = "SteerRoutine";
// The tint the material initialiser sets.
inline constexpr const char kTintProperty[] = "_Color";
// The texture preview tool's panel.
inline constexpr const char kPreviewTitle[] = "Texture";
inline constexpr const char kPreviewPrevious[] = "<";
inline constexpr const char kPreviewNext[] = ">";
inline constexpr const char kPreviewNameSuffix[] = " (item)";
inline constexpr const char kPreviewColourLabel[] = "Colour";
inline constexpr const char* kPreviewColourButtons[] = {"Black", "White", "Red", "Green", "Blue", "Random"};
inline constexpr const char kPreviewTextureLabel[] = "Test texture";
inline constexpr const char* kPreviewTextureButtons[] = {"Test 1", "Test 2", "Test 3"};
// The menu helpers: the level-opened flag (plain preferences) the level buttons set and the
// resetter clears, the late enabler's routine and the button-state log line.
inline constexpr const char kLevelOpenedKey[] = "level_opened";
inline constexpr const char kEnableLaterRoutine[] = "EnableLater";
inline constexpr const char kButtonStateFormat[] = "Button state: %d";
// The photo spot over a launch ramp: its zone, flash, photo camera and overlay objects and the
// flash routine.
inline constexpr const char kPhotoZone[] = "PhotoZone";
inline constexpr const char kFlashObject[] = "PhotoFlash";
inline constexpr const char kPhotoCameraObject[] = "PhotoCamera";
inline constexpr const char kPhotoOverlayObject[] = "PhotoOverlay";
inline constexpr const char kFlashRoutine[] = "FlashRoutine";
// The static-batching root's child that stays out of its batches (moving parts), detached at start.
inline constexpr const char kUnbatchedChild[] = "Unbatched";
// The menu rotator's pointer axes, the scroller's default texture property, the fade-in hint's
// routine, the event logger's lines and the singleton's object and log line.
inline constexpr const char kPointerAxisX[] = "Mouse X";
inline constexpr const char kPointerAxisY[] = "Mouse Y";
inline constexpr const char kScrolledTexture[] = "_MainTex";
inline constexpr const char kFadeRoutine[] = "FadeRoutine";
inline constexpr const char kEventLogA[] = "EventLogger: first event";
inline constexpr const char kEventLogB[] = "EventLogger: second event";
inline constexpr const char kEventLogCleared[] = "EventLogger: second flag cleared";
inline constexpr const char kEventLogSet[] = "EventLogger: second flag set";
inline constexpr const char kSingletonObject[] = "PersistentSingleton";
inline constexpr const char kSingletonLog[] = "PersistentSingletonFactory: ready";
// The effect trigger's two object names, the effect object each selects and its log line.
inline constexpr const char kEffectTriggerA[] = "EffectTriggerSparks";
inline constexpr const char kEffectTriggerB[] = "EffectTriggerDust";
inline constexpr const char kEffectObjectA[] = "SparksEffect";
inline constexpr const char kEffectObjectB[] = "DustEffect";
inline constexpr const char kEffectFired[] = "EffectTrigger: playing the effect";
// The object brush: its working object, the container child of each painted object, the
// painting routine and the empty-slot error.
inline constexpr const char kBrushObject[] = "ObjectBrush";
inline constexpr const char kBrushContainer[] = "PaintedObjects";
inline constexpr const char kPaintRoutine[] = "PaintLoop";
inline constexpr const char kEmptyPrefabSlot[] = "TapToPlace: a prefab slot is empty";
// The graphics debug panel: keywords, material properties, swap shaders, the marker in the names
// of the materials it treats apart, its styles and texts and its error line (lead + material +
// keywords text + the keywords, comma-separated).
// The keywords are those the shader-variant lookup reads (Orbit::kKeywordRows).
inline constexpr const char* kPanelKeyword1 = Orbit::kKeywordRows[0].keywords[0];
inline constexpr const char* kPanelKeyword2 = Orbit::kKeywordRows[1].keywords[0];
inline constexpr const char* kPanelDetailKeywords[] = {Orbit::kKeywordRows[2].keywords[0], Orbit::kKeywordRows[3].keywords[0],
                                                       Orbit::kKeywordRows[4].keywords[0], Orbit::kKeywordRows[5].keywords[0]};
inline constexpr const char* kPanelMarkedKeyword = Orbit::kKeywordRows[1].keywords[1];
inline constexpr const char* kPanelTextureKeyword = Orbit::kKeywordRows[6].keywords[0];
inline constexpr const char kPanelValueA[] = "_ValueA";
inline constexpr const char kPanelValueB[] = "_ValueB";
inline constexpr const char kPanelValueC[] = "_ValueC";
inline constexpr const char kPanelTexture[] = "_DetailTex";
inline constexpr const char kPanelTint[] = "_TintColor";
inline constexpr const char kPanelSwapShader[] = "Game/SwapPreview";
inline constexpr const char kPanelSwapShaderMarked[] = "Game/SwapPreviewMarked";
inline constexpr const char kPanelMarker[] = "_marked";
inline constexpr const char kPanelStyleOn[] = "panel_tab_on";
inline constexpr const char kPanelStyleOff[] = "panel_tab_off";
inline constexpr const char kPanelStyleNote[] = "panel_note";
inline constexpr const char kPanelModeA[] = "Preview B";
inline constexpr const char kPanelModeB[] = "Preview A";
inline constexpr const char kPanelMarkedOff[] = "Marked off";
inline constexpr const char kPanelMarkedOn[] = "Marked on";
inline constexpr const char kPanelMarkedNote[] = "Marked materials only";
inline constexpr const char kPanelLower[] = "<";
inline constexpr const char kPanelHigher[] = ">";
inline constexpr const char kPanelSwapLabel[] = "Swap shaders: ";
inline constexpr const char kPanelSwapWordA[] = "preview B";
inline constexpr const char kPanelSwapWordB[] = "preview A";
inline constexpr const char kPanelKeywordsHeading[] = "Keywords";
inline constexpr const char kPanelValueALabel[] = "Value A";
inline constexpr const char kPanelValueBLabel[] = "Value B";
inline constexpr const char kPanelTextureHeading[] = "Texture";
inline constexpr const char kPanelValueCLabel[] = "Value C";
inline constexpr const char kPanelAnglesHeading[] = "Turn";
inline constexpr const char* kPanelNotes[] = {"Drag to orbit", "Pinch to zoom", "Two fingers to pan"};
inline constexpr const char kPanelNoShader[] = "GraphicsDebugPanel: no shader variant for ";
inline constexpr const char kPanelKeywordsText[] = " with keywords ";
}
// The level list's entries: their children, the six area styles (background and button sprite),
// the objects they find, the routines they start by name; the results button's panel is
// ResultsScreenTexts::kResultsObject.
namespace LevelList
{
inline constexpr const char kSelectionChild[] = "Selection";
inline constexpr const char* kAreaSprites[] = {"entry_area1", "entry_area2", "entry_area3", "entry_area4", "entry_area5", "entry_area6"};
inline constexpr const char kMarkerGroupObject[] = "EntryMarkers";
inline constexpr const char kDetailObject[] = "LevelDetail";
inline constexpr const char kFaderObject[] = "ScreenFader";
inline constexpr const char kCountUpRoutine[] = "CountUpRoutine";
inline constexpr const char kFadeAndLoadRoutine[] = "FadeAndLoadRoutine";
}
// The level list scene: the scroll view's panel with the ten entries in a row
// (LevelMenuScreen::kEntrySpacing apart), the detail panel's frame, the results panel's stat
// button and the way back to the title. The row lies in the menus' UI root's virtual pixels (the
// title's design fitted to the screen's width, (0, 0) at the screen's centre, y up); level 1's
// entry centre is also given in pixels of the 1136 x 640 screen from its top left, where a test
// taps it.
namespace LevelListScene
{
inline constexpr const char kListPanel[] = "LevelListPanel";
inline constexpr const char* kEntries[] = {"LevelEntry1", "LevelEntry2", "LevelEntry3", "LevelEntry4", "LevelEntry5",
                                           "LevelEntry6", "LevelEntry7", "LevelEntry8", "LevelEntry9", "LevelEntry10"};
inline constexpr const char kDetailFrame[] = "LevelDetailFrame";
inline constexpr const char kStatButton[] = "ResultsStatButton";
inline constexpr const char kBackButton[] = "BackButton";
inline constexpr int32_t kFirstEntryX = -830;
inline constexpr int32_t kRowY = 190;
inline constexpr float kFirstEntryCentreX = 568.0f + float(kFirstEntryX) * 1136.0f / float(TitleScene::kUIDesignWidth);
inline constexpr float kFirstEntryCentreY = 320.0f - float(kRowY) * 1136.0f / float(TitleScene::kUIDesignWidth);
// The back button's click calls the title loader's method of this name; its label's term.
inline constexpr const char kLoadTitleMethod[] = "LoadTitle";
inline constexpr const char kBackTerm[] = "menu_back";
// The objects of the scene found by name (besides the entries and the results panel's medals,
// marks and challenge labels), beside the game data and music objects of every menu scene.
inline constexpr const char* kObjects[] = {kListPanel,
                                           kDetailFrame,
                                           kStatButton,
                                           kBackButton,
                                           LevelList::kMarkerGroupObject,
                                           LevelList::kDetailObject,
                                           LevelList::kFaderObject,
                                           ResultsScreenTexts::kResultsObject,
                                           RunEnd::kTitleLabel,
                                           RunEnd::kBestLabel,
                                           RunEnd::kBestButton,
                                           RunEnd::kGoalLabelA,
                                           RunEnd::kGoalLabelB};
}
// The progress page: one tile per area on the pages panel (SelectScreens::kPagesPanel), the
// backdrop's fader over its two texture widgets, and the back button (LevelListScene's).
namespace ProgressScene
{
inline constexpr const char* kTiles[] = {"ProgressTile1", "ProgressTile2", "ProgressTile3",
                                         "ProgressTile4", "ProgressTile5", "ProgressTile6"};
inline constexpr const char kFaderObject[] = "BackdropFader";
// The training's five lesson buttons along the top edge (the UI root's virtual pixels), and the
// first one's centre in pixels of the 1136 x 640 screen from its top left.
inline constexpr float kTrainingRowY = float(TitleScene::kUIDesignHeight / 2) - 90.0f;
inline constexpr float kTrainingFirstX = -330.0f;
inline constexpr float kTrainingSpacing = 150.0f;
inline constexpr float kTraining1ScreenX = 568.0f + kTrainingFirstX * 1136.0f / float(TitleScene::kUIDesignWidth);
inline constexpr float kTraining1ScreenY = 320.0f - kTrainingRowY * 1136.0f / float(TitleScene::kUIDesignWidth);
inline constexpr const char* kObjects[] = {kFaderObject, SelectScreens::kPagesPanel, SelectScreens::kBackdropFront,
                                           SelectScreens::kBackdropBack, LevelListScene::kBackButton};
// The special levels' tile after the areas' (its entries are named by the specials' unlock keys),
// its heading, each entry's child that shows it plays and the one that names its gate, and the
// entries' pitch down the tile in the UI root's virtual pixels.
inline constexpr const char kSpecialTile[] = "ProgressTileSpecial";
inline constexpr float kSpecialEntrySpacing = 200.0f;
inline constexpr const char kSpecialHeading[] = "Special levels";
inline constexpr const char kSpecialPlayChild[] = "Play";
inline constexpr const char kSpecialGateChild[] = "Gate";
}

// The game's data folder: the scenes of the build list in build order (the menu scenes, then the
// six areas, then the five intro scenes and the training's start scene), where their files lie,
// the physics layers with their names, the pairs of layers that never collide, the quality levels
// with the default one, the fixed step and the screen the player starts with.
namespace DataFolder
{
inline constexpr const char kScenePathPrefix[] = "Assets/Scenes/";
inline constexpr const char kScenePathExtension[] = ".scene";
// The game data manager's object in every scene that may start a run.
inline constexpr const char kGameDataObject[] = "GameData";
// The title's service objects: the achievement service and the player's sign-in.
inline constexpr const char kAchievementsObject[] = "Achievements";
inline constexpr const char kSignInObject[] = "GameCenterLogin";
// Beside the game data in every scene that has it: the object whose event manager hands the
// game-platform service's answers (sign-in, loaded achievements) to their handlers each frame.
inline constexpr const char kServiceEventsObject[] = "GameCenterEvents";
// The loading scene's unloader object.
inline constexpr const char kUnloaderObject[] = "AssetUnloader";
inline constexpr const char* kAreaScenes[] = {"Area1", "Area2", "Area3", "Area4", "Area5", "Area6"};
inline constexpr const char* kIntroScenes[] = {"Intro1", "Intro2", "Intro3", "Intro4", "Intro5"};
// The scene each level record plays, by area and level: a course of its own per level, level 1's
// the area's scene.
inline constexpr int32_t kLevelsPerArea = 10;
inline constexpr const char* kLevelScenes[][kLevelsPerArea] = {
    {"Area1", "Area1_2", "Area1_3", "Area1_4", "Area1_5", "Area1_6", "Area1_7", "Area1_8", "Area1_9", "Area1_10"},
    {"Area2", "Area2_2", "Area2_3", "Area2_4", "Area2_5", "Area2_6", "Area2_7", "Area2_8", "Area2_9", "Area2_10"},
    {"Area3", "Area3_2", "Area3_3", "Area3_4", "Area3_5", "Area3_6", "Area3_7", "Area3_8", "Area3_9", "Area3_10"},
    {"Area4", "Area4_2", "Area4_3", "Area4_4", "Area4_5", "Area4_6", "Area4_7", "Area4_8", "Area4_9", "Area4_10"},
    {"Area5", "Area5_2", "Area5_3", "Area5_4", "Area5_5", "Area5_6", "Area5_7", "Area5_8", "Area5_9", "Area5_10"},
    {"Area6", "Area6_2", "Area6_3", "Area6_4", "Area6_5", "Area6_6", "Area6_7", "Area6_8", "Area6_9", "Area6_10"},
};
// The fixed scenes first (their places in the list are the level files' numbers), then the
// levels' own courses, then the special levels' chain (each special named by its unlock key, and
// the finale), courses of their own that no level record names.
inline constexpr const char* kBuildList[] = {
    Scenes::kTitle,      Scenes::kLoading,    Scenes::kLevelList,  Scenes::kAreaMenu,   kAreaScenes[0],      kAreaScenes[1],
    kAreaScenes[2],      kAreaScenes[3],      kAreaScenes[4],      kAreaScenes[5],      kIntroScenes[0],     kIntroScenes[1],
    kIntroScenes[2],     kIntroScenes[3],     kIntroScenes[4],     Themes::kSetupScene1, kLevelScenes[0][1], kLevelScenes[0][2],
    kLevelScenes[0][3],  kLevelScenes[0][4],  kLevelScenes[0][5],  kLevelScenes[0][6],  kLevelScenes[0][7],  kLevelScenes[0][8],
    kLevelScenes[0][9],  kLevelScenes[1][1],  kLevelScenes[1][2],  kLevelScenes[1][3],  kLevelScenes[1][4],  kLevelScenes[1][5],
    kLevelScenes[1][6],  kLevelScenes[1][7],  kLevelScenes[1][8],  kLevelScenes[1][9],  kLevelScenes[2][1],  kLevelScenes[2][2],
    kLevelScenes[2][3],  kLevelScenes[2][4],  kLevelScenes[2][5],  kLevelScenes[2][6],  kLevelScenes[2][7],  kLevelScenes[2][8],
    kLevelScenes[2][9],  kLevelScenes[3][1],  kLevelScenes[3][2],  kLevelScenes[3][3],  kLevelScenes[3][4],  kLevelScenes[3][5],
    kLevelScenes[3][6],  kLevelScenes[3][7],  kLevelScenes[3][8],  kLevelScenes[3][9],  kLevelScenes[4][1],  kLevelScenes[4][2],
    kLevelScenes[4][3],  kLevelScenes[4][4],  kLevelScenes[4][5],  kLevelScenes[4][6],  kLevelScenes[4][7],  kLevelScenes[4][8],
    kLevelScenes[4][9],  kLevelScenes[5][1],  kLevelScenes[5][2],  kLevelScenes[5][3],  kLevelScenes[5][4],  kLevelScenes[5][5],
    kLevelScenes[5][6],  kLevelScenes[5][7],  kLevelScenes[5][8],  kLevelScenes[5][9],  RunEnd::kSpecialScenes[0], RunEnd::kSpecialScenes[1],
    RunEnd::kSpecialScenes[2], RunEnd::kSpecialScenes[3], RunEnd::kSpecialScenes[4]};
// The special levels' gates are levels of the list: the tenth of areas 2–5 in turn.
constexpr bool SameText(const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
        ++a, ++b;
    return *a == *b;
}
constexpr bool SpecialGatesAreTenthLevels()
{
    for (int32_t j = 0; j < int32_t(sizeof(Challenges::kSpecialGateScenes) / sizeof(Challenges::kSpecialGateScenes[0])); ++j)
        if (!SameText(Challenges::kSpecialGateScenes[j], kLevelScenes[j + 1][kLevelsPerArea - 1]))
            return false;
    return true;
}
static_assert(SpecialGatesAreTenthLevels(), "the special levels' gates are the tenth levels of areas 2 to 5");
static_assert(RunEnd::kSpecialRecordArea == int32_t(sizeof(kLevelScenes) / sizeof(kLevelScenes[0])) && RunEnd::kSpecialRecordLevel == kLevelsPerArea,
              "a special level plays the last area's last level");
struct Layer
{
    int32_t index;
    const char* name;
};
inline constexpr Layer kLayers[] = {{0, "Default"},      {2, "Ignore Raycast"}, {5, "UI"},        {8, "Preview"},    {9, "Rider"},
                                    {10, "PreviewBike"}, {12, "BikeWheel"},     {13, "Ground"},   {14, "Hazard"},    {16, "BikeFrame"},
                                    {18, "Rail"},        {19, "BikeUpper"},     {28, "ProbeGround"}};
// The rider's layer passes through the bike's wheel, frame and upper layers; the UI layer
// collides with itself alone.
inline constexpr int32_t kRiderLayer = 9;
inline constexpr int32_t kRiderPassLayers[] = {12, 16, 19};
inline constexpr int32_t kBikeFrameLayer = 16;
inline constexpr int32_t kUILayer = 5;
inline constexpr const char* kQualityLevels[] = {"Fast", "Good", "Beautiful"};
inline constexpr int32_t kDefaultQualityLevel = 1;
inline constexpr float kFixedStep = 1.0f / 60.0f;
inline constexpr float kMaximumStep = 0.1f;
inline constexpr int32_t kScreenWidth = 1136;
inline constexpr int32_t kScreenHeight = 640;
}
// The level each of the five level buttons selects, the five intro scenes, and the scene the
// buttons load, the loading scene, which then loads the selected one.
namespace MenuSequence
{
// The first lesson starts through the training's start scene.
inline constexpr const char* kLevelTexts[] = {Themes::kSetupScene1, DataFolder::kIntroScenes[1], DataFolder::kIntroScenes[2],
                                              DataFolder::kIntroScenes[3], DataFolder::kIntroScenes[4]};
inline constexpr const char* kGameScene = Scenes::kLoading;
}
// The game's UI atlas: the sprites every menu and HUD widget of the game's scenes draws with.
namespace Atlas
{
inline constexpr const char kWhite[] = "White";
inline constexpr const char kPanel[] = "Panel";
inline constexpr const char kButton[] = "Button";
inline constexpr const char kRound[] = "Round";
inline constexpr const char kLock[] = "Lock";
inline constexpr const char kTile[] = "Tile";
inline constexpr const char kBar[] = "Bar";
inline constexpr const char kFrame[] = "Frame";
inline constexpr const char kUnlitMarker[] = "marker_unlit";
inline constexpr const char kPause[] = "Pause";
inline constexpr const char kArrow[] = "Arrow";
// Every sprite of the atlas: the shapes above and the sprites the game's scripts set by name (the
// level entries' lit marker, the locked item's icon, the results panel's challenge marks, the
// run's two start notices, the six area looks and the garage items' icons).
inline constexpr const char* kAll[] = {
    kWhite, kPanel, kButton, kRound, kLock, kTile, kBar, kFrame, kUnlitMarker, kPause, kArrow,
    LevelButtons::kLitMarkerSprite, FrontMenu::kLockedSprite, RunEnd::kMarkDoneSprite, RunEnd::kMarkOpenSprite,
    UIStates::kStartNoticeSpriteA, UIStates::kStartNoticeSpriteB,
    LevelList::kAreaSprites[0], LevelList::kAreaSprites[1], LevelList::kAreaSprites[2],
    LevelList::kAreaSprites[3], LevelList::kAreaSprites[4], LevelList::kAreaSprites[5],
    GameDataSetup::kGarageLooks[0].iconSprite, GameDataSetup::kGarageLooks[1].iconSprite, GameDataSetup::kGarageLooks[2].iconSprite,
    GameDataSetup::kGarageLooks[3].iconSprite, GameDataSetup::kGarageLooks[4].iconSprite, GameDataSetup::kGarageLooks[5].iconSprite,
    GameDataSetup::kGarageLooks[6].iconSprite, GameDataSetup::kGarageLooks[7].iconSprite, GameDataSetup::kGarageLooks[8].iconSprite,
    GameDataSetup::kGarageLooks[9].iconSprite, GameDataSetup::kGarageLooks[10].iconSprite, GameDataSetup::kGarageLooks[11].iconSprite,
    GameDataSetup::kGarageLooks[12].iconSprite, GameDataSetup::kGarageLooks[13].iconSprite, GameDataSetup::kGarageLooks[14].iconSprite,
    GameDataSetup::kGarageLooks[15].iconSprite};
static_assert(GameDataSetup::kGarageItemCount == 16, "every garage icon is listed");
// The atlas texture's width and height in pixels.
inline constexpr int32_t kTextureSize = 1024;
}
// The game's sound clips besides the music (GameNames::Music): the bike's, the riding scene's and
// the menus'. Each is an asset of the data folder under this name, also its resource path; the
// comments name the audio source each is made for.
namespace Sounds
{
// The bike audio's loops: rolling, body contact and the second wheel's freewheel.
inline constexpr const char kBikeRolling[] = "Sounds/BikeRolling";
inline constexpr const char kBodyScrape[] = "Sounds/BodyScrape";
inline constexpr const char kWheelSpin[] = "Sounds/WheelSpin";
// The bike audio's one-shots: start, impact, trick and switch.
inline constexpr const char kBikeStart[] = "Sounds/BikeStart";
inline constexpr const char kBikeImpact[] = "Sounds/BikeImpact";
inline constexpr const char kTrickWhoosh[] = "Sounds/TrickWhoosh";
inline constexpr const char kBikeSwitch[] = "Sounds/BikeSwitch";
// The UI manager's unlock sound, the results panel's reveal sounds and the menus' button taps.
inline constexpr const char kUnlockChime[] = "Sounds/UnlockChime";
inline constexpr const char kResultsReveal[] = "Sounds/ResultsReveal";
inline constexpr const char kMenuTap[] = "Sounds/MenuTap";
// The knock-over prop's hit and the zone camera's shutter.
inline constexpr const char kPropHit[] = "Sounds/PropHit";
inline constexpr const char kCameraShutter[] = "Sounds/CameraShutter";
// Every clip is mono at this rate.
inline constexpr int32_t kSampleRate = 22050;
}

// The riding scene's UI manager: the objects it finds by name, the routines it starts and stops by
// name, the terms of the direction toggle and the fixed scenes and preference keys of its control
// layout and flag indicator.
namespace UIManager
{
inline constexpr const char kNoticePanel[] = "NoticePanel";
inline constexpr const char kNoticeHiddenAnchor[] = "NoticeHiddenAnchor";
inline constexpr const char kNoticeAnchor[] = "NoticeAnchor";
inline constexpr const char kNoticeGuideAnchor[] = "NoticeGuideAnchor";
inline constexpr const char kNoticeRunEndAnchor[] = "NoticeRunEndAnchor";
inline constexpr const char kRunScore[] = "RunScore";
inline constexpr const char kScore[] = "Score";
inline constexpr const char kTrickPopup[] = "TrickPopup";
inline constexpr const char kTrickPopupAnchor[] = "TrickPopupAnchor";
// The trick stick's drawn base and knob; the scaled control is the ride button, the direction
// toggle the rotate button and the trick buttons the two toggle buttons of the player controls.
inline constexpr const char kTrickStickBase[] = "TrickStickBase";
inline constexpr const char kTrickStickKnob[] = "TrickStickKnob";
inline constexpr const char kOverlayFrame[] = "OverlayFrame";
inline constexpr const char kMenuBackdrop[] = "MenuBackdrop";
inline constexpr const char kHudBar[] = "HudBar";
inline constexpr const char kSidePanelHidden[] = "SidePanelHidden";
inline constexpr const char kSidePanelShown[] = "SidePanelShown";
inline constexpr const char kFadeOverlay[] = "FadeOverlay";
// Routines started and stopped by name.
inline constexpr const char kRampTimeDownRoutine[] = "RampTimeDownRoutine";
inline constexpr const char kRampTimeUpRoutine[] = "RampTimeUpRoutine";
inline constexpr const char kOnMenuPanelHidden[] = "OnMenuPanelHidden";
inline constexpr const char kOppositeWordTerm[] = "hud_opposite_word";
inline constexpr const char kDirectionNormalTerm[] = "controls_direction_normal";
inline constexpr const char kDirectionReversedTerm[] = "controls_direction_reversed";
// The objective label: the time's number format, the count term and the token its translation
// holds for the count, and the progress format (text, count) with its term.
inline constexpr const char kObjectiveTimeFormat[] = "{0:F1}";
inline constexpr const char kObjectiveCountTerm[] = "objective_count";
inline constexpr const char kObjectiveCountToken[] = "#";
inline constexpr const char kObjectiveProgressFormat[] = "{0} {1}";
inline constexpr const char kObjectiveProgressTerm[] = "objective_progress";
// Any of these plain preferences at 1 stops score submission; the flag indicator then shows.
inline constexpr const char* kStopSubmissionKeys[] = {"stop_submission_a", "stop_submission_b", "stop_submission_c"};
// The four training scenes, the build's first four intro scenes (1 and 2 have layouts of their
// own; 2 always shows trick button A, 4 trick button B) and the objective key prefix before the
// scene's name.
inline constexpr const char* kTrainingScenes[] = {DataFolder::kIntroScenes[0], DataFolder::kIntroScenes[1], DataFolder::kIntroScenes[2],
                                                  DataFolder::kIntroScenes[3]};
inline constexpr const char kObjectiveKeyPrefix[] = "objectives_";
// A training area is done when the results panel's area key (RunEnd::kAreaKeyPrefix and the
// area index) reads 1.
// The trick buttons' unlock flags (cloud preferences).
inline constexpr const char kTrickButtonAUnlock[] = "trick_button_a_open";
inline constexpr const char kTrickButtonBUnlock[] = "trick_button_b_open";
// The touch scale's reference width in pixels.
inline constexpr float kTouchScaleWidth = 2208.0f;
}
}
// The riding scenes' courses (each scene its own, laid out by the content build): the flat
// run-out along +x near z = 0 on the ground layer, the wall at its end that stalls a run, and
// where the rider starts on it.
namespace GameNames::Course
{
inline constexpr const char kRunOut[] = "RunOut";
inline constexpr const char kEndWall[] = "EndWall";
inline constexpr int32_t kGroundLayer = 13;
inline constexpr float kRiderStartX = 5.0f;
inline constexpr float kRiderStartHeight = 0.2f;
}
// The pieces on a course: each is named by its kind and its number among the course's pieces of
// that kind (Kicker1, Kicker2, GrindRail1, ...); a gap is its take-off and its landing, named
// with the landing suffix, a launch ramp its first wedge and the others (LaunchRamp1Wedge2, ...). Every course starts with a quarter pipe behind the start and has at
// least two kickers, the theme switcher's renderers.
namespace GameNames::Course
{
inline constexpr const char kKickerName[] = "Kicker";
inline constexpr const char kQuarterPipeName[] = "QuarterPipe";
inline constexpr const char kRailName[] = "GrindRail";
inline constexpr const char kGapName[] = "Gap";
inline constexpr const char kDropName[] = "Drop";
inline constexpr const char kStairsName[] = "Stairs";
inline constexpr const char kBowlName[] = "Bowl";
inline constexpr const char kLaunchName[] = "LaunchRamp";
inline constexpr const char kWedgeSuffix[] = "Wedge";
inline constexpr const char kLandingSuffix[] = "Landing";
inline constexpr const char* kKickers[] = {"Kicker1", "Kicker2"};
inline constexpr const char kQuarterPipe[] = "QuarterPipe1";
// The root every piece stands under, whose static-batching root merges their meshes at start.
inline constexpr const char kPiecesRoot[] = "CoursePieces";
}
// The course's rail layer, the checkpoint zone, the finish line whose trigger shows the hidden
// auto-restart object and fades its two banners in and out, and the physic materials of the
// ground and the rails (dynamic and static friction alike).
namespace GameNames::Course
{
inline constexpr int32_t kRailLayer = 18;
inline constexpr const char* kCheckpoint = Checkpoints::kZoneNames[1];
inline constexpr const char kFinishLine[] = "FinishLine";
inline constexpr const char kFinishRestart[] = "FinishAutoRestart";
inline constexpr const char* kFinishBanners[] = {"FinishBannerA", "FinishBannerB"};
inline constexpr const char kGroundMaterial[] = "CourseGround";
inline constexpr float kGroundFriction = 0.6f;
inline constexpr const char kRailMaterial[] = "CourseRail";
inline constexpr float kRailFriction = 0.1f;
}
// The riding scenes' own objects besides the course, the rider and the scenery: the scene's music
// sources, the persistent music player, the chase camera rig with its parts and halt focus, and the
// object whose script builds the riding UI around the rider at wake-up. The ride button's centre
// is in pixels of the 1136 x 640 game screen from its top left (the player's -events file takes
// points: half these at content scale 2).
namespace GameNames::RidingScene
{
inline constexpr const char kMusicSources[] = "MusicSources";
inline constexpr const char kLeadSource[] = "LeadMusic";
inline constexpr const char kDelayedSource[] = "DelayedMusic";
// The persistent music player's object, the title's.
inline constexpr const char* kMusicPlayer = TitleScene::kMusicObject;
inline constexpr const char kCameraPan[] = "ChaseCameraPan";
inline constexpr const char kCameraTurn[] = "ChaseCameraTurn";
inline constexpr const char kCameraHolder[] = "ChaseCameraHolder";
inline constexpr const char kUIBuilder[] = "RidingUIBuilder";
inline constexpr int32_t kRideButtonCentreX = 968;
inline constexpr int32_t kRideButtonCentreY = 500;
// The trick stick's centre, as the ride button's.
inline constexpr int32_t kTrickStickCentreX = 164;
inline constexpr int32_t kTrickStickCentreY = 500;
// The side panel's continue button's term (its retry button's is Pause::kAttemptsTerm).
inline constexpr const char kContinueTerm[] = "menu_continue";
inline constexpr const char* kSceneObjects[] = {
    Course::kRunOut,      Course::kEndWall,          Course::kKickers[0],     Course::kKickers[1],     Course::kQuarterPipe,
    Course::kCheckpoint,       Course::kFinishLine,     Course::kFinishRestart,  Course::kFinishBanners[0],
    Course::kFinishBanners[1], Rider::kRiderObject,  Rider::kStartMarker,     Bike::kChaseCameraObject, kCameraPan,
    kCameraTurn,          kCameraHolder,             Cameras::kHaltFocus,     kMusicSources,           kMusicPlayer,
    DataFolder::kGameDataObject, kUIBuilder};
}
// The riding scenes' menus (the pause menu, the run-end and failed-run panels, the options screen
// and the photo view) and the two buttons beside the pause button: their objects, their labels'
// terms and their centres in pixels of the 1136 x 640 game screen from its top left, as the ride
// button's (the player's -events file takes points: half these at content scale 2). The side
// panel's column holds the continue button (or the retry button that stands in
// for it after a run), and the next-level, level-list and title buttons under them; above them,
// after a run that took a photo, the photo's print, which opens the photo view.
namespace GameNames::RunMenu
{
inline constexpr const char kNextButton[] = "RunMenuNext";
inline constexpr const char kLevelsButton[] = "RunMenuLevels";
inline constexpr const char kTitleButton[] = "RunMenuTitle";
inline constexpr const char kOptionsBack[] = "OptionsBack";
inline constexpr const char kPhotoBack[] = "PhotoBack";
// The photo view's share button: it saves the run's photo and hands it to the share sheet.
inline constexpr const char kPhotoShare[] = "PhotoShare";
inline constexpr const char kShareTerm[] = "menu_share";
// The options' own stick, its base and knob.
inline constexpr const char kOptionsStick[] = "OptionsStick";
inline constexpr const char kOptionsStickBase[] = "OptionsStickBase";
inline constexpr const char kOptionsStickKnob[] = "OptionsStickKnob";
inline constexpr const char kLevelsTerm[] = "menu_levels";
inline constexpr const char kTitleTerm[] = "menu_title";
inline constexpr const char kOptionsTerm[] = "menu_options";
inline constexpr const char kRestartTerm[] = "menu_restart";
// The options' three tabs: the stick alone, with trick button A, with B.
inline constexpr const char* kTabTerms[] = {"menu_tab_stick", "menu_tab_stick_a", "menu_tab_stick_b"};
// The side panel's column.
inline constexpr int32_t kColumnCentreX = 978;
inline constexpr int32_t kPhotoPrintCentreY = 144;
inline constexpr int32_t kContinueCentreY = 360;
inline constexpr int32_t kRetryCentreY = kContinueCentreY;
inline constexpr int32_t kNextLevelCentreY = 448;
inline constexpr int32_t kLevelListCentreY = 518;
inline constexpr int32_t kTitleCentreY = 588;
// Beside the pause button at the upper right, while riding: the options (the ride frozen under
// them) and the attempt's restart.
inline constexpr int32_t kPauseButtonCentreX = 1072;
inline constexpr int32_t kPauseButtonCentreY = 58;
inline constexpr int32_t kOptionsButtonCentreX = 950;
inline constexpr int32_t kRestartButtonCentreX = 810;
inline constexpr int32_t kHudButtonCentreY = kPauseButtonCentreY;
// The back buttons of the options screen and of the photo view, at the bottom's middle; the photo
// view's back and share buttons side by side there.
inline constexpr int32_t kBackCentreX = 568;
inline constexpr int32_t kBackCentreY = 574;
inline constexpr int32_t kPhotoBackCentreX = kBackCentreX - 120;
inline constexpr int32_t kShareCentreX = kBackCentreX + 120;
}
