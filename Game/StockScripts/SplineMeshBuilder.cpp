/*
 * Bends repeated copies of a source mesh along a cubic spline whose nodes are child objects.
 * Rebuild is the centre: it drops dead nodes, updates the rest and their distances, clones the
 * sources where no generated mesh exists, and has Shape repeat, deform and optionally lay each
 * clone on the ground. The visible mesh and the collider mesh take the same path side by side. The
 * node methods replace the nodes array rather than edit it, and the meshes follow at the next
 * Rebuild.
 */
#include "Game/StockScripts/SplineMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/StockScripts/SplineMeshNode.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

using Managed::Ref;
using VornaEngine::Mesh;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
namespace StockNames = GameNames::StockScripts;

namespace
{
// The layer the builder's own colliders sit on while its ground rays are cast.
constexpr int32_t kGroundCastLayer = 4;

// Used in place of a null test, since an entry may still refer to a node whose object has been
// destroyed.
bool Alive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}

bool AliveEntry(System::Array& nodes, int32_t index)
{
    return Alive(SplineMeshBuilder::NodeAt(nodes, index));
}

Ref<System::Array> NodeArray(int32_t count)
{
    return System::Array::NewOf<Ref<SplineMeshNode>>(count);
}

Vector3 Scaled(const Vector3& v, float s)
{
    return Vector3::MultiplyByScalar(v, s);
}

float Lerp(float a, float b, float t)
{
    return (1.0f - t) * a + t * b;
}

// The source's vertices, copy after copy, moved along the repeat axis and turned so that the
// length axis runs along z.
Ref<System::Array> LaidOutVertices(const SplineMeshBuilder& builder, Mesh& target, Mesh& source)
{
    Ref<System::Array> from = source.GetVertices();
    const int32_t n = from->GetLength();
    Ref<System::Array> out = System::Array::NewOf<Vector3>(target.GetVertexCount());
    for (int32_t i = 0; i < builder.repeatCount; ++i)
        for (int32_t j = 0; j < n && j + i * n < out->GetLength(); ++j)
        {
            // Copy i is moved by i spacings: with 4 source vertices, vertex 1 of copy 2 lands at
            // index 9, two spacings along.
            Vector3 v = Vector3::Add(from->At<Vector3>(j), Scaled(builder.repeatAxis, builder.repeatSpacing * float(i)));
            // Both cases send the length axis to z and negate one other component, which makes
            // them rotations; without the minus sign the mesh would be mirrored and its triangles
            // would face the wrong way.
            if (builder.lengthAxis == 0)
                v = Vector3{-v.z, v.y, v.x};
            else if (builder.lengthAxis == 1)
                v = Vector3{-v.x, v.z, v.y};
            out->At<Vector3>(j + i * n) = v;
        }
    return out;
}
}

void SplineMeshBuilder::Construct()
{
    repeatCount = 1;
    // Below zero means not chosen yet; Rebuild then takes the z size of the first source it
    // clones.
    repeatSpacing = -1.0f;
    groundRayLength = 1000.0f;
    useArcLength = true;
}

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve starts at p0,
// ends at p3 and is drawn toward p1 and p2.
Vector3 SplineMeshBuilder::CubicBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const float u = 1.0f - t;
    return Vector3::Add(Vector3::Add(Scaled(p0, u * u * u), Scaled(p1, 3.0f * u * u * t)), Vector3::Add(Scaled(p2, 3.0f * u * t * t), Scaled(p3, t * t * t)));
}

float SplineMeshBuilder::BezierLength(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    float length = 0.0f;
    Vector3 last = p0;
    // Ten chords are added up. Repeated steps of 0.1 need not land on exactly 1, so the bound of
    // 1.01 makes sure the end point is taken; the next step, 1.1, is out.
    for (float t = 0.0f; t < 1.01f; t += 0.1f)
    {
        const Vector3 point = CubicBezier(p0, p1, p2, p3, t);
        length += Vector3::DistanceBetween(last, point);
        last = point;
    }
    return length;
}

