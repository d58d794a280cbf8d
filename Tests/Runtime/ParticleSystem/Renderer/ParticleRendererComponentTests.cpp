// The particle renderer as a component: defaults and registration, the clamps of its
// consistency step, its stored form, scene membership beside a particle system, the mesh
// cache, and the bounds the system hands it each frame.
#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
using ParticleRendererComponentTest = ParticleRendererTest;

// The renderer is made without a game object. The caller owns it and ends its life with
// Object::DeleteLocked.
ParticleSystemRenderer& ProduceRenderer()
{
    return *static_cast<ParticleSystemRenderer*>(
        Object::Produce(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Searches direct children only, not the levels below. A missing name gives a null iterator, so
// callers test IsNull before they use the result.
TypeTreeIterator ChildNamed(const TypeTreeIterator& node, const char* name)
{
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        if (std::string(child.GetName()) == name)
            return child;
    return TypeTreeIterator();
}

// What an older layout stored: no pivot.
struct ParticleRendererWithoutPivot
{
    // Both values differ from the renderer's defaults of 0 and 0.5, so finding them after a read
    // proves that they came from the stored data.
    uint16_t renderMode = 3;
    float maxParticleSize = 0.25f;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The names have to equal the renderer's own field names, since the tolerant read matches
        // fields by them.
        transfer.Transfer(renderMode, "m_RenderMode");
        transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
    }
};

// A mesh with the given sub-mesh count of one triangle each.
Mesh& MakeMesh(uint32_t subMeshes, int32_t topology = 0)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A square with sides of 2, so the half extents are (1, 1, 0).
    const Vector3f vertices[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0), Vector3f(2, 2, 0)};
    mesh.SetVertices(vertices, 4);
    mesh.SetSubMeshCount(subMeshes);
    const int32_t strip[4] = {0, 1, 2, 3};
    // Each sub-mesh reuses the same leading indices: three make one triangle, and four as a strip
    // make two.
    for (uint32_t s = 0; s < subMeshes; ++s)
        mesh.SetTrianglesChecked(strip, topology == kPrimitiveTriangleStrip ? 4 : 3, s, topology, 0);
    // The mesh's box has to be current before a renderer caches it, as the largest extent is taken
    // from there.
    mesh.RecalculateBounds();
    return mesh;
}
}

TEST(ParticleSystemRendererClass, RegisteredUnderTheRendererWithItsDefaults)
{
    const RuntimeTypeRecord* type = FindTypeByClassID(ParticleSystemRenderer::kClassID);
    // Fatal on failure, because the record is dereferenced next.
    ASSERT_NE(nullptr, type);
    EXPECT_STREQ("ParticleSystemRenderer", type->name);
    EXPECT_EQ(Renderer::kClassID, type->base->classID);

    ParticleSystemRenderer& renderer = ProduceRenderer();
    EXPECT_EQ(uint32_t(kRendererTypeParticleSystem), renderer.GetRendererType());
    EXPECT_EQ(0u, renderer.GetShadowCastingMode());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    // Only the probe bits are masked out and compared, so other flags in the word do not matter.
    EXPECT_EQ(0u, renderer.m_RenderData.GetFlags() & kRendererReflectionProbeUsageMask);
    const ParticleRendererSettings settings = renderer.GetSettings();
    EXPECT_EQ(0, settings.renderMode);
    EXPECT_EQ(0.5f, settings.maxParticleSize);
    EXPECT_EQ(2.0f, settings.lengthScale);
    EXPECT_EQ(1.0f, settings.normalDirection);
    EXPECT_EQ(Vector3f(0, 0, 0), settings.pivot);
    Object::DeleteLocked(&renderer);
}

