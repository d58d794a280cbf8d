/*
 * Fits a box around a game object's proxy-volume renderers, lays a grid over it and writes
 * interpolated light-probe SH into one of two volume textures. UpdateBounds settles the box and
 * its matrix, UpdateResolution derives cell counts from that box, EnsureTextures matches both
 * textures to the counts, and UpdateCoefficients fills one; they must run in that order, as the
 * later steps read members the earlier ones set. UpdateCoefficients also leaves the sampled box
 * for FillProbeVolumeRecord, which describes the result to the draws.
 */
#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace proxyvolume
{
constexpr uint32_t kHideFlags = 61;
constexpr int32_t kFilterBilinear = 1;
constexpr int32_t kWrapClamp = 1;
constexpr uint32_t kLightProbeUsageProxyVolume = 2;

// Infinity on all three axes marks an unset size; one finite component is enough to count as set.
bool IsUnset(const Vector3f& size)
{
    const float infinity = std::numeric_limits<float>::infinity();
    return size.x == infinity && size.y == infinity && size.z == infinity;
}

// Renderers that ask for a proxy volume, in the game object and its active descendants.
template<typename Visit>
void ForEachVolumeRenderer(GameObject& gameObject, const Visit& visit)
{
    // An inactive object ends the descent here, so its children are skipped too.
    if (!gameObject.IsActive())
        return;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vorna::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFromClassID(Renderer::kClassID))
            continue;
        Renderer& renderer = static_cast<Renderer&>(component);
        if (renderer.m_RenderData.GetLightProbeUsage() == kLightProbeUsageProxyVolume)
            visit(renderer);
    }
    if (Transform* transform = gameObject.QueryComponent<Transform>())
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
            ForEachVolumeRenderer(transform->GetChild(i).GetGameObject(), visit);
}

// The renderers' box, world or in the volume's space; false without a counted renderer.
bool RendererBounds(GameObject& gameObject, bool world, const Matrix4x4f& worldToLocal, AABB& out)
{
    // When nothing is counted, out keeps the caller's box, which is how UpdateBounds gets its
    // unit-box fallback.
    bool any = false;
    ForEachVolumeRenderer(gameObject, [&](Renderer& renderer) {
        AABB box;
        if (world)
            renderer.GetWorldAABB(box);
        else
            renderer.GetLocalAABB(box);
        // A box with practically no size is skipped, so an empty renderer cannot pull the bounds
        // towards its position.
        if (SqrMagnitude(box.m_Extent) <= 1.1920929e-7f)
            return;
        if (!world)
        {
            // Goes straight from renderer space to volume space; a world-aligned box in between
            // would grow under rotation.
            Matrix4x4f localToVolume;
            MultiplyMatrices3x4(worldToLocal, renderer.m_RenderData.localToWorld, localToVolume);
            box = TransformAABB(box, localToVolume);
        }
        // The first counted box replaces the fallback instead of growing it.
        if (!any)
            out = box;
        else
            out.Encapsulate(box);
        any = true;
    });
    return any;
}

// The first proxy-volume renderer of a depth-first walk remembers the tetrahedron to start from.
int32_t FindTetrahedronHint(GameObject& gameObject)
{
    int32_t hint = -1;
    ForEachVolumeRenderer(gameObject, [&hint](Renderer& renderer) {
        // A stored hint of -1 counts as none, so a later enabled renderer can still supply one.
        if (hint == -1 && renderer.GetEnabled())
            hint = renderer.m_RenderData.lightProbeHint;
    });
    return hint;
}

// One grid cell: its world-space sample point and one texel index per colour channel, counted in
// texels of four floats.
struct CoefficientProbe
{
    Vector3f position;
    uint32_t texels[3];
};

// Shared by the jobs of one refresh. They only read it, and the texels they write through pixels
// are distinct per cell, so no lock is needed.
struct CoefficientJobs
{
    LightingInputs inputs;
    int32_t hint = -1;
    const CoefficientProbe* probes = nullptr;
    uint32_t count = 0;
    float* pixels = nullptr;
    bool textureFormat6 = false;
};

