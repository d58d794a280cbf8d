// The project-wide manager of rendering quality: an ordered list of named levels and the index of
// the current one (manager-context slot 11). Consumers read the current level's fields whenever
// they need them; selecting a level stores its index in the player preferences and pushes the
// few parameters that live elsewhere to their owners.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Mesh/QualitySetting.h"

// The owners of what a level pushes elsewhere live above this module; each hook may be null
// (that owner does not exist, or the preferences store is absent).
struct QualitySettingsHooks
{
    // The integer preference under the key, else the default.
    int32_t (*getPreferenceInt)(const char* key, int32_t defaultValue);
    void (*setPreferenceInt)(const char* key, int32_t value);
    // The texture module ignores a mode or mip skip equal to the one it has.
    void (*setAnisoFilteringMode)(int32_t mode);
    void (*setGlobalMipSkip)(int32_t mipSkip);
    // Null while no LOD group manager exists.
    void (*setLODBiasAndMaximumLevel)(float bias, int32_t maximumLevel);
    // The screen asks for its current resolution again, so the surface is set up anew.
    void (*requestCurrentResolution)();
};
// The hooks must outlive their use; null removes them all.
void SetQualitySettingsHooks(const QualitySettingsHooks* hooks);

class QualitySettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager, 47)
public:
    static constexpr int32_t kSerializedVersion = 5;
    static constexpr int32_t kBuiltinLevelCount = 6;
    static constexpr const char* kPreferenceKey = "VornaGraphicsQuality";

    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic".
    static std::vector<QualitySetting> BuildDefaultLevels();

    // Clamps the level to the list, stores it in the preferences (on every call) and applies it.
    void SetQualityLevel(int32_t level, bool applyExpensiveChanges);
    void IncreaseLevel(bool applyExpensiveChanges) { SetQualityLevel(m_CurrentQuality + 1, applyExpensiveChanges); }
    void DecreaseLevel(bool applyExpensiveChanges) { SetQualityLevel(m_CurrentQuality - 1, applyExpensiveChanges); }
    // Pushes the current level's texture and LOD parameters to their owners; with expensive
    // changes the screen is set up again when anti-aliasing or vertical sync differ from the
    // previous level's (-1: no previous level).
    void ApplyLevel(int32_t previousLevel, bool applyExpensiveChanges);

    int32_t GetQualityLevel() const { return m_CurrentQuality; }
    int32_t GetLevelCount() const { return int32_t(m_QualitySettings.size()); }
    // The default record while the list is empty (before a reset or a load).
    const QualitySetting& GetCurrent() const;
    std::vector<core::string> GetNames() const;
    // Negative (and NaN) store 0.
    void SetShadowDistance(float distance);

    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel;
    int32_t m_CurrentQuality;

private:
    // 0 ... count - 1; 0 for an empty list.
    int32_t ClampLevel(int32_t level) const;
};

// The manager of slot 11; GetQualitySettingsUnchecked answers null when there is none.
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsUnchecked();
float GetCurrentQualityShadowDistance();
