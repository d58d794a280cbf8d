/*
 * Keeps an ordered list of quality levels and the index of the current one, and hands that level's
 * values to other systems. Levels come from a load, which also upgrades older data, or from a
 * built-in table on reset; the consistency check repairs ranges and the index. Waking and choosing
 * a level both end in ApplyLevel, which pushes values through one shared table of optional hooks,
 * so the hooks have to be set before anything reaches their owners. The asynchronous upload
 * instead pulls its budget from the current record through a registered callback.
 */
#include "Runtime/Mesh/QualitySettings.h"

#include <algorithm>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
// Indexed by built-in level. The strings also serve as field names when version 3 or older data is
// read, so changing one breaks loading of that data.
constexpr const char* kBuiltinLevelNames[QualitySettings::kBuiltinLevelCount] = {
    "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic",
};
constexpr int32_t kGoodLevel = 3;
constexpr int32_t kFantasticLevel = 5;

// Borrowed, not owned, and null until set; each use tests both the table and the single hook it
// calls.
const QualitySettingsHooks* s_Hooks = nullptr;

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings, s_QualitySettingsTransfer);

// The asynchronous upload reads the current level's budget each frame.
void ReadAsyncUploadSettings(int32_t& timeSliceMs, int32_t& bufferSizeMB)
{
    // Without a manager both outputs keep the values the caller put in.
    if (QualitySettings* settings = GetQualitySettingsUnchecked())
    {
        timeSliceMs = settings->GetCurrent().asyncUploadTimeSlice;
        bufferSizeMB = settings->GetCurrent().asyncUploadBufferSize;
    }
}

void InitializeQualitySettingsClass()
{
    RegisterObjectTransferFunctions(QualitySettings::kClassID, &s_QualitySettingsTransfer);
    SetAsyncUploadSettingsSource(&ReadAsyncUploadSettings);
}

// Undoes both registrations, so neither the transfer table nor the upload queue keeps a pointer
// into this class after cleanup.
void CleanupQualitySettingsClass()
{
    RegisterObjectTransferFunctions(QualitySettings::kClassID, nullptr);
    SetAsyncUploadSettingsSource(nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(QualitySettings, &InitializeQualitySettingsClass, nullptr, &CleanupQualitySettingsClass)

void SetQualitySettingsHooks(const QualitySettingsHooks* hooks)
{
    s_Hooks = hooks;
}

// The level list starts empty, so GetCurrent answers its default record until a reset or a load
// fills the list.
QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_StrippedMaximumLODLevel(0), m_CurrentQuality(0)
{
}

QualitySettings::~QualitySettings() = default;

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    // The three tests nest: version 4 data passes just the first, version 3 the first two, and
    // version 2 or older all three, so the upgrade steps below add up.
    const bool storedDefaultQualities = transfer.IsVersionSmallerOrEqual(4);
    const bool storedNamedLevels = transfer.IsVersionSmallerOrEqual(3);
    const bool storedWithoutProjection = transfer.IsVersionSmallerOrEqual(2);

    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kFieldMetaDontAnimate);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kFieldMetaDontAnimate);

    // Older data kept one default level per platform; the phone's is the one that counts.
    if (storedDefaultQualities)
    {
        int32_t standaloneQuality = 3;
        int32_t webPlayerQuality = 3;
        int32_t mobileQuality = 2;
        transfer.Transfer(standaloneQuality, "m_DefaultStandaloneQuality");
        transfer.Transfer(webPlayerQuality, "m_DefaultWebPlayerQuality");
        transfer.Transfer(mobileQuality, "m_DefaultMobileQuality");
        // This value does not survive: the next line replaces it with the mobile default. The
        // transfer is there to go through the old field.
        transfer.Transfer(m_CurrentQuality, "m_EditorQuality");
        m_CurrentQuality = mobileQuality;
        // Names are given by position, which makes sense just for a list of exactly six; a list of
        // another length keeps the names it has.
        if (m_QualitySettings.size() == size_t(kBuiltinLevelCount))
        {
            for (int32_t i = 0; i < kBuiltinLevelCount; ++i)
                m_QualitySettings[size_t(i)].name = kBuiltinLevelNames[i];
        }
    }

    // Even older data stored the six levels as fields named after them.
    if (storedNamedLevels)
    {
        // Each old level is read over its built-in counterpart, so a field the transfer leaves
        // alone keeps the built-in value rather than the plain record's.
        std::vector<QualitySetting> levels = BuildDefaultLevels();
        for (int32_t i = 0; i < kBuiltinLevelCount; ++i)
        {
            QualitySetting& level = levels[size_t(i)];
            transfer.Transfer(level, kBuiltinLevelNames[i]);
            // Data of version 2 or older gets projection 0 here, because the record's own initial
            // value of 1 would otherwise stand.
            if (storedWithoutProjection)
                level.shadowProjection = 0;
        }
        // Replaces whatever the m_QualitySettings transfer above put in the list.
        m_QualitySettings = std::move(levels);
    }

    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

