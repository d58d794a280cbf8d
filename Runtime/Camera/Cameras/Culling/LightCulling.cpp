/*
 * Builds a camera's ActiveLights in two halves, with tests of the local lights running on jobs in
 * between. The first half clears the output, splits the relevant lights by type, writes the
 * directional entries at once and copies what the jobs need into a LightCullingJobData. The jobs
 * sort the local lights by index into visible, fading and dropped, and a combine step closes the
 * gaps between their ranges. The second half waits, turns the indices into entries and frees the
 * job data. Entries and job data hold separate light references, so a started first half must be
 * finished.
 */
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/PolygonClipping.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : uint32_t
{
    // The job limit sizes the range and count arrays of LightCullingJobData, so the job count that
    // ConfigureJobRanges returns must not exceed it.
    kLightTestLightsPerJob = 16,
    kLightTestMaxJobs = 16,
};
} // namespace

// Lives from ScheduleLocalLightTests to FinishLightCulling. Index k names the same light in lights
// and spheres, and its two eyes sit at k * 2 and k * 2 + 1 in rects and rectValid. The jobs share
// the arrays without locks because each job writes only the slots of its own range; resizing an
// array while they run would break that.
struct LightCullingJobData
{
    // A copy, so the caller's inputs may go once the tests are scheduled.
    LightCullingInputs inputs;
    uint32_t eyeCount = 1;
    // Holds one reference per light, released in FinishLightCulling.
    dynamic_array<const SharedLightData*> lights{kMemTempJobAlloc};
    dynamic_array<Sphere> spheres{kMemTempJobAlloc};
    // Written per range in place, then compacted in job order.
    dynamic_array<int32_t> visible{kMemTempJobAlloc};
    // Light indices just outside the view; fadeValues runs parallel to it, and the two must be
    // written, compacted and grown together.
    dynamic_array<int32_t> fade{kMemTempJobAlloc};
    dynamic_array<float> fadeValues{kMemTempJobAlloc};
    // Two records per light: the rectangles and their valid bytes.
    dynamic_array<Rectf> rects{kMemTempJobAlloc};
    dynamic_array<uint8_t> rectValid{kMemTempJobAlloc};
    JobRange ranges[kLightTestMaxJobs];
    // How many slots each job filled from its range's start. The slots after them stay
    // uninitialized, so CombineLightTests must not read beyond these counts.
    uint32_t visibleCounts[kLightTestMaxJobs] = {};
    uint32_t fadeCounts[kLightTestMaxJobs] = {};
    uint32_t jobCount = 0;
    JobFence fence;
};

