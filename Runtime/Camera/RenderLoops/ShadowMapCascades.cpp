// The shadow-map job: the casters and their shadow-caster parts, then the cascades of a
// directional light (tiles of one texture, texel-snapped so a stable cascade does not shimmer
// when the camera moves), the six faces of a point light or the view of a spot light.
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/PolygonClipping.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace shadowmapcascades
{
// One inverted axis is enough to count as empty, while a box around a single point, with min equal
// to max, does not. The checks on the caster and receiver bounds rely on a box that nothing was
// added to being inverted.
bool IsEmpty(const MinMaxAABB& box)
{
    return box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z;
}

void Encapsulate(MinMaxAABB& box, const AABB& other)
{
    // Both boxes are axis-aligned, so the two opposite corners are enough to cover all eight.
    box.Encapsulate(other.GetMin());
    box.Encapsulate(other.GetMax());
}

// Maps clip space -1..1 to texture space 0..1.
Matrix4x4f TextureBias()
{
    Matrix4x4f bias;
    bias.SetTranslate(Vector3f(0.5f, 0.5f, 0.5f));
    bias.Scale(Vector3f(0.5f, 0.5f, 0.5f));
    return bias;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The result applies b to a point first and a second, so a chain reads from right to left:
    // projection times view takes world space to clip space.
    Matrix4x4f out = a;
    out.Multiply(b);
    return out;
}

// Flattens the caster nodes into two lists: a caster per node that has something to draw, and its
// parts, one per material slot with a shadow-caster pass. The parts of a node are appended
// together, so a caster needs only the half-open range from its first part to the list's size
// afterwards. Casters point at the boxes inside the header's node queue, which therefore must stay
// unchanged while they are in use.
void BuildCasters(ShadowMapJobHeader& header)
{
    const RenderNodeQueue& nodes = header.casterNodes;
    const ShadowCullData& cull = header.cullData;
    MinMaxAABB outside;
    for (uint32_t j = 0; j < nodes.GetNodeCount(); ++j)
    {
        const RenderNode& node = nodes.GetNode(j);
        const uint64_t first = header.casterParts.size();
        for (int32_t k = 0; k < node.materialCount; ++k)
        {
            const SharedMaterialData* material = node.materials[k].sharedData;
            if (material == nullptr || material->shader == nullptr)
                continue;
            const int32_t s = FindReplacementSubShader(*material->shader, cull.replacementShader, cull.replacementTag, *material);
            const Shader* shader = cull.replacementShader != nullptr ? cull.replacementShader : material->shader;
            int32_t passIndex = 0;
            if (s < 0 || shader->GetShadowCasterPassForSubShader(s, &passIndex) == nullptr)
                continue;
            header.casterParts.push_back(ShadowCasterPart{node.subMeshIndices[k], s, shader, material});
        }
        // A node without a single shadow-caster part gets no caster and does not widen the bounds
        // either.
        if (header.casterParts.size() == first)
            continue;
        header.casters.push_back(ShadowCaster{&node.worldAABB, node.lodFade, j, 1u, first, uint64_t(header.casterParts.size())});
        // Only a directional light tests the boxes against the camera's shadow frustum. For the
        // other types every box goes to the outside bounds. The test decides which bounds grow,
        // not whether the caster is kept, since an object out of view can still throw a shadow
        // into it.
        const bool inView = header.lightType == kLightDirectional && IntersectAABBFrustum(node.worldAABB, cull.shadowCullPlanesCopy);
        Encapsulate(inView ? header.casterBounds : outside, node.worldAABB);
    }
    // The outside bounds count only when no caster was in view, so distant casters do not stretch
    // the light's depth range while visible ones exist.
    if (IsEmpty(header.casterBounds) && !IsEmpty(outside))
        header.casterBounds = outside;
}

// The smallest sphere of the set the construction knows: the diagonal's when it holds every
// corner, else the one through four corners of the slice.
Sphere SphereOfPoints(const Vector3f corners[8])
{
    // Corners 0 and 6 are taken as the ends of the slice's diagonal, so the sphere around their
    // midpoint is the first candidate.
    Sphere sphere((corners[0] + corners[6]) * 0.5f, Magnitude(corners[6] - corners[0]) * 0.5f);
    bool holds = true;
    // In a box-shaped slice, as an orthographic camera gives, all eight corners lie exactly on
    // this sphere. The small tolerance keeps rounding from rejecting it: with a radius of 10 the
    // squared limit is 100.01 instead of 100.
    for (int32_t i = 0; i < 8 && holds; ++i)
        holds = SqrMagnitude(corners[i] - sphere.center) <= sphere.radius * sphere.radius * 1.0001f;
    if (holds)
        return sphere;
    const Sphere general = CalculateFrustumSliceBoundingSphere(corners);
    // A degenerate slice can give an infinite or NaN radius, which would spread into the cascade's
    // extents and matrices, so the diagonal's sphere is used then.
    return std::isfinite(general.radius) ? general : sphere;
}

// The depth factor at which the cull sphere meets the frustum's corner ray, as a multiple of the shadow distance.
float StableDepthFactor(const ShadowMapJobHeader& header, bool& cameraSpace)
{
    cameraSpace = false;
    // Projection modes other than 1 keep the plain shadow distance. The flag stays false for them,
    // which makes ComputeCascade take its corners from the culling matrix in world space.
    if (header.projectionMode != 1)
        return 1.0f;
    Matrix4x4f inverse;
    header.stableProjection.Invert(inverse);
    const float* m = inverse.GetPtr();
    // This is the bottom row times (1, 1, 1, 1), the homogeneous w of the unprojected far corner.
    // It is divided out by hand below, so a value near zero has to leave first.
    const float w = m[3] + m[7] + m[11] + m[15];
    if (std::fabs(w) <= 1e-7f)
        return 1.0f;
    cameraSpace = true;
    const Vector3f corner = inverse.MultiplyPoint3(Vector3f(1.0f, 1.0f, 1.0f)) / w;
    // The ratio tells how much longer the ray to the far corner is than the far distance itself.
    // With a far distance of 100 and a corner 120 away it is 1.2, and s is 1.44.
    const float ratio = Magnitude(corner) / header.cullData.projectionFar;
    const float s = ratio * ratio;
    const float k = CalculateShadowCullSphereOffset(header.cullData.orthographic, header.cullData.fieldOfView);
    // In units of the shadow distance the cull sphere has its centre on the view axis at depth k
    // and the radius 1 - k. A point at depth x on the corner ray has the squared length s * x * x,
    // which gives s*x*x - 2*k*x + k*k = (1-k)*(1-k), and this is the larger root. With k = 0 and s
    // = 1.44 it is 1.2 / 1.44, about 0.83, so the corners reach the sphere before the axis does.
    return (k + std::sqrt(k * k + s * (1.0f - k) * (1.0f - k) - s * k * k)) / s;
}

// Fits one cascade around its slice of the camera frustum: the slice is bounded along the light's
// right and up axes, the depth range comes from the caster and receiver boxes, and the centre is
// snapped to whole texels. The valid flag is set only at the very end, so each early return leaves
// a cascade that the later steps treat as absent.
void ComputeCascade(ShadowMapJobHeader& header, int32_t i)
{
    ShadowCascade& cascade = header.cascades[i];
    cascade = ShadowCascade();
    // A negative radius marks a cascade without a sphere; ComputeCascades tests for it.
    cascade.sphere = Vector4f(0.0f, 0.0f, 0.0f, -1e9f);
    if (IsEmpty(header.casterBounds))
    {
        cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
        return;
    }
    const ShadowCullData& cull = header.cullData;
    const float n = cull.projectionNear;
    const float far = cull.projectionFar;
    const float distance = cull.shadowDistance;
    bool cameraSpace = false;
    const float x = StableDepthFactor(header, cameraSpace);
    // Turns the shadow distance into a fraction of the near-to-far range. With near 1, far 101,
    // distance 51 and factor 1 it is 0.5. A result near or below zero means the shadows end at the
    // near plane or before it, so there is no slice to cover.
    const float m = (distance * x - n) / (far - n);
    if (m <= 1e-5f)
        return;
    Vector3f corners[8];
    if (cameraSpace)
    {
        // Corners in camera space do not depend on where the camera stands or looks, so the sphere
        // fitted to them keeps its size from frame to frame.
        Matrix4x4f inverse;
        header.stableProjection.Invert(inverse);
        CalculateFrustumCorners(inverse, corners);
    }
    else
        CalculateFrustumCorners(cull.shadowClipToWorld, corners);
    // The split fractions divide the shadowed part, not the whole frustum. Continuing with 0.5,
    // fractions 0.2 and 0.6 give a = 0.1 and b = 0.3, so the slice runs from depth 11 to 31.
    const float a = m * header.splitFractions[i];
    const float b = m * header.splitFractions[i + 1];
    cascade.splitNear = n + (far - n) * a;
    cascade.splitFar = n + (far - n) * b;
    Vector3f slice[8];
    CalculateFrustumSliceCorners(corners, a, b, slice);

    const Matrix4x4f& lightToWorld = header.lightData->lightToWorld;
    const Vector3f right = lightToWorld.GetAxisX();
    const Vector3f up = lightToWorld.GetAxisY();
    const Vector3f direction = lightToWorld.GetAxisZ();
    dynamic_array<Vector3f> clipped(kMemTempJobAlloc);
    if (header.projectionMode == 0)
    {
        ClipFrustumAndExtrudeTowardLight(slice, direction, header.receiverBounds, clipped);
        // Nothing of the slice is left to receive a shadow, so the cascade stays invalid.
        if (clipped.empty())
            return;
    }
    const Vector3f c0 = (header.casterBounds.min + header.casterBounds.max) * 0.5f;
    const float h = Magnitude(header.casterBounds.max - header.casterBounds.min) * 0.5f;
    // A provisional eye, set back from the casters' centre by 1.2 times their half diagonal. It is
    // only the origin for measuring extents; the final eye is derived from the snapped centre.
    const Vector3f eye = c0 - direction * (h * 1.2f);
    // Receivers belong in the depth range as well, otherwise those beyond the last caster would
    // fall outside the projection.
    MinMaxAABB depthBox = header.casterBounds;
    if (!IsEmpty(header.receiverBounds))
    {
        depthBox.Encapsulate(header.receiverBounds.min);
        depthBox.Encapsulate(header.receiverBounds.max);
    }
    Vector3f boxCorners[8];
    GetMinMaxAABBCorners(depthBox, boxCorners);
    float zMin = std::numeric_limits<float>::infinity();
    float zMax = -zMin;
    for (const Vector3f& p : boxCorners)
    {
        zMin = std::min(zMin, Dot(p - eye, direction));
        zMax = std::max(zMax, Dot(p - eye, direction));
    }
    const float zMid = (zMin + zMax) * 0.5f;

    float xMin = std::numeric_limits<float>::infinity();
    float xMax = -xMin;
    float yMin = xMin;
    float yMax = xMax;
    auto grow = [&](const Vector3f& p) {
        xMin = std::min(xMin, Dot(p - eye, right));
        xMax = std::max(xMax, Dot(p - eye, right));
        yMin = std::min(yMin, Dot(p - eye, up));
        yMax = std::max(yMax, Dot(p - eye, up));
    };
    if (header.projectionMode == 1)
    {
        const Sphere sphere = SphereOfPoints(slice);
        const Vector3f center = cameraSpace ? header.stableCameraToWorld.MultiplyPoint3(sphere.center) : sphere.center;
        // The camera looks down -z, so the sphere's deepest point lies at the centre's depth plus
        // the radius: a centre at z = -20 with radius 15 reaches 35. The shadow distance caps it.
        if (cameraSpace)
            cascade.splitFar = std::min(distance, std::fabs(sphere.center.z) + sphere.radius);
        cascade.sphere = Vector4f(center.x, center.y, center.z, sphere.radius);
        const float cx = Dot(center - eye, right);
        const float cy = Dot(center - eye, up);
        // The sphere gives a square that does not change when the camera turns, which keeps the
        // texel size constant.
        xMin = cx - sphere.radius;
        xMax = cx + sphere.radius;
        yMin = cy - sphere.radius;
        yMax = cy + sphere.radius;
    }
    else if (header.projectionMode == 0)
        for (const Vector3f& p : clipped)
            grow(p);
    else
        for (const Vector3f& p : slice)
            grow(p);
    float xExtent = xMax - xMin;
    float yExtent = yMax - yMin;
    if (header.cascadeCount > 1)
    {
        // A margin of ten texels keeps the tiles' filtering apart.
        xExtent += xExtent / float(header.cascadeWidth) * 10.0f;
        yExtent += yExtent / float(header.cascadeHeight) * 10.0f;
    }
    // Measured after the margin, because the projection spans the widened extent: 100 units over
    // 1000 texels become 101, so a texel covers 0.101.
    cascade.texelSize[0] = xExtent / float(header.cascadeWidth);
    cascade.texelSize[1] = yExtent / float(header.cascadeHeight);

    Vector3f center = eye + right * ((xMin + xMax) * 0.5f) + up * ((yMin + yMax) * 0.5f) + direction * zMid;
    // The centre is measured from the world origin, not from the eye, because the eye moves with
    // the caster bounds and would take the texel grid along. Doubles keep the remainder accurate
    // when the coordinates are large against a texel. With a texel of 0.1, a centre at 12.34 has
    // the remainder 0.04 and moves back to 12.3.
    const double alongRight = double(center.x) * right.x + double(center.y) * right.y + double(center.z) * right.z;
    const double alongUp = double(center.x) * up.x + double(center.y) * up.y + double(center.z) * up.z;
    const double snapRight = std::fmod(alongRight, double(cascade.texelSize[0]));
    const double snapUp = std::fmod(alongUp, double(cascade.texelSize[1]));
    center = Vector3f(float(center.x - right.x * snapRight - up.x * snapUp), float(center.y - right.y * snapRight - up.y * snapUp),
                      float(center.z - right.z * snapRight - up.z * snapUp));
    const float hz = (zMax - zMin) * 0.5f;
    // Snapping moves the centre only sideways, so the depths still hold. With hz = 50 the eye sits
    // 55 before the centre, the boxes span depths 5 to 105, and the planes lie at 5 and 110. A
    // positive near-plane offset moves the near plane back towards the light, even behind the eye,
    // which an orthographic projection allows.
    const Vector3f snappedEye = center - direction * (hz * 1.1f);
    cascade.lightBasis.SetBasisAndTranslation(snappedEye, right, up, direction);
    cascade.zNear = 0.1f * hz - std::max(header.nearPlaneOffset, 0.0f);
    cascade.zFar = 2.2f * hz;
    cascade.projection.SetOrtho(-xExtent * 0.5f, xExtent * 0.5f, -yExtent * 0.5f, yExtent * 0.5f, cascade.zNear, cascade.zFar);
    cascade.lightBasis.InvertAffine(cascade.view);
    // The view looks down -z, towards where the light shines.
    for (int32_t column = 0; column < 4; ++column)
        cascade.view.Get(2, column) = -cascade.view.Get(2, column);
    cascade.viewProjection = Multiply(cascade.projection, cascade.view);
    cascade.worldToShadow = Multiply(TextureBias(), cascade.viewProjection);
    cascade.valid = true;
}

void ComputeCascades(ShadowMapJobHeader& header)
{
    // Four cascades form a 2 by 2 grid and two lie side by side. A 1024 by 1024 map thus has tiles
    // of 512 by 512 for four and 512 by 1024 for two.
    header.cascadeColumns = header.cascadeCount == 4 || header.cascadeCount == 2 ? 2 : 1;
    header.cascadeRows = header.cascadeCount == 4 ? 2 : 1;
    header.cascadeWidth = header.width / header.cascadeColumns;
    header.cascadeHeight = header.height / header.cascadeRows;
    const int32_t count = header.cascadeColumns * header.cascadeRows;
    for (header.cascadeCursor = 0; header.cascadeCursor < count; ++header.cascadeCursor)
    {
        const int32_t i = header.cascadeCursor;
        ComputeCascade(header, i);
        const ShadowCascade& cascade = header.cascades[i];
        header.worldToShadow[i] = cascade.worldToShadow;
        // The radius is stored squared, so 5 becomes 25. Cascades without a sphere, which includes
        // those of every projection mode but 1, get the huge value at the origin.
        header.splitSpheres[i] = cascade.sphere.w > 0.0f
                                     ? Vector4f(cascade.sphere.x, cascade.sphere.y, cascade.sphere.z, cascade.sphere.w * cascade.sphere.w)
                                     : Vector4f(0.0f, 0.0f, 0.0f, 1e18f);
    }
    // Needs the spheres, split depths and valid flags of all cascades, so it runs after the loop.
    CalculateCascadeCasterMasks(header);
    int32_t firstValid = -1;
    for (int32_t c = 0; c < count; ++c)
    {
        if (!header.cascades[c].valid)
        {
            header.worldToShadow[c].SetZero();
            continue;
        }
        const int32_t row = c / header.cascadeColumns;
        const int32_t column = c % header.cascadeColumns;
        Matrix4x4f tile;
        // The scale acts first, then the offset. Cascade 3 of four lies in row 1, column 1, so its
        // 0..1 range shrinks to 0..0.5 and moves to 0.5..1 on both axes; depth is left alone.
        tile.SetTranslate(Vector3f(float(column) / float(header.cascadeColumns), float(row) / float(header.cascadeRows), 0.0f));
        tile.Scale(Vector3f(1.0f / float(header.cascadeColumns), 1.0f / float(header.cascadeRows), 1.0f));
        header.worldToShadow[c] = Multiply(tile, header.worldToShadow[c]);
        if (firstValid < 0)
            firstValid = c;
    }
    // Entries without a cascade sample the first valid one.
    for (int32_t c = 0; c < kShadowMaxCascades && firstValid >= 0; ++c)
        if (c >= count || !header.cascades[c].valid)
            header.worldToShadow[c] = header.worldToShadow[firstValid];
}

// The rows of each face's rotation; the face looks along -c.
const Vector3f kFaceAxes[6][3] = {
    {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)}, {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},   {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},  {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
};

void ComputeCubeFaces(ShadowMapJobHeader& header)
{
    const float range = header.lightRange;
    // One percent of the range, at most 0.1, is the floor: a range of 5 gives 0.05 and a range of
    // 20 gives 0.1. A larger near plane set on the light wins.
    const float nearPlane = std::max(header.shadowNearPlane, std::min(0.1f, 0.01f * range));
    for (int32_t f = 0; f < 6; ++f)
    {
        // Face 0 has (-1, 0, 0) as its third row and so looks along +x.
        header.faceDirections[f] = -kFaceAxes[f][2];
        Matrix4x4f rotation;
        rotation.SetBasisTransposed(kFaceAxes[f][0], kFaceAxes[f][1], kFaceAxes[f][2]);
        Matrix4x4f translation;
        translation.SetTranslate(-header.lightPosition);
        header.faceViews[f] = Multiply(rotation, translation);
        // A square 90 degree view per face makes the six together cover every direction without
        // gaps.
        header.faceProjections[f].SetPerspective(90.0f, 1.0f, nearPlane, 1.01f * range);
    }
}

void ComputeSpotView(ShadowMapJobHeader& header)
{
    const SharedLightData& light = *header.lightData;
    Matrix4x4f mirror;
    // The light shines along its own +z while a view looks down -z, so z is mirrored after the
    // move into light space.
    mirror.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    header.spotView = Multiply(mirror, light.worldToLight);
    const float range = header.lightRange;
    header.spotProjection.SetPerspectiveCotan(light.spotCotangent, std::max(header.shadowNearPlane, std::min(0.01f * range, 0.1f)),
                                              range);
    // Only the first entry is written for a spot light.
    header.worldToShadow[0] = Multiply(TextureBias(), Multiply(header.spotProjection, header.spotView));
}
} // namespace shadowmapcascades

