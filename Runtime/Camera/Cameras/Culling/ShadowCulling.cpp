/*
 * Finds, for a camera's shadowed lights, the scene nodes that may cast shadows into its view.
 * PrepareShadowCullData must run first: it snapshots the camera into a ShadowCullData, from which
 * every light's cull planes are built. CullShadowCastersForCamera then picks the lights,
 * directional before local, and schedules range jobs per light and non-empty scene part. Each
 * range job narrows its own slice of the light's index list in place, and a final step joins the
 * slices. The jobs keep pointers into the CameraCullingResult and its shadowed lights, so both
 * must stay put until each light's fence completes.
 */
#include "Runtime/Camera/Cameras/Culling/ShadowCulling.h"

#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/QualitySettings.h"

namespace shadowculling
{
// With no quality settings the fallback is 1, and since only 0 turns the cull sphere off in
// CalculateShadowCullSphere, the sphere is then used.
int32_t QualityShadowProjection()
{
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 1;
}

// With no quality settings the fallback is 0, which makes CullShadowCastersForCamera skip the
// local lights.
int32_t QualityShadows()
{
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    return quality != nullptr ? quality->GetCurrent().shadows : 0;
}

// Whether the edge side corners of the frustum run through one point (a plain perspective).
bool IsPlainPerspective(const Vector3f corners[8], const Vector3f& position, float projectionNear, float projectionFar)
{
    // In a plain perspective, a near corner stretched from the camera by far/near lands on its far
    // corner: near 0.3 and far 300 stretch by 1000. Parallel or skewed sides miss it.
    const float scale = projectionFar / projectionNear;
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3f& n = corners[i];
        const Vector3f& f = corners[i + 4];
        const Vector3f q = position + (n - position) * scale;
        // Both sides are squared, so 0.01 allows a miss of up to a tenth of the length of the edge
        // from near to far corner.
        if (SqrMagnitude(q - f) > 0.01f * SqrMagnitude(f - n))
            return false;
    }
    return true;
}

// The outward clip-space normals of the six frustum planes.
const Vector3f kClipNormals[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                  Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
// The side planes in their cyclic order: left, bottom, right, top.
const int32_t kSideCycle[4] = {0, 2, 1, 3};

// Unprojects a clip-space point. The bottom matrix row gives w, which is checked before the
// divide; a w near zero has no finite point and yields the origin.
Vector3f ClipToWorld(const Matrix4x4f& clipToWorld, const Vector3f& clip)
{
    const float* m = clipToWorld.GetPtr();
    const float w = m[3] * clip.x + m[7] * clip.y + m[11] * clip.z + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector3f::zero;
    return clipToWorld.MultiplyPoint3(clip) / w;
}

// Builds the plane that runs along the edge shared by frustum planes a and b and follows the
// light. Plane c only selects the edge's two ends, so it must be neither a, b nor the opposite of
// either. Returns false, leaving out untouched, when a directional light gives no stable plane.
bool CalculateEdgeCullPlane(const ShadowCasterPlaneInputs& in, int32_t a, int32_t b, int32_t c, Plane& out)
{
    // Summing the clip normals of three planes gives their common corner: left, bottom and far
    // make (-1, -1, 1), and subtracting far instead gives the near end (-1, -1, -1).
    const Vector3f clip0 = kClipNormals[a] + kClipNormals[b] + kClipNormals[c];
    const Vector3f clip1 = kClipNormals[a] + kClipNormals[b] - kClipNormals[c];
    Vector3f p0 = ClipToWorld(in.clipToWorld, clip0);
    Vector3f p1 = ClipToWorld(in.clipToWorld, clip1);
    if (!in.orthographic)
    {
        // Perspective edges stop at the caster range: the near end at the near fraction, the far at the far.
        p0 = in.cameraPosition + (p0 - in.cameraPosition) * (clip0.z < 0.0f ? in.nearFraction : in.farFraction);
        p1 = in.cameraPosition + (p1 - in.cameraPosition) * (clip1.z < 0.0f ? in.nearFraction : in.farFraction);
    }
    Vector3f n;
    if (in.lightType == kLightDirectional)
    {
        Vector3f e = p1 - p0;
        const float length = Magnitude(e);
        e = length > 1e-5f ? e / length : Vector3f::zero;
        // The edge is unit length here, so the cross product shrinks towards zero as the edge
        // lines up with the light. Such an edge, or one of no length, spans no plane and is
        // dropped.
        n = Cross(e, in.lightVector);
        const float nLength = Magnitude(n);
        if (nLength < 0.001f)
            return false;
        n = n / nLength;
    }
    else
    {
        // For a local light lightVector is a position, so the plane passes through both edge ends
        // and the light itself.
        n = Cross(p1 - p0, in.lightVector - p0);
        const float nLength = Magnitude(n);
        n = nLength > 0.0f ? n / nLength : Vector3f::zero;
    }
    // Frustum normals point inwards, so a normal that disagrees with the sum of the two neighbours
    // faces out and is flipped. Without this the plane would reject the casters it has to keep.
    if (Dot(n, in.frustumPlanes[a].normal + in.frustumPlanes[b].normal) < 0.0f)
        n = -n;
    out.normal = n;
    out.distance = -Dot(n, p0);
    return true;
}
} // namespace shadowculling

