// GameDataManager: the game's one persistent data object, reached through Instance. It holds the
// designer-set configuration (debug unlock switches, option flags, menu colours, the rider order
// and the sixty level records), builds the level table, the six area lists and the unlock list
// at start-up, and carries the cross-scene state menus, loaders and the HUD share. Progress is
// not kept here: completion flags and unlocks live in the cloud-mirrored preferences.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Game/GameRequire.h"
#include "Game/Progress/LevelRecord.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}

class PartColourSet;
class PartVertexMap;
namespace VornaEngine
{
class AnimationCurve;
}

class GameDataManager : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GameDataManager, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kDebugSwitchCount = 14;
    static constexpr int32_t kLevelCount = 60;
    static constexpr int32_t kAreaCount = 6;
    static constexpr int32_t kLevelsPerArea = 10;
    static constexpr int32_t kFlagsPerLevel = 12;

    static Managed::Ref<GameDataManager> s_Instance;
    static GameDataManager* GetInstance() { return s_Instance.Get(); }
    // The live manager, for code that cannot go on without it: a NullReferenceException when
    // there is none.
    static GameDataManager& Instance() { return gamerequire::Require(s_Instance.Get()); }

    // The designer defaults: switches 3 and 4 on, six empty area lists.
    void Construct();
    // A second manager (a later scene's copy) removes its game object; the first survives scene
    // loads and builds its tables (InitializeState).
    void Awake();
    // Steps 3–7 of the start-up: the run-time state, the level table, the unlock list, the
    // device's quality class and the debug switches.
    void InitializeState();
    // Fills the area lists from the sixty levels of the level table, in the table's order.
    void Start();
    void LoadOptions();

    // The level keys of area AreaIndex (1–5; anything else gives area 6's).
    Managed::Ref<System::Array> GetAreaList();
    Managed::Ref<System::Array> GetLevelList(int32_t area);

    // --- Level records and progress ---
    static core::string LevelKey(int32_t area, int32_t level);
    // The twelve flag suffixes in counting order (A1–A4, B1–B4, C1–C4).
    static const core::string& FlagSuffix(int32_t index);
    // The registered record, or a new default one (not registered) for an unknown key.
    Managed::Ref<LevelRecord> MakeLevelRecord(System::String* key);
    // The registered record, or null for an unknown key.
    Managed::Ref<LevelRecord> FindLevelRecord(System::String* key);
    Managed::Ref<LevelRecord> SetCurrentLevel(System::String* key);
    // The level played from now on: its record, its key (the stem of its flag keys) and its area.
    Managed::Ref<LevelRecord> PlayLevel(System::String* key, int32_t area);
    // Raises NullReferenceException without a current level.
    int32_t GetCurrentLevelArea();
    static int32_t CountCompletedChallenges();
    // The key is one of the sixty levels', whose flags the progress count reads.
    static bool IsCountedLevel(System::String* key);
    static int32_t LevelCompletionPercent(System::String* key);
    static int32_t CountAreaChallenges(int32_t area);
    static int32_t GetAreaCompletionPercent(int32_t area);
    // The last matching entry's required count minus the progress count; 0 for an unknown key.
    static int32_t CountStillNeeded(System::String* key);
    void BuildUnlockList();
    // Marks every flag of every registered level and the area and control unlocks as set, through
    // the cloud-mirrored store (so the reads, which ask the mirror, see them).
    static void DebugCompleteAll();
    const std::vector<Managed::Ref<UnlockEntry>>& GetUnlocks() const { return m_Unlocks; }

    // --- Designer-set fields, in declaration order ---
    // "Unlocks For DEBUG": 14 bools (switches 1–11 before the options, 12–14 after them).
    Managed::Ref<System::Array> debugUnlocks;
    // "Options"
    bool option1Enabled;
    bool option2Enabled;
    bool option3Enabled;
    Managed::Ref<MenuColorSet> menuColors;
    int32_t defaultArea;
    int32_t defaultLevel;
    // "Character order": rider indices.
    Managed::Ref<System::Array> characterOrder;
    // "Level Challenges": sixty LevelRecord references.
    Managed::Ref<System::Array> levels;
    // The training's level, which the training scenes play (under its own key, in no area).
    Managed::Ref<LevelRecord> trainingLevel;
    // The special levels' records, each kept under its scene's name (a special's unlock key), in
    // no area list and outside the progress count.
    Managed::Ref<System::Array> specialLevels;
    // The bike mesh's part lists (filled by the mesh setup) and the factory part colours.
    Managed::Ref<PartVertexMap> appearanceSetup;
    Managed::Ref<PartColourSet> defaultBikeColors;

    // --- Run-time state ---
    Managed::Ref<System::String> returnSceneName;
    Managed::Ref<System::Object> StateObject01;
    bool PendingHighlight;
    int32_t AreaIndex;
    bool ControlsShown;
    bool MenuShown;
    bool ObjectivesEnabled;
    bool ObjectiveScene;
    int32_t SelectedArea;
    bool IsMusicFadingOut;
    Managed::Ref<System::String> SelectedLevel;
    Managed::Ref<System::String> AuxLevelText;
    bool IsRideHeld;
    bool RestartPending;
    Managed::Ref<LevelRecord> CurrentLevelData;
    Managed::Ref<System::String> ActiveLevelKey;
    // HUD notices waiting to be shown, first in first out: (text, seconds).
    std::vector<std::pair<Managed::Ref<System::String>, float>> PendingNotices;
    bool ReducedQuality;
    // The curves the UI manager gives its panel tweens as they show and hide.
    Managed::Ref<VornaEngine::AnimationCurve> showCurve;
    Managed::Ref<VornaEngine::AnimationCurve> hideCurve;

private:
    void AddLevelRecords();
    void ApplyDebugSwitches();

    // The level table in the order the keys were added.
    std::vector<std::pair<core::string, Managed::Ref<LevelRecord>>> m_LevelsByKey;
    // The sixty levels' flag keys as managed texts, made once: the progress count reads all 720.
    std::vector<std::array<Managed::Ref<System::String>, kFlagsPerLevel>> m_FlagKeys;
    std::vector<core::string> m_AreaLevels[kAreaCount];
    std::vector<Managed::Ref<UnlockEntry>> m_Unlocks;
};
