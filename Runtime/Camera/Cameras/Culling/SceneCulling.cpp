/*
 * Decides which renderer nodes a camera sees and which of them cast shadows for a light. The
 * filters pass a list of node indices along, and those that narrow it do so in place and keep its
 * order. For the camera, ScheduleSceneCullingJobs starts jobs for each scene part that has nodes;
 * a job runs layer, level-of-detail, plane and distance tests on its range, and a combine step
 * joins the ranges and frees the job data. The caster filters share one candidate test and add a
 * test by light type. Jobs keep the addresses of the parameters and output, so both must outlive
 * them.
 */
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Jobs/JobFenceList.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"

// Tests the box corner furthest along the normal, found by adding the extents weighted by the
// normal's absolute components. Only when that corner is behind the plane is the whole box
// outside: a center 3 behind with an extent of 2 gives -1 and is outside, while a center 2 behind
// gives 0 and is not.
bool IsBoxOutsidePlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    const Vector3f& e = box.m_Extent;
    return Dot(n, box.m_Center) + plane.distance + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z < 0.0f;
}

// Sums the squared gap per axis between the center and the box, with 0 where the center lies
// within the box's span. A gap of 2 on one axis gives 4, so radius 3 intersects. Touching does not
// count, and a zero radius never intersects.
bool DoesSphereIntersectBox(const Sphere& sphere, const AABB& box)
{
    const Vector3f minimum = box.GetMin(), maximum = box.GetMax();
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float c = sphere.center[axis];
        const float d = c < minimum[axis] ? minimum[axis] - c : (c > maximum[axis] ? c - maximum[axis] : 0.0f);
        squared += d * d;
    }
    return squared < sphere.radius * sphere.radius;
}

// The tests that need no bounds. Layer and renderer come first, then the level of detail, which
// needs the node's manager and group to be present in this camera's selections; a node pointing
// outside them is culled.
bool IsNodeCullingCandidate(const RendererSceneNode& node, const SceneCullingParameters& parameters)
{
    if ((parameters.cullingMask & (1u << (node.layer & 31u))) == 0 || node.renderer == nullptr || node.pendingRemoval != 0)
        return false;
    // A zero mask marks a node that belongs to no level and is shown whatever the selections hold.
    if (node.lodMask == 0)
        return true;
    if (node.lodManager >= parameters.lodManagerCount || parameters.lodSelections == nullptr)
        return false;
    const LODSelection& selection = parameters.lodSelections[node.lodManager];
    // One shared bit is enough: a node used by levels 0 and 1 has mask 3 and is kept when the
    // group currently shows level 1, mask 2.
    return selection.masks != nullptr && node.lodGroupIndex < selection.count &&
           (uint32_t(selection.masks[node.lodGroupIndex]) & uint32_t(node.lodMask)) != 0;
}

// The spherical and planar distance rules shared by the camera's and the casters' layer tests.
static bool SceneCullingWithinLayerDistance(const AABB& bounds, float distance, bool spherical, const Vector3f& position,
                                            const Vector3f& planeNormal, float planeOffset)
{
    // Measures to the box's center only, so size is ignored. At distance 50, a box centered 55
    // away with extent 10 is dropped here, while the planar rule keeps it if its near side lies 45
    // deep.
    if (spherical)
        return SqrMagnitude(bounds.m_Center - position) <= distance * distance;
    Plane plane;
    plane.normal = planeNormal;
    plane.distance = distance + planeOffset;
    return !IsBoxOutsidePlane(bounds, plane);
}

// A distance of zero means the layer has no limit, and so does a mode that is neither planar nor
// spherical.
bool IsWithinLayerCullDistance(const RendererSceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[node.layer & 31u];
    if (distance == 0.0f || (parameters.layerCullMode != kLayerCullPlanar && parameters.layerCullMode != kLayerCullSpherical))
        return true;
    return SceneCullingWithinLayerDistance(bounds, distance, parameters.layerCullMode == kLayerCullSpherical, parameters.position,
                                           parameters.layerFarPlaneNormal, 0.0f);
}

// Starts the index list: writes absolute node indices, not offsets from start, so the later
// filters can look up the list directly. out needs room for count entries.
int32_t CullNodesByLayerAndLOD(const ScenePartList& list, uint32_t start, uint32_t count, const SceneCullingParameters& parameters,
                               int32_t* out)
{
    int32_t kept = 0;
    for (uint32_t i = start; i < start + count; ++i)
        if (IsNodeCullingCandidate(list.nodes[i], parameters))
            out[kept++] = int32_t(i);
    return kept;
}

// Keeps the boxes that pass the planes and returns how many remain at the front of indices. Having
// no planes keeps the whole list.
int32_t CullNodesByPlanes(const AABB* bounds, int32_t* indices, int32_t count, const Plane* planes, int32_t planeCount)
{
    // Planes are packed in fours and the size is rounded up, so 6 planes take (6 + 3) / 4 = 2
    // groups. Planes beyond the maximum are ignored, which can keep extra nodes but never drops
    // one.
    OptimizedPlanes groups[(kSceneCullingMaxPlanes + 3) / 4];
    const int32_t padded = PrepareOptimizedPlanes(planes, planeCount < kSceneCullingMaxPlanes ? planeCount : kSceneCullingMaxPlanes, groups);
    if (padded == 0)
        return count;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (IntersectAABBOptimizedPlanes(bounds[indices[i]], groups, padded))
            indices[kept++] = indices[i];
    return kept;
}

