// Static batching of mesh renderers: one unreadable combined mesh in the root's space, one
// sub-mesh per material slot at each renderer's vertex offset, the renderers (and their
// filters) drawing their own sub-meshes through the root's transform, and renderers that
// cannot join (no mesh, no material, unreadable mesh) left alone.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/StaticBatchingUtility.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Transform/Transform.h"

namespace
{
class StaticBatchingUtilityTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Meshes are inserted at the front of the list and game objects appended, so the meshes
        // are destroyed before the objects whose components refer to them.
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
    }
    // A unit quad in the xy plane with four vertices and one sub-mesh of two triangles. Its bounds
    // are centred at (0.5, 0.5, 0), which the bounds checks build on.
    Mesh& MakeQuad()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 4);
        const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
        m_Objects.insert(m_Objects.begin(), mesh);
        return *mesh;
    }
    // The material count is the number of slots and may exceed the mesh's sub-mesh count. A null
    // mesh is stored as ID 0, and zero materials give a renderer that cannot join a batch.
    MeshRenderer& AddProp(Mesh* mesh, const Vector3f& position, int32_t materials)
    {
        GameObject* gameObject = CreateGameObject("prop");
        m_Objects.push_back(gameObject);
        gameObject->GetTransform<Transform>()->SetPosition(position);
        auto& filter = *static_cast<MeshFilter*>(AddComponentByClassID(*gameObject, MeshFilter::kClassID));
        auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        filter.SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        renderer.SetMaterialCount(materials);
        return renderer;
    }
    std::vector<Object*> m_Objects;
};

// Copies the indices into a standard vector so that they can be compared with a literal list.
std::vector<int32_t> BatchIndices(const Mesh& mesh, uint32_t subMesh)
{
    dynamic_array<int32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, subMesh);
    return std::vector<int32_t>(indices.begin(), indices.end());
}
} // namespace

TEST_F(StaticBatchingUtilityTest, PropsDrawTheirOwnSubMeshesOfOneWorldSpaceMesh)
{
    Mesh& quad = MakeQuad();
    Mesh& unreadable = MakeQuad();
    unreadable.SetIsReadable(false);
    GameObject* rootObject = CreateGameObject("root");
    m_Objects.push_back(rootObject);
    Transform* root = rootObject->GetTransform<Transform>();
    // The root lies off the origin, so that root space and world space give different results.
    root->SetPosition(Vector3f(0, 10, 0));
    // The first two can join, the second with one slot more than its mesh has sub-meshes. The rest
    // each lack one condition: a mesh, a material, a readable mesh.
    MeshRenderer* props[5] = {&AddProp(&quad, Vector3f(0, 10, 0), 1), &AddProp(&quad, Vector3f(5, 10, 0), 2),
                              &AddProp(nullptr, Vector3f(0, 0, 0), 1), &AddProp(&quad, Vector3f(0, 0, 0), 0),
                              &AddProp(&unreadable, Vector3f(0, 0, 0), 1)};
    Mesh* combined = StaticBatchMeshRenderers(props, 5, root, "Combined Mesh");
    ASSERT_NE(nullptr, combined);
    // The combined mesh is destroyed by the fixture like the others, ahead of the game objects.
    m_Objects.insert(m_Objects.begin(), combined);

    EXPECT_STREQ("Combined Mesh", combined->GetName());
    // Two quads of four vertices. The second prop's extra slot adds a sub-mesh but no vertices.
    EXPECT_EQ(8u, combined->GetVertexCount());
    EXPECT_FALSE(combined->CanAccess());
    // Slot 1 of the second prop reuses its mesh's last sub-mesh.
    ASSERT_EQ(3u, combined->GetSubMeshCount());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 2, 3}), BatchIndices(*combined, 0));
    // The quad's own indices shifted by 4, the number of vertices the first prop put before them.
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 4, 6, 7}), BatchIndices(*combined, 1));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 4, 6, 7}), BatchIndices(*combined, 2));
    // In the root's space: the second prop lies 5 along x; the first's bounds sit at the root.
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), combined->GetSubMesh(0).localAABB.m_Center);
    // Along x the prop's 5 plus the quad's centre of 0.5; along y the prop's 10 less the root's
    // 10, plus 0.5.
    EXPECT_EQ(Vector3f(5.5f, 0.5f, 0), combined->GetSubMesh(1).localAABB.m_Center);

    EXPECT_EQ(std::vector<uint32_t>{0}, std::vector<uint32_t>(props[0]->GetSubsetIndices().begin(), props[0]->GetSubsetIndices().end()));
    // One entry per material slot, numbered on from the first prop's single sub-mesh.
    EXPECT_EQ((std::vector<uint32_t>{1, 2}),
              std::vector<uint32_t>(props[1]->GetSubsetIndices().begin(), props[1]->GetSubsetIndices().end()));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(combined->GetInstanceID(), props[i]->GetSharedMeshID()) << i;
        EXPECT_EQ(combined->GetInstanceID(), props[i]->GetStaticBatchInfo()) << i;
        // The vertices are already in the root's space, so drawing them through the prop's own
        // transform would apply its position a second time.
        EXPECT_EQ(root, props[i]->GetTransform()) << i;
        auto* filter = static_cast<MeshFilter*>(props[i]->GetGameObjectPtr()->QueryComponentByClassID(MeshFilter::kClassID));
        EXPECT_EQ(combined->GetInstanceID(), filter->GetSharedMeshID()) << i;
    }
    // The three props that could not join must not be marked as batched, and the one without
    // materials keeps its original mesh.
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(props[i]->IsStaticBatched()) << i;
    EXPECT_EQ(quad.GetInstanceID(), props[3]->GetSharedMeshID());
}