SplineMeshNode* SplineMeshBuilder::NodeAt(System::Array& nodes, int32_t index)
{
    return static_cast<SplineMeshNode*>(nodes.GetRef(index));
}

// Tangents are offsets from their node, so the inner control points are a plus its out tangent and
// b plus its in tangent.
float SplineMeshBuilder::SegmentLength(SplineMeshNode* a, SplineMeshNode* b)
{
    return BezierLength(a->localPosition, Vector3::Add(a->localPosition, a->outTangent), Vector3::Add(b->localPosition, b->inTangent), b->localPosition);
}

Vector3 SplineMeshBuilder::PointOnSegment(SplineMeshNode* a, SplineMeshNode* b, float t, float x, float y)
{
    const Vector3 p0 = a->localPosition;
    const Vector3 p1 = Vector3::Add(p0, a->outTangent);
    const Vector3 p2 = Vector3::Add(b->localPosition, b->inTangent);
    const Vector3 p3 = b->localPosition;
    // The direction comes from points 0.01 either side of t; the clamps keep them on the segment,
    // so at its ends the difference is one-sided.
    const Vector3 before = CubicBezier(p0, p1, p2, p3, std::max(0.0f, t - 0.01f));
    const Vector3 after = CubicBezier(p0, p1, p2, p3, std::min(1.0f, t + 0.01f));
    const Vector3 centre = CubicBezier(p0, p1, p2, p3, t);
    const Vector3 back = Vector3::Subtract(before, after);
    const Vector3 upBlend = Vector3::Slerp(a->up, b->up, t);
    // back points against the travel. On a segment along +z with up +y it is -z, and its cross
    // product with up gives +x, so the mesh's x keeps its side; the forward direction would mirror
    // it. The second product squares up with the curve.
    const Vector3 side = Vector3::NormalizeVector(Vector3::Cross(back, upBlend));
    const Vector3 up = Vector3::NormalizeVector(Vector3::Cross(side, back));
    float sx = 1.0f;
    float sy = 1.0f;
    if (a->useScale || b->useScale)
    {
        // This works out to 3t² - 2t³: 0 at the start, 0.5 half way, 1 at the end, and flat at
        // both ends, so the scale passes through a node without a kink.
        const float w = t * t * (1.0f - t) + (1.0f - (1.0f - t) * (1.0f - t)) * t;
        const Vector3 scaleA = a->GetTransform()->GetLocalScale();
        const Vector3 scaleB = b->GetTransform()->GetLocalScale();
        sx = Lerp(scaleA.x, scaleB.x, w);
        sy = Lerp(scaleA.y, scaleB.y, w);
    }
    return Vector3::Add(centre, Vector3::Add(Scaled(side, x * sx), Scaled(up, y * sy)));
}

// The source needs a UV and a tangent for every vertex, as both are read without a test; normals
// are not copied but computed at the end.
void SplineMeshBuilder::RepeatMesh(Mesh* target, Mesh* source, int32_t count)
{
    Ref<System::Array> vertices = source->GetVertices();
    Ref<System::Array> uv = source->GetUV();
    Ref<System::Array> uv2 = source->GetUV2();
    Ref<System::Array> tangents = source->GetTangents();
    Ref<System::Array> indices = source->GetTriangles();
    const int32_t n = vertices->GetLength();
    const int32_t m = indices->GetLength();
    // The second UV set is copied when the source has one for every vertex, else left at zero.
    const bool copySecondUV = uv2->GetLength() == n;
    Ref<System::Array> outVertices = System::Array::NewOf<Vector3>(int64_t(count) * n);
    Ref<System::Array> outUV = System::Array::NewOf<Vector2>(int64_t(count) * n);
    Ref<System::Array> outUV2 = System::Array::NewOf<Vector2>(int64_t(count) * n);
    Ref<System::Array> outTangents = System::Array::NewOf<Vector4>(int64_t(count) * n);
    Ref<System::Array> outIndices = System::Array::NewOf<int32_t>(int64_t(count) * m);
    for (int32_t i = 0; i < count; ++i)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            outVertices->At<Vector3>(j + i * n) = vertices->At<Vector3>(j);
            outUV->At<Vector2>(j + i * n) = uv->At<Vector2>(j);
            outTangents->At<Vector4>(j + i * n) = tangents->At<Vector4>(j);
            if (copySecondUV)
                outUV2->At<Vector2>(j + i * n) = uv2->At<Vector2>(j);
        }
        // Indices are raised to point at the copy's own vertices: index 2 in copy 3 of a 10-vertex
        // mesh becomes 32.
        for (int32_t k = 0; k < m; ++k)
            outIndices->At<int32_t>(k + i * m) = indices->At<int32_t>(k) + i * n;
    }
    // The clear drops the old triangles before the vertex count changes, and the vertices must be
    // in before the triangles that index them.
    target->Clear();
    target->SetVertices(outVertices.Get());
    target->SetUV(outUV.Get());
    target->SetUV2(outUV2.Get());
    target->SetTriangles(outIndices.Get());
    target->SetTangents(outTangents.Get());
    target->RecalculateNormals();
}

