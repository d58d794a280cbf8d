// The particle renderer's link back from the simulation: the renderer library installs it when
// its class starts, so programs that only simulate particles do not link drawing.
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
class Mesh;
class Object;
class Transform;
struct SkinMeshInfo;
namespace Vorna
{
class Component;
}

struct ParticleRendererHooks
{
    // The system's world bounds to its renderer component (ClassID 199).
    void (*setBounds)(Vorna::Component& renderer, const Vector3f& center, const Vector3f& extents);
    // Waits until the graphics device passed the CPU fence the geometry jobs left.
    void (*waitForGpuFence)(uint32_t fence);
    // The renderer draws stretched billboards, whose bounds the closed form cannot predict.
    bool (*drawsStretched)(const Vorna::Component& renderer);
    // The renderer has a node in the renderer scene, so its visibility is reported.
    bool (*isInScene)(const Vorna::Component& renderer);

    // The mesh shapes' renderers (shape codes 13 and 14): the mesh the object draws as a renderer
    // of that kind and its world bounds; null when it is not one or draws no mesh.
    Mesh* (*shapeRendererMesh)(Object& renderer, int32_t shapeType, AABB& worldBounds);
    // The transform the renderer of that kind draws with.
    Transform* (*shapeRendererTransform)(Object& renderer, int32_t shapeType);
    // The colour of the renderer's material at the sub-mesh ("_Color", else "_TintColor"); false
    // for white.
    bool (*shapeMaterialColor)(Object& renderer, uint32_t subMesh, ColorRGBAf& color);
    // A skinned renderer's CPU skin record into the given space (freed with FreeSkinMeshInfo).
    SkinMeshInfo* (*shapeSkinnedVertices)(Object& renderer, const Matrix4x4f& rootMatrix);
};

// Null uninstalls; the table must outlive its use.
void SetParticleRendererHooks(const ParticleRendererHooks* hooks);
const ParticleRendererHooks* GetParticleRendererHooks();
