/*
 * Holds the probe's own accessors and the part of the manager that tracks enabled probes and turns
 * them into flat culling records. UpdateCullingData rebuilds the default slots and then one record
 * per cube or card probe, storing each probe's index so that SetProbeCullingTexture can later
 * patch that record alone. Adding or removing a probe changes only the list, and the records
 * follow at the next rebuild. The manager is a single instance reached through
 * GetReflectionProbes, which is null outside Create and Destroy.
 */
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace reflectionprobes
{
ReflectionProbes* s_Manager = nullptr;

TextureID TextureIDOr(const Texture* texture, TextureID fallback)
{
    return texture != nullptr ? texture->GetTextureID() : fallback;
}
} // namespace reflectionprobes

int32_t g_ReflectionProbeCaptureDepth = 0;

// Without a texture the intensity has no effect; otherwise the values depend on the texture's
// format, its sRGB flag and the intensity, so they must be recomputed whenever the texture
// changes.
Vector4f GetReflectionProbeDecodeValues(const Texture* texture, float intensity)
{
    if (texture == nullptr)
        return GetTextureDecodeValues(0, false);
    return GetTextureDecodeValuesForUsage(texture->GetLightmapFormat(), texture->GetActiveSRGBFlag() != 0, intensity);
}

// The probe owns its realtime texture and destroys it here; the baked and custom textures are left
// alone.
ReflectionProbe::~ReflectionProbe()
{
    if (RenderTexture* texture = realtimeTexture.Get())
        DestroySingleObject(texture);
}

Transform& ReflectionProbe::GetTransform() const
{
    // The result is dereferenced untested, so the probe's object must have a Transform.
    return *m_GameObject->QueryComponent<Transform>();
}

const char* ReflectionProbe::GetName() const
{
    return m_GameObject->GetName();
}

int32_t ReflectionProbe::GetInstanceID() const
{
    return m_GameObject->GetInstanceID();
}

// Returns an instance ID rather than a pointer, with 0 when there is nothing to show. Callers
// resolve it through PPtr and substitute a black texture when that yields null.
int32_t ReflectionProbe::GetTextureForMode() const
{
    switch (m_Mode)
    {
        case kReflectionProbeBaked:
            return m_BakedTexture;
        case kReflectionProbeCustom:
            return m_CustomTexture;
        case kReflectionProbeRealtime:
        {
            const RenderTexture* texture = realtimeTexture.Get();
            // The texture existing is not enough: until hasRealtimeTexture is set, the probe shows
            // the black cube instead.
            if (texture != nullptr && hasRealtimeTexture)
                return texture->GetInstanceID();
            const Cubemap* black = GetBlackCubeTexture();
            return black != nullptr ? black->GetInstanceID() : 0;
        }
        default:
            ErrorString(FormatString("Unknown probe mode: %d", m_Mode).c_str());
            return 0;
    }
}

Vector4f ReflectionProbe::GetDecodeValues() const
{
    return GetReflectionProbeDecodeValues(PPtr<Texture>(GetTextureForMode()).Get(), m_IntensityMultiplier);
}

Vector3f ReflectionProbe::GetBoxExtents() const
{
    // Negative sizes are accepted: a size of -4 gives an extent of 2, so the box never turns
    // inside out.
    return Vector3f(std::fabs(m_BoxSize.x), std::fabs(m_BoxSize.y), std::fabs(m_BoxSize.z)) * 0.5f;
}

Vector3f ReflectionProbe::GetBoxCenter() const
{
    // The offset is added along world axes, so rotating or scaling the object does not move the
    // box centre around it.
    return GetTransform().GetPosition() + m_BoxOffset;
}

ReflectionProbeCullingData::ReflectionProbeCullingData()
    : cubeBounds(kMemRenderer), cubeProbes(kMemRenderer), cardFrames(kMemRenderer), cardProbes(kMemRenderer)
{
}

// Copies the elements into this object's own arrays, so later rebuilds of the other one do not
// show here. Bounds must be copied along with their records because both are read with the same
// index.
void ReflectionProbeCullingData::CopyFrom(const ReflectionProbeCullingData& other)
{
    cubeBounds.assign(other.cubeBounds.begin(), other.cubeBounds.end());
    cubeProbes.assign(other.cubeProbes.begin(), other.cubeProbes.end());
    cardFrames.assign(other.cardFrames.begin(), other.cardFrames.end());
    cardProbes.assign(other.cardProbes.begin(), other.cardProbes.end());
    defaultProbes = other.defaultProbes;
}

ReflectionProbes::ReflectionProbes() : m_EnabledProbes(kMemDynamicArray), m_TexturePairs(kMemDynamicArray), m_ImmediateRequests(kMemRenderer) {}

ReflectionProbes::~ReflectionProbes()
{
    ReleaseFreeTexturePairs(false);
}