// Refills the generated meshes with straight, undeformed copies and assigns them. The vertex count
// then fits, so the next Rebuild goes straight to deforming them.
void SplineMeshBuilder::RebuildFromSource()
{
    Ref<VornaEngine::MeshFilter> filter = GetComponent<VornaEngine::MeshFilter>();
    if (Alive(generatedMesh.Get()) && Alive(filter.Get()))
    {
        generatedMesh->Clear();
        RepeatMesh(generatedMesh.Get(), sourceMesh.Get(), repeatCount);
        filter->SetSharedMesh(generatedMesh.Get());
        generatedMesh->RecalculateBounds();
        generatedMesh->RecalculateNormals();
    }
    Ref<VornaEngine::MeshCollider> collider = GetComponent<VornaEngine::MeshCollider>();
    if (Alive(generatedColliderMesh.Get()) && Alive(collider.Get()))
    {
        generatedColliderMesh->Clear();
        RepeatMesh(generatedColliderMesh.Get(), sourceColliderMesh.Get(), repeatCount);
        // Assigning null first makes the collider take the mesh anew even when it already holds
        // the same object.
        collider->SetSharedMesh(nullptr);
        collider->SetSharedMesh(generatedColliderMesh.Get());
        generatedColliderMesh->RecalculateBounds();
        generatedColliderMesh->RecalculateNormals();
    }
}

// A vertex's place along z picks a point on the spline, and its x and y become offsets from that
// point. The layout starts again from the source, so an earlier deformation leaves no trace. The
// target must already have the repeated vertex count, as that sizes the layout.
void SplineMeshBuilder::DeformAlongSpline(Mesh* target, Mesh* source)
{
    Ref<System::Array> out = LaidOutVertices(*this, *target, *source);
    float zMin = std::numeric_limits<float>::infinity();
    float zMax = -std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < out->GetLength(); ++i)
    {
        zMin = std::min(zMin, out->At<Vector3>(i).z);
        zMax = std::max(zMax, out->At<Vector3>(i).z);
    }
    System::Array& list = *nodes;
    const int32_t count = list.GetLength();
    for (int32_t i = 0; i < out->GetLength(); ++i)
    {
        Vector3& p = out->At<Vector3>(i);
        // A mesh with no extent along z would divide by zero; it is put at the spline's start.
        const float e = VornaEngine::Mathf::NearlyEqual(zMax - zMin, 0.0f) ? 0.0f : VornaEngine::Mathf::ClampToUnit((p.z - zMin) / (zMax - zMin));
        int32_t g = 0;
        // Finds the first node at or beyond e and takes the segment before it. With nodes at 0,
        // 0.4 and 1, e = 0.7 stops at the third node, so g = 1 and s = 0.3 / 0.6 = 0.5.
        for (int32_t k = 1; k < count; ++k)
            if (NodeAt(list, k)->normalizedDistance >= e)
            {
                g = k - 1;
                break;
            }
        // In a closed loop node 0 is also the last entry and carries the full length, so its
        // normalized distance is 1. For the first segment it must count as 0, hence the separate
        // test and the plain quotient below.
        const bool beforeFirstInLoop = closedLoop && e < NodeAt(list, 1)->normalizedDistance;
        if (beforeFirstInLoop)
            g = 0;
        SplineMeshNode& a = *NodeAt(list, g);
        SplineMeshNode& b = *NodeAt(list, g + 1);
        float s = beforeFirstInLoop ? e / b.normalizedDistance : (e - a.normalizedDistance) / (b.normalizedDistance - a.normalizedDistance);
        // s is so far a share of the segment's length, not the curve parameter. The samples of
        // node a translate it: a sample at length 0.2 with parameter 0.3 and slope 1.5 turns s =
        // 0.24 into 0.36. Without this, vertices crowd together where the curve moves slowly.
        if (useArcLength)
        {
            int32_t k = 0;
            for (int32_t j = 1; j < SplineMeshNode::kSampleCount; ++j)
                if (s <= a.sampleArcLengths->At<float>(j))
                {
                    k = j - 1;
                    break;
                }
            s = a.sampleParams->At<float>(k) + (s - a.sampleArcLengths->At<float>(k)) * a.sampleSlopes->At<float>(k);
        }
        p = PointOnSegment(&a, &b, s, p.x, p.y);
    }
    target->SetVertices(out.Get());
}