namespace lightculling
{
// Drops one reference, whether it was held by an entry or by the job data. Null is skipped, so an
// entry whose light was never set can still be cleared.
void ReleaseLight(SharedLightData* light)
{
    if (light != nullptr)
        light->Release(kMemLightData);
}

// The fields every entry copies from its light.
void FillCommon(ActiveLight& entry, const SharedLightData& light)
{
    // The const is cast away because taking a reference changes the record's count.
    // ActiveLights::Clear gives this reference back.
    entry.light = const_cast<SharedLightData*>(&light);
    entry.light->AddRef();
    // Minus one means no shadow index has been assigned yet.
    entry.shadowIndex = -1;
    entry.lightmapBakeType = GetLightmapBakeType(light);
    entry.cullingMask = light.m_CullingMask.m_Bits;
    entry.hasCookie = light.hasCookie;
    FillCookieTexture(entry.cookieTexture, light.m_Cookie.Get());
    entry.renderMode = light.m_RenderMode;
    entry.lightType = light.m_Type;
    entry.importance = CalculateLightImportance(light);
}

// Directional lights reach everywhere, so nothing is tested: the entry counts as visible, inside
// the shadow range and unfaded. The plane flags, the sphere and lightIndex keep their defaults and
// carry no information for this type.
void AddDirectionalLight(ActiveLights& out, const SharedLightData& light)
{
    ActiveLight& entry = out.lights.emplace_back();
    FillCommon(entry, light);
    entry.insideShadowRange = true;
    entry.isVisible = true;
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinite extents around the origin make the box overlap whatever finite bounds it is
    // compared with.
    entry.boundingBox = AABB(Vector3f::zero, Vector3f(infinity, infinity, infinity));
    // Covers the full viewport for both eyes, so a stereo reader needs no special case.
    entry.screenRects[0] = entry.screenRects[1] = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    entry.isOffscreen = false;
    entry.fadeFactor = 1.0f;
    if (light.CastsShadows())
        out.hasDirectionalShadows = true;
}

// Puts the main light in entry 0 and the others behind it in their incoming order. A negative main
// index means there is none, and then the order is unchanged.
void AddDirectionalLights(const dynamic_array<const SharedLightData*>& directional, ActiveLights& out)
{
    out.hasDirectionalShadows = false;
    const int32_t main = FindMainLightIndex(directional.data(), int32_t(directional.size()));
    out.hasMainLight = main >= 0;
    if (main >= 0)
        AddDirectionalLight(out, *directional[size_t(main)]);
    for (size_t i = 0; i < directional.size(); ++i)
        if (int32_t(i) != main)
            AddDirectionalLight(out, *directional[i]);
    // Takes the whole list size as the count, which is right only because out was cleared before
    // and no local light has been added yet.
    out.numDirLights = uint32_t(out.lights.size());
}

// Classifies each light of one range by comparing its sphere's radius with its distance outside
// the frustum planes. Survivors are packed from the range's own start, in ascending light order,
// and the counts are stored at the end for CombineLightTests.
void LightTestJob(void* userData, uint32_t jobIndex)
{
    LightCullingJobData& data = *static_cast<LightCullingJobData*>(userData);
    const JobRange& range = data.ranges[jobIndex];
    uint32_t visibleCount = 0;
    uint32_t fadeCount = 0;
    for (uint64_t k = range.start; k < range.start + range.count; ++k)
    {
        for (uint32_t eye = 0; eye < 2; ++eye)
        {
            // Reset for both eyes even in mono and for lights that fail the test, because
            // rectValid was allocated uninitialized and AddLocalLights reads it later.
            data.rectValid[size_t(k) * 2 + eye] = 0;
            data.rects[size_t(k) * 2 + eye] = Rectf();
        }
        const Sphere& sphere = data.spheres[size_t(k)];
        const float g = CalculateSmallestOutsideDistance(sphere.center, data.inputs.frustumPlanes, data.inputs.frustumPlaneCount);
        const float h = sphere.radius;
        // The sphere still reaches into the planes, so the light may be on screen and its
        // rectangles are worth computing.
        if (h > g)
        {
            data.visible[size_t(range.start) + visibleCount++] = int32_t(k);
            // Preset because ComputeLightScreenRects leaves the second eye's flag untouched in
            // mono.
            bool valid[2] = {false, false};
            ComputeLightScreenRects(data.inputs, *data.lights[size_t(k)], &data.rects[size_t(k) * 2], valid);
            data.rectValid[size_t(k) * 2] = valid[0];
            data.rectValid[size_t(k) * 2 + 1] = valid[1];
        }
        else if (2.0f * h > g)
        {
            data.fade[size_t(range.start) + fadeCount] = int32_t(k);
            // Falls from 1 where the sphere just touches the planes to 0 where it is a full radius
            // away. With radius 10 and distance 15 the fade is 1 - 5 / 10 = 0.5; at 20 or more the
            // light is dropped. A zero radius cannot get here, so the division has a nonzero
            // divisor.
            data.fadeValues[size_t(range.start) + fadeCount] = 1.0f - (g - h) / h;
            ++fadeCount;
        }
    }
    data.visibleCounts[jobIndex] = visibleCount;
    data.fadeCounts[jobIndex] = fadeCount;
}

// Moves the ranges' survivors together in job order, which keeps the result independent of which
// job ended first. Copying forward in place works because the write position never passes the
// range start being read: if range 0 kept 5 of 16, range 1's slots from 16 on move to 5 on.
void CombineLightTests(void* userData)
{
    LightCullingJobData& data = *static_cast<LightCullingJobData*>(userData);
    size_t visible = 0;
    size_t fade = 0;
    for (uint32_t j = 0; j < data.jobCount; ++j)
    {
        const size_t start = size_t(data.ranges[j].start);
        for (uint32_t i = 0; i < data.visibleCounts[j]; ++i)
            data.visible[visible++] = data.visible[start + i];
        for (uint32_t i = 0; i < data.fadeCounts[j]; ++i)
        {
            data.fade[fade] = data.fade[start + i];
            data.fadeValues[fade++] = data.fadeValues[start + i];
        }
    }
    // Shrinking comes last, since the slots beyond the new size are read by the copies above.
    // AddLocalLights then relies on the sizes and can append to the fade arrays.
    data.visible.resize_uninitialized(visible);
    data.fade.resize_uninitialized(fade);
    data.fadeValues.resize_uninitialized(fade);
}

// Appends one spot or point entry. Distances are measured along the view direction from the
// camera, so they compare directly with the clip and shadow distances. An entry found to be
// useless is only marked invisible and stays in the list, because the group counts in ActiveLights
// locate entries by position.
void FillLocalActiveLight(const LightCullingInputs& inputs, const Plane& viewPlane, bool shadowsPossible, const SharedLightData& light,
                          const Sphere& sphere, const Rectf* rects, bool onScreen, float fade, int32_t localIndex, ActiveLights& out)
{
    ActiveLight& entry = out.lights.emplace_back();
    FillCommon(entry, light);
    entry.isVisible = onScreen;
    entry.stereoRects = onScreen && inputs.stereo;
    entry.screenRects[0] = onScreen ? rects[0] : Rectf();
    entry.screenRects[1] = onScreen ? rects[1] : Rectf();
    entry.fadeFactor = fade;
    // The light's place in the local-light order, which is also its index in out.localLightSpheres
    // when that list was empty before scheduling.
    entry.lightIndex = localIndex;
    entry.boundingSphere = sphere;
    entry.isOffscreen = !onScreen;

    const float d = viewPlane.GetDistanceToPoint(sphere.center);
    const float r = sphere.radius;
    float nearest = d - r;
    if (light.m_Type == kLightPoint)
    {
        entry.boundingBox = AABB(sphere.center, Vector3f(r, r, r));
        // The factors on the clip distances widen both tests slightly, so a light that just misses
        // a plane is still flagged: a near clip of 0.3 is compared as 0.3003.
        entry.intersectsNearPlane = d - 1.27f * r <= inputs.nearClip * 1.001f;
        entry.intersectsFarPlane = d + 1.27f * r >= inputs.farClip * 0.999f;
    }
    else
    {
        Vector3f points[5];
        // A spot is bounded by its apex and four base corners. The box and the depth span come
        // from these five points, which fit the cone's direction better than the sphere around the
        // light.
        CalculateSpotPyramidCorners(light.lightToWorld, light.m_Range, light.spotCotangent, points);
        MinMaxAABB box;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (const Vector3f& point : points)
        {
            const float distance = viewPlane.GetDistanceToPoint(point);
            smallest = std::min(smallest, distance);
            largest = std::max(largest, distance);
            box.Encapsulate(point);
        }
        entry.intersectsNearPlane = smallest <= inputs.nearClip * 1.001f;
        entry.intersectsFarPlane = largest >= inputs.farClip * 0.999f;
        // Both values are lower bounds of the light's depth, so the larger is the tighter one. A
        // spot at depth 50 with radius 10 that points away from the camera starts at 50 rather
        // than 40.
        nearest = std::max(smallest, d - r);
        if (nearest > inputs.farClip)
        {
            // Wholly past the far plane although its sphere passed the test; the rectangles are
            // emptied along with the flag.
            entry.isVisible = false;
            entry.screenRects[0] = entry.screenRects[1] = Rectf();
        }
        entry.boundingBox = box.ToAABB();
    }

    // With a cull sphere, a light too far from it casts nothing here; without one, its box must
    // lie within the shadow range.
    entry.insideShadowRange = nearest < inputs.shadowDistance && shadowsPossible;
    // Runs only for lights that passed the depth test, so a shadow distance not beyond the near
    // clip rules out shadows whatever the sphere says.
    if (entry.insideShadowRange && inputs.useCullSphere)
    {
        // Two spheres overlap when their centers are no further apart than the sum of the radii.
        // Squares save the root: radii 20 and 5 give a reach of 25, compared as 625.
        const float reach = inputs.cullSphereRadius + r;
        entry.insideShadowRange = SqrMagnitude(sphere.center - inputs.cullSphereCenter) <= reach * reach;
    }
    else if (entry.insideShadowRange)
    {
        ShadowRangeData range;
        range.sphereCenter = inputs.shadowRangeSphereCenter;
        range.sphereRadius = inputs.shadowRangeSphereRadius;
        range.sphereRadiusSquared = inputs.shadowRangeSphereRadius * inputs.shadowRangeSphereRadius;
        range.useSphere = inputs.shadowRangeUsesSphere;
        range.rangePlane = inputs.shadowRangePlane;
        entry.insideShadowRange = IsWithinShadowRange(range, entry.boundingBox);
    }

    // A mixed light takes part only for its realtime shadows.
    if (entry.lightmapBakeType == kLightBakeMixed && !entry.insideShadowRange)
    {
        entry.isVisible = false;
        entry.screenRects[0] = entry.screenRects[1] = Rectf();
    }
}

// Walks the results once per type and group, which yields the fixed order spot then point, on
// screen then off screen. The on-screen passes must finish before the off-screen ones start, since
// they append lights to the fade list.
void AddLocalLights(LightCullingJobData& data, ActiveLights& out)
{
    const LightCullingInputs& inputs = data.inputs;
    Plane viewPlane;
    viewPlane.normal = inputs.cameraForward;
    // Makes the plane pass through the camera, so its signed distance is the depth in front of the
    // camera.
    viewPlane.distance = -Dot(inputs.cameraForward, inputs.cameraPosition);
    const bool shadowsPossible = inputs.shadowDistance > inputs.nearClip;
    const Rectf noRects[2];

    uint32_t* const onScreenCounts[2] = {&out.numSpotLights, &out.numPointLights};
    const int32_t types[2] = {kLightSpot, kLightPoint};
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        *onScreenCounts[pass] = 0;
        for (int32_t k : data.visible)
        {
            const SharedLightData& light = *data.lights[size_t(k)];
            if (light.m_Type != types[pass])
                continue;
            // One eye with a valid rectangle is enough to keep a stereo light on screen.
            const bool valid = data.rectValid[size_t(k) * 2] != 0 || (inputs.stereo && data.rectValid[size_t(k) * 2 + 1] != 0);
            if (!valid)
            {
                // The sphere touched the frustum but nothing projected to a rectangle. The light
                // joins the off-screen group at full strength instead of being lost.
                data.fade.push_back(k);
                data.fadeValues.push_back(1.0f);
                continue;
            }
            FillLocalActiveLight(inputs, viewPlane, shadowsPossible, light, data.spheres[size_t(k)], &data.rects[size_t(k) * 2], true, 1.0f, k,
                                 out);
            ++*onScreenCounts[pass];
        }
    }
    uint32_t* const offScreenCounts[2] = {&out.numOffScreenSpotLights, &out.numOffScreenPointLights};
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        *offScreenCounts[pass] = 0;
        for (size_t i = 0; i < data.fade.size(); ++i)
        {
            const int32_t k = data.fade[i];
            const SharedLightData& light = *data.lights[size_t(k)];
            if (light.m_Type != types[pass])
                continue;
            // Off-screen entries get empty rectangles and the fade of the sphere test, which is
            // why the index i is needed besides the light index k.
            FillLocalActiveLight(inputs, viewPlane, shadowsPossible, light, data.spheres[size_t(k)], noRects, false, data.fadeValues[i], k, out);
            ++*offScreenCounts[pass];
        }
    }
}
} // namespace lightculling