void CalculateCascadeCasterMasks(ShadowMapJobHeader& header)
{
    const int32_t count = header.cascadeCount;
    // A single cascade in mode 0 is already fitted to its slice, so the casters keep the mask they
    // were built with.
    if (count == 1 && header.projectionMode == 0)
        return;
    const ShadowCullData& cull = header.cullData;
    const Matrix4x4f& lightToWorld = header.lightData->lightToWorld;
    const Vector3f right = lightToWorld.GetAxisX();
    const Vector3f up = lightToWorld.GetAxisY();
    Plane planes[kShadowMaxCascades][kShadowCasterMaxPlanes];
    int32_t planeCounts[kShadowMaxCascades] = {};
    for (int32_t i = 0; i < count && count > 1; ++i)
    {
        const ShadowCascade& cascade = header.cascades[i];
        if (!cascade.valid)
            continue;
        Plane frustum[6];
        // The planes are copied because their distances are changed per cascade; the culling data
        // must stay intact for the next one.
        for (int32_t p = 0; p < 6; ++p)
            frustum[p] = cull.shadowCullPlanes[p];
        frustum[kFrustumPlaneNear].distance += cascade.splitNear - cull.nearClip;
        frustum[kFrustumPlaneFar].distance += cascade.splitFar - cull.shadowDistance;
        ShadowCasterPlaneInputs inputs;
        inputs.orthographic = cull.orthographic;
        inputs.frustumPlanes = frustum;
        inputs.clipToWorld = cull.shadowClipToWorld;
        inputs.cameraPosition = cull.cameraPosition;
        inputs.lightType = kLightDirectional;
        inputs.lightVector = header.lightDirection;
        for (int32_t p = 0; p < 4; ++p)
            inputs.skip[p] = true;
        // The near plane is skipped for the first cascade and the far plane for the last, so only
        // the boundaries between cascades are handed on.
        inputs.skip[kFrustumPlaneNear] = i == 0;
        inputs.skip[kFrustumPlaneFar] = i == count - 1;
        inputs.nearFraction = cascade.splitNear / cull.projectionNear;
        inputs.farFraction = cascade.splitFar / cull.projectionFar;
        planeCounts[i] = CalculateShadowCasterCullPlanes(inputs, planes[i]);
    }
    for (ShadowCaster& caster : header.casters)
    {
        // Starts with a bit per cascade, 0b1111 for four, and the tests below only clear bits. An
        // invalid cascade is not tested, so its bit stays set and says nothing about the cascade
        // being usable.
        uint32_t mask = (1u << count) - 1u;
        const AABB& box = *caster.bounds;
        for (int32_t i = 0; i < count; ++i)
        {
            const ShadowCascade& cascade = header.cascades[i];
            if (!cascade.valid)
                continue;
            if (header.projectionMode == 1)
            {
                const Vector3f toCaster = box.m_Center - Vector3f(cascade.sphere.x, cascade.sphere.y, cascade.sphere.z);
                // Only the offset across the light direction counts, since a caster far up towards
                // the light can still shade the sphere. With a sphere radius of 10 and a box half
                // diagonal of 2, offsets of 9 and 9 give about 12.7, more than 12, and the bit is
                // cleared.
                const float dx = Dot(toCaster, right);
                const float dy = Dot(toCaster, up);
                if (std::sqrt(dx * dx + dy * dy) > cascade.sphere.w + Magnitude(box.m_Extent))
                    mask &= ~(1u << i);
            }
            if (count > 1 && (mask & (1u << i)) != 0 && !IntersectAABBPlanes(box, planes[i], planeCounts[i]))
                mask &= ~(1u << i);
        }
        caster.cascadeMask = mask;
    }
}

