/*
 * Builds the cell meshes for two shapes, quad and triangle, with one set of helpers that take the
 * shape as a table. GetGridMeshes goes to Grid, which hands out the cached array or fills a new
 * one by calling Build for each run of cells. The cache is static, one per builder class, so all
 * users of a class share it and a destroy by one makes the next request build again.
 */
#include "Game/PostEffects/GridMeshBuilders.h"

#include "Game/GameClasses.h"
#include "Game/PostEffects/PostEffectBase.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::Mesh;

namespace PostEffects
{
namespace gridmeshbuilders
{
// A triangle cell reads just the first three rows. The capacities fill the index limit for either
// shape: 10833 quads of 6 and 21666 triangles of 3 both make 64998.
constexpr float kQuadUVs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// Two triangles that share the diagonal from corner 1 to corner 2.
constexpr int32_t kQuadIndices[6] = {0, 1, 2, 1, 2, 3};
constexpr GridCellShape kQuad{QuadMeshBuilder::kCellsPerMesh, 4, kQuadUVs, 6, kQuadIndices};
constexpr int32_t kTriangleIndices[3] = {0, 1, 2};
constexpr GridCellShape kTriangle{TriangleMeshBuilder::kCellsPerMesh, 3, kQuadUVs, 3, kTriangleIndices};

// A missing array counts as not alive, an empty one as alive. The engine's equality is used
// because a destroyed mesh compares equal to null there while its slot still holds a reference.
bool AllAlive(System::Array* meshes)
{
    if (meshes == nullptr)
        return false;
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
        if (VornaEngine::Object::OperatorEquals(static_cast<Mesh*>(meshes->GetRef(i)), nullptr))
            return false;
    return true;
}

// Clears the slots as well as the array, so that someone still holding the array finds nulls and
// no destroyed meshes. With the array gone, AllAlive fails and the next Grid call rebuilds.
void DestroyAll(Managed::Ref<System::Array>& meshes)
{
    if (meshes.Get() == nullptr)
        return;
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
    {
        Mesh* mesh = static_cast<Mesh*>(meshes->GetRef(i));
        if (mesh != nullptr)
        {
            VornaEngine::Object::DestroyImmediateDefault(mesh);
            meshes->SetRef(i, nullptr);
        }
    }
    meshes = nullptr;
}

// Makes one mesh for count cells starting at cell offset, counted row by row over the whole grid.
// Indices start from 0 in each mesh, while positions come from the grid-wide cell number. width
// and height are divisors and must not be zero.
Managed::Ref<Mesh> Build(const GridCellShape& shape, int32_t count, int32_t offset, int32_t width, int32_t height)
{
    Managed::Ref<Mesh> mesh = Mesh::Create();
    mesh->SetHideFlags(kPostEffectHideFlags);
    const int32_t vertexCount = count * shape.corners;
    Managed::Ref<System::Array> vertices = System::Array::NewOf<VornaEngine::Vector3>(vertexCount);
    Managed::Ref<System::Array> uvs = System::Array::NewOf<VornaEngine::Vector2>(vertexCount);
    Managed::Ref<System::Array> cells = System::Array::NewOf<VornaEngine::Vector2>(vertexCount);
    Managed::Ref<System::Array> indices = System::Array::NewOf<int32_t>(count * shape.indexCount);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t cell = offset + i;
        // In a grid 4 wide and 2 high, cell 5 is column 1 of row 1: u is 0.25, v is 0.5 and the
        // position is (-0.5, 0). That is the cell's lower corner, not its centre.
        const float u = float(cell % width) / float(width);
        const float v = float(cell / width) / float(height);
        for (int32_t corner = 0; corner < shape.corners; ++corner)
        {
            const int32_t at = i * shape.corners + corner;
            // All corners of a cell share this position, so the cell has no area until a shader
            // moves them apart by the first coordinate set.
            vertices->At<VornaEngine::Vector3>(at) = VornaEngine::Vector3{u * 2.0f - 1.0f, v * 2.0f - 1.0f, 1.0f};
            uvs->At<VornaEngine::Vector2>(at) = VornaEngine::Vector2{shape.cornerUVs[corner][0], shape.cornerUVs[corner][1]};
            cells->At<VornaEngine::Vector2>(at) = VornaEngine::Vector2{u, v};
        }
        for (int32_t k = 0; k < shape.indexCount; ++k)
            indices->At<int32_t>(i * shape.indexCount + k) = i * shape.corners + shape.indices[k];
    }
    // Vertices come before triangles, whose indices refer to them.
    mesh->SetVertices(vertices.Get());
    mesh->SetTriangles(indices.Get());
    mesh->SetUV(uvs.Get());
    mesh->SetUV2(cells.Get());
    return mesh;
}

Managed::Ref<System::Array> Grid(const GridCellShape& shape, Managed::Ref<System::Array>& meshes, int32_t& currentCount, int32_t width,
                                 int32_t height)
{
    const int32_t n = width * height;
    // Reuse needs both living meshes and the same cell count. The count alone is not enough, since
    // it survives DestroyMeshes.
    if (AllAlive(meshes.Get()) && currentCount == n)
        return meshes;
    currentCount = n;
    // A grid of 640 by 360 has 230400 cells and needs 22 quad meshes: 21 full ones and a last one
    // of 2907 cells. The loop below fills exactly these slots; if a build fails midway, the slots
    // left null make AllAlive reject the array next time.
    meshes = System::Array::NewOf<Managed::Ref<Mesh>>(VornaEngine::Mathf::CeilToInteger(float(n) / float(shape.capacity)));
    for (int32_t i = 0; i * shape.capacity < n; ++i)
    {
        const int32_t count = VornaEngine::Mathf::FloorToInteger(float(VornaEngine::Mathf::ClampInt(n - i * shape.capacity, 0, shape.capacity)));
        meshes->SetRef(i, Build(shape, count, i * shape.capacity, width, height).Get());
    }
    return meshes;
}
} // namespace gridmeshbuilders