// Returns how far ahead of the camera the cull sphere's centre lies, as a fraction of the shadow
// distance. It falls linearly from 0.4 to 0 as the field of view grows to 180 degrees: 60 degrees
// gives 0.4 * (1 - 60/180), about 0.267. Values outside that span are clamped.
float CalculateShadowCullSphereOffset(bool orthographic, float fieldOfView)
{
    if (orthographic)
        return 0.4f;
    const float t = 1.0f - fieldOfView / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 0.4f;
    return 0.4f * t;
}

// Places the sphere so that its front always touches the shadow distance, because the offset and
// radius add up to it. With distance 100 and a field of view of 60 the centre is about 26.7 ahead
// and the radius about 73.3. On false, center and radius are left untouched.
bool CalculateShadowCullSphere(const Camera& camera, Vector3f& center, float& radius)
{
    if (shadowculling::QualityShadowProjection() == 0)
        return false;
    const float distance = camera.GetShadowDistance();
    const float k = CalculateShadowCullSphereOffset(camera.GetOrthographic(), camera.GetFieldOfView());
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The camera looks down its negative z axis, hence the negation; a degenerate axis gives a
    // zero vector instead of a division by zero.
    Vector3f forward = -cameraToWorld.GetAxisZ();
    const float length = Magnitude(forward);
    forward = length > 1e-5f ? forward / length : Vector3f::zero;
    center = camera.GetPosition() + forward * (k * distance);
    radius = (1.0f - k) * distance;
    return true;
}