void CoefficientJob(void* userData, uint32_t index)
{
    const CoefficientJobs& jobs = *static_cast<const CoefficientJobs*>(userData);
    // A private copy passed from cell to cell: consecutive cells are mostly neighbours, so the
    // last tetrahedron is a near start for the next walk.
    int32_t hint = jobs.hint;
    // With 100 cells, job 1 covers 64 to 99: its end of 128 is cut to the count.
    const uint32_t end = std::min(jobs.count, (index + 1) * uint32_t(kProxyVolumeProbesPerJob));
    for (uint32_t i = index * uint32_t(kProxyVolumeProbesPerJob); i < end; ++i)
    {
        const CoefficientProbe& probe = jobs.probes[i];
        LightProbeSample sample;
        InterpolateLightProbes(jobs.inputs, probe.position, hint, sample);
        hint = sample.tetrahedronIndex;
        SphericalHarmonicsL2 sh;
        ComputeProbeSH(jobs.inputs, sample, sh);
        for (int32_t channel = 0; channel < 3; ++channel)
        {
            const float* k = sh.sh + channel * SphericalHarmonicsL2::kCoefficientCount;
            float* texel = jobs.pixels + size_t(probe.texels[channel]) * 4u;
            // Of the channel's second-order terms just k[6] is used, folded into the constant;
            // k[1] to k[3] are stored unchanged.
            const float constant = k[0] - k[6];
            if (jobs.textureFormat6)
            {
                texel[0] = k[3], texel[1] = k[1], texel[2] = k[2], texel[3] = constant;
            }
            else
            {
                texel[0] = constant, texel[1] = k[3], texel[2] = k[1], texel[3] = k[2];
            }
        }
    }
}
} // namespace proxyvolume

int32_t NearestPowerOfTwoResolution(int32_t n)
{
    if (n <= 1)
        return 1;
    int32_t lower = 1;
    while (lower * 2 <= n)
        lower *= 2;
    const int32_t upper = lower == n ? n : lower * 2;
    // 5 is 1 from 4 and 3 from 8, giving 4; 6 is 2 from both, and the tie goes up to 8. For an
    // exact power both bounds equal n.
    return n - lower < upper - n ? lower : upper;
}

LightProbeProxyVolume::LightProbeProxyVolume()
{
    const float infinity = std::numeric_limits<float>::infinity();
    m_CustomBoundsSize = Vector3f(infinity, infinity, infinity);
    m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    m_SamplingBounds = m_LocalBounds;
}

LightProbeProxyVolume::~LightProbeProxyVolume()
{
    for (PPtr<Texture3D>& slot : m_CoefficientTextures)
        if (Texture3D* texture = slot.Get())
            DestroySingleObject(texture);
}