void ComputeShadowMapJob(void* userData)
{
    using namespace shadowmapcascades;
    ShadowMapJobHeader& header = *static_cast<ShadowMapJobHeader*>(userData);
    const SharedLightData& light = *header.lightData;
    // The light's settings are copied into the header first, because BuildCasters reads the light
    // type and the matrix functions read the type, range, near plane and position from there.
    header.lightType = light.m_Type;
    header.lightRange = light.GetEffectiveRange();
    header.shadowType = light.m_Shadows.m_Type;
    header.shadowBias = light.m_Shadows.m_Bias;
    header.shadowNormalBias = light.m_Shadows.m_NormalBias;
    header.shadowNearPlane = light.m_Shadows.m_NearPlane;
    header.lightPosition = light.lightToWorld.GetPosition();
    header.lightDirection = light.lightToWorld.GetAxisZ();
    BuildCasters(header);
    // Without casters there is nothing to render, so the matrices in the header are not computed
    // and must not be relied on.
    if (!header.casters.empty())
        ComputeShadowMapMatrices(header);
}

// Expects the header's light fields and caster bounds to be filled already. Every type that is
// neither directional nor point is handled as a spot light.
void ComputeShadowMapMatrices(ShadowMapJobHeader& header)
{
    using namespace shadowmapcascades;
    if (header.lightType == kLightDirectional)
        ComputeCascades(header);
    else if (header.lightType == kLightPoint)
        ComputeCubeFaces(header);
    else
        ComputeSpotView(header);
}