// Resets the output first, so nothing survives from an earlier camera. The scene parameters are
// kept by pointer, not copied, and must outlive every job that reads this data.
void PrepareShadowCullData(const Camera& camera, const Shader* replacementShader, int32_t replacementTag,
                           const SceneCullingParameters& sceneParameters, ShadowCullData& out)
{
    out = ShadowCullData();
    out.shadowDistance = camera.GetShadowDistance();
    out.cameraToWorld = camera.GetCameraToWorldMatrix();
    out.cameraPosition = camera.GetPosition();
    const Vector3f forward = -out.cameraToWorld.GetAxisZ();
    const float length = Magnitude(forward);
    out.cameraForward = length > 1e-5f ? forward / length : Vector3f::zero;
    out.cullingMatrix = camera.GetCullingMatrix();
    out.cullingMask = camera.GetCullingMask();
    // No camera of this system renders in stereo.
    out.stereo = false;
    out.orthographic = camera.GetOrthographic();
    out.orthographicSize = camera.GetOrthographicSize();
    const Rectf pixels = camera.GetCurrentTargetPixelRect();
    out.targetHeight = int32_t(pixels.height);
    out.pixelWidth = pixels.width;
    out.pixelHeight = pixels.height;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.nearClip = camera.GetNearClipPlane();
    out.farClip = camera.GetFarClipPlane();
    out.fieldOfView = camera.GetFieldOfView();
    out.aspect = camera.GetAspect();
    // SetupLightShadowCulling uses this to shorten the far ends of perspective edges: distance 50
    // with a far plane of 1000 gives 0.05, a twentieth of the way from the camera.
    out.shadowDistanceFraction = out.shadowDistance / out.projectionFar;
    out.worldToClip = camera.GetWorldToClipMatrix();

    Matrix4x4f clipToWorld;
    out.worldToClip.Invert(clipToWorld);
    Vector3f corners[8];
    CalculateFrustumCorners(clipToWorld, corners);
    // When the frustum's sides do not meet at the camera position, the scaling of edges from that
    // position would be wrong, so a separate matrix is built from the field of view, aspect and
    // clip distances.
    if (shadowculling::IsPlainPerspective(corners, out.cameraPosition, out.projectionNear, out.projectionFar))
    {
        // The same matrix: its inverse is the one just made.
        out.shadowWorldToClip = out.worldToClip;
        out.shadowClipToWorld = clipToWorld;
    }
    else
    {
        camera.BuildProjectionMatrix(out.fieldOfView, out.aspect, out.nearClip, out.farClip, out.shadowWorldToClip);
        out.shadowWorldToClip.Multiply(camera.GetWorldToCameraMatrix());
        out.shadowWorldToClip.Invert(out.shadowClipToWorld);
    }
    camera.BuildProjectionMatrix(out.fieldOfView, out.aspect, out.projectionNear, out.projectionFar, out.projection);

    Plane planes[6];
    ExtractFrustumPlanes(out.shadowWorldToClip, planes);
    // The near and far planes are replaced by ones square to the view direction, the far one at
    // the shadow distance. For a camera at z = 10 looking along +z, near clip 0.3 and shadow
    // distance 50, the plane distances are -10.3 and 60, which keeps z from 10.3 to 60.
    const float along = Dot(out.cameraForward, out.cameraPosition);
    planes[kFrustumPlaneNear].normal = out.cameraForward;
    planes[kFrustumPlaneNear].distance = -(along + out.nearClip);
    // Holds only the camera's own offset along the view direction, without the shadow distance, so
    // that other distances can be added to it, as for the camera far plane below and the layer
    // planes in ScheduleLightJobs.
    out.shadowFarPlaneD = along;
    planes[kFrustumPlaneFar].normal = -out.cameraForward;
    planes[kFrustumPlaneFar].distance = out.shadowFarPlaneD + out.shadowDistance;
    for (int32_t i = 0; i < 6; ++i)
        out.shadowCullPlanes[i] = out.shadowCullPlanesCopy[i] = planes[i];
    out.cameraFarPlaneD = out.shadowFarPlaneD + out.farClip;

    float radius = 0.0f;
    out.useCullSphere = CalculateShadowCullSphere(camera, out.cullSphereCenter, radius);
    // Without a sphere the radius is made huge, so that it stands for no limit; useCullSphere
    // tells the two cases apart.
    if (out.useCullSphere)
    {
        out.cullSphereRadius = radius;
        out.cullSphereRadiusSquared = radius * radius;
    }
    else
        out.cullSphereRadius = 1e15f;

    const float* distances = camera.GetLayerCullDistances();
    for (int32_t i = 0; i < kSceneCullingLayerCount; ++i)
        out.layerCullDistances[i] = distances[i];
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.sceneParameters = &sceneParameters;
}

