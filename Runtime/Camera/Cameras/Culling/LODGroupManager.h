// Level-of-detail selection: a table of group records, the global bias and maximum level, and
// one state per camera holding each group's shown-level mask and fade. Masks are 16 bits wide so
// that an eight-level group's faded-out mark (bit 8) survives from one update to the next.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

enum : uint32_t
{
    kMaxLODLevels = 8,
    // Fade words with the sign bit: negative zero is the percentage fade, these the animated one.
    kLODFadeWordPercentage = 0x80000000u,
    kLODFadeWordAnimated = 0x80000001u,
    kLODFadeWordAnimatedBothWays = 0x80000003u,
};

struct LODGroupRecord
{
    Vector3f referencePosition{0.0f, 0.0f, 0.0f};
    float levelZeroLowerBound = 0.0f;
    // At or beyond it the group is culled.
    float cullLimit = 0.0f;
    int32_t levelCount = 0;
    // Level i is used while the metric is below limit i.
    float limits[kMaxLODLevels] = {};
    // A positive float is a cross-fade band width below the limit; else see the constants above.
    uint32_t fadeWords[kMaxLODLevels] = {};
    int32_t forcedMask = 0;
};

struct LODCameraParameters
{
    bool orthographic = false;
    Vector3f position{0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
};

struct LODSelection
{
    const uint16_t* masks = nullptr;
    const float* fades = nullptr;
    uint32_t count = 0;
};

class LODGroupManager
{
public:
    static constexpr float kCrossFadeDuration = 0.5f;
    static constexpr double kRecomputeInterval = 0.001;

    LODGroupManager();
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    uint32_t GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(uint32_t index) { m_ManagerIndex = index; }
    float GetLODBias() const { return m_LODBias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetLODBiasAndMaximumLevel(float bias, int32_t maximumLevel);

    // Group records for engine code and tests; indices start at 1 (record 0 is a placeholder)
    // and a removed index is handed out again. Every camera state follows the table's length.
    uint32_t AddGroup(const LODGroupRecord& record);
    bool UpdateGroup(uint32_t index, const LODGroupRecord& record);
    bool RemoveGroup(uint32_t index);
    uint32_t GetGroupCount() const { return uint32_t(m_Records.size()); }

    // Recomputes the camera's state when more than a millisecond has passed since the last time.
    LODSelection UpdateCamera(const LODCameraParameters& parameters, const void* camera, float timeStep, double now);
    void RemoveCamera(const void* camera);
    // States not updated for the cross-fade duration go.
    void RemoveStaleCameraStates(double now);
    uint32_t GetCameraStateCount() const { return uint32_t(m_CameraStates.size()); }

private:
    struct CameraState;
    CameraState* FindState(const void* camera) const;
    void Recompute(CameraState& state, const LODCameraParameters& parameters, float timeStep) const;

    uint32_t m_ManagerIndex = 0;
    dynamic_array<LODGroupRecord> m_Records;
    dynamic_array<uint32_t> m_FreeRecords;
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;
    dynamic_array<CameraState*> m_CameraStates;
};

// The node fade of a renderer whose level mask is rendererMask in the given group.
float CalculateLODFade(uint32_t groupIndex, uint32_t rendererMask, const uint16_t* masks, const float* fades);

struct QualitySettingsHooks;
// The quality level's LOD bias and maximum level go to the global manager.
void FillLODQualitySettingsHooks(QualitySettingsHooks& hooks);

// The global manager (null before start-up and after shutdown).
LODGroupManager* GetLODGroupManager();
// Entry i is manager i; the global one is entry 0.
void GetLODManagersForCamera(dynamic_array<LODGroupManager*>& managers);

// A group's levels as renderers see them: which renderer instance IDs each level shows.
struct LODGroup
{
    uint32_t groupIndex = 0;
    dynamic_array<int32_t> levelRenderers[kMaxLODLevels];
    int32_t levelCount = 0;
    dynamic_array<int32_t> renderers;

    uint32_t GetRendererLODMask(int32_t rendererInstanceID) const;
    // Swaps the last entry into its place.
    void RemoveRenderer(int32_t rendererInstanceID);
};
