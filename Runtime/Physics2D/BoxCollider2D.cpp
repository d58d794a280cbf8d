/*
 * Turns a size and the inherited offset into one four-cornered Box2D polygon in the body's frame,
 * after testing whether Box2D would accept it. SetSize and the base's SetOffset lead to Recreate,
 * which drops the old fixtures and comes back through CreateShapes. That method takes body and
 * matrix from GetRelativeMatrix and hands the shape to CreateFixtures, where the base stores the
 * resulting fixture. The size stays at or above kMinSize on each axis, through clamping both on
 * load and in the setter.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <cmath>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D, s_BoxCollider2DTransfer);

// These limits follow the checks in b2PolygonShape::Set, so they must move with the library. The
// weld limit is 0.0025 squared and the edge limit is the area limit squared.
constexpr int32_t kBox2DMaxVertices = 8;
constexpr float kBox2DWeldSquared = 6.25e-6f;
constexpr float kBox2DEdgeSquared = 1.4210855e-14f;
constexpr float kBox2DMinArea = 1.1920929e-7f;

// Positive when b points counterclockwise of a, zero when the two are collinear.
float Box2DCross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

void InitializeBoxCollider2DClass()
{
    RegisterObjectTransferFunctions(BoxCollider2D::kClassID, &s_BoxCollider2DTransfer);
    Collider2D::RegisterCollider2DMessages(BoxCollider2D::kClassID);
}

void CleanupBoxCollider2DClass()
{
    RegisterObjectTransferFunctions(BoxCollider2D::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(BoxCollider2D, &InitializeBoxCollider2DClass, nullptr, &CleanupBoxCollider2DClass)

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode), m_Size(1.0f, 1.0f)
{
}

BoxCollider2D::~BoxCollider2D() = default;

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    // Set before the base transfers, because the base asks for the version to choose the name
    // under which the offset is read.
    transfer.SetVersion(kSerializedVersion);
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Tested before the clamp, since a NaN fails every comparison and would pass through it. One
    // bad component resets both: (NaN, 3) becomes (1, 1), while (-2, 3) only becomes (0.0001, 3).
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
        m_Size = Vector2f(1.0f, 1.0f);
    m_Size.x = m_Size.x <= kMinSize ? kMinSize : m_Size.x;
    m_Size.y = m_Size.y <= kMinSize ? kMinSize : m_Size.y;
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    const Vector2f d = size - m_Size;
    // Changes shorter than about 0.00001 are ignored, which spares a rebuild of the fixtures.
    if (d.x * d.x + d.y * d.y <= 9.9999994e-11f)
        return;
    m_Size = Vector2f(size.x <= kMinSize ? kMinSize : size.x, size.y <= kMinSize ? kMinSize : size.y);
    Recreate(true, nullptr);
}

void BoxCollider2D::SetPolygonPaths(const dynamic_array<dynamic_array<Vector2f>>& paths)
{
    bool any = false;
    Vector2f low, high;
    for (const dynamic_array<Vector2f>& path : paths)
        for (const Vector2f& point : path)
        {
            // The first point seeds both corners, so no sentinel values are needed. Points (1, 1)
            // and (5, 3) end as offset (3, 2) and size (4, 2).
            low = any ? Vector2f(std::fmin(low.x, point.x), std::fmin(low.y, point.y)) : point;
            high = any ? Vector2f(std::fmax(high.x, point.x), std::fmax(high.y, point.y)) : point;
            any = true;
        }
    if (!any)
        return;
    SetOffset((low + high) * 0.5f);
    SetSize(high - low);
}

void BoxCollider2D::CreateShapes(Rigidbody2D* excluded)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    Matrix4x4f matrix;
    b2Body* body = GetRelativeMatrix(excluded, matrix);
    if (body == nullptr)
        return;
    const float w = m_Size.x * 0.5f;
    const float h = m_Size.y * 0.5f;
    // Counterclockwise from the lower left. Size (2, 1) with offset (0.5, 0) gives (-0.5, -0.5),
    // (1.5, -0.5), (1.5, 0.5) and (-0.5, 0.5).
    const Vector2f local[4] = {{m_Offset.x - w, m_Offset.y - h}, {m_Offset.x + w, m_Offset.y - h}, {m_Offset.x + w, m_Offset.y + h},
                               {m_Offset.x - w, m_Offset.y + h}};
    Vector2f corners[4];
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        // Dropping z flattens the box onto the physics plane, so a box turned edge-on collapses to
        // a line and is rejected below.
        const Vector3f p = matrix.MultiplyPoint3(Vector3f(local[i].x, local[i].y, 0.0f));
        corners[i] = Vector2f(p.x, p.y);
        vertices[i].Set(p.x, p.y);
    }
    // Has to come before Set, which asserts on degenerate input instead of reporting it.
    if (!IsValidPolygon(corners, 4))
        return;
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    shape.m_radius = GetPhysics2DTunables().polygonRadius;
    b2FixtureDef def;
    def.shape = &shape;
    // The shape can live on the stack because Box2D clones it when it creates the fixture.
    CreateFixtures(matrix, def, *body, nullptr, 0);
}

bool BoxCollider2D::IsValidPolygon(const Vector2f* points, int32_t count)
{
    if (count < 3 || count > kBox2DMaxVertices)
        return false;
    Vector2f kept[kBox2DMaxVertices];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int32_t j = 0; j < keptCount && unique; ++j)
        {
            const Vector2f d = points[i] - kept[j];
            // The first point of a close group stays and later ones are dropped. Two corners 0.002
            // apart have a squared distance of 4e-6, below the limit, so they count as one.
            unique = d.x * d.x + d.y * d.y >= kBox2DWeldSquared;
        }
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;
    // The rightmost point, the lowest of them on a tie, is certain to lie on the hull.
    int32_t start = 0;
    for (int32_t i = 1; i < keptCount; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int32_t hull[kBox2DMaxVertices];
    int32_t hullCount = 0;
    int32_t current = start;
    for (;;)
    {
        // A walk that fills the array without returning to its start has not closed, so the points
        // are refused.
        if (hullCount == kBox2DMaxVertices)
            return false;
        hull[hullCount++] = current;
        int32_t next = 0;
        for (int32_t j = 1; j < keptCount; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            const Vector2f r = kept[next] - kept[current];
            const Vector2f v = kept[j] - kept[current];
            const float c = Box2DCross(r, v);
            // A point clockwise of the candidate edge replaces it. Among collinear points the
            // farther one wins, which keeps midpoints of an edge out of the hull.
            if (c < 0.0f || (c == 0.0f && v.x * v.x + v.y * v.y > r.x * r.x + r.y * r.y))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < 3)
        return false;
    Vector2f average;
    for (int32_t i = 0; i < hullCount; ++i)
        average = average + kept[hull[i]] * (1.0f / float(hullCount));
    float area = 0.0f;
    for (int32_t i = 0; i < hullCount; ++i)
    {
        const Vector2f a = kept[hull[i]];
        const Vector2f b = kept[hull[(i + 1) % hullCount]];
        const Vector2f edge = b - a;
        if (edge.x * edge.x + edge.y * edge.y <= kBox2DEdgeSquared)
            return false;
        // Sums triangles around the average point, which keeps the products small for shapes far
        // from the origin. A 2 by 1 box adds four times 0.5.
        area += 0.5f * Box2DCross(a - average, b - average);
    }
    return std::isfinite(area) && area > kBox2DMinArea;
}