// Bounds the volume from which a caster can throw a shadow into the frustum: the frustum stretched
// towards the light. It keeps the frustum planes with the light on their inner side, then adds a
// plane through each edge between a kept and a dropped plane. For a level camera under a light
// shining straight down, with nothing skipped, that is the bottom plane and four upright walls,
// five in all. Returns the count written.
int32_t CalculateShadowCasterCullPlanes(const ShadowCasterPlaneInputs& in, Plane out[kShadowCasterMaxPlanes])
{
    using namespace shadowculling;
    int32_t count = 0;
    bool facesLight[6] = {};
    bool usable[6] = {};
    // Adding stops the whole construction once the list is full.
    auto add = [&](const Plane& plane) {
        // The plane that fills the list is still stored; only later ones are lost. Fewer planes
        // reject fewer nodes, so stopping early may keep needless casters but drops no needed one.
        out[count++] = plane;
        return count < kShadowCasterMaxPlanes;
    };
    const bool directional = in.lightType == kLightDirectional;
    for (int32_t i = 0; i < 6; ++i)
    {
        Plane plane = in.frustumPlanes[i];
        usable[i] = true;
        if (directional)
        {
            // lightVector is the direction the light travels. Against a light going straight down,
            // the bottom plane's upward normal gives -1 and is kept, since nothing below it can
            // shadow the view. The top plane gives 1 and is dropped, because casters above it can.
            const float nl = Dot(plane.normal, in.lightVector);
            facesLight[i] = nl < 0.0f;
            // facesLight is recorded before the skip test, because the edge steps below still need
            // the side of a skipped plane.
            if (nl >= 0.0f || in.skip[i])
                continue;
        }
        else
        {
            // The signed distance is positive when the light is on the inner side. Beyond 0.01
            // outside, the plane is dropped, as casters between it and the light may matter.
            const float s = plane.GetDistanceToPoint(in.lightVector);
            if (s <= -0.01f)
                continue;
            facesLight[i] = true;
            // Within 0.01 of the plane the light nearly lies in it, so a plane through its edges
            // and the light would be ill-defined. The plane itself is kept but takes no part in
            // the edge steps.
            usable[i] = s >= 0.01f;
            // A light just outside moves the plane onto itself.
            if (s < 0.0f)
                plane.distance -= s;
            if (in.skip[i])
                continue;
        }
        if (!add(plane))
            return count;
    }
    Plane edge;
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t a = kSideCycle[k];
        const int32_t b = kSideCycle[(k + 1) % 4];
        // Only an edge between a plane that faces the light and one that does not lies on the
        // outline seen from the light. Others would cut into the volume or add nothing.
        if (in.skip[a] || facesLight[a] == facesLight[b] || !usable[a] || !usable[b])
            continue;
        if (CalculateEdgeCullPlane(in, a, b, kFrustumPlaneFar, edge) && !add(edge))
            return count;
    }
    // The edges of the near and far planes against the four sides. The next side in the cycle is
    // always a neighbour of b, so it marks the two ends of the edge.
    for (int32_t a = kFrustumPlaneNear; a <= kFrustumPlaneFar; ++a)
    {
        if (in.skip[a])
            continue;
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t b = kSideCycle[k];
            const int32_t c = kSideCycle[(k + 1) % 4];
            if (facesLight[a] == facesLight[b] || !usable[a] || !usable[b])
                continue;
            if (CalculateEdgeCullPlane(in, a, b, c, edge) && !add(edge))
                return count;
        }
    }
    return count;
}

// Sizes the light's index lists and turns its copy of the camera's culling parameters into the
// caster culling setup. The caller must have copied those parameters beforehand, since only some
// fields are overwritten here.
void SetupLightShadowCulling(const ActiveLight& light, const ShadowCullData& cullData, ShadowedLight& shadowed)
{
    const SceneCullingParameters& scene = *cullData.sceneParameters;
    for (int32_t k = 0; k < kScenePartCount; ++k)
    {
        // Each list has room for every node of the part, so each range can write to its own slice
        // without locking. The contents start undefined, as the jobs fill them; the zero count
        // covers parts that get no job.
        shadowed.casterIndices[k].resize_uninitialized(scene.parts[k].count);
        shadowed.casters[k].indices = shadowed.casterIndices[k].data();
        shadowed.casters[k].count = 0;
    }
    const SharedLightData& data = *light.light;
    ShadowCasterPlaneInputs inputs;
    inputs.orthographic = cullData.orthographic;
    inputs.frustumPlanes = cullData.shadowCullPlanes;
    inputs.clipToWorld = cullData.shadowClipToWorld;
    inputs.cameraPosition = cullData.cameraPosition;
    inputs.lightType = data.m_Type;
    // A directional light is described by its direction of travel, any other by its position;
    // CalculateShadowCasterCullPlanes reads the vector by the same type check.
    inputs.lightVector = data.m_Type == kLightDirectional ? data.lightToWorld.GetAxisZ() : data.lightToWorld.GetPosition();
    inputs.nearFraction = 1.0f;
    inputs.farFraction = cullData.shadowDistanceFraction;
    SceneCullingParameters& parameters = shadowed.cullingParameters;
    parameters.cullingMatrix = cullData.cullingMatrix;
    parameters.position = cullData.cameraPosition;
    // Replaces the camera's own view planes. Keeping those would lose casters that are off screen
    // but whose shadows reach into view.
    parameters.cullingPlaneCount = CalculateShadowCasterCullPlanes(inputs, parameters.cullingPlanes);
    parameters.lodFieldOfView = cullData.fieldOfView;
    parameters.lodOrthoSize = cullData.orthographicSize;
    parameters.lodOrthographic = cullData.orthographic;
    parameters.lodCameraPixelHeight = cullData.targetHeight;
    parameters.cullingMask = cullData.cullingMask;
    if (data.m_Type == kLightDirectional)
        shadowed.lightDirection = -inputs.lightVector;
}