bool QuadMeshBuilder::HasValidMeshes()
{
    return gridmeshbuilders::AllAlive(meshes.Get());
}

void QuadMeshBuilder::DestroyMeshes()
{
    gridmeshbuilders::DestroyAll(meshes);
}

Managed::Ref<System::Array> QuadMeshBuilder::GetGridMeshes(int32_t width, int32_t height)
{
    return gridmeshbuilders::Grid(gridmeshbuilders::kQuad, meshes, currentCount, width, height);
}

// Builds a mesh outside the cache; the caller has to destroy it, as DestroyMeshes does not know
// it.
Managed::Ref<Mesh> QuadMeshBuilder::BuildGridMesh(int32_t count, int32_t offset, int32_t width, int32_t height)
{
    return gridmeshbuilders::Build(gridmeshbuilders::kQuad, count, offset, width, height);
}

bool TriangleMeshBuilder::HasValidMeshes()
{
    return gridmeshbuilders::AllAlive(meshes.Get());
}

void TriangleMeshBuilder::DestroyMeshes()
{
    gridmeshbuilders::DestroyAll(meshes);
}

Managed::Ref<System::Array> TriangleMeshBuilder::GetGridMeshes(int32_t width, int32_t height)
{
    return gridmeshbuilders::Grid(gridmeshbuilders::kTriangle, meshes, currentCount, width, height);
}

Managed::Ref<Mesh> TriangleMeshBuilder::BuildGridMesh(int32_t count, int32_t offset, int32_t width, int32_t height)
{
    return gridmeshbuilders::Build(gridmeshbuilders::kTriangle, count, offset, width, height);
}
} // namespace PostEffects

// The array and its count are registered as static fields, matching the cache that belongs to the
// class and not to an instance.
VORNA_CLASS_BEGIN(PostEffects::QuadMeshBuilder, "PostEffects", "QuadMeshBuilder", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("");
    VORNA_STATIC_FIELD(meshes);
    VORNA_STATIC_FIELD(currentCount);
    VORNA_METHOD(HasValidMeshes);
    VORNA_METHOD(DestroyMeshes);
    VORNA_METHOD(GetGridMeshes);
    VORNA_METHOD(BuildGridMesh);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PostEffects::TriangleMeshBuilder, "PostEffects", "TriangleMeshBuilder", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("");
    VORNA_STATIC_FIELD(meshes);
    VORNA_STATIC_FIELD(currentCount);
    VORNA_METHOD(HasValidMeshes);
    VORNA_METHOD(DestroyMeshes);
    VORNA_METHOD(GetGridMeshes);
    VORNA_METHOD(BuildGridMesh);
VORNA_CLASS_END