// Where a ray finds ground, the vertex height becomes ground height plus its height in the source
// plus the offset: 0.2 over ground at -3 with offset 0.1 gives -2.7. Vertices without a hit keep
// their spline height, so this runs after the deforming.
void SplineMeshBuilder::ConformToGround(Mesh* target, Mesh* source, int32_t layer, float rayLength, float offset)
{
    Ref<System::Array> vertices = target->GetVertices();
    Ref<System::Array> from = source->GetVertices();
    const int32_t n = from->GetLength();
    std::vector<float> base(size_t(vertices->GetLength()), 0.0f);
    for (int32_t i = 0; i < repeatCount; ++i)
        for (int32_t j = 0; j < n && size_t(j + i * n) < base.size(); ++j)
        {
            const Vector3 v = from->At<Vector3>(j);
            // Picks the source component that LaidOutVertices turned into y, which is z when the
            // length runs along y.
            if (lengthAxis == 0 || lengthAxis == 2)
                base[size_t(j + i * n)] = v.y;
            else if (lengthAxis == 1)
                base[size_t(j + i * n)] = v.z;
        }
    Ref<VornaEngine::GameObject> object = GetGameObject();
    const int32_t ownLayer = object->GetLayer();
    // Moved for the time of the casts so that rays aimed at another layer pass the builder's own
    // collider; the old layer is put back after the loop.
    object->SetLayer(kGroundCastLayer);
    Ref<VornaEngine::Transform> space = GetTransform();
    // The ray reaches half its length above and half below the object: with 1000 at height 20 it
    // runs from 520 down to -480.
    const float top = space->GetPosition().y + rayLength * 0.5f;
    for (int32_t i = 0; i < vertices->GetLength(); ++i)
    {
        Vector3& v = vertices->At<Vector3>(i);
        const Vector3 world = space->TransformPoint(v);
        VornaEngine::RaycastHit hit{};
        if (VornaEngine::Physics::RaycastFromPoints(Vector3{world.x, top, world.z}, Vector3::GetDown(), hit, rayLength, 1 << layer))
            v.y = base[size_t(i)] + space->InverseTransformPoint(hit.GetPoint()).y + offset;
    }
    object->SetLayer(ownLayer);
    target->SetVertices(vertices.Get());
}

void SplineMeshBuilder::ResetNodes()
{
    CreateNodes(nodes->GetLength());
}

