/*
 * Chooses, for each camera and LOD group, which levels are drawn and how far a cross-fade has run.
 * UpdateCamera finds or creates the camera's state, sizes its arrays to the record list and, once
 * the recompute interval has passed, has Recompute turn distance and field of view into a metric
 * that SelectGroup compares with each record's limits. The previous mask and fade are inputs to
 * the next update, which is how animated fades progress. CalculateLODFade later combines a group's
 * result with the mask from GetRendererLODMask to give one renderer's fade value. Group indices
 * are shared by the records and every camera's arrays, so they stay fixed while a group exists.
 */
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Utilities/HandleTable.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

struct LODGroupManager::CameraState
{
    const void* camera = nullptr;
    // A new state is computed on its first update, however early the clock reads.
    double lastUpdate = -std::numeric_limits<double>::infinity();
    // Both arrays are indexed by group index. Bit i of a mask stands for level i, and the bit just
    // past the last level marks a group that is faded out. With two bits set, the fade is the
    // weight of the finer level.
    dynamic_array<uint16_t> masks{kMemRenderer};
    dynamic_array<float> fades{kMemRenderer};
};

namespace
{
enum : uint32_t
{
    // One past the last level and the out mark of an eight-level group.
    kLODCoarserMask = 0x1FF,
};

LODGroupManager* s_LODGroupManager = nullptr;
HandleTable* s_LODManagerHandles = nullptr;

void CreateLODGroupManager(void*)
{
    s_LODManagerHandles = VORNA_NEW(HandleTable, kMemRenderer)(kMemRenderer);
    s_LODGroupManager = VORNA_NEW(LODGroupManager, kMemRenderer)();
    // Entry 0 of the table is reserved, so subtracting one turns entry 1 into manager index 0, the
    // slot GetLODManagersForCamera fills.
    s_LODGroupManager->SetManagerIndex(s_LODManagerHandles->AllocateIndex() - 1);
}

void DestroyLODGroupManager(void*)
{
    // Both pointers are nulled after deletion because the quality hook and GetLODManagersForCamera
    // test them for null.
    VORNA_DELETE(s_LODGroupManager, kMemRenderer);
    s_LODGroupManager = nullptr;
    VORNA_DELETE(s_LODManagerHandles, kMemRenderer);
    s_LODManagerHandles = nullptr;
}

const InitCleanupPairRegistrar s_LODGroupManagerLifetime(&CreateLODGroupManager, &DestroyLODGroupManager, 0);

// Fade words hold either a mode value or the bit pattern of a float band width; copying the bytes
// reinterprets them without breaking aliasing rules.
float FadeWordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

bool IsAnimatedFadeWord(uint32_t word)
{
    return word == kLODFadeWordAnimated || word == kLODFadeWordAnimatedBothWays;
}

// Moves between the level bit and its neighbours over several updates; false when the previous
// mask is not one this fade starts from or continues.
bool AnimatedCrossFade(uint32_t word, uint32_t bit, uint32_t previous, float fade, float step, uint16_t& mask, float& outFade)
{
    // Without a positive step a fade could never finish, so the caller switches straight to the
    // level.
    if (step <= 0.0f)
        return false;
    const uint32_t finer = bit >> 1;
    if (word == kLODFadeWordAnimatedBothWays && finer != 0)
    {
        // Coming from the finer level, both are drawn and the fade falls from 1 to 0. For level 1
        // (bit 2) the mask goes 1, 3, 2.
        if (previous == finer)
        {
            mask = uint16_t(bit | finer);
            outFade = 1.0f;
            return true;
        }
        if (previous == (bit | finer))
        {
            const float next = fade - step;
            mask = uint16_t(next <= 0.0f ? bit : previous);
            outFade = next <= 0.0f ? 0.0f : next;
            return true;
        }
    }
    const uint32_t coarser = (bit << 1) & kLODCoarserMask;
    if (coarser == 0)
        return false;
    // Coming from the coarser level, or from the out mark when this is the last level, the fade
    // rises from 0 to 1 instead. A reversal halfway carries on from the current fade: mask 3 at
    // 0.6 heading back to level 0 climbs from 0.6.
    if (previous == coarser)
    {
        mask = uint16_t(bit | coarser);
        outFade = 0.0f;
        return true;
    }
    if (previous == (bit | coarser))
    {
        const float next = fade + step;
        mask = uint16_t(next >= 1.0f ? bit : previous);
        outFade = next >= 1.0f ? 0.0f : next;
        return true;
    }
    return false;
}

// Fades the last level out when its word is animated, otherwise drops the group at once. With
// three levels the mask goes 4, 12, 8. It settles on the out mark rather than 0 so that
// AnimatedCrossFade can recognise it as the coarser neighbour and fade the last level back in.
void SelectCulledGroup(const LODGroupRecord& record, float step, uint16_t& mask, float& fade)
{
    const int32_t n = record.levelCount;
    if (n <= 0 || !IsAnimatedFadeWord(record.fadeWords[n - 1]))
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    const uint32_t out = 1u << n;
    const uint32_t last = out >> 1;
    const uint32_t previous = mask;
    if (step > 0.0f && previous == last)
    {
        mask = uint16_t(last | out);
        fade = 1.0f;
        return;
    }
    if (step > 0.0f && previous == (last | out))
    {
        fade -= step;
        // Still fading: the mask already holds both bits, so only the fade changes.
        if (fade > 0.0f)
            return;
    }
    mask = uint16_t(out);
    fade = 0.0f;
}

// mask and fade hold the previous update's values on entry.
void SelectGroup(const LODGroupRecord& record, int32_t startLevel, uint32_t startBit, float metric, float step, uint16_t& mask,
                 float& fade)
{
    // A forced mask bypasses distance and culling, and may select several levels at once.
    if (record.forcedMask != 0)
    {
        mask = uint16_t(record.forcedMask & 0xFF);
        fade = 0.0f;
        return;
    }
    const int32_t n = record.levelCount < int32_t(kMaxLODLevels) ? record.levelCount : int32_t(kMaxLODLevels);
    // Also culls a group whose levels are all finer than the maximum LOD setting allows.
    if (n <= startLevel || record.cullLimit <= metric)
    {
        SelectCulledGroup(record, step, mask, fade);
        return;
    }
    int32_t level = startLevel;
    uint32_t bit = startBit;
    // Limits are upper bounds of the metric, and a metric equal to a limit moves on to the coarser
    // level. With limits 10, 20 and 40, a metric of 15 selects level 1, bit 2.
    while (level < n && record.limits[level] <= metric)
    {
        ++level;
        bit <<= 1;
    }
    // The metric lies past the last limit but short of cullLimit, so no level is drawn.
    if (level == n)
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    const float limit = record.limits[level];
    const uint32_t word = record.fadeWords[level];
    const float band = FadeWordAsFloat(word);
    // A float band blends into the next level just before the limit. With limit 20, band 4 and
    // metric 18, level 1 gives mask 6 and fade 0.5; at the last level the second bit is the out
    // mark, so the group fades to nothing.
    if ((word & kLODFadeWordPercentage) == 0 && band > 0.0f)
    {
        const bool inBand = limit - metric < band;
        mask = uint16_t(inBand ? (bit | bit << 1) : bit);
        fade = inBand ? (limit - metric) / band : 0.0f;
        return;
    }
    if (word == kLODFadeWordPercentage)
    {
        // The fade is the position within the level's range: from 10 to 20, a metric of 15 gives
        // 0.5. If the maximum LOD setting skipped finer levels, the metric can lie below this
        // lower bound and the fade turns negative, which CalculateLODFade raises to 0.
        const float lower = level > 0 ? record.limits[level - 1] : record.levelZeroLowerBound;
        mask = uint16_t(bit);
        fade = (metric - lower) / (limit - lower);
        return;
    }
    // Mask and fade are passed twice, by value as the previous state and by reference as the
    // result, so writing the result cannot disturb the tests. A previous mask of 0, as on a
    // camera's first update, matches no fade and switches directly.
    if (IsAnimatedFadeWord(word) && AnimatedCrossFade(word, bit, mask, fade, step, mask, fade))
        return;
    mask = uint16_t(bit);
    fade = 0.0f;
}

float ClampOpen(float v, float low, float high)
{
    return v < low ? low : (v > high ? high : v);
}
} // namespace

