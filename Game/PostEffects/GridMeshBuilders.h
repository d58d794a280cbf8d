// Cached meshes of one small quad (or triangle) per cell of a width × height grid, every vertex
// of a cell at the cell's place in clip space so that a shader expands it into a sprite. Each mesh
// stays below 65000 indices; the cache lives in the class until DestroyMeshes or until one of its
// meshes is destroyed elsewhere.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class Mesh;
}

namespace PostEffects
{
// The shape of one cell: its corners' first coordinate set and the indices of its primitives.
struct GridCellShape
{
    int32_t capacity;
    int32_t corners;
    const float (*cornerUVs)[2];
    int32_t indexCount;
    const int32_t* indices;
};

class QuadMeshBuilder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(QuadMeshBuilder, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kCellsPerMesh = 10833;
    static bool HasValidMeshes();
    // Meshes of an earlier size are dropped, not destroyed; currentCount stays.
    static void DestroyMeshes();
    static Managed::Ref<System::Array> GetGridMeshes(int32_t width, int32_t height);
    static Managed::Ref<VornaEngine::Mesh> BuildGridMesh(int32_t count, int32_t offset, int32_t width, int32_t height);

    static inline Managed::Ref<System::Array> meshes;
    static inline int32_t currentCount = 0;
};

class TriangleMeshBuilder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TriangleMeshBuilder, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kCellsPerMesh = 21666;
    static bool HasValidMeshes();
    static void DestroyMeshes();
    static Managed::Ref<System::Array> GetGridMeshes(int32_t width, int32_t height);
    static Managed::Ref<VornaEngine::Mesh> BuildGridMesh(int32_t count, int32_t offset, int32_t width, int32_t height);

    static inline Managed::Ref<System::Array> meshes;
    static inline int32_t currentCount = 0;
};
} // namespace PostEffects