// Must run before the array is emptied, because entries hold plain pointers and nothing else would
// return their references. The destructor calls it too, and a second call finds an empty list.
void ActiveLights::Clear()
{
    for (ActiveLight& entry : lights)
        lightculling::ReleaseLight(entry.light);
    lights.clear();
    localLightSpheres.clear();
    hasMainLight = false;
    hasDirectionalShadows = false;
    numDirLights = numSpotLights = numPointLights = numOffScreenSpotLights = numOffScreenPointLights = 0;
}

// The order of the tests matters: an area light is baked even with a negative m_BakedIndex, and
// m_Lightmapping counts only for lights that have a baked index. A mixed light with index -1 is
// therefore treated as realtime.
int32_t GetLightmapBakeType(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return kLightBakeBaked;
    if (light.m_BakedIndex < 0)
        return kLightBakeRealtime;
    return light.m_Lightmapping == kLightmappingMixed ? kLightBakeMixed : kLightBakeBaked;
}

void FillCookieTexture(LightCookieTexture& out, const Texture* texture)
{
    if (texture == nullptr)
    {
        // The remaining fields keep what they held, so readers must check textureID first.
        out.textureID = 0;
        return;
    }
    out.textureID = texture->GetTextureID();
    out.dimension = texture->GetDimension();
    out.texelWidth = texture->GetDataWidth();
    out.texelHeight = texture->GetDataHeight();
    out.width = float(texture->GetDataWidth());
    out.height = float(texture->GetDataHeight());
    out.decodeValues = GetTextureDecodeValues(texture->GetLightmapFormat(), texture->GetActiveSRGBFlag() != 0);
}