// The parent is set before the position, since a local position counts from the parent. The
// 90-degree yaw points the node's z axis along the builder's +x, the direction in which
// CreateNodes lays nodes out.
Ref<SplineMeshNode> SplineMeshBuilder::MakeNode(int32_t number, const Vector3& localPosition)
{
    Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(std::string(StockNames::kSplineNodePrefix) + std::to_string(number)).Get());
    Ref<VornaEngine::Transform> transform = object->GetTransform();
    transform->SetParentWithDefaults(GetTransform().Get());
    transform->SetLocalPosition(localPosition);
    Ref<SplineMeshNode> node = object->AddComponentOfType<SplineMeshNode>();
    transform->SetLocalEulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    return node;
}

// Needs a count of at least 2, because the step divides by count - 1. Bounds from x = -5 to 5 with
// 3 nodes give nodes at -5, 0 and 5.
void SplineMeshBuilder::CreateNodes(int32_t count)
{
    nodes = NodeArray(count);
    Ref<VornaEngine::MeshFilter> filter = GetComponent<VornaEngine::MeshFilter>();
    Ref<VornaEngine::MeshCollider> collider = GetComponent<VornaEngine::MeshCollider>();
    const Mesh* candidates[] = {sourceMesh.Get(), sourceColliderMesh.Get(), Alive(filter.Get()) ? filter->GetSharedMesh().Get() : nullptr,
                                Alive(collider.Get()) ? collider->GetSharedMesh().Get() : nullptr};
    // With no mesh found, a unit box around the origin serves, so two nodes land at -0.5 and 0.5.
    VornaEngine::Bounds bounds = VornaEngine::Bounds::Construct(Vector3::GetZero(), Vector3::GetOne());
    for (const Mesh* mesh : candidates)
        if (Alive(mesh))
        {
            bounds = const_cast<Mesh*>(mesh)->GetBounds();
            break;
        }
    const float step = bounds.GetSize().x / float(count - 1);
    for (int32_t i = 0; i < count; ++i)
        nodes->SetRef(i, MakeNode(i, Vector3{bounds.GetMin().x + step * float(i), 0.0f, 0.0f}).Get());
}

Ref<SplineMeshNode> SplineMeshBuilder::InsertNodeNearest(float x, float y, float z)
{
    const Vector3 point{x, y, z};
    int32_t nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < nodes->GetLength(); ++i)
    {
        const float d = Vector3::DistanceBetween(NodeAt(*nodes, i)->localPosition, point);
        if (d < best)
        {
            best = d;
            nearest = i;
        }
    }
    return InsertNodeAfter(nearest, x, y);
}

// Looks for the curve sample nearest the ray, in world space. The node that owns the sample starts
// the segment it lies on, so the new node goes right after it.
Ref<SplineMeshNode> SplineMeshBuilder::InsertNodeAtRay(const VornaEngine::Ray& ray)
{
    const Vector3 origin = ray.GetOrigin();
    const Vector3 direction = ray.GetDirection();
    Ref<VornaEngine::Transform> space = GetTransform();
    int32_t closestNode = 0;
    Vector3 closestSample = origin;
    float best = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < nodes->GetLength(); ++i)
    {
        SplineMeshNode& node = *NodeAt(*nodes, i);
        for (int32_t k = 0; k < SplineMeshNode::kSampleCount; ++k)
        {
            const Vector3 sample = space->TransformPoint(node.samplePoints->At<Vector3>(k));
            const Vector3 offset = Vector3::Subtract(sample, origin);
            // Unit vector times length is the offset itself, so this is its projection on the ray,
            // and d is the sample's distance from the ray at that point.
            const float along = Vector3::Dot(direction, Vector3::NormalizeVector(offset)) * Vector3::MagnitudeOf(offset);
            const float d = Vector3::DistanceBetween(sample, Vector3::Add(origin, Scaled(direction, along)));
            if (d < best)
            {
                best = d;
                closestNode = i;
                closestSample = sample;
            }
        }
    }
    const Vector3 point = Vector3::Add(origin, Scaled(direction, Vector3::DistanceBetween(origin, closestSample)));
    Ref<SplineMeshNode> inserted = InsertNodeAfter(closestNode, point.x, point.y);
    Refresh();
    Refresh();
    return inserted;
}