void ReflectionProbes::Create()
{
    using namespace reflectionprobes;
    // A repeated call changes nothing, which also keeps the scene callback from being registered
    // twice.
    if (s_Manager != nullptr)
        return;
    s_Manager = VORNA_NEW(ReflectionProbes, kMemRenderer)();
    GetEngineCallbackRegistry().activeSceneChanged.Register(&ReflectionProbes::OnActiveSceneChanged);
}

void ReflectionProbes::Destroy()
{
    using namespace reflectionprobes;
    // Unregistered before the delete, so that no scene change can reach a manager that is going
    // away.
    GetEngineCallbackRegistry().activeSceneChanged.Unregister(&ReflectionProbes::OnActiveSceneChanged);
    VORNA_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

ReflectionProbes* GetReflectionProbes()
{
    return reflectionprobes::s_Manager;
}

void ReflectionProbes::OnActiveSceneChanged(SceneRecord*, SceneRecord*)
{
    // Passes true where the destructor passes false.
    if (ReflectionProbes* manager = reflectionprobes::s_Manager)
        manager->ReleaseFreeTexturePairs(true);
}

// Adding a probe twice keeps one entry, so it cannot get two culling records. The list holds plain
// pointers, so a probe must be removed before its record is freed.
void ReflectionProbes::AddEnabledProbe(ReflectionProbe& probe)
{
    if (!IsEnabled(probe))
        m_EnabledProbes.push_back(&probe);
}

// Also works for a probe that is not in the list: its queued requests and its pending pair are
// still cleaned up.
void ReflectionProbes::RemoveEnabledProbe(ReflectionProbe& probe)
{
    ReflectionProbe** found = std::find(m_EnabledProbes.begin(), m_EnabledProbes.end(), &probe);
    if (found != m_EnabledProbes.end())
        m_EnabledProbes.erase(found);
    // Requests of a probe that left would run on a record its owner may free.
    m_ImmediateRequests.erase(std::remove_if(m_ImmediateRequests.begin(), m_ImmediateRequests.end(),
                                             [&probe](const ProbeRefreshRequest& r) { return r.probe == &probe; }),
                              m_ImmediateRequests.end());
    m_TimeSlicedRequests.erase(std::remove_if(m_TimeSlicedRequests.begin(), m_TimeSlicedRequests.end(),
                                              [&probe](const ProbeRefreshRequest& r) { return r.probe == &probe; }),
                               m_TimeSlicedRequests.end());
    // The pair goes back to the pool for other probes, and the pointer is cleared so that this
    // probe no longer refers to textures another one may take.
    if (probe.pendingPair != nullptr)
        probe.pendingPair->isFree = 1;
    probe.pendingPair = nullptr;
}

bool ReflectionProbes::IsEnabled(const ReflectionProbe& probe) const
{
    return std::find(m_EnabledProbes.begin(), m_EnabledProbes.end(), &probe) != m_EnabledProbes.end();
}

void ReflectionProbes::SetDefaultReflection(int32_t textureInstanceID, float intensity)
{
    m_DefaultTexture = textureInstanceID;
    m_DefaultIntensity = intensity;
    // Rebuilds at once, because the default slots live in the culling data and would otherwise
    // keep the old texture and intensity.
    UpdateCullingData();
}

Vector4f ReflectionProbes::GetDefaultDecodeValues(const Texture* texture) const
{
    return GetReflectionProbeDecodeValues(texture, m_DefaultIntensity);
}

// Rebuilds everything from the enabled list, so indices from an earlier rebuild are no longer
// valid; each cube or card probe gets its new one in the loop below.
void ReflectionProbes::UpdateCullingData()
{
    using namespace reflectionprobes;
    const size_t n = m_EnabledProbes.size();
    m_CullingData.cubeBounds.clear();
    m_CullingData.cubeProbes.clear();
    m_CullingData.cardFrames.clear();
    m_CullingData.cardProbes.clear();
    // Each array could receive every probe, so the full count is reserved in all of them and the
    // loop does not reallocate.
    m_CullingData.cubeBounds.reserve(n);
    m_CullingData.cubeProbes.reserve(n);
    m_CullingData.cardFrames.reserve(n);
    m_CullingData.cardProbes.reserve(n);

    const Texture* texture = PPtr<Texture>(m_DefaultTexture).Get();
    ReflectionProbeSlot slot;
    const float infinity = std::numeric_limits<float>::infinity();
    // The default reflection has no limits in space, hence the infinite box.
    slot.boxExtents = Vector3f(infinity, infinity, infinity);
    slot.texture = TextureIDOr(texture, GetBlackCubeTextureID());
    slot.hdrDecode = GetDefaultDecodeValues(texture);
    m_CullingData.defaultProbes = ReflectionProbeBlend();
    m_CullingData.defaultProbes.probes[0] = slot;
    // Both slots hold the default: the pair serves whole when no probe overlaps, and slot 1 alone
    // when just one does.
    m_CullingData.defaultProbes.probes[1] = slot;

    for (ReflectionProbe* probe : m_EnabledProbes)
    {
        // Cubes and cards are numbered separately, so a cube, a card and a cube get 0, 0 and 1.
        int32_t index = 0;
        if (probe->m_Type == kReflectionProbeCube)
        {
            index = int32_t(m_CullingData.cubeBounds.size());
            // Blank entries go in first, since UpdateProbeCullingRecord writes only to indices
            // that already exist.
            m_CullingData.cubeBounds.push_back(AABB());
            m_CullingData.cubeProbes.push_back(ReflectionProbeCubeRecord());
        }
        else if (probe->m_Type == kReflectionProbeCard)
        {
            index = int32_t(m_CullingData.cardFrames.size());
            m_CullingData.cardFrames.push_back(ReflectionProbeCardFrame());
            m_CullingData.cardProbes.push_back(ReflectionProbeCardRecord());
        }
        UpdateProbeCullingRecord(*probe, index);
    }
}

// Refreshes one record in place from the probe's current state. An index of -1 leaves both the
// record and the stored cullingIndex untouched.
void ReflectionProbes::UpdateProbeCullingRecord(ReflectionProbe& probe, int32_t index)
{
    if (index == -1)
        return;
    const Texture* texture = PPtr<Texture>(probe.GetTextureForMode()).Get();
    probe.cullingIndex = index;
    // A negative index turns into a huge size_t and fails this range test.
    if (probe.m_Type == kReflectionProbeCard && size_t(index) < m_CullingData.cardFrames.size())
    {
        const Transform& transform = probe.GetTransform();
        const Matrix4x4f frame = transform.GetLocalToWorldMatrixNoScale();
        const Vector3f scale = transform.GetLossyScale();
        m_CullingData.cardFrames[index] = ReflectionProbeCardFrame{frame.GetPosition(), frame.GetAxisZ()};
        ReflectionProbeCardRecord& record = m_CullingData.cardProbes[index];
        // The axis comes from a matrix without scale, so it is divided by the scale here: a scale
        // of 4 gives length 0.25, and a dot product with it measures in units of the card's size.
        // The floor of 0.01 turns a scale of 0 into a factor of 100 instead of a division by zero.
        record.right = frame.GetAxisX() * (1.0f / std::max(scale.x, 0.01f));
        record.up = frame.GetAxisY() * (1.0f / std::max(scale.y, 0.01f));
        record.texture = reflectionprobes::TextureIDOr(texture, GetBlackTextureID());
        record.hdrDecode = GetReflectionProbeDecodeValues(texture, probe.m_IntensityMultiplier);
    }
    else if (probe.m_Type == kReflectionProbeCube && size_t(index) < m_CullingData.cubeBounds.size())
    {
        m_CullingData.cubeBounds[index] = probe.GetBoxBounds();
        ReflectionProbeCubeRecord& record = m_CullingData.cubeProbes[index];
        record.texture = reflectionprobes::TextureIDOr(texture, GetBlackCubeTextureID());
        record.hdrDecode = GetReflectionProbeDecodeValues(texture, probe.m_IntensityMultiplier);
        record.position = probe.GetTransform().GetPosition();
        // Stored as a float because SlotOf packs it into the w of the slot's position.
        record.boxProjection = probe.m_BoxProjection ? 1.0f : 0.0f;
        record.importance = probe.m_Importance;
    }
}

// Swaps the texture in an existing record without a full rebuild; box, position and importance
// stay as they are. The change lasts until the next UpdateCullingData, which reads
// GetTextureForMode again.
void ReflectionProbes::SetProbeCullingTexture(ReflectionProbe& probe, const Texture* texture)
{
    const size_t index = size_t(probe.cullingIndex);
    const Vector4f decode = GetReflectionProbeDecodeValues(texture, probe.m_IntensityMultiplier);
    // A probe whose stored index is negative or past the end of its array is skipped silently.
    if (probe.m_Type == kReflectionProbeCard && probe.cullingIndex >= 0 && index < m_CullingData.cardProbes.size())
    {
        m_CullingData.cardProbes[index].texture = reflectionprobes::TextureIDOr(texture, GetBlackTextureID());
        m_CullingData.cardProbes[index].hdrDecode = decode;
    }
    else if (probe.m_Type == kReflectionProbeCube && probe.cullingIndex >= 0 && index < m_CullingData.cubeProbes.size())
    {
        // Texture and decode values change together, since the decode values fit only the texture
        // they were computed from. Cubes fall back to the black cube and cards to the plain black
        // texture.
        m_CullingData.cubeProbes[index].texture = reflectionprobes::TextureIDOr(texture, GetBlackCubeTextureID());
        m_CullingData.cubeProbes[index].hdrDecode = decode;
    }
}
