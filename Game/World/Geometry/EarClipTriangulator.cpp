/*
 * Triangulate builds an index order that walks the outline counter-clockwise, whichever way it was
 * given, then cuts off one corner at a time until fewer than three points remain. SignedArea picks
 * the direction, and Snip, with InsideTriangle, decides whether a corner may be cut.
 */
#include "Game/World/Geometry/EarClipTriangulator.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"

using VornaEngine::Vector2;

float EarClipTriangulator::SignedArea(PointList* points)
{
    const int32_t n = points->GetCount();
    float sum = 0.0f;
    // q trails p and starts at the last point, so the closing edge is counted too. The unit square
    // (0,0), (1,0), (1,1), (0,1) sums to 2, giving area 1.
    for (int32_t p = 0, q = n - 1; p < n; q = p++)
    {
        const Vector2 current = (*points)[p];
        const Vector2 previous = (*points)[q];
        sum += previous.x * current.y - current.x * previous.y;
    }
    return sum * 0.5f;
}

// The signs assume a, b, c run counter-clockwise, which Snip ensures before calling.
bool EarClipTriangulator::InsideTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& p)
{
    const float crossA = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float crossB = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    const float crossC = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return crossA >= 0.0f && crossB >= 0.0f && crossC >= 0.0f;
}

bool EarClipTriangulator::Snip(PointList* points, int32_t u, int32_t v, int32_t w, int32_t n, System::Array* order)
{
    const Vector2 a = (*points)[order->At<int32_t>(u)];
    const Vector2 b = (*points)[order->At<int32_t>(v)];
    const Vector2 c = (*points)[order->At<int32_t>(w)];
    // The cross product is twice the corner's signed area, so inward-bending and flat corners are
    // rejected here.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < kEpsilon)
        return false;
    for (int32_t p = 0; p < n; ++p)
    {
        // Corners are skipped by position, not by value: another outline point with the same
        // coordinates as a corner counts as inside and blocks the ear.
        if (p == u || p == v || p == w)
            continue;
        if (InsideTriangle(a, b, c, (*points)[order->At<int32_t>(p)]))
            return false;
    }
    return true;
}

bool EarClipTriangulator::Triangulate(PointList* points, IndexList* triangles, bool& reversed)
{
    reversed = false;
    const int32_t n = points->GetCount();
    if (n < 3)
        return false;
    Managed::Ref<System::Array> order = System::Array::NewOf<int32_t>(n);
    reversed = SignedArea(points) > 0.0f;
    for (int32_t i = 0; i < n; ++i)
        order->At<int32_t>(i) = reversed ? i : n - 1 - i;

    int32_t m = n;
    int32_t budget = 2 * m + 1;
    for (int32_t v = m - 1;;)
    {
        if (m < 3)
            return true;
        if (--budget == 0)
            return false;
        int32_t u = v < m ? v : 0;
        v = u + 1 < m ? u + 1 : 0;
        const int32_t w = v + 1 < m ? v + 1 : 0;
        if (!Snip(points, u, v, w, m, order.Get()))
            continue;
        // The order runs counter-clockwise, so adding w, v, u makes the triangles clockwise for
        // both outline directions.
        triangles->Add(order->At<int32_t>(w));
        triangles->Add(order->At<int32_t>(v));
        triangles->Add(order->At<int32_t>(u));
        // Closing the gap over v removes the ear's tip. Its neighbours now form new corners, so
        // the budget starts again for the smaller outline.
        for (int32_t s = v; s + 1 < m; ++s)
            order->At<int32_t>(s) = order->At<int32_t>(s + 1);
        --m;
        budget = 2 * m + 1;
    }
}

VORNA_CLASS_BEGIN(EarClipTriangulator, "", "EarClipTriangulator", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(SignedArea);
    VORNA_METHOD(InsideTriangle);
    VORNA_METHOD(Snip);
VORNA_CLASS_END