void FillLODQualitySettingsHooks(QualitySettingsHooks& hooks)
{
    hooks.setLODBiasAndMaximumLevel = [](float bias, int32_t maximumLevel) {
        if (s_LODGroupManager != nullptr)
            s_LODGroupManager->SetLODBiasAndMaximumLevel(bias, maximumLevel);
    };
}

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void GetLODManagersForCamera(dynamic_array<LODGroupManager*>& managers)
{
    // Entry 0 of the handle table is reserved, so its count is one more than the managers.
    const uint32_t count = s_LODManagerHandles != nullptr ? s_LODManagerHandles->GetEntryCount() - 1 : 0;
    managers.resize(count, nullptr);
    if (count > 0)
        managers[0] = s_LODGroupManager;
}

LODGroupManager::LODGroupManager() : m_Records(kMemRenderer), m_FreeRecords(kMemRenderer), m_CameraStates(kMemRenderer)
{
    // Occupies index 0, which AddGroup returns on refusal and which the update and removal calls
    // reject.
    m_Records.push_back(LODGroupRecord());
}

LODGroupManager::~LODGroupManager()
{
    for (CameraState* state : m_CameraStates)
        VORNA_DELETE(state, kMemRenderer);
}

void LODGroupManager::SetLODBiasAndMaximumLevel(float bias, int32_t maximumLevel)
{
    m_LODBias = bias;
    m_MaximumLODLevel = maximumLevel;
}