void LightProbeProxyVolume::UpdateBounds()
{
    using namespace proxyvolume;
    Transform& transform = *m_GameObject->QueryComponent<Transform>();
    const Matrix4x4f worldToLocal = transform.GetWorldToLocalMatrix();
    // Runs until the size is finite, so later renderer changes leave the custom bounds alone. With
    // no counted renderer they become a unit cube at the volume's origin.
    if (m_BoundsMode == kProxyVolumeBoundsCustom && IsUnset(m_CustomBoundsSize))
    {
        AABB box(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        RendererBounds(*m_GameObject, false, worldToLocal, box);
        m_CustomBoundsSize = box.m_Extent * 2.0f;
        m_CustomBoundsCenter = box.m_Center;
    }
    // The custom box is centred on zero; its real centre goes into m_ObjectToWorld below.
    if (m_BoundsMode == kProxyVolumeBoundsCustom)
        m_LocalBounds = AABB(Vector3f(0, 0, 0), m_CustomBoundsSize * 0.5f);
    else
    {
        const bool world = m_BoundsMode == kProxyVolumeBoundsWorld;
        AABB box(world ? transform.GetPosition() : Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        RendererBounds(*m_GameObject, world, worldToLocal, box);
        m_LocalBounds = box;
    }
    // World-mode bounds are already in world space, so the identity stays.
    m_ObjectToWorld = Matrix4x4f::identity;
    if (m_BoundsMode != kProxyVolumeBoundsWorld)
    {
        m_ObjectToWorld = transform.GetLocalToWorldMatrix();
        if (m_BoundsMode == kProxyVolumeBoundsCustom)
            m_ObjectToWorld.Translate(m_CustomBoundsCenter);
    }
    const AABB worldBounds = TransformAABB(m_LocalBounds, m_ObjectToWorld);
    // Comparing world boxes catches both movement and size changes, but marks just automatic
    // volumes.
    if (m_RefreshMode == kProxyVolumeRefreshAutomatic && !(worldBounds == m_WorldBounds))
        m_Dirty = true;
    m_WorldBounds = worldBounds;
}

void LightProbeProxyVolume::UpdateResolution()
{
    Vector3f size = m_LocalBounds.m_Extent * 2.0f;
    // World-mode bounds already include scale. The other modes measure in local units, so the
    // object's scale is applied, without its sign for mirrored objects.
    if (m_BoundsMode != kProxyVolumeBoundsWorld)
    {
        const Vector3f scale = m_GameObject->QueryComponent<Transform>()->GetLocalScale();
        size = Vector3f(size.x * std::fabs(scale.x), size.y * std::fabs(scale.y), size.z * std::fabs(scale.z));
    }
    const float density = std::clamp(m_ProbeDensity, 0.01f, 1.0f);
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        int32_t n = 0;
        // Length times density is rounded to a whole number, then to a power of two: length 10 at
        // density 0.5 gives 5, then 4. Custom counts skip the power-of-two step but are at least
        // 1.
        if (m_ResolutionMode != 0)
            n = std::max(m_CustomResolution[axis], 1);
        else
            n = NearestPowerOfTwoResolution(int32_t((&size.x)[axis] * density + 0.5f));
        if (m_RefreshMode == kProxyVolumeRefreshAutomatic && n != m_Resolution[axis])
            m_Dirty = true;
        m_Resolution[axis] = std::min(n, int32_t(kProxyVolumeMaxResolution));
    }
}

Texture3D* LightProbeProxyVolume::CreateVolumeTexture(MemoryLabel label)
{
    Texture3D* texture = static_cast<Texture3D*>(Object::Produce(Texture3D::kClassID, 0, label, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return texture;
}

void LightProbeProxyVolume::EnsureTextures()
{
    using namespace proxyvolume;
    // A row holds four blocks of cells side by side, so a resolution of 4 gives width 16.
    // UpdateCoefficients writes the first three blocks, one per colour channel.
    const int32_t width = 4 * m_Resolution[0];
    for (PPtr<Texture3D>& slot : m_CoefficientTextures)
    {
        Texture3D* texture = slot.Get();
        if (texture != nullptr && (texture->GetDataWidth() != width || texture->GetDataHeight() != m_Resolution[1] ||
                                   texture->GetSliceCount() != m_Resolution[2]))
        {
            DestroySingleObject(texture);
            texture = nullptr;
        }
        if (texture != nullptr)
            continue;
        texture = CreateVolumeTexture(kMemBaseObject);
        if (!texture->Allocate(width, m_Resolution[1], m_Resolution[2], kTexFormatARGBFloat, false))
        {
            // A failed allocation leaves the slot empty; UpdateCoefficients then returns early and
            // the record gets its defaults.
            DestroySingleObject(texture);
            slot = PPtr<Texture3D>();
            continue;
        }
        texture->SetName("LPPV_SHCoefficients");
        texture->SetHideFlags(kHideFlags);
        // Stored only: the upload pushes them once the device texture exists.
        texture->GetSettings().m_FilterMode = kFilterBilinear;
        texture->GetSettings().m_WrapMode = kWrapClamp;
        // The grid is rewritten in place at every refresh.
        texture->SetIsReadable(true);
        slot = PPtr<Texture3D>(texture);
    }
}

Texture3D* LightProbeProxyVolume::GetCurrentTexture() const
{
    return m_CoefficientTextures[m_CurrentTexture & 1].Get();
}

void LightProbeProxyVolume::UpdateCoefficients(bool textureFormat6)
{
    using namespace proxyvolume;
    // Flips before writing, so the pixels go to the texture that was not current until now.
    m_CurrentTexture ^= 1;
    Texture3D* texture = GetCurrentTexture();
    if (texture == nullptr || texture->GetPixelMemory() == nullptr)
        return;
    CoefficientJobs jobs;
    jobs.inputs.Init(GetLightmapSettings(), GetRenderSettings());
    jobs.hint = FindTetrahedronHint(*m_GameObject);
    jobs.textureFormat6 = textureFormat6;
    jobs.pixels = reinterpret_cast<float*>(texture->GetPixelMemory());

    Vector3f extents = m_LocalBounds.m_Extent;
    const int32_t* n = m_Resolution;
    // In face mode the box is widened so that the outermost cell centres land on the original
    // faces. With 4 cells and extent 3 it becomes 4, cells are 2 wide and their centres sit at -3,
    // -1, 1 and 3. A single cell stays in the middle, which also avoids dividing by zero.
    if (m_ProbePositionMode == 0)
        for (int32_t axis = 0; axis < 3; ++axis)
            (&extents.x)[axis] *= n[axis] > 1 ? float(n[axis]) / float(n[axis] - 1) : 1.0f;
    m_SamplingBounds = AABB(m_LocalBounds.m_Center, extents);
    const Vector3f min = m_SamplingBounds.GetMin();
    const bool local = m_BoundsMode != kProxyVolumeBoundsWorld;

    dynamic_array<CoefficientProbe> probes(kMemTempJobAlloc);
    // Left uninitialised because the loops below write the position and three texels of every
    // entry.
    probes.resize_uninitialized(size_t(n[0]) * size_t(n[1]) * size_t(n[2]));
    const uint32_t row = 4u * uint32_t(n[0]);
    size_t i = 0;
    for (int32_t z = 0; z < n[2]; ++z)
        for (int32_t y = 0; y < n[1]; ++y)
            for (int32_t x = 0; x < n[0]; ++x, ++i)
            {
                Vector3f p(min.x + (float(x) + 0.5f) * 2.0f * extents.x / float(n[0]),
                           min.y + (float(y) + 0.5f) * 2.0f * extents.y / float(n[1]),
                           min.z + (float(z) + 0.5f) * 2.0f * extents.z / float(n[2]));
                CoefficientProbe& probe = probes[i];
                probe.position = local ? m_ObjectToWorld.MultiplyPoint3(p) : p;
                // In a 4x4x4 grid row is 16, so cell (1, 2, 0) has base 33 and its channels use
                // texels 33, 37 and 41.
                const uint32_t base = uint32_t(x) + row * uint32_t(y) + row * uint32_t(n[1]) * uint32_t(z);
                for (uint32_t band = 0; band < 3; ++band)
                    probe.texels[band] = base + band * uint32_t(n[0]);
            }
    jobs.probes = probes.data();
    jobs.count = uint32_t(probes.size());
    // Rounds up so that a partly filled last job is not lost.
    const uint32_t jobCount = (jobs.count + kProxyVolumeProbesPerJob - 1) / kProxyVolumeProbesPerJob;
    if (IsMainJobSystemCreated())
    {
        JobFence fence;
        ScheduleJobForEach(fence, &CoefficientJob, &jobs, jobCount, nullptr);
        // The jobs read jobs and probes from this stack frame, so it must not return before they
        // finish.
        JobFence::Sync(fence);
    }
    else
        for (uint32_t job = 0; job < jobCount; ++job)
            CoefficientJob(&jobs, job);
}

void LightProbeProxyVolume::FillProbeVolumeRecord(ProbeVolumeRecord& record) const
{
    const Texture3D* texture = GetCurrentTexture();
    if (texture == nullptr)
    {
        record.SetDefaults();
        return;
    }
    record.texture = texture->GetTextureID();
    record.value = texture->GetTexelSize().x;
    // Hands over the box the grid was sampled in, widened in face mode, so that lookups line up
    // with the cell centres.
    record.centre = m_SamplingBounds.m_Center;
    record.extents = m_SamplingBounds.m_Extent;
    record.worldToObject = m_GameObject->QueryComponent<Transform>()->GetWorldToLocalMatrix();
    if (m_BoundsMode == kProxyVolumeBoundsCustom)
    {
        // Undoes the custom centre after the world-to-local step, the reverse of the Translate in
        // UpdateBounds: the custom centre maps to the origin.
        Matrix4x4f shift;
        shift.SetTranslate(-m_CustomBoundsCenter);
        Matrix4x4f worldToObject;
        MultiplyMatrices3x4(shift, record.worldToObject, worldToObject);
        record.worldToObject = worldToObject;
    }
    // True when centre and extents are in the volume's space, false when they are in world space.
    record.flag = m_BoundsMode != kProxyVolumeBoundsWorld;
}