namespace shadowculling
{
// Shared by all range jobs of one light and one part. It is allocated in ScheduleLightJobs and
// freed by CombineShadowCasterRanges; the pointers are borrowed from the culling result. Ranges
// write only to their own range entry and index slice.
struct CasterJobData
{
    const ShadowedLight* shadowed;
    const ShadowCullData* cullData;
    const SharedLightData* light;
    ShadowCasterCullingRecord record;
    int32_t lightType;
    int32_t part;
    VisibleNodeList* output;
    JobRange ranges[kSceneCullingMaxRanges];
    uint32_t rangeCount;
};

// Fills the range's slice with its node indices, then filters it in place by planes and by layer
// and distance. A range of 256 nodes starting at 256 owns slots 256 to 511, whatever the other
// ranges keep.
int32_t CullRangeByPlanes(const CasterJobData& data, const JobRange& range, int32_t*& indices)
{
    const SceneCullingParameters& parameters = data.shadowed->cullingParameters;
    const ScenePartList& list = data.cullData->sceneParameters->parts[data.part];
    indices = data.output->indices + range.start;
    for (uint64_t i = 0; i < range.count; ++i)
        indices[i] = int32_t(range.start + i);
    int32_t count = CullNodesByPlanes(list.bounds, indices, int32_t(range.count), parameters.cullingPlanes, parameters.cullingPlaneCount);
    return CullNodesByLayerAndDistance(list, indices, count, parameters);
}

// Stores the survivor count over the range's node count, which is where CompactCulledRanges looks
// for it; the start is left alone, as it still locates the slice.
void FinishRange(CasterJobData& data, uint32_t rangeIndex, int32_t* indices, int32_t count)
{
    const SceneCullingParameters& parameters = data.shadowed->cullingParameters;
    if (parameters.customCull != nullptr)
    {
        // The callback runs on job workers, possibly for several ranges at once, so it and its
        // user data must cope with parallel calls. It gets the part's whole node and bounds arrays
        // but only this range's indices.
        const ScenePartList& list = data.cullData->sceneParameters->parts[data.part];
        parameters.customCull(list.nodes, list.bounds, indices, count, parameters.customCullUserData);
    }
    data.ranges[rangeIndex].count = uint64_t(count);
}

void CullShadowCasterRange(void* userData, uint32_t rangeIndex)
{
    CasterJobData& data = *static_cast<CasterJobData*>(userData);
    int32_t* indices = nullptr;
    int32_t count = CullRangeByPlanes(data, data.ranges[rangeIndex], indices);
    count = CullShadowCasters(data.cullData->sceneParameters->parts[data.part], indices, count, data.record);
    FinishRange(data, rangeIndex, indices, count);
}

// The variant for local lights, with a test fitted to the light's shape. Types other than spot and
// point keep what the plane and layer tests left.
void CullShadowCasterRangeByLightType(void* userData, uint32_t rangeIndex)
{
    CasterJobData& data = *static_cast<CasterJobData*>(userData);
    int32_t* indices = nullptr;
    int32_t count = CullRangeByPlanes(data, data.ranges[rangeIndex], indices);
    const ScenePartList& list = data.cullData->sceneParameters->parts[data.part];
    if (data.lightType == kLightSpot)
        count = CullSpotLightShadowCasters(list, indices, count, data.record);
    else if (data.lightType == kLightPoint)
        count = CullPointLightShadowCasters(list, indices, count, data.record);
    FinishRange(data, rangeIndex, indices, count);
}

// Must run after the last range, as it reads their counts and frees the shared data. If ranges
// starting at 0 and 256 kept 3 and 5 nodes, the five move down to slots 3 to 7 and the total is 8.
void CombineShadowCasterRanges(void* userData)
{
    CasterJobData* data = static_cast<CasterJobData*>(userData);
    data->output->count = CompactCulledRanges(data->output->indices, data->ranges, data->rangeCount);
    VORNA_DELETE(data, kMemTempJobAlloc);
}

// The spot light's frustum: its perspective with a mirrored z over its world-to-light matrix.
void MakeSpotFrustum(const SharedLightData& light, ShadowCasterCullingRecord& record)
{
    Matrix4x4f projection;
    // The near distance is tiny but not zero, since a perspective projection breaks down at zero.
    projection.SetPerspectiveCotan(light.spotCotangent, 1e-4f, light.m_Range);
    Matrix4x4f mirror;
    // The light shines along its positive z axis while the projection looks down negative z. The
    // mirror sits between them, so it applies after the world-to-light step and before the
    // projection.
    mirror.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    record.lightClipMatrix = projection;
    record.lightClipMatrix.Multiply(mirror).Multiply(light.worldToLight);
    ExtractFrustumPlanes(record.lightClipMatrix, record.lightFrustumPlanes);
}

// Starts one group of range jobs per non-empty part for a single light and leaves the results in
// shadowed.casters, to be read only after shadowed.fence completes.
void ScheduleLightJobs(CameraCullingResult& result, ShadowedLight& shadowed, bool byLightType)
{
    const ShadowCullData& cullData = result.shadowCullData;
    const ActiveLight& active = result.activeLights.lights[size_t(shadowed.lightIndex)];
    // Has to come before SetupLightShadowCulling, which overrides parts of this copy; the other
    // way round the camera's planes would replace the caster planes.
    shadowed.cullingParameters = result.parameters;
    SetupLightShadowCulling(active, cullData, shadowed);
    const SceneCullingParameters& scene = result.parameters;
    // Counted up front so that the fence is prepared for exactly as many entries as the loop below
    // adds.
    int32_t parts = 0;
    for (const ScenePartList& list : scene.parts)
        parts += list.count != 0 ? 1 : 0;
    JobFenceList::Prepare(shadowed.fence, parts);
    const SharedLightData& light = *active.light;
    for (int32_t k = 0; k < kScenePartCount; ++k)
    {
        if (scene.parts[k].count == 0)
            continue;
        CasterJobData* data = VORNA_NEW(CasterJobData, kMemTempJobAlloc)();
        data->shadowed = &shadowed;
        data->cullData = &cullData;
        data->light = &light;
        data->lightType = light.m_Type;
        data->part = k;
        data->output = &shadowed.casters[k];
        ShadowCasterCullingRecord& record = data->record;
        for (int32_t i = 0; i < kSceneCullingLayerCount; ++i)
            record.layerShadowCullDistances[i] = cullData.layerCullDistances[i];
        record.layerCullSpherical = cullData.layerCullSpherical;
        record.cameraPosition = cullData.cameraPosition;
        // The same form as the shadow far plane: with the negated view direction as normal, adding
        // a layer's distance to the offset gives a plane that far ahead of the camera.
        record.layerPlaneNormal = -cullData.cameraForward;
        record.layerPlaneOffset = cullData.shadowFarPlaneD;
        // Lightmapped casters are left out only for a mixed-mode light that has a baked index and
        // is not an area light, and only if the scene parameters allow it.
        record.excludeLightmappedCasters = light.m_Type != kLightArea && light.m_BakedIndex >= 0 &&
                                           light.m_Lightmapping == kLightmappingMixed && scene.excludeLightmappedShadowCasters;
        // A layer must be set in both masks: 0110 for the light and 0011 for the camera leave
        // 0010.
        record.lightCullingMask = active.cullingMask & cullData.cullingMask;
        record.lightSphere = active.boundingSphere;
        // Only the by-type jobs run the spot test, so the frustum is built for them alone.
        if (byLightType && light.m_Type == kLightSpot)
            MakeSpotFrustum(light, record);
        data->rangeCount = ConfigureJobRanges(data->ranges, scene.parts[k].count, kShadowCasterMinNodesPerJob);
        JobFenceList::AddForEach(shadowed.fence, byLightType ? &CullShadowCasterRangeByLightType : &CullShadowCasterRange, data,
                                 data->rangeCount, &CombineShadowCasterRanges);
    }
    JobFenceList::Combine(shadowed.fence);
}

bool HasSceneNodes(const SceneCullingParameters& parameters)
{
    for (const ScenePartList& list : parameters.parts)
        if (list.count != 0)
            return true;
    return false;
}

// Gives the light an entry if it is visible, inside the shadow range and casts shadows. The entry
// is allocated on its own and listed by pointer, so jobs already running for earlier lights keep
// valid addresses when the list grows.
void AddShadowedLight(CameraCullingResult& result, uint32_t activeIndex)
{
    ActiveLight& light = result.activeLights.lights[activeIndex];
    if (!light.isVisible || !light.insideShadowRange || !light.light->CastsShadows())
        return;
    // Read before the push, so the size is the index the new entry is about to take; lightIndex
    // links back the other way.
    light.shadowIndex = int32_t(result.shadowedLights.size());
    ShadowedLight* shadowed = VORNA_NEW(ShadowedLight, kMemTempJobAlloc)();
    shadowed->lightIndex = int32_t(activeIndex);
    result.shadowedLights.push_back(shadowed);
}
} // namespace shadowculling