// Copies one table row into each record. Fields without a column keep the record's own initial
// values, for example shadowProjection 1 and maximumLODLevel 0. Row 3, "Good", gives 2 pixel
// lights, 2 shadow cascades and a shadow distance of 40.
std::vector<QualitySetting> QualitySettings::BuildDefaultLevels()
{
    struct LevelValues
    {
        int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
        float shadowDistance;
        int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
        bool softParticles, softVegetation, realtimeReflectionProbes, billboardsFaceCameraPosition;
        float lodBias;
        int32_t particleRaycastBudget;
    };
    // Values are matched to LevelValues by position, so a reordered or inserted member needs the
    // same change in each row.
    static constexpr LevelValues kLevels[kBuiltinLevelCount] = {
        {0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, false, false, 0.3f, 4},
        {0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, false, false, 0.4f, 16},
        {1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 1, false, false, false, false, 0.7f, 64},
        {2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, true, true, 1.0f, 256},
        {3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, true, true, 1.5f, 1024},
        {4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, true, true, 2.0f, 4096},
    };

    std::vector<QualitySetting> levels(static_cast<size_t>(kBuiltinLevelCount));
    for (int32_t i = 0; i < kBuiltinLevelCount; ++i)
    {
        const LevelValues& values = kLevels[i];
        QualitySetting& level = levels[size_t(i)];
        level.name = kBuiltinLevelNames[i];
        level.pixelLightCount = values.pixelLightCount;
        level.shadows = values.shadows;
        level.shadowResolution = values.shadowResolution;
        level.shadowCascades = values.shadowCascades;
        level.shadowDistance = values.shadowDistance;
        level.blendWeights = values.blendWeights;
        level.textureQuality = values.textureQuality;
        level.anisotropicTextures = values.anisotropicTextures;
        level.antiAliasing = values.antiAliasing;
        level.vSyncCount = values.vSyncCount;
        level.softParticles = values.softParticles;
        level.softVegetation = values.softVegetation;
        level.realtimeReflectionProbes = values.realtimeReflectionProbes;
        level.billboardsFaceCameraPosition = values.billboardsFaceCameraPosition;
        level.lodBias = values.lodBias;
        level.particleRaycastBudget = values.particleRaycastBudget;
    }
    return levels;
}

// Selects index 5, the last of the six levels just built. The hooks are not called here; that
// waits for AwakeFromLoad or a level change.
void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = BuildDefaultLevels();
    m_CurrentQuality = kFantasticLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // The list is filled before the index is clamped. An empty list gets a single "Good" level,
    // and the current index then becomes 0 whatever it was.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(BuildDefaultLevels()[size_t(kGoodLevel)]);
    for (QualitySetting& level : m_QualitySettings)
        level.Clamp();
    m_CurrentQuality = ClampLevel(m_CurrentQuality);
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A level kept in the preferences wins over the loaded one, which serves as the default. The
    // preference may date from a longer list, hence the clamp: a saved 5 with three levels gives
    // 2.
    int32_t level = m_CurrentQuality;
    if (s_Hooks != nullptr && s_Hooks->getPreferenceInt != nullptr)
        level = s_Hooks->getPreferenceInt(kPreferenceKey, m_CurrentQuality);
    m_CurrentQuality = ClampLevel(level);
    // There is no previous level at this point, and passing false means that waking does not ask
    // for the screen to be set up again.
    ApplyLevel(-1, false);
}