// Builds the light's volume as polygons, cuts them at the near side of the view and bounds what
// projects into clip space. An eye whose bounds have no area in x or y gets an empty rectangle. In
// mono only element 0 of rects and valid is written.
bool ComputeLightScreenRects(const LightCullingInputs& inputs, const SharedLightData& light, Rectf rects[2], bool valid[2])
{
    // Sized for the larger case, a point light's 6 quads. A spot uses 4 + 4 * 3 = 16 vertices in 5
    // polygons.
    Vector3f vertices[24];
    uint8_t counts[6];
    uint8_t polygonCount = 0;
    if (light.m_Type == kLightPoint)
    {
        const Vector3f c = light.GetWorldPosition();
        const float r = light.m_Range;
        Vector3f corners[8];
        GetAABBCorners(AABB(c, Vector3f(r, r, r)), corners);
        // Corner k takes +r on x, y, z by bits 0, 1, 2: the six faces as quads.
        static const uint8_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& face : kFaces)
        {
            for (int32_t v = 0; v < 4; ++v)
                vertices[polygonCount * 4 + v] = corners[face[v]];
            counts[polygonCount++] = 4;
        }
    }
    else
    {
        Vector3f p[5];
        CalculateSpotPyramidCorners(light.lightToWorld, light.m_Range, light.spotCotangent, p);
        Vector3f* out = vertices;
        // The base quad comes from corners 1 to 4, then each side triangle joins the apex p[0] to
        // two neighbouring corners; the modulo closes the ring from corner 4 back to 1.
        for (int32_t v = 1; v <= 4; ++v)
            *out++ = p[v];
        counts[polygonCount++] = 4;
        for (int32_t side = 0; side < 4; ++side)
        {
            *out++ = p[0];
            *out++ = p[1 + side];
            *out++ = p[1 + (side + 1) % 4];
            counts[polygonCount++] = 3;
        }
    }

    const Vector3f& forward = inputs.cameraForward;
    const float b = Dot(forward, inputs.cameraPosition + forward * inputs.projectionNear);
    Plane clip;
    clip.normal = forward;
    // Moves the cut a little in front of the projection's near plane, by an amount that grows with
    // the light's range and the plane's offset so that it does not vanish in float rounding. With
    // b = 0.3 and range 10 the shift is 0.0001 * 10.3 = 0.00103.
    clip.distance = -(b + 0.0001f * (light.m_Range + std::fabs(b)));

    const uint32_t eyes = inputs.stereo ? 2 : 1;
    MinMaxAABB bounds;
    bool any = false;
    for (uint32_t eye = 0; eye < eyes; ++eye)
    {
        const Matrix4x4f& worldToClip = inputs.stereo ? inputs.stereoWorldToClip[eye] : inputs.worldToClip;
        ProjectClippedPolygonsBounds(counts, polygonCount, vertices, clip, worldToClip, bounds);
        valid[eye] = bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y;
        // Maps clip coordinates from -1..1 to 0..1: bounds of -0.5 to 0.5 in x give a start of
        // 0.25 and a width of 0.5.
        rects[eye] = valid[eye] ? Rectf((bounds.min.x + 1.0f) * 0.5f, (bounds.min.y + 1.0f) * 0.5f, (bounds.max.x - bounds.min.x) * 0.5f,
                                        (bounds.max.y - bounds.min.y) * 0.5f)
                                : Rectf();
        any = any || valid[eye];
    }
    return any;
}

