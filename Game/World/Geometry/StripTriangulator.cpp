/*
 * Covers an outline with triangles by moving a near index up from the first point and a far index
 * down from the last until they meet, with k counting the far steps taken.
 */
#include "Game/World/Geometry/StripTriangulator.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"

using VornaEngine::Vector2;

Managed::Ref<StripTriangulator::IndexList> StripTriangulator::Triangulate(PointList* points)
{
    Managed::Ref<IndexList> triangles = Managed::New<IndexList>();
    const int32_t n = points->GetCount();
    int32_t k = 0;
    // The bound shrinks as k grows, which is what makes the two ends meet. Fewer than two points
    // give an empty list.
    for (int32_t i = 0; i < n - 1 - k; ++i)
    {
        const int32_t j = n - 1 - k;
        const Vector2 toNear = Vector2::NormalizeVector((*points)[i] - (*points)[j]);
        const Vector2 toNext = Vector2::NormalizeVector((*points)[i + 1] - (*points)[j]);
        // −cross((toNext, 0), (0, 0, 1)) in the plane.
        const Vector2 side{-toNext.y, toNext.x};
        // Tests on which side of the line from j to i + 1 the near point lies. For the outline
        // (0,0), (1,0), (1,1), (0,1) the first pass has a dot of about −0.71, so it adds 0, 2, 3,
        // steps k to 1 and then adds 0, 1, 2.
        if (Vector2::Dot(toNear, side) < 0.0f)
        {
            triangles->Add(i);
            triangles->Add(j - 1);
            triangles->Add(j);
            ++k;
        }
        triangles->Add(i);
        triangles->Add(i + 1);
        // Uses k after any step above, so this triangle shares the edge from i to the new far
        // point.
        triangles->Add(n - 1 - k);
    }
    return triangles;
}

VORNA_CLASS_BEGIN(StripTriangulator, "", "StripTriangulator", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Triangulate);
VORNA_CLASS_END