uint32_t LODGroupManager::AddGroup(const LODGroupRecord& record)
{
    // The level count indexes the record's limits and fade words during selection, so it is
    // bounded before the record is stored.
    if (record.levelCount < 0 || record.levelCount > int32_t(kMaxLODLevels))
    {
        ErrorString("An LOD group has between 0 and 8 levels.");
        return 0;
    }
    if (!m_FreeRecords.empty())
    {
        const uint32_t index = m_FreeRecords.back();
        m_FreeRecords.pop_back();
        m_Records[index] = record;
        return index;
    }
    m_Records.push_back(record);
    return uint32_t(m_Records.size() - 1);
}

bool LODGroupManager::UpdateGroup(uint32_t index, const LODGroupRecord& record)
{
    if (index == 0 || index >= m_Records.size() || record.levelCount < 0 || record.levelCount > int32_t(kMaxLODLevels))
    {
        ErrorString("No such LOD group, or more than 8 levels.");
        return false;
    }
    // Camera masks and fades are left as they were, so an animated fade can continue under the new
    // record.
    m_Records[index] = record;
    return true;
}

bool LODGroupManager::RemoveGroup(uint32_t index)
{
    if (index == 0 || index >= m_Records.size())
    {
        ErrorString("No such LOD group.");
        return false;
    }
    // The index stays so that renderers and camera states keep theirs; an empty record culls.
    m_Records[index] = LODGroupRecord();
    m_FreeRecords.push_back(index);
    // Clears the history so that a group reusing this index does not inherit a fade. A camera not
    // updated since the group was added may have shorter arrays, hence the size check.
    for (CameraState* state : m_CameraStates)
        if (index < state->masks.size())
        {
            state->masks[index] = 0;
            state->fades[index] = 0.0f;
        }
    return true;
}

LODGroupManager::CameraState* LODGroupManager::FindState(const void* camera) const
{
    for (CameraState* state : m_CameraStates)
        if (state->camera == camera)
            return state;
    return nullptr;
}

// The returned pointers refer to the state's own arrays: a later update of this camera may
// reallocate them, and removing the camera frees them.
LODSelection LODGroupManager::UpdateCamera(const LODCameraParameters& parameters, const void* camera, float timeStep, double now)
{
    CameraState* state = FindState(camera);
    if (state == nullptr)
    {
        state = VORNA_NEW(CameraState, kMemRenderer)();
        state->camera = camera;
        m_CameraStates.push_back(state);
    }
    // Done even when the recompute is skipped, so the arrays cover newly added groups, which read
    // as mask 0 until the next recompute.
    state->masks.resize(m_Records.size(), 0);
    state->fades.resize(m_Records.size(), 0.0f);
    if (now - state->lastUpdate > kRecomputeInterval)
    {
        Recompute(*state, parameters, timeStep);
        state->lastUpdate = now;
    }
    return LODSelection{state->masks.data(), state->fades.data(), uint32_t(state->masks.size())};
}

