// EarClipTriangulator: ear-clipping triangulation of a simple closed outline, in the outline's
// own point indices. Counter-clockwise outlines (positive area) are walked forwards and reported
// as reversed; clockwise ones backwards. An outline it cannot finish (self-intersecting or
// degenerate) ends after a budget of 2m attempts per remaining point count m, keeping the
// triangles found so far.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Math/Vector2.h"

class EarClipTriangulator : public System::Object
{
    VORNA_CLASS(EarClipTriangulator, System::Object)
public:
    using PointList = System::Collections::Generic::List<VornaEngine::Vector2>;
    using IndexList = System::Collections::Generic::List<int32_t>;

    static constexpr float kEpsilon = 1e-10f;

    // Half the shoelace sum: positive for a counter-clockwise outline.
    static float SignedArea(PointList* points);
    // True when p is on the inner side of (or on) all three edges of a, b, c.
    static bool InsideTriangle(const VornaEngine::Vector2& a, const VornaEngine::Vector2& b, const VornaEngine::Vector2& c,
                               const VornaEngine::Vector2& p);
    // Whether the corner at order positions u, v, w (of the first n) is an ear.
    static bool Snip(PointList* points, int32_t u, int32_t v, int32_t w, int32_t n, System::Array* order);
    // Appends three indices per triangle; false with fewer than 3 points or when the budget ran out.
    static bool Triangulate(PointList* points, IndexList* triangles, bool& reversed);
};