void MakeLightCullingInputs(const Camera& camera, const SceneCullingParameters& parameters, LightCullingInputs& out)
{
    // Starting from defaults clears leftovers of an earlier use, including the cull sphere and the
    // sphere form of the shadow range.
    out = LightCullingInputs();
    out.cullingMask = parameters.cullingMask;
    out.cameraPosition = camera.GetPosition();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // A camera looks along its negative z axis, so the third column is negated. The length check
    // below guards against dividing by zero for a degenerate matrix.
    const Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    const float length = Magnitude(forward);
    out.cameraForward = length > 1e-5f ? forward / length : Vector3f(0.0f, 0.0f, 1.0f);
    out.worldToClip = camera.GetWorldToClipMatrix();
    out.stereo = false;
    out.projectionNear = camera.GetProjectionNear();
    out.nearClip = camera.GetNearClipPlane();
    out.farClip = camera.GetFarClipPlane();
    out.shadowDistance = camera.GetShadowDistance();
    // The plane faces back to the camera, so its signed distance is the shadow distance minus the
    // depth: with a shadow distance of 50, a point at depth 30 gives 20 and counts as inside.
    out.shadowRangePlane.normal = -out.cameraForward;
    out.shadowRangePlane.distance = Dot(out.cameraForward, out.cameraPosition) + out.shadowDistance;
    // The count is fixed, so the first six entries of parameters.cullingPlanes must be filled
    // before this call.
    out.frustumPlaneCount = 6;
    for (int32_t i = 0; i < 6; ++i)
        out.frustumPlanes[i] = parameters.cullingPlanes[i];
}

