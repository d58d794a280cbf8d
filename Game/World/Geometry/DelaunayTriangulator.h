// DelaunayTriangulator: incremental Delaunay triangulation of a point set inside a large
// enclosing triangle, and a game object drawing the result as a ground mesh in the x/z plane.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class GameObject;
}

class DelaunayTriangulator : public System::Object
{
    VORNA_CLASS(DelaunayTriangulator, System::Object)
public:
    // Whether p lies in (or on) the circumcircle of p1, p2, p3; false when all three share one y.
    static bool InCircumcircle(const VornaEngine::Vector2& p, const VornaEngine::Vector2& p1, const VornaEngine::Vector2& p2,
                               const VornaEngine::Vector2& p3);
    // Three indices into the Vector2 array per triangle; no points raises IndexOutOfRangeException.
    static Managed::Ref<System::Array> Delaunay(System::Array* points);
    // A new game object with a mesh filter and renderer: vertices (x, 0, y), UVs the points.
    static Managed::Ref<VornaEngine::GameObject> BuildMeshObject(System::Array* points);
};