// With 4 nodes and index 1, entries 0 and 1 stay, 2 and 3 move to 3 and 4, and the new node takes
// 2. x and y are world coordinates.
Ref<SplineMeshNode> SplineMeshBuilder::InsertNodeAfter(int32_t index, float x, float y)
{
    Ref<System::Array> grown = NodeArray(nodes->GetLength() + 1);
    for (int32_t i = 0; i < nodes->GetLength(); ++i)
        grown->SetRef(i <= index ? i : i + 1, nodes->GetRef(i));
    Ref<SplineMeshNode> node = MakeNode(index + 1, Vector3::GetZero());
    node->GetTransform()->SetPosition(Vector3{x, y, GetTransform()->GetPosition().z});
    grown->SetRef(index + 1, node.Get());
    nodes = grown;
    return node;
}

void SplineMeshBuilder::RemoveDeadNodes()
{
    int32_t alive = 0;
    for (int32_t i = 0; i < nodes->GetLength(); ++i)
        alive += AliveEntry(*nodes, i) ? 1 : 0;
    Ref<System::Array> kept = NodeArray(alive);
    for (int32_t i = 0, k = 0; i < nodes->GetLength(); ++i)
        if (AliveEntry(*nodes, i))
            kept->SetRef(k++, nodes->GetRef(i));
    nodes = kept;
}

void SplineMeshBuilder::RemoveNodeAt(int32_t index)
{
    VornaEngine::Object::DestroyImmediateDefault(NodeAt(*nodes, index)->GetGameObject().Get());
    Ref<System::Array> kept = NodeArray(nodes->GetLength() - 1);
    for (int32_t i = 0, k = 0; i < nodes->GetLength(); ++i)
        if (i != index)
            kept->SetRef(k++, nodes->GetRef(i));
    nodes = kept;
}

// Closes the ring by adding the first node a second time at the end, so the last segment runs back
// to it without a new object.
void SplineMeshBuilder::CloseLoop()
{
    const int32_t count = nodes->GetLength();
    if (closedLoop || nodes->GetRef(0) == nodes->GetRef(count - 1))
        return;
    Ref<System::Array> looped = NodeArray(count + 1);
    for (int32_t i = 0; i < count; ++i)
        looped->SetRef(i, nodes->GetRef(i));
    looped->SetRef(count, nodes->GetRef(0));
    nodes = looped;
    Refresh();
    closedLoop = true;
}

void SplineMeshBuilder::OpenLoop()
{
    const int32_t count = nodes->GetLength();
    if (!closedLoop || nodes->GetRef(0) != nodes->GetRef(count - 1))
        return;
    Ref<System::Array> opened = NodeArray(count - 1);
    for (int32_t i = 0; i < count - 1; ++i)
        opened->SetRef(i, nodes->GetRef(i));
    nodes = opened;
    Refresh();
    closedLoop = false;
}

void SplineMeshBuilder::SetUp()
{
    // Rebuild clones a source only where no generated mesh is alive, so dropping both makes it
    // start afresh.
    generatedMesh = nullptr;
    generatedColliderMesh = nullptr;
    if (!keepTagAndLayer)
    {
        GetGameObject()->SetTag(System::String::New(StockNames::kSplineMeshTag).Get());
        GetGameObject()->SetLayer(kBuiltLayer);
    }
    Refresh();
    Ref<VornaEngine::MeshFilter> filter = GetComponent<VornaEngine::MeshFilter>();
    if (Alive(filter.Get()) && Alive(generatedMesh.Get()))
        filter->SetSharedMesh(generatedMesh.Get());
    Ref<VornaEngine::MeshCollider> collider = GetComponent<VornaEngine::MeshCollider>();
    if (Alive(collider.Get()) && Alive(generatedColliderMesh.Get()))
    {
        collider->SetSharedMesh(nullptr);
        collider->SetSharedMesh(generatedColliderMesh.Get());
    }
}