// Handles the first count shadowed lights with the general caster test, clamped to the list's
// size. Nothing is scheduled without a rendering path or scene nodes.
void CullShadowCastersForLights(uint32_t count, CameraCullingResult& result)
{
    if (count == 0 || result.parameters.renderingPath == 0 || !shadowculling::HasSceneNodes(result.parameters))
        return;
    for (uint32_t i = 0; i < count && i < result.shadowedLights.size(); ++i)
        shadowculling::ScheduleLightJobs(result, *result.shadowedLights[i], false);
}

// Handles the half-open span [first, end) of shadowed lights with the tests chosen by light type.
void CullShadowCastersForAddedLights(uint32_t first, uint32_t end, CameraCullingResult& result)
{
    if (first >= end || result.parameters.renderingPath == 0 || !shadowculling::HasSceneNodes(result.parameters))
        return;
    for (uint32_t i = first; i < end && i < result.shadowedLights.size(); ++i)
        shadowculling::ScheduleLightJobs(result, *result.shadowedLights[i], true);
}

void CullShadowCastersForCamera(CameraCullingResult& result)
{
    using namespace shadowculling;
    if (!result.parameters.cullShadowCasters)
        return;
    ActiveLights& lights = result.activeLights;
    for (uint32_t i = 0; i < lights.numDirLights; ++i)
        AddShadowedLight(result, i);
    // Marks where the local lights will begin in the shadowed list. If one directional light was
    // added and two local ones follow, the second pass covers entries 1 and 2.
    const uint32_t directional = uint32_t(result.shadowedLights.size());
    CullShadowCastersForLights(directional, result);
    // Placed after the directional pass, so the quality setting checked here gates only the local
    // lights.
    if (QualityShadows() == 0 || result.parameters.renderingPath == 0)
        return;
    // Only on-screen local lights get shadows; off-screen ones follow them in the list.
    const uint32_t localEnd = lights.numDirLights + lights.numSpotLights + lights.numPointLights;
    for (uint32_t i = lights.numDirLights; i < localEnd; ++i)
        AddShadowedLight(result, i);
    CullShadowCastersForAddedLights(directional, uint32_t(result.shadowedLights.size()), result);
}
