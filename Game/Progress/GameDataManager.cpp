/*
 * Holds the level table, the unlock table and the current level, and counts progress from stored
 * flags. Awake builds both tables through InitializeState, and Start then sorts the first sixty
 * level keys into lists by area. Level flags are not cached: each is a CloudPrefs integer under
 * the level key plus a suffix, read again at each count. The table's order matters, since the
 * counts and lists take its first sixty entries as the regular levels.
 */
#include "Game/Progress/GameDataManager.h"

#include <algorithm>
#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameSingleton.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Rider/PartColourSet.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/iOS/Device.h"

using Managed::Ref;
using System::Array;
using System::String;
namespace ProgressNames = GameNames::Progress;

Ref<GameDataManager> GameDataManager::s_Instance;

namespace gamedatamanager
{
Ref<String> DataText(const core::string& text)
{
    return String::New(text);
}

// A flag is set when it reads exactly 1 from the mirror.
int32_t CountLevelFlags(const core::string& levelKey)
{
    int32_t count = 0;
    for (int32_t flag = 0; flag < GameDataManager::kFlagsPerLevel; ++flag)
    {
        if (CloudPrefs::GetInt(DataText(levelKey + GameDataManager::FlagSuffix(flag)).Get()) == 1)
            ++count;
    }
    return count;
}

// Builds a new array on each call, so a caller may change what it gets without touching the stored
// key lists.
Ref<Array> KeyArray(const std::vector<core::string>& keys)
{
    Ref<Array> array = Array::NewOf<Ref<String>>(static_cast<int64_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        array->SetRef(static_cast<int32_t>(i), DataText(keys[i]).Get());
    return array;
}

// Writes 1, the one value that the counting methods accept as set.
void SetCloudFlag(const char* key)
{
    CloudPrefs::SetInt(DataText(key).Get(), 1);
}
}


void GameDataManager::Construct()
{
    debugUnlocks = Array::NewOf<bool>(kDebugSwitchCount);
    // Index i holds switch i + 1, so these two turn on switches 3 and 4, the stick controls and
    // the control options. Unless the array is changed before Awake, ApplyDebugSwitches stores
    // both keys.
    debugUnlocks->At<bool>(2) = true;
    debugUnlocks->At<bool>(3) = true;
    appearanceSetup = Managed::New<PartVertexMap>();
    defaultBikeColors = Managed::New<PartColourSet>();
    for (std::vector<core::string>& list : m_AreaLevels)
        list.clear();
}

// The numbers are not padded: area 2, level 10 gives the prefix, 2, the separator and 10. The
// stored flags are found by this text, so a different format would lose sight of saved progress.
core::string GameDataManager::LevelKey(int32_t area, int32_t level)
{
    return core::string(ProgressNames::kLevelKeyPrefix) + std::to_string(area).c_str() + ProgressNames::kLevelKeySeparator +
           std::to_string(level).c_str();
}

const core::string& GameDataManager::FlagSuffix(int32_t index)
{
    // Built once, on first use, as three groups of four: indices 0–3 are the score tiers, 4–7 the
    // second tiers, 8–11 the challenges. Index 5 is thus the second stem with digit 2. An index
    // outside 0–11 makes at() throw.
    static const std::vector<core::string> s_Suffixes = [] {
        std::vector<core::string> suffixes;
        for (const char* stem : {ProgressNames::kScoreTierStem, ProgressNames::kSecondTierStem, ProgressNames::kChallengeStem})
        {
            for (int digit = 1; digit <= 4; ++digit)
                suffixes.push_back(core::string(stem) + char('0' + digit));
        }
        return suffixes;
    }();
    return s_Suffixes.at(static_cast<size_t>(index));
}

void GameDataManager::Awake()
{
    // An instance that KeepFirst turns down is left without tables or initial state.
    if (gamesingleton::KeepFirst(s_Instance, this))
        InitializeState();
}

void GameDataManager::InitializeState()
{
    IsMusicFadingOut = false;
    SelectedArea = 1;
    SelectedLevel = String::New("");
    AuxLevelText = String::New("");
    ControlsShown = true;
    MenuShown = false;
    PendingNotices.clear();
    AddLevelRecords();
    BuildUnlockList();
    const core::string generation = VornaEngine::iOS::Device::GetGenerationName(VornaEngine::iOS::Device::GetGeneration());
    // A substring test: a generation name that merely contains the text also selects reduced
    // quality.
    ReducedQuality = generation.find(ProgressNames::kReducedQualityDevices) != core::string::npos;
    ApplyDebugSwitches();
}

// Record k of the designer's sixty under the k-th level key (areas 1–6, levels 1–10), then the
// training's under its own and each special level's under its scene's name.
void GameDataManager::AddLevelRecords()
{
    m_LevelsByKey.clear();
    // The cached flag keys derive from the level table and must be dropped with it.
    // CountCompletedChallenges rebuilds them only when their number differs, so it would not
    // notice changed keys in a table of the same length.
    m_FlagKeys.clear();
    for (int32_t k = 0; k < kLevelCount; ++k)
    {
        // A missing record still gets its key, with a null record. That keeps the regular levels
        // at positions 0 to kLevelCount - 1, which the later loops rely on.
        LevelRecord* record = nullptr;
        if (levels && k < levels->GetLength())
            record = static_cast<LevelRecord*>(levels->GetRef(k));
        // For k = 23 the key is that of area 23 / 10 + 1 = 3, level 23 % 10 + 1 = 4.
        m_LevelsByKey.emplace_back(LevelKey(k / kLevelsPerArea + 1, k % kLevelsPerArea + 1), record);
    }
    // Added behind the regular levels, as are the special ones, so a key lookup finds them but the
    // counts leave them out.
    if (trainingLevel)
        m_LevelsByKey.emplace_back(LevelKey(ProgressNames::kTrainingArea, ProgressNames::kTrainingLevel), trainingLevel);
    for (int32_t k = 0; specialLevels && k < specialLevels->GetLength(); ++k)
        if (auto* record = static_cast<LevelRecord*>(specialLevels->GetRef(k)); record != nullptr && record->sceneName)
            m_LevelsByKey.emplace_back(String::ToUTF8(record->sceneName.Get()), record);
}

void GameDataManager::ApplyDebugSwitches()
{
    // Switch number → key, tested in this order.
    struct DebugSwitch
    {
        int32_t number;
        const char* key;
    };
    static const DebugSwitch kSwitches[] = {
        {2, ProgressNames::kDebugTiltControls}, {3, ProgressNames::kDebugStickControls}, {4, ProgressNames::kDebugControlOptions},
        {1, ProgressNames::kDebugKey1},         {12, "rider5_open"},                       {14, "bike4_open"},
        {13, "rider4_open"},                    {5, "rider3_open"},                        {6, ProgressNames::kDebugKey5},
        {7, ProgressNames::kUnlockArea2},       {8, ProgressNames::kUnlockArea3},          {9, ProgressNames::kUnlockArea4},
        {10, ProgressNames::kUnlockArea5},      {11, ProgressNames::kUnlockArea6},
    };
    // Switches only ever set keys: turning one off later does not clear what an earlier start
    // stored.
    for (const DebugSwitch& debugSwitch : kSwitches)
    {
        // The numbers start at 1 and the array at 0. An array shorter than the table simply leaves
        // the higher switches off.
        if (debugUnlocks && debugSwitch.number <= debugUnlocks->GetLength() && debugUnlocks->At<bool>(debugSwitch.number - 1))
            gamedatamanager::SetCloudFlag(debugSwitch.key);
    }
}

void GameDataManager::Start()
{
    for (std::vector<core::string>& list : m_AreaLevels)
        list.clear();
    // The sixty levels only: a special level shares its area's numbers but is no level of its list.
    for (size_t k = 0; k < std::min(size_t(kLevelCount), m_LevelsByKey.size()); ++k)
    {
        const auto& [key, record] = m_LevelsByKey[k];
        // The record's own areaNumber picks the list, not the area in its key: a record in the
        // slot of area 3 whose areaNumber is 5 is listed under area 5 with its area 3 key. Empty
        // slots and numbers out of range are left out.
        if (record && record->areaNumber >= 1 && record->areaNumber <= kAreaCount)
            m_AreaLevels[record->areaNumber - 1].push_back(key);
    }
}

void GameDataManager::LoadOptions()
{
    // Options come from the plain preferences, not from CloudPrefs, so they stay with the device.
    // An option never stored reads 0 and is off.
    option1Enabled = VornaEngine::PlayerPrefs::GetInt(gamedatamanager::DataText(ProgressNames::kOption1).Get(), 0) == 1;
    option2Enabled = VornaEngine::PlayerPrefs::GetInt(gamedatamanager::DataText(ProgressNames::kOption2).Get(), 0) == 1;
    option3Enabled = VornaEngine::PlayerPrefs::GetInt(gamedatamanager::DataText(ProgressNames::kOption3).Get(), 0) == 1;
}

Ref<Array> GameDataManager::GetLevelList(int32_t area)
{
    // Any area outside 1–5 selects the last list, so 0 or 9 gives the same levels as the last area
    // instead of an index out of range.
    const int32_t list = area >= 1 && area <= 5 ? area : kAreaCount;
    return gamedatamanager::KeyArray(m_AreaLevels[list - 1]);
}

Ref<Array> GameDataManager::GetAreaList()
{
    return GetLevelList(AreaIndex);
}

// Never answers null: an unknown key, or one whose slot is empty, yields a blank record that is
// not added to the table.
Ref<LevelRecord> GameDataManager::MakeLevelRecord(String* key)
{
    Ref<LevelRecord> record = FindLevelRecord(key);
    return record ? record : Managed::New<LevelRecord>();
}

Ref<LevelRecord> GameDataManager::FindLevelRecord(String* key)
{
    const core::string text = String::ToUTF8(key);
    // The first equal key wins, so a special level whose scene name equals an earlier key could
    // not be reached. Null can mean an unknown key or a known one without a record.
    for (const auto& [levelKey, record] : m_LevelsByKey)
    {
        if (levelKey == text)
            return record;
    }
    return nullptr;
}

Ref<LevelRecord> GameDataManager::SetCurrentLevel(String* key)
{
    CurrentLevelData = MakeLevelRecord(key);
    return CurrentLevelData;
}

Ref<LevelRecord> GameDataManager::PlayLevel(String* key, int32_t area)
{
    // The area is stored as the caller gives it and is not compared with the record's areaNumber;
    // GetAreaList follows this value, GetCurrentLevelArea the record's.
    ActiveLevelKey = key;
    AreaIndex = area;
    return SetCurrentLevel(key);
}

int32_t GameDataManager::GetCurrentLevelArea()
{
    // Needs a level chosen before through SetCurrentLevel or PlayLevel, as CurrentLevelData is
    // used without a null check.
    return CurrentLevelData->areaNumber;
}

int32_t GameDataManager::CountCompletedChallenges()
{
    GameDataManager* instance = GetInstance();
    if (instance == nullptr)
        return 0;
    // The sixty levels' flags only: the training's lessons unlock nothing.
    const size_t levels = std::min(size_t(kLevelCount), instance->m_LevelsByKey.size());
    std::vector<std::array<Ref<String>, kFlagsPerLevel>>& keys = instance->m_FlagKeys;
    // The key strings are built on the first call and reused, since one count reads sixty levels
    // times twelve flags, 720 keys. Only the keys are kept; the values are read each time, so a
    // flag just set is counted at once.
    if (keys.size() != levels)
    {
        keys.resize(levels);
        for (size_t k = 0; k < levels; ++k)
            for (int32_t flag = 0; flag < kFlagsPerLevel; ++flag)
                keys[k][size_t(flag)] = gamedatamanager::DataText(instance->m_LevelsByKey[k].first + FlagSuffix(flag));
    }
    int32_t count = 0;
    for (const std::array<Ref<String>, kFlagsPerLevel>& level : keys)
        for (const Ref<String>& key : level)
            if (CloudPrefs::GetInt(key.Get()) == 1)
                ++count;
    return count;
}

// Tells whether a level adds to CountCompletedChallenges, by searching the same leading part of
// the table. The training and special levels lie beyond it.
bool GameDataManager::IsCountedLevel(String* key)
{
    GameDataManager* instance = GetInstance();
    if (instance == nullptr || key == nullptr)
        return false;
    const core::string text = String::ToUTF8(key);
    const size_t levels = std::min(size_t(kLevelCount), instance->m_LevelsByKey.size());
    for (size_t k = 0; k < levels; ++k)
        if (instance->m_LevelsByKey[k].first == text)
            return true;
    return false;
}

int32_t GameDataManager::LevelCompletionPercent(String* key)
{
    // Single precision, truncated toward zero.
    const float percent = float(gamedatamanager::CountLevelFlags(String::ToUTF8(key))) / 12.0f * 100.0f;
    // Seven flags give 7 / 12 × 100 = 58.33, so 58. Eleven give 91, and only all twelve reach 100.
    return static_cast<int32_t>(percent);
}

// Goes by the area in the level keys, not by the records' areaNumber, so it needs no instance. The
// highest result is 10 levels × 12 flags = 120.
int32_t GameDataManager::CountAreaChallenges(int32_t area)
{
    int32_t count = 0;
    for (int32_t level = 1; level <= kLevelsPerArea; ++level)
        count += gamedatamanager::CountLevelFlags(LevelKey(area, level));
    return count;
}

int32_t GameDataManager::GetAreaCompletionPercent(int32_t area)
{
    // Dividing by 12 and multiplying by 10 is the percentage of those 120 flags: 30 set flags give
    // 30 / 12 × 10 = 25, and 119 give 99.
    const float percent = float(CountAreaChallenges(area)) / 12.0f * 10.0f;
    return static_cast<int32_t>(percent);
}

// How many flags are still missing for an unlock: with 20 required and 12 set it answers 8. The
// result is not limited at zero, so 25 set give -5. An unknown key answers 0, the same as a
// requirement met exactly.
int32_t GameDataManager::CountStillNeeded(String* key)
{
    GameDataManager* instance = GetInstance();
    if (instance == nullptr)
        return 0;
    const core::string text = String::ToUTF8(key);
    int32_t result = 0;
    for (const Ref<UnlockEntry>& entry : instance->m_Unlocks)
    {
        if (String::ToUTF8(entry->key.Get()) == text)
            result = entry->requiredCount - CountCompletedChallenges();
    }
    return result;
}

// Takes the entries over in the order of kUnlocks. Both text terms are composed from the unlock's
// key, so a renamed key needs matching terms.
void GameDataManager::BuildUnlockList()
{
    m_Unlocks.clear();
    for (const ProgressNames::UnlockName& unlock : ProgressNames::kUnlocks)
    {
        Ref<UnlockEntry> entry = Managed::New<UnlockEntry>();
        entry->key = String::New(unlock.key);
        entry->requiredCount = unlock.requiredCount;
        entry->titleTerm = gamedatamanager::DataText(core::string(ProgressNames::kUnlockTermPrefix) + unlock.key + ProgressNames::kUnlockTitleSuffix);
        entry->textTerm = gamedatamanager::DataText(core::string(ProgressNames::kUnlockTermPrefix) + unlock.key + ProgressNames::kUnlockTextSuffix);
        m_Unlocks.push_back(entry);
    }
}

void GameDataManager::DebugCompleteAll()
{
    VornaEngine::Debug::LogMessage(String::New(ProgressNames::kDebugCompleteAll).Get());
    if (GameDataManager* instance = GetInstance())
    {
        // Covers the whole table, the training and special levels included, although
        // CountCompletedChallenges counts only the regular ones.
        for (const auto& entry : instance->m_LevelsByKey)
        {
            for (int32_t flag = 0; flag < kFlagsPerLevel; ++flag)
                CloudPrefs::SetInt(gamedatamanager::DataText(entry.first + FlagSuffix(flag)).Get(), 1);
        }
    }
    // Outside the instance check, so the areas and control schemes are unlocked even when no level
    // table exists.
    for (const char* key : {ProgressNames::kUnlockArea2, ProgressNames::kUnlockArea3, ProgressNames::kUnlockArea4,
                            ProgressNames::kUnlockArea5, ProgressNames::kUnlockArea6, ProgressNames::kDebugTiltControls,
                            ProgressNames::kDebugStickControls})
        gamedatamanager::SetCloudFlag(key);
}

VORNA_CLASS_BEGIN(GameDataManager, "", "GameDataManager", GetGameAssembly, Managed::kClassPublic)
    c.Static("Instance", &Self::s_Instance);
    VORNA_FIELD(debugUnlocks).Public().Type(Managed::ClassOf<bool>::Get().GetArrayClass());
    VORNA_FIELD(option1Enabled).Public();
    VORNA_FIELD(option2Enabled).Public();
    VORNA_FIELD(option3Enabled).Public();
    VORNA_FIELD(menuColors).Public();
    VORNA_FIELD(defaultArea).Public();
    VORNA_FIELD(defaultLevel).Public();
    VORNA_FIELD(characterOrder).Public().Type(Managed::ClassOf<int32_t>::Get().GetArrayClass());
    VORNA_FIELD(levels).Public().Type(Managed::ClassOf<LevelRecord>::Get().GetArrayClass());
    VORNA_FIELD(trainingLevel).Public();
    VORNA_FIELD(specialLevels).Public().Type(Managed::ClassOf<LevelRecord>::Get().GetArrayClass());
    VORNA_FIELD(appearanceSetup).Public();
    VORNA_FIELD(defaultBikeColors).Public();
    // State that changes while the game runs, registered without Public, unlike the settings
    // above. The level and unlock tables are not registered at all; InitializeState rebuilds them.
    VORNA_FIELD(returnSceneName);
    VORNA_FIELD(StateObject01);
    VORNA_FIELD(SelectedLevel);
    VORNA_FIELD(AuxLevelText);
    VORNA_FIELD(CurrentLevelData);
    VORNA_FIELD(ActiveLevelKey);
    VORNA_FIELD(showCurve).Public();
    VORNA_FIELD(hideCurve).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(LoadOptions);
    VORNA_METHOD(GetAreaList);
    VORNA_METHOD(GetLevelList);
    VORNA_METHOD(MakeLevelRecord);
    VORNA_METHOD(FindLevelRecord);
    VORNA_METHOD(SetCurrentLevel);
    VORNA_METHOD(PlayLevel);
    VORNA_METHOD(GetCurrentLevelArea);
    VORNA_METHOD(CountCompletedChallenges);
    VORNA_METHOD(IsCountedLevel);
    VORNA_METHOD(LevelCompletionPercent);
    VORNA_METHOD(CountAreaChallenges);
    VORNA_METHOD(GetAreaCompletionPercent);
    VORNA_METHOD(CountStillNeeded);
    VORNA_METHOD(BuildUnlockList);
    VORNA_METHOD(DebugCompleteAll);
VORNA_CLASS_END
