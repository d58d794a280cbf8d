// What the mesh-renderer emission shapes ask of the mesh and skinned mesh renderers, for the
// particle hooks the renderer class installs.
#pragma once

#include <cstdint>

class AABB;
class Matrix4x4f;
class Mesh;
class Object;
class Transform;
struct ColorRGBAf;
struct SkinMeshInfo;

namespace particleshaperenderers
{
Mesh* RendererMesh(Object& renderer, int32_t shapeType, AABB& worldBounds);
Transform* RendererTransform(Object& renderer, int32_t shapeType);
bool MaterialColor(Object& renderer, uint32_t subMesh, ColorRGBAf& color);
SkinMeshInfo* SkinnedVertices(Object& renderer, const Matrix4x4f& rootMatrix);
} // namespace particleshaperenderers