void LODGroupManager::Recompute(CameraState& state, const LODCameraParameters& parameters, float timeStep) const
{
    state.fades[0] = 0.0f;
    // Dividing degrees by 360 rather than 180 gives the half angle in radians.
    const float b = parameters.orthographic ? parameters.orthographicSize
                                            : std::tan(parameters.fieldOfView * 3.14159265f / 360.0f);
    // The metric is the view height at the group's distance, divided by the bias. A 90 degree view
    // gives b = 1, so at bias 1 a group 10 away measures 20; bias 2 halves that to 10 and keeps
    // finer levels for longer. In orthographic views distance plays no part.
    const float c = 2.0f * b / m_LODBias;
    const int32_t start = m_MaximumLODLevel;
    // From start level 8 upwards every group is culled before the bit is used; the fixed 128 only
    // keeps the shift in range.
    const uint32_t startBit = start < int32_t(kMaxLODLevels) ? 1u << (start > 0 ? start : 0) : 128u;
    const float step = timeStep / kCrossFadeDuration;
    // Read once into locals: the stores to the masks and fades could otherwise alias the
    // parameters and the records, which the loop would read again for every group.
    const bool orthographic = parameters.orthographic;
    const Vector3f position = parameters.position;
    const int32_t startLevel = start > 0 ? start : 0;
    const LODGroupRecord* records = m_Records.data();
    uint16_t* masks = state.masks.data();
    float* fades = state.fades.data();
    const size_t count = m_Records.size();
    for (size_t i = 1; i < count; ++i)
    {
        const LODGroupRecord& record = records[i];
        const float metric = orthographic ? c : c * Magnitude(position - record.referencePosition);
        SelectGroup(record, startLevel, startBit, metric, step, masks[i], fades[i]);
    }
}

void LODGroupManager::RemoveCamera(const void* camera)
{
    for (size_t i = 0; i < m_CameraStates.size(); ++i)
        if (m_CameraStates[i]->camera == camera)
        {
            VORNA_DELETE(m_CameraStates[i], kMemRenderer);
            m_CameraStates.erase_swap_back(m_CameraStates.begin() + i);
            return;
        }
}

void LODGroupManager::RemoveStaleCameraStates(double now)
{
    for (size_t i = 0; i < m_CameraStates.size();)
    {
        // A camera that returns after its state is dropped starts with empty masks, so its levels
        // appear without a fade. The index does not advance after an erase because the last state
        // has moved into this slot.
        if (now - m_CameraStates[i]->lastUpdate > kCrossFadeDuration)
        {
            VORNA_DELETE(m_CameraStates[i], kMemRenderer);
            m_CameraStates.erase_swap_back(m_CameraStates.begin() + i);
        }
        else
            ++i;
    }
}

// Returns 0 for no fade, a negative value for the percentage mode of a single level, and a value
// strictly between 0 and 1 during a cross-fade.
float CalculateLODFade(uint32_t groupIndex, uint32_t rendererMask, const uint16_t* masks, const float* fades)
{
    if (rendererMask == 0 || masks == nullptr)
        return 0.0f;
    const uint32_t mask = masks[groupIndex];
    const float fade = fades[groupIndex];
    const int32_t bits = __builtin_popcount(mask);
    if (bits == 1)
        return fade < 0.0f ? 0.0f : -fade;
    // A renderer belonging to both fading levels stays fully drawn. An empty mask also ends here,
    // as do forced masks of three or more levels.
    if ((rendererMask & mask) == mask || bits >= 3)
        return 0.0f;
    // Isolates the lowest set bit, the finer level. For mask 6 and fade 0.3, a renderer in level 1
    // gets 0.3 and one in level 2 gets 0.7.
    const uint32_t finer = mask & (0u - mask);
    const float v = (rendererMask & finer) != 0 ? fade : 1.0f - fade;
    // The two sides of a cross-fade are told apart by being below or above one half.
    return v <= 0.5f ? ClampOpen(v, 0.0001f, 0.4999f) : ClampOpen(v, 0.5001f, 0.9999f);
}

// A renderer listed in several levels collects a bit for each, so levels 0 and 1 give 3; one
// listed in none gives 0, which CalculateLODFade treats as not fading.
uint32_t LODGroup::GetRendererLODMask(int32_t rendererInstanceID) const
{
    uint32_t mask = 0;
    for (int32_t level = 0; level < levelCount && level < int32_t(kMaxLODLevels); ++level)
        for (int32_t id : levelRenderers[level])
            if (id == rendererInstanceID)
                mask |= 1u << level;
    return mask;
}

void LODGroup::RemoveRenderer(int32_t rendererInstanceID)
{
    for (size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i] == rendererInstanceID)
        {
            // Moves the last entry into the gap, so the order of the list is not kept.
            renderers.erase_swap_back(renderers.begin() + i);
            return;
        }
}