// The generated meshes are kept, so a later Rebuild reshapes them without assigning them;
// RebuildFromSource or SetUp puts them back in use.
void SplineMeshBuilder::RestoreSourceMeshes()
{
    Ref<VornaEngine::MeshFilter> filter = GetComponent<VornaEngine::MeshFilter>();
    if (Alive(filter.Get()) && Alive(sourceMesh.Get()))
        filter->SetSharedMesh(sourceMesh.Get());
    Ref<VornaEngine::MeshCollider> collider = GetComponent<VornaEngine::MeshCollider>();
    if (Alive(collider.Get()) && Alive(sourceColliderMesh.Get()))
    {
        collider->SetSharedMesh(nullptr);
        collider->SetSharedMesh(sourceColliderMesh.Get());
    }
}

void SplineMeshBuilder::Shape(Mesh& generated, Mesh& source)
{
    // A count that does not fit means the source or repeatCount has changed. It has to be settled
    // first, since deforming moves vertices but adds none and leaves the triangles alone.
    if (generated.GetVertexCount() != source.GetVertexCount() * repeatCount)
        RepeatMesh(&generated, &source, repeatCount);
    DeformAlongSpline(&generated, &source);
    if (conformToGround)
        ConformToGround(&generated, &source, groundLayer, groundRayLength, groundOffset);
}

void SplineMeshBuilder::Rebuild(bool reassignCollider)
{
    Ref<VornaEngine::MeshCollider> collider = GetComponent<VornaEngine::MeshCollider>();
    Ref<VornaEngine::MeshFilter> filter = GetComponent<VornaEngine::MeshFilter>();
    if (lengthAxis == 0)
        repeatAxis = Vector3{1.0f, 0.0f, 0.0f};
    else if (lengthAxis == 1)
        repeatAxis = Vector3{0.0f, 1.0f, 0.0f};
    else if (lengthAxis == 2)
        repeatAxis = Vector3{0.0f, 0.0f, 1.0f};

    Mesh* limitSource = Alive(sourceMesh.Get()) ? sourceMesh.Get() : Alive(sourceColliderMesh.Get()) ? sourceColliderMesh.Get() : nullptr;
    // Whole division gives the copies that fit under the vertex cap; a source larger than the cap
    // gives 0, which the next step lifts to 1.
    if (limitSource != nullptr && limitSource->GetVertexCount() > 0)
        repeatCount = std::min(repeatCount, kMaxRepeatedVertices / limitSource->GetVertexCount());
    repeatCount = std::max(repeatCount, 1);

    if (nodes.Get() == nullptr)
        CreateNodes(2);
    // RemoveDeadNodes swaps in a shorter array, which is why the length is read again on each
    // pass.
    for (int32_t i = 0; i < nodes->GetLength(); ++i)
        if (!AliveEntry(*nodes, i))
            RemoveDeadNodes();
    if (nodes->GetLength() <= 1)
        CreateNodes(2);

    const int32_t count = nodes->GetLength();
    for (int32_t i = 0; i < count; ++i)
        NodeAt(*nodes, i)->UpdateNode(this, i);
    // Gives the first node the full loop length: for A, B, C, A at 0, 3 and 7 with a closing
    // segment of 5, A gets 12, B normalizes to 0.25 and A to 1.
    if (closedLoop)
        NodeAt(*nodes, 0)->distance = NodeAt(*nodes, count - 2)->distance + SegmentLength(NodeAt(*nodes, count - 2), NodeAt(*nodes, 0));
    const float total = closedLoop ? NodeAt(*nodes, 0)->distance : NodeAt(*nodes, count - 1)->distance;
    for (int32_t i = 0; i < count; ++i)
        NodeAt(*nodes, i)->normalizedDistance = NodeAt(*nodes, i)->distance / total;

    // As the tools have always done: both calls return at once here, so only a direct call adds
    // or removes the closing node.
    if (closedLoop && !closedLoopApplied)
        CloseLoop();
    else if (!closedLoop && closedLoopApplied)
        OpenLoop();
    closedLoopApplied = closedLoop;

    // Clones a source so that deforming leaves the original mesh untouched, and returns true just
    // when a clone was made and has to be assigned. A missing source is taken from the mesh the
    // component holds now.
    auto generate = [this](Ref<Mesh>& source, Ref<Mesh>& generated, Mesh* current) {
        if (Alive(generated.Get()))
            return false;
        if (!Alive(source.Get()))
            source = current;
        if (!Alive(source.Get()))
            return false;
        if (!(repeatSpacing >= 0.0f))
            repeatSpacing = source->GetBounds().GetSize().z;
        generated = Managed::Cast<Mesh>(VornaEngine::Object::CloneChecked(source.Get()).Get());
        generated->SetHideFlags(kGeneratedHideFlags);
        return true;
    };
    if (Alive(filter.Get()) && generate(sourceMesh, generatedMesh, filter->GetSharedMesh().Get()))
        filter->SetSharedMesh(generatedMesh.Get());
    if (Alive(collider.Get()) && generate(sourceColliderMesh, generatedColliderMesh, collider->GetSharedMesh().Get()))
        collider->SetSharedMesh(generatedColliderMesh.Get());

    if (Alive(generatedMesh.Get()) && Alive(sourceMesh.Get()) && Alive(filter.Get()))
    {
        Shape(*generatedMesh, *sourceMesh);
        generatedMesh->RecalculateBounds();
        generatedMesh->RecalculateNormals();
    }
    if (Alive(generatedColliderMesh.Get()) && Alive(sourceColliderMesh.Get()) && Alive(collider.Get()))
    {
        Shape(*generatedColliderMesh, *sourceColliderMesh);
        // The collision shape is made when the mesh is assigned, so it is renewed just on request,
        // and not when the collider holds some other mesh.
        if (reassignCollider && collider->GetSharedMesh().Get() == generatedColliderMesh.Get())
        {
            generatedColliderMesh->RecalculateBounds();
            generatedColliderMesh->RecalculateNormals();
            collider->SetSharedMesh(nullptr);
            collider->SetSharedMesh(generatedColliderMesh.Get());
        }
    }
}