int32_t CullNodesByLayerDistance(const ScenePartList& list, int32_t* indices, int32_t count, const SceneCullingParameters& parameters)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (IsWithinLayerCullDistance(list.nodes[indices[i]], list.bounds[indices[i]], parameters))
            indices[kept++] = indices[i];
    return kept;
}

// Joins the candidate and distance tests for an index list that already exists. It does not look
// at planes, so that test has to happen separately.
int32_t CullNodesByLayerAndDistance(const ScenePartList& list, int32_t* indices, int32_t count, const SceneCullingParameters& parameters)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const RendererSceneNode& node = list.nodes[indices[i]];
        if (IsNodeCullingCandidate(node, parameters) && IsWithinLayerCullDistance(node, list.bounds[indices[i]], parameters))
            indices[kept++] = indices[i];
    }
    return kept;
}

// Applies the caster rules that hold for any light type. It reads neither lodMask nor
// pendingRemoval, so the indices must come from a list already filtered for those.
bool IsShadowCasterCandidate(const RendererSceneNode& node, const AABB& bounds, const ShadowCasterCullingRecord& record)
{
    // Must stay first, since the tests below read the renderer's data.
    if (node.renderer == nullptr)
        return false;
    const RendererRenderData& data = node.renderer->m_RenderData;
    if ((data.GetFlags() & kRendererShadowCastingMask) == 0)
        return false;
    if (record.excludeLightmappedCasters && data.lightmapIndex != kNoLightmap)
        return false;
    if ((record.lightCullingMask & (1u << (node.layer & 31u))) == 0)
        return false;
    const float distance = record.layerShadowCullDistances[node.layer & 31u];
    // As for the camera, zero means no limit, but the distances and the plane are the record's
    // own.
    return distance == 0.0f || SceneCullingWithinLayerDistance(bounds, distance, record.layerCullSpherical, record.cameraPosition,
                                                               record.layerPlaneNormal, record.layerPlaneOffset);
}

// Keeps the casters that also pass the light-type test.
template<class Test>
static int32_t SceneCullingFilterCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record,
                                         Test test)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const RendererSceneNode& node = list.nodes[indices[i]];
        const AABB& bounds = list.bounds[indices[i]];
        // The light test runs second, so it may rely on a non-null renderer, as the spot test
        // does.
        if (IsShadowCasterCandidate(node, bounds, record) && test(node, bounds))
            indices[kept++] = indices[i];
    }
    return kept;
}

// Adds no test of the light's volume, so it keeps casters wherever they are; the caller must have
// narrowed the list if that matters.
int32_t CullShadowCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record)
{
    return SceneCullingFilterCasters(list, indices, count, record, [](const RendererSceneNode&, const AABB&) { return true; });
}

int32_t CullPointLightShadowCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record)
{
    return SceneCullingFilterCasters(list, indices, count, record,
                                     [&](const RendererSceneNode&, const AABB& bounds) { return DoesSphereIntersectBox(record.lightSphere, bounds); });
}

int32_t CullSpotLightShadowCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record)
{
    return SceneCullingFilterCasters(list, indices, count, record, [&](const RendererSceneNode& node, const AABB& bounds) {
        // The cheap test on world bounds comes first and spares most of the matrix work for
        // casters far from the light.
        if (!IntersectAABBFrustum(bounds, record.lightFrustumPlanes))
            return false;
        // Multiplying the light's clip matrix by localToWorld gives planes in the renderer's own
        // space, where its local box is tight. A thin box 10 long turned by 45 degrees has world
        // bounds of about 7 by 7, which can touch the cone although the box itself does not.
        Matrix4x4f lightFromLocal = record.lightClipMatrix;
        lightFromLocal.Multiply(node.renderer->m_RenderData.localToWorld);
        Plane localPlanes[kFrustumPlaneCount];
        ExtractFrustumPlanes(lightFromLocal, localPlanes);
        return IntersectAABBFrustum(node.renderer->m_RenderData.localAABB, localPlanes);
    });
}

// Records the result as one bit per sphere, so several plane sets can share the state bytes.
// Without clearOutside, bits from earlier calls survive and the results add up; with it, the bit
// reflects this call alone. For bit 2, a state of 1 becomes 3 inside and returns to 1 outside. A
// sphere that just touches a plane counts as inside, and so does any sphere when there are no
// planes.
void CullSpheresByPlanes(const Sphere* spheres, uint32_t count, const Plane* planes, int32_t planeCount, uint8_t* states, uint8_t bit,
                         bool clearOutside)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        bool inside = true;
        for (int32_t p = 0; p < planeCount && inside; ++p)
            inside = planes[p].GetDistanceToPoint(spheres[i].center) >= -spheres[i].radius;
        if (inside)
            states[i] = uint8_t(states[i] | bit);
        else if (clearOutside)
            states[i] = uint8_t(states[i] & ~bit);
    }
}