int32_t QualitySettings::ClampLevel(int32_t level) const
{
    // For an empty list last is -1, so a level of 4 first drops to -1 and is then raised to 0. The
    // lower bound has to be applied after the upper one for this to work.
    const int32_t last = GetLevelCount() - 1;
    if (level > last)
        level = last;
    return level < 0 ? 0 : level;
}

void QualitySettings::SetQualityLevel(int32_t level, bool applyExpensiveChanges)
{
    // Taken before the index is overwritten, since ApplyLevel compares the old and new levels. The
    // clamped index is what gets stored, so stepping up from the last level stores the last level
    // again.
    const int32_t previous = m_CurrentQuality;
    m_CurrentQuality = ClampLevel(level);
    if (s_Hooks != nullptr && s_Hooks->setPreferenceInt != nullptr)
        s_Hooks->setPreferenceInt(kPreferenceKey, m_CurrentQuality);
    ApplyLevel(previous, applyExpensiveChanges);
}

void QualitySettings::ApplyLevel(int32_t previousLevel, bool applyExpensiveChanges)
{
    if (m_QualitySettings.empty() || s_Hooks == nullptr)
        return;
    const QualitySetting& level = GetCurrent();
    if (s_Hooks->setAnisoFilteringMode != nullptr)
        s_Hooks->setAnisoFilteringMode(level.anisotropicTextures);
    if (s_Hooks->setGlobalMipSkip != nullptr)
        s_Hooks->setGlobalMipSkip(level.textureQuality);

    // The larger number wins: a level asking for 0 in a build stripped up to 2 pushes 2. While the
    // world is not playing, the level's own value is pushed.
    int32_t maximumLODLevel = level.maximumLODLevel;
    // Levels stripped from the build must not be selected in the player.
    if (IsWorldPlaying())
        maximumLODLevel = std::max(maximumLODLevel, m_StrippedMaximumLODLevel);
    if (s_Hooks->setLODBiasAndMaximumLevel != nullptr)
        s_Hooks->setLODBiasAndMaximumLevel(level.lodBias, maximumLODLevel);

    if (!applyExpensiveChanges || s_Hooks->requestCurrentResolution == nullptr)
        return;
    // Without a valid previous level there is nothing to compare with: set the screen up again.
    const bool previousValid = previousLevel >= 0 && previousLevel < GetLevelCount();
    // The validity test comes first, so an invalid index is not used on the list. Among the
    // built-in levels, going from 1 to 2 changes vSyncCount from 0 to 1 and triggers the request;
    // going from 2 to 3 changes neither field and does not.
    if (!previousValid || m_QualitySettings[size_t(previousLevel)].antiAliasing != level.antiAliasing ||
        m_QualitySettings[size_t(previousLevel)].vSyncCount != level.vSyncCount)
        s_Hooks->requestCurrentResolution();
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const QualitySetting s_DefaultLevel;
    if (m_QualitySettings.empty())
        return s_DefaultLevel;
    // m_CurrentQuality is public and the list can shrink, so the index is clamped again on
    // reading.
    return m_QualitySettings[size_t(ClampLevel(m_CurrentQuality))];
}

// Copies the names in list order, so a position in the result is also the level index
// SetQualityLevel takes.
std::vector<core::string> QualitySettings::GetNames() const
{
    std::vector<core::string> names;
    names.reserve(m_QualitySettings.size());
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

void QualitySettings::SetShadowDistance(float distance)
{
    if (m_QualitySettings.empty())
        return;
    // Changes the record of the current level, so the distance stays with that level and is back
    // in use when it is selected again. Nothing is pushed or stored in the preferences; readers
    // see it through GetCurrent.
    m_QualitySettings[size_t(ClampLevel(m_CurrentQuality))].shadowDistance = distance >= 0.0f ? distance : 0.0f;
}

QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsUnchecked();
}

QualitySettings* GetQualitySettingsUnchecked()
{
    return static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettingsSlot));
}

float GetCurrentQualityShadowDistance()
{
    return GetQualitySettings().GetCurrent().shadowDistance;
}