VORNA_CLASS_BEGIN(SplineMeshBuilder, "", "SplineMeshBuilder", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(nodes).Public();
    VORNA_FIELD(keepTagAndLayer).Public();
    VORNA_FIELD(sourceMesh).Public();
    VORNA_FIELD(generatedMesh);
    VORNA_FIELD(sourceColliderMesh).Public();
    VORNA_FIELD(generatedColliderMesh);
    VORNA_FIELD(repeatCount).Public();
    VORNA_FIELD(repeatSpacing).Public();
    VORNA_FIELD(conformToGround).Public();
    VORNA_FIELD(groundRayLength).Public();
    VORNA_FIELD(groundLayer).Public();
    VORNA_FIELD(groundOffset).Public();
    VORNA_FIELD(useArcLength).Public();
    VORNA_FIELD(closedLoop).Public();
    // The closedLoop value seen by the last Rebuild; a difference between the two is how a toggle
    // is noticed.
    VORNA_FIELD(closedLoopApplied);
    VORNA_FIELD(lengthAxis).Public();
    VORNA_FIELD(repeatAxis);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(RepeatMesh);
    VORNA_METHOD(RebuildFromSource);
    VORNA_METHOD(DeformAlongSpline);
    VORNA_METHOD(ConformToGround);
    VORNA_METHOD(ResetNodes);
    VORNA_METHOD(CreateNodes);
    VORNA_METHOD(InsertNodeNearest);
    VORNA_METHOD(InsertNodeAtRay);
    VORNA_METHOD(InsertNodeAfter);
    VORNA_METHOD(RemoveDeadNodes);
    VORNA_METHOD(RemoveNodeAt);
    VORNA_METHOD(CloseLoop);
    VORNA_METHOD(OpenLoop);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(RestoreSourceMeshes);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(RefreshFromEditor);
    VORNA_METHOD(Rebuild);
VORNA_CLASS_END