// The setters are followed by an explicit CheckConsistency, and the getters are read only after
// it. A negative minimum rises to 0, a maximum below the minimum is raised to it, and the normal
// direction is held between 0 and 1.
TEST(ParticleSystemRendererClass, ConsistencyClampsTheSizesAndTheNormalDirection)
{
    struct Case
    {
        float minSize, maxSize, normal;
        float wantMin, wantMax, wantNormal;
    };
    // In the second row the maximum of 0.2 lies under the minimum of 0.3, so both end at 0.3. The
    // last two rows leave the normal's range on either side: -2 becomes 0 and 3 becomes 1.
    const Case cases[] = {
        {-1.0f, 0.2f, 1.0f, 0.0f, 0.2f, 1.0f},
        {0.3f, 0.2f, 0.5f, 0.3f, 0.3f, 0.5f},
        {0.1f, 0.4f, -2.0f, 0.1f, 0.4f, 0.0f},
        {0.0f, 0.5f, 3.0f, 0.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        ParticleSystemRenderer& renderer = ProduceRenderer();
        renderer.SetParticleSizeLimits(c.minSize, c.maxSize);
        renderer.SetNormalDirection(c.normal);
        renderer.CheckConsistency();
        EXPECT_EQ(c.wantMin, renderer.GetMinParticleSize()) << c.minSize << " " << c.maxSize;
        EXPECT_EQ(c.wantMax, renderer.GetMaxParticleSize()) << c.minSize << " " << c.maxSize;
        EXPECT_EQ(c.wantNormal, renderer.GetNormalDirection()) << c.normal;
        Object::DeleteLocked(&renderer);
    }
}

// Checks the stored form in three ways: written and read back, read from data in the opposite byte
// order, and described by its type tree.
TEST(ParticleSystemRendererClass, StoredFormRoundTripsAndMarksThePivot)
{
    ParticleSystemRenderer& source = ProduceRenderer();
    source.SetRenderMode(kParticleRenderStretched);
    source.SetParticleSizeLimits(0.1f, 0.7f);
    source.SetStretch(0.5f, 0.25f, 3.0f);
    source.SetRenderAlignment(kParticleAlignLocal);
    source.SetPivot(Vector3f(0.5f, -1.0f, 2.0f));
    const std::vector<uint8_t> bytes = WriteObject(source);

    ParticleSystemRenderer& copy = ProduceRenderer();
    ReadObject(copy, bytes);
    // Writing the copy again and comparing bytes covers every stored field at once. The pivot is
    // also read directly, because a field left out of both writes would still compare equal.
    EXPECT_EQ(bytes, WriteObject(copy));
    EXPECT_EQ(Vector3f(0.5f, -1.0f, 2.0f), copy.GetPivot());

    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    // The type tree supplies the size of each field, which is what reversing the bytes needs. The
    // swapped read has to undo it and arrive at the original bytes.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    ParticleSystemRenderer& swapped = ProduceRenderer();
    ReadObjectSwapped(swapped, reversed);
    EXPECT_EQ(bytes, WriteObject(swapped));

    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("ParticleSystemRenderer", root.GetTypeName());
    const TypeTreeIterator pivot = ChildNamed(root, "m_Pivot");
    ASSERT_FALSE(pivot.IsNull());
    EXPECT_STREQ("Vector3f", pivot.GetTypeName());
    // Masked, so the test holds even if the field carries other flags as well.
    EXPECT_EQ(ParticleSystemRenderer::kPivotMetaFlag, pivot.GetNode().m_MetaFlag & ParticleSystemRenderer::kPivotMetaFlag);
    const TypeTreeIterator mode = ChildNamed(root, "m_RenderMode");
    ASSERT_FALSE(mode.IsNull());
    EXPECT_STREQ("UInt16", mode.GetTypeName());
    // The mode is stored in two bytes, which the older layout above matches with its uint16_t.
    EXPECT_EQ(2, mode.GetNode().m_ByteSize);
    for (const char* name : {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"})
    {
        const TypeTreeIterator mesh = ChildNamed(root, name);
        ASSERT_FALSE(mesh.IsNull()) << name;
        EXPECT_STREQ("PPtr<Mesh>", mesh.GetTypeName()) << name;
    }
    // Fields follow the renderer's own: the meshes come last.
    std::string last;
    // Walks to the end and keeps the name of the final child, so a field added after the meshes
    // makes this fail.
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        last = child.GetName();
    EXPECT_EQ("m_Mesh3", last);
    for (ParticleSystemRenderer* renderer : {&source, &copy, &swapped})
        Object::DeleteLocked(renderer);
}

TEST(ParticleSystemRendererClass, OlderDataWithoutAPivotKeepsTheDefault)
{
    ParticleSystemRenderer& renderer = ProduceRenderer();
    ParticleRendererWithoutPivot stored;
    // Stored under the renderer's own class name, so the read treats it as the same class with a
    // field missing. The two present fields arrive and the pivot keeps its value of zero.
    StoreAndSafeRead(stored, "ParticleSystemRenderer", renderer);
    EXPECT_EQ(3, renderer.GetRenderMode());
    EXPECT_EQ(0.25f, renderer.GetMaxParticleSize());
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetPivot());
    Object::DeleteLocked(&renderer);
}

TEST_F(ParticleRendererComponentTest, AResetSystemAddsItsRendererWithOneEmptyMaterialSlot)
{
    ParticleSystem& system = MakeSystem("reset");
    ParticleSystemRenderer* renderer = system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(1u, renderer->GetMaterials().size());
    // Instance ID 0 means that the slot exists but holds no material.
    EXPECT_EQ(0, renderer->GetMaterials()[0].GetInstanceID());
    // A second reset adds no second renderer.
    system.ResetToDefaults();
    int32_t renderers = 0;
    // Counts components by class ID, since QueryComponent returns one renderer and would not
    // reveal a second.
    for (size_t i = 0; i < system.GetGameObject().GetComponentCount(); ++i)
        renderers += system.GetGameObject().GetComponentClassIDAtIndex(i) == ParticleSystemRenderer::kClassID ? 1 : 0;
    EXPECT_EQ(1, renderers);
}

TEST_F(ParticleRendererComponentTest, OnlyARendererBesideASystemJoinsTheScene)
{
    ParticleSystem& system = MakeSystem("with system");
    ParticleSystemRenderer& beside = RendererOf(system);
    RendererScene::ForEachDirty(true);
    EXPECT_TRUE(beside.IsInScene());

    GameObject* alone = CreateGameObject("alone");
    m_Objects.push_back(alone);
    auto* lonely = static_cast<ParticleSystemRenderer*>(AddComponentByClassID(*alone, ParticleSystemRenderer::kClassID));
    ASSERT_NE(nullptr, lonely);
    RendererScene::ForEachDirty(true);
    // Calling the sync directly rules out that the renderer is absent merely because its
    // membership had not been updated yet.
    lonely->SyncSceneMembership();
    EXPECT_FALSE(lonely->IsInScene());
}

// Follows the bounds from the system to the renderer, then through the base class's view of them
// in world and local space.
TEST_F(ParticleRendererComponentTest, FinishedUpdatesHandTheBoundsToTheRenderer)
{
    ParticleSystem& system = MakeSystem("bounds", Vector3f(1.0f, 2.0f, 3.0f));
    system.GetSettings().moveWithTransform = false;
    SetTestParticles(system, {{Vector3f(0.0f, 0.0f, 0.0f), 1.0f}, {Vector3f(4.0f, 2.0f, 0.0f), 1.0f}});
    // The bounds are computed first, since FinishUpdate passes on what it finds.
    system.UpdateBounds();
    system.FinishUpdate();
    ParticleSystemRenderer& renderer = RendererOf(system);
    const auto [center, extents] = system.GetWorldBounds();
    EXPECT_EQ(center, renderer.GetWorldAABB().m_Center);
    EXPECT_EQ(extents, renderer.GetWorldAABB().m_Extent);
    AABB world;
    // The qualified name reaches the base class's overload, which fills a box given by the caller
    // instead of returning one.
    renderer.BaseRenderer::GetWorldAABB(world);
    EXPECT_EQ(center, world.m_Center);
    // The local box is the world box in the renderer transform's space.
    AABB local;
    renderer.BaseRenderer::GetLocalAABB(local);
    // The object stands at (1, 2, 3) without rotation or scale, so the local centre is the world
    // centre minus that position and the extents stay equal.
    EXPECT_NEAR(center.x - 1.0f, local.m_Center.x, 1e-5f);
    EXPECT_NEAR(center.y - 2.0f, local.m_Center.y, 1e-5f);
    EXPECT_NEAR(extents.x, local.m_Extent.x, 1e-5f);
}

TEST_F(ParticleRendererComponentTest, TheMeshCachePacksSingleSubMeshMeshesAndForgetsDeletedOnes)
{
    ParticleSystem& system = MakeSystem("meshes");
    ParticleSystemRenderer& renderer = RendererOf(system);
    // These meshes belong to no fixture; each is deleted further down as part of the test.
    Mesh& two = MakeMesh(2);
    Mesh& strip = MakeMesh(1, kPrimitiveTriangleStrip);
    Mesh& plain = MakeMesh(1);
    // Slot 2 stays empty and slot 3 is used, so packing has to pass over both an unsuitable mesh
    // and a gap.
    renderer.SetMesh(0, two.GetInstanceID());
    renderer.SetMesh(1, strip.GetInstanceID());
    renderer.SetMesh(3, plain.GetInstanceID());
    // The two-sub-mesh mesh is skipped: the strip moves to slot 0 with its triangle list.
    EXPECT_EQ(&strip, renderer.GetCachedMesh(0));
    EXPECT_EQ(&plain, renderer.GetCachedMesh(1));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(2));
    // A strip of four indices holds two triangles, which is six indices as a list. The plain mesh
    // is a list already and needs no converted copy.
    EXPECT_EQ(6u, renderer.GetConvertedIndices(0).size());
    EXPECT_TRUE(renderer.GetConvertedIndices(1).empty());
    // Both cached meshes use the same four vertices, so either gives the length of (1, 1, 0),
    // about 1.414.
    EXPECT_NEAR(Magnitude(strip.GetLocalAABB().m_Extent), renderer.GetLargestMeshExtent(), 1e-6f);

    Object::DeleteLocked(&strip);
    // A delete empties the slot without packing again: the plain mesh stays at index 1 until it is
    // deleted too.
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    EXPECT_EQ(&plain, renderer.GetCachedMesh(1));
    Object::DeleteLocked(&plain);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(1));
    Object::DeleteLocked(&two);
}