bool IsWithinShadowRange(const ShadowRangeData& data, const AABB& box)
{
    if (!data.useSphere)
        return !IsBoxOutsidePlane(box, data.rangePlane);
    // The center check is a shortcut that avoids the box test. It uses the squared radius and the
    // box test the plain one, so the two fields must agree.
    return SqrMagnitude(box.m_Center - data.sphereCenter) < data.sphereRadiusSquared ||
           DoesSphereIntersectBox(Sphere(data.sphereCenter, data.sphereRadius), box);
}

// Range 0 already sits at the front, and later ranges move down behind it. The ranges must be in
// ascending order, so that copying forward does not overwrite unread entries. With starts 0 and 8
// and counts 3 and 2, slots 8 and 9 move to 3 and 4 and the result is 5. No ranges give 0.
uint32_t CompactCulledRanges(int32_t* indices, const JobRange* ranges, uint32_t rangeCount)
{
    uint64_t total = rangeCount > 0 ? ranges[0].count : 0;
    for (uint32_t r = 1; r < rangeCount; ++r)
    {
        const JobRange& range = ranges[r];
        for (uint64_t i = 0; i < range.count; ++i)
            indices[total + i] = indices[range.start + i];
        total += range.count;
    }
    return uint32_t(total);
}

namespace
{
// One scene part's culling: its list, where its survivors go, and its job ranges.
struct SceneCullingJobData
{
    // Points to the caller's parameters, which must stay unchanged until the jobs are done.
    const SceneCullingParameters* parameters;
    ScenePartList list;
    int32_t listIndex;
    VisibleNodeList* output;
    JobRange ranges[kSceneCullingMaxRanges];
    uint32_t rangeCount;
};

// Filters one range into its own stretch of the shared index array, so ranges need no locks. Each
// step sees only the survivors of the one before, with the bounds tests after the cheap layer and
// level-of-detail check.
void CullSceneNodeRange(void* userData, uint32_t rangeIndex)
{
    SceneCullingJobData& data = *static_cast<SceneCullingJobData*>(userData);
    const SceneCullingParameters& parameters = *data.parameters;
    JobRange& range = data.ranges[rangeIndex];
    // Offset by the range's start, so output->indices needs room for as many entries as the part
    // has nodes.
    int32_t* indices = data.output->indices + range.start;
    int32_t count = CullNodesByLayerAndLOD(data.list, uint32_t(range.start), uint32_t(range.count), parameters, indices);
    count = CullNodesByPlanes(data.list.bounds, indices, count, parameters.cullingPlanes, parameters.cullingPlaneCount);
    count = CullNodesByLayerDistance(data.list, indices, count, parameters);
    if (parameters.customCull != nullptr)
        parameters.customCull(data.list.nodes, data.list.bounds, indices, count, parameters.customCullUserData);
    // From here on the count means survivors instead of nodes to test. CombineSceneCullingResults
    // relies on that, while start keeps its value to locate them.
    range.count = uint64_t(count);
}

// Runs once after every range of the part.
void CombineSceneCullingResults(void* userData)
{
    SceneCullingJobData* data = static_cast<SceneCullingJobData*>(userData);
    data->output->count = CompactCulledRanges(data->output->indices, data->ranges, data->rangeCount);
    // The data was allocated per part in ScheduleSceneCullingJobs and ends here, so nothing may
    // use it after this step.
    VORNA_DELETE(data, kMemTempJobAlloc);
}
}

// Only starts the work; results may be read once the group has finished. A part without nodes gets
// no jobs, and its output count keeps the value it came in with.
void ScheduleSceneCullingJobs(JobFenceList& group, SceneCullingOutput& output, const SceneCullingParameters& parameters)
{
    int32_t parts = 0;
    for (const ScenePartList& list : parameters.parts)
        parts += list.count != 0 ? 1 : 0;
    // Told the number of non-empty parts beforehand, so the condition used for counting must match
    // the one that skips parts in the loop below.
    JobFenceList::Prepare(group, parts);
    for (int32_t k = 0; k < kScenePartCount; ++k)
    {
        const ScenePartList& list = parameters.parts[k];
        if (list.count == 0)
            continue;
        SceneCullingJobData* data = VORNA_NEW(SceneCullingJobData, kMemTempJobAlloc)();
        data->parameters = &parameters;
        data->list = list;
        data->listIndex = k;
        data->output = &output.parts[k];
        data->rangeCount = ConfigureJobRanges(data->ranges, list.count, kSceneCullingMinNodesPerJob);
        JobFenceList::AddForEach(group, CullSceneNodeRange, data, data->rangeCount, CombineSceneCullingResults);
    }
    JobFenceList::Combine(group);
}

Object* GetSceneSettings()
{
    return nullptr;
}