LightCullingJobData* ScheduleLocalLightTests(const LightCullingInputs& inputs, const SharedLightData* const* lights, size_t count,
                                             ActiveLights& out)
{
    using namespace lightculling;
    if (count == 0)
        return nullptr;
    LightCullingJobData* data = VORNA_NEW(LightCullingJobData, kMemTempJobAlloc)();
    data->inputs = inputs;
    data->lights.reserve(count);
    data->spheres.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const SharedLightData& light = *lights[i];
        // A spot's slanted edges are longer than its range, so the sphere around its apex is
        // enlarged: range 10 with an inverse cosine of 1.25 gives radius 12.5.
        const float radius = light.m_Type == kLightSpot ? light.m_Range * light.spotInverseCosine : light.m_Range;
        const Sphere sphere(light.GetWorldPosition(), radius);
        out.localLightSpheres.push_back(sphere);
        data->spheres.push_back(sphere);
        // The jobs hold the record even if the light moves to a copy meanwhile.
        const_cast<SharedLightData&>(light).AddRef();
        data->lights.push_back(&light);
    }
    // The index arrays get full size up front because each job writes at its range's start, and in
    // the worst case every light survives.
    data->visible.resize_uninitialized(count);
    data->fade.resize_uninitialized(count);
    data->fadeValues.resize_uninitialized(count);
    data->rects.resize(count * 2);
    data->rectValid.resize_uninitialized(count * 2);
    data->jobCount = ConfigureJobRanges(data->ranges, uint32_t(count), kLightTestLightsPerJob);
    if (!IsMainJobSystemCreated())
    {
        // Without a job system the tests run here, in the same ranges.
        for (uint32_t j = 0; j < data->jobCount; ++j)
            LightTestJob(data, j);
        CombineLightTests(data);
        return data;
    }
    // CombineLightTests is handed over as the step after the jobs; syncing on the fence therefore
    // waits for the compacted arrays too.
    ScheduleJobForEach(data->fence, &LightTestJob, data, data->jobCount, &CombineLightTests);
    return data;
}

// Directional entries are complete on return, while the local groups and their counts are filled
// by FinishLightCulling. With a null return those counts stay at the zero set by Clear, which is
// already the right result.
LightCullingJobData* BeginLightCulling(const LightCullingInputs& inputs, ActiveLights& out)
{
    using namespace lightculling;
    out.Clear();
    const LightManager* manager = GetLightManager();
    if (manager == nullptr || manager->IsEmpty())
        return nullptr;

    dynamic_array<const SharedLightData*> directional(kMemTempJobAlloc);
    dynamic_array<const SharedLightData*> local(kMemTempJobAlloc);
    manager->ForEachLight([&](const Light& lightComponent) {
        const SharedLightData& light = lightComponent.GetLightData();
        if (!IsLightRelevant(light, inputs.cullingMask))
            return;
        if (light.m_Type == kLightDirectional)
            directional.push_back(&light);
        else if (light.m_Type == kLightSpot || light.m_Type == kLightPoint)
            local.push_back(&light);
        else
            ErrorStringObject("Unsupported light type", light.ownerInstanceID);
    });
    // A light produces at most one entry, so this capacity also covers the local lights added
    // later.
    out.lights.reserve(directional.size() + local.size());
    AddDirectionalLights(directional, out);
    return ScheduleLocalLightTests(inputs, local.data(), local.size(), out);
}

// The order is fixed: the arrays may be read only after the sync, the entries take their own
// references in AddLocalLights, and then the job's references and memory can go. It must get the
// same out that the tests were started with.
void FinishLightCulling(LightCullingJobData* jobs, ActiveLights& out)
{
    if (jobs == nullptr)
        return;
    JobFence::Sync(jobs->fence);
    lightculling::AddLocalLights(*jobs, out);
    for (const SharedLightData* light : jobs->lights)
        lightculling::ReleaseLight(const_cast<SharedLightData*>(light));
    VORNA_DELETE(jobs, kMemTempJobAlloc);
}

void CullLights(const LightCullingInputs& inputs, ActiveLights& out)
{
    FinishLightCulling(BeginLightCulling(inputs, out), out);
}
