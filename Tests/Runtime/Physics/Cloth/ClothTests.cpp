// Cloth records over skinned mesh renderers: initialisation and its refusals, the parameters'
// checks and effects, collision spheres and capsules from colliders, the per-frame constraints
// and read-back with the simulation weight, the manager's cloth scene (made on first use,
// stepped, released when empty) and the renderers' cloth pass with its upload.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PhysX/PxCloth.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/JobsAndDeviceForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// One frame at 60 frames a second; 30 such steps make half a second of simulated time.
constexpr float kStep = 1.0f / 60.0f;

// Builds flat grids, puts them on skinned mesh renderers and drives their cloth records through
// the same cycle as a frame: UpdateFromSkin hands over the skinned vertices, then
// SimulateClothScene steps the cloth and writes the result back. The fixture owns the meshes and
// the cloth records, while m_Objects owns the game objects, and TearDown depends on that split to
// release them in order. A cloth has to be initialised once before its coefficients can be sized,
// which is why HoldFirstRow follows an Initialize in the tests.
class ClothTest : public PhysicsManagerTest
{
protected:
    void SetUp() override
    {
        PhysicsManagerTest::SetUp();
        m_Context.Start(m_Device);
    }
    void TearDown() override
    {
        // Records go first, while the renderers they are attached to still exist; game objects
        // follow, and the meshes those renderers share come after them.
        m_Cloths.clear();
        m_Device.EndGeometryJobFrame();
        m_Objects.DestroyLiving();
        for (Mesh* mesh : m_Meshes)
            DestroyObjectHighLevel(mesh);
        RendererScene::ForEachDirty(true);
        ReleaseClothScene();
        m_Context.Stop();
        PhysicsManagerTest::TearDown();
    }

    // A side x side grid lying in the XZ plane, spacing apart, normals up. With extras, vertex 1
    // is repeated at the end (used by the last triangle, so it welds) and a degenerate triangle
    // is added.
    Mesh& MakeGrid(uint32_t side, float spacing, bool extras = false)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        std::vector<Vector3f> positions;
        for (uint32_t row = 0; row < side; ++row)
            for (uint32_t column = 0; column < side; ++column)
                positions.push_back(Vector3f(float(column) * spacing, 0.0f, float(row) * spacing));
        std::vector<int32_t> triangles;
        for (uint32_t row = 0; row + 1 < side; ++row)
            for (uint32_t column = 0; column + 1 < side; ++column)
            {
                // a and b are neighbours in one row, c and d the vertices below them in the next.
                // For side 3 the first square has a = 0, b = 1, c = 3, d = 4 and gives triangles
                // 0,3,1 and 1,3,4. This winding makes the cross products point up, matching the
                // normals set below.
                const int32_t a = int32_t(row * side + column), b = a + 1, c = a + int32_t(side), d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        if (extras)
        {
            // push_back accepts an element of the same vector even when it has to reallocate.
            positions.push_back(positions[1]);
            // Six from the end is the first index of the last square. With side 3 its triangle
            // 4,7,5 becomes 9,7,5, and since vertex 9 is a copy of vertex 1 it welds to 1,7,5,
            // which still has area.
            triangles[triangles.size() - 6] = int32_t(positions.size() - 1);
            triangles.insert(triangles.end(), {0, 0, 1});
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        const std::vector<Vector3f> normals(positions.size(), Vector3f(0, 1, 0));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, 0, true);
        mesh->RecalculateBounds();
        mesh->UpdateDeviceBuffers();
        m_Meshes.push_back(mesh);
        return *mesh;
    }

    // A null mesh is allowed, and InitializeRefusals uses it to get a renderer with nothing to
    // simulate.
    SkinnedMeshRenderer& MakeRenderer(Mesh* mesh, Vector3f position = Vector3f(0, 0, 0))
    {
        GameObject& gameObject = m_Objects.Make("cloth", nullptr, position);
        auto& renderer = GameObjectsForTests::Add<SkinnedMeshRenderer>(gameObject);
        renderer.SetSharedMesh(mesh);
        return renderer;
    }

    // Each record is allocated on its own, so the returned reference stays valid when m_Cloths
    // grows. The address matters too: the renderer and the PhysX cloth's userData both point back
    // at the record.
    Cloth& MakeCloth(GameObject& gameObject)
    {
        m_Cloths.push_back(std::make_unique<Cloth>(gameObject));
        return *m_Cloths.back();
    }

    // Row 0 fixed, every other particle free within maxDistance.
    static void HoldFirstRow(Cloth& cloth, uint32_t side, float maxDistance)
    {
        // The array is sized by the particle count, so the cloth must already have been
        // initialised. The closing Initialize builds the cloth again with the new coefficients.
        // Particles follow the grid's row order, so the first side entries are row 0; passing a
        // side as large as the whole particle count fixes everything.
        dynamic_array<ClothConstrainCoefficients> coefficients(kMemTempAlloc);
        coefficients.resize(cloth.GetParticleCount(), ClothConstrainCoefficients());
        for (uint32_t i = 0; i < coefficients.size(); ++i)
            coefficients[i].maxDistance = i < side ? 0.0f : maxDistance;
        cloth.SetCoefficients(coefficients);
        cloth.Initialize();
    }

    static std::vector<physx::PxClothParticle> Particles(Cloth& cloth)
    {
        // The particles may be read only between lock and unlock, so they are copied out before
        // the lock is given back.
        physx::PxClothParticleData* data = cloth.GetPxCloth()->lockParticleData(physx::kPxDataAccessReadable);
        std::vector<physx::PxClothParticle> particles(data->particles, data->particles + cloth.GetParticleCount());
        data->unlock();
        return particles;
    }

    static std::vector<Vector3f> MeshPositions(Mesh& mesh)
    {
        // GetVertices writes into storage supplied by the caller, so the vector has its full size
        // beforehand.
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.GetVertices(positions.data());
        return positions;
    }

    JobsAndDeviceForTests m_Context;
    RecordingGfxDevice m_Device;
    GameObjectsForTests m_Objects;
    std::vector<Mesh*> m_Meshes;
    std::vector<std::unique_ptr<Cloth>> m_Cloths;
};

TEST_F(ClothTest, InitializeWeldsTheMeshDropsDegenerateTrianglesAndJoinsTheClothScene)
{
    Mesh& mesh = MakeGrid(3, 0.5f, true);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    // Adding a renderer does not make the cloth scene; the first successful Initialize does.
    EXPECT_EQ(nullptr, GetClothScene());
    Cloth& cloth = MakeCloth(renderer.GetGameObject());
    cloth.Initialize();
    ASSERT_NE(nullptr, cloth.GetPxCloth());
    EXPECT_EQ(&cloth, renderer.GetCloth());
    // The grid has 3 x 3 = 9 corners plus the repeated one: ten mesh vertices but nine particles.
    // The remap has an entry for each mesh vertex and sends vertex 9 to particle 1, whose position
    // it shares.
    EXPECT_EQ(9u, cloth.GetParticleCount());
    EXPECT_EQ(10u, cloth.GetVertexCount());
    ASSERT_EQ(10u, cloth.GetRemap().size());
    EXPECT_EQ(1u, cloth.GetRemap()[9]);
    // Eight triangles; the degenerate one is gone.
    EXPECT_EQ(24u, cloth.GetTriangles().size());
    // Only the axis is checked here, so a normal pointing down would pass as well.
    for (const Vector3f& normal : cloth.GetNormals())
        EXPECT_NEAR(1.0f, std::fabs(normal.y), 1e-6f);
    ASSERT_NE(nullptr, GetClothScene());
    EXPECT_EQ(1u, GetClothScene()->getNbActors(physx::kPxActorSelectCloth));
    EXPECT_EQ(&cloth, cloth.GetPxCloth()->userData);
    // Three vertices 0.5 apart span 0 to 1, so both the centre and the half-size are 0.5.
    EXPECT_NEAR(0.5f, cloth.GetBounds().m_Center.x, 1e-6f);
    EXPECT_NEAR(0.5f, cloth.GetBounds().m_Extent.z, 1e-6f);

    // The scene going away (as with the main scene) leaves the record to build its cloth again,
    // with its coefficients.
    HoldFirstRow(cloth, 3, 0.5f);
    // Releasing the scene takes the PhysX cloth with it but leaves the record attached. The next
    // UpdateFromSkin builds the cloth again and makes a new scene for it.
    ReleaseClothScene();
    EXPECT_EQ(nullptr, cloth.GetPxCloth());
    std::vector<Vector3f> skinned = MeshPositions(mesh);
    // The stride is the distance in bytes from one position to the next, and normals may be left
    // out by passing null.
    cloth.UpdateFromSkin(&skinned[0].x, nullptr, sizeof(Vector3f));
    ASSERT_NE(nullptr, cloth.GetPxCloth());
    EXPECT_EQ(1u, GetClothScene()->getNbActors(physx::kPxActorSelectCloth));
    EXPECT_EQ(0.0f, cloth.GetCoefficients()[0].maxDistance);
    EXPECT_TRUE(cloth.HasFixedParticles());

    // Release detaches the record from its renderer and drops its particles, unlike the loss of
    // the scene above, which kept the coefficients.
    cloth.Release();
    EXPECT_EQ(nullptr, renderer.GetCloth());
    EXPECT_EQ(0u, cloth.GetParticleCount());
    // The next frame finds the cloth scene empty and lets it go.
    m_Manager.UpdateCloth();
    EXPECT_EQ(nullptr, GetClothScene());
}

TEST(ClothNormals, SumTheTrianglesCrossProductsAndZeroTheVanishingOnes)
{
    // Two triangles folded along the edge 1-2; particle 4 lies on the line 0-1 (its triangle has
    // no area) and particle 5 belongs to no triangle.
    const Vector3f vertices[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 0, 0}, {5, 5, 5}};
    // The third triangle uses points at x = 0, 1 and 2 on one line, so its cross product is zero
    // and must not disturb the normals of particles 0 and 1.
    const uint16_t triangles[] = {0, 1, 2, 1, 3, 2, 0, 1, 4};
    Vector3f normals[6];
    ComputeClothNormals(vertices, 6, triangles, 9, normals);
    EXPECT_NEAR(1.0f, normals[0].z, 1e-6f);
    const Vector3f second = Normalize(Cross(vertices[3] - vertices[1], vertices[2] - vertices[1]));
    // The cross products are summed before normalising, so larger triangles weigh more. Here (0,
    // 0, 1) plus (-1, -1, 1) gives (-1, -1, 2), then scaled to unit length. Normalising each
    // triangle first would give a different direction and fail the check.
    const Vector3f shared = Normalize(Vector3f(0, 0, 1) + Cross(vertices[3] - vertices[1], vertices[2] - vertices[1]));
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(second[k], normals[3][k], 1e-6f);
        EXPECT_NEAR(shared[k], normals[1][k], 1e-6f);
    }
    // A sum of zero length has to stay zero; dividing by its length would yield NaN.
    EXPECT_EQ(Vector3f(0, 0, 0), normals[4]);
    EXPECT_EQ(Vector3f(0, 0, 0), normals[5]);
}

TEST_F(ClothTest, ARecordOutlivingItsGameObjectDoesNothing)
{
    Mesh& mesh = MakeGrid(2, 1.0f);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    GameObject& gameObject = renderer.GetGameObject();
    Cloth& cloth = MakeCloth(gameObject);
    cloth.Initialize();
    ASSERT_NE(nullptr, cloth.GetPxCloth());
    // Destroying the object leaves the record alive in m_Cloths with a null game object. The mesh
    // also survives, because m_Meshes holds it separately, so its positions can still be read
    // below.
    DestroyObjectHighLevel(&gameObject);
    EXPECT_EQ(nullptr, cloth.GetGameObject());
    std::vector<Vector3f> skinned = MeshPositions(mesh);
    cloth.UpdateFromSkin(&skinned[0].x, nullptr, sizeof(Vector3f));
    // The scene is stepped once after the loss, so a cloth or vertex pointer left behind in it
    // would be used here.
    m_Manager.SimulateClothScene(kStep);
    cloth.Release();
    EXPECT_EQ(nullptr, cloth.GetPxCloth());
    // Initialising again must not bring the cloth back, as there is no renderer left to attach it
    // to.
    cloth.Initialize();
    EXPECT_EQ(nullptr, cloth.GetPxCloth());
}

TEST_F(ClothTest, InitializeRefusals)
{
    PhysicsLogRecorder log;
    GameObject& bare = m_Objects.Make("bare", nullptr, Vector3f(0, 0, 0));
    MakeCloth(bare).Initialize();

    SkinnedMeshRenderer& empty = MakeRenderer(nullptr);
    Cloth& noMesh = MakeCloth(empty.GetGameObject());
    // A renderer without a mesh is refused silently, yet the record is still attached to it. That
    // is why the message list below has no entry for this case.
    noMesh.Initialize();
    EXPECT_EQ(nullptr, noMesh.GetPxCloth());
    EXPECT_EQ(&noMesh, empty.GetCloth());

    Mesh& mesh = MakeGrid(2, 1.0f);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    Cloth& fixed = MakeCloth(renderer.GetGameObject());
    // This first Initialize succeeds and provides the four particles that HoldFirstRow then sizes
    // its array by. Side 4 on a 2 x 2 grid covers all four, so no particle is left free and the
    // cloth is not built.
    fixed.Initialize();
    HoldFirstRow(fixed, 4, 0.0f);
    EXPECT_EQ(nullptr, fixed.GetPxCloth());

    Mesh& broken = MakeGrid(2, 1.0f);
    std::vector<Vector3f> positions = MeshPositions(broken);
    // A single NaN coordinate is enough to refuse the mesh, and the message names the vertex's
    // index, 2.
    positions[2].y = std::nanf("");
    broken.SetVertices(positions.data(), uint32_t(positions.size()));
    Cloth& unextracted = MakeCloth(MakeRenderer(&broken).GetGameObject());
    unextracted.Initialize();
    EXPECT_EQ(nullptr, unextracted.GetPxCloth());

    std::vector<std::string> messages = log.Messages();
    // One message from the bare object, none from the missing mesh, one from the all-fixed cloth
    // and two from the broken mesh: first the extraction's own, then the cloth's.
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", messages[0]);
    EXPECT_EQ("All cloth particles are fixed so the Cloth component is not initialized", messages[1]);
    // Having all particles fixed is reported as a plain log entry, not as an error.
    EXPECT_EQ(kLogTypeLog, log.entries[1].type);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(0u, messages[2].rfind("Failed extracting collision mesh because vertex at index 2", 0)) << messages[2];
    EXPECT_EQ("Cannot initialize Cloth: Unable to extract collision mesh", messages[3]);
}

TEST_F(ClothTest, ParametersAreCheckedAndReachTheCloth)
{
    Mesh& mesh = MakeGrid(3, 0.5f);
    Cloth& cloth = MakeCloth(MakeRenderer(&mesh).GetGameObject());
    cloth.Initialize();
    HoldFirstRow(cloth, 3, 1.0f);
    // This reference lasts only until the next Initialize, which replaces the PhysX cloth; the
    // checks at the end of the test therefore fetch it again.
    physx::PxCloth& px = *cloth.GetPxCloth();
    // Each row calls one setter and reads the value back from PhysX, not from the record. A null
    // message marks a value that must be accepted without logging.
    struct Case
    {
        const char* name;
        void (Cloth::*set)(float);
        float value;
        const char* message;
        float applied;
        float (*read)(const physx::PxCloth&);
    };
    // An out-of-range value is reported and then brought to the nearest limit, not dropped:
    // damping 2 reads back as 1, solver frequency 0.5 as 1 and sleep threshold -2 as 0. Bending
    // appears twice, and its later 0.5 is what remains stored for the last check of the test.
    const Case cases[] = {
        {"stretch 0", &Cloth::SetStretchingStiffness, 0.0f, "value must be greater than 0", 0.0f,
         [](const physx::PxCloth& c) { return c.getStretchConfig(physx::PxClothFabricPhaseType::kHorizontal).stiffness; }},
        {"stretch 1.2", &Cloth::SetStretchingStiffness, 1.2f, "value must be smaller than or equal to 1", 1.0f,
         [](const physx::PxCloth& c) { return c.getStretchConfig(physx::PxClothFabricPhaseType::kVertical).stiffness; }},
        {"bending -1", &Cloth::SetBendingStiffness, -1.0f, "value must be greater than or equal to 0", 0.0f,
         [](const physx::PxCloth& c) { return c.getStretchConfig(physx::PxClothFabricPhaseType::kBending).stiffness; }},
        {"bending 0.5", &Cloth::SetBendingStiffness, 0.5f, nullptr, 0.5f,
         [](const physx::PxCloth& c) { return c.getStretchConfig(physx::PxClothFabricPhaseType::kBending).stiffness; }},
        {"damping 2", &Cloth::SetDamping, 2.0f, "value must be smaller than or equal to 1", 1.0f,
         [](const physx::PxCloth& c) { return c.getDampingCoefficient().z; }},
        {"friction -0.5", &Cloth::SetFriction, -0.5f, "value must be greater than or equal to 0", 0.0f,
         [](const physx::PxCloth& c) { return c.getFrictionCoefficient(); }},
        {"mass scale -1", &Cloth::SetCollisionMassScale, -1.0f, "value must be greater than or equal to 0", 0.0f,
         [](const physx::PxCloth& c) { return c.getCollisionMassScale(); }},
        {"solver 0.5", &Cloth::SetSolverFrequency, 0.5f, "value must be greater than or equal to 1", 1.0f,
         [](const physx::PxCloth& c) { return c.getSolverFrequency(); }},
        {"sleep -2", &Cloth::SetSleepThreshold, -2.0f, "value must be greater than or equal to 0", 0.0f,
         [](const physx::PxCloth& c) { return c.getSleepLinearVelocity(); }},
        {"inertia 0.25", &Cloth::SetInertiaScale, 0.25f, nullptr, 0.25f, [](const physx::PxCloth& c) { return c.getInertiaScale(); }},
    };
    for (const Case& test : cases)
    {
        // A new recorder for each row keeps the count of one message from including earlier rows.
        PhysicsLogRecorder log;
        (cloth.*test.set)(test.value);
        EXPECT_EQ(test.applied, test.read(px)) << test.name;
        if (test.message == nullptr)
        {
            EXPECT_TRUE(log.entries.empty()) << test.name;
            continue;
        }
        ASSERT_EQ(1u, log.entries.size()) << test.name;
        EXPECT_EQ(test.message, log.entries[0].message) << test.name;
        EXPECT_EQ(kLogTypeError, log.entries[0].type) << test.name;
    }

    // A fixed row: tethers pull at full stiffness while on.
    EXPECT_EQ(1.0f, px.getTetherConfig().stiffness);
    cloth.SetUseTethers(false);
    EXPECT_EQ(0.0f, px.getTetherConfig().stiffness);
    cloth.SetUseGravity(false);
    EXPECT_NE(0u, px.getActorFlags() & physx::kPxActorDisableGravity);
    cloth.SetUseContinuousCollision(true);
    EXPECT_NE(0u, px.getClothFlags() & physx::kPxClothSweptContact);
    cloth.SetUseVirtualParticles(true);
    // The grid has four squares of two triangles, so eight virtual particles match one per
    // triangle, all sharing a single set of weights.
    EXPECT_EQ(8u, px.getNbVirtualParticles());
    EXPECT_EQ(1u, px.getNbVirtualParticleWeights());
    cloth.SetUseVirtualParticles(false);
    EXPECT_EQ(0u, px.getNbVirtualParticles());

    // A new initialisation applies the stored values again.
    cloth.Initialize();
    // What is stored is the corrected value: the 0.5 given for the solver frequency comes back as
    // 1 without being reported again.
    EXPECT_EQ(1.0f, cloth.GetPxCloth()->getSolverFrequency());
    EXPECT_EQ(0.5f, cloth.GetPxCloth()->getStretchConfig(physx::PxClothFabricPhaseType::kBending).stiffness);
}

TEST_F(ClothTest, SphereAndCapsuleCollidersBecomeSpheresInTheRenderersFrame)
{
    Mesh& mesh = MakeGrid(2, 1.0f);
    // The renderer is moved off the origin so that world and renderer coordinates differ. The ball
    // at (1, 2, 0) becomes (0, 2, 0), the other sphere at (3, 0, 0) becomes (2, 0, 0) and the rod
    // at (1, 0, 2) becomes (0, 0, 2).
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh, Vector3f(1, 0, 0));
    GameObject& ball = m_Objects.Make("ball", nullptr, Vector3f(1, 2, 0));
    SphereCollider& sphere = GameObjectsForTests::Add<SphereCollider>(ball);
    sphere.SetRadius(0.25f);
    GameObject& other = m_Objects.Make("other", nullptr, Vector3f(3, 0, 0));
    SphereCollider& second = GameObjectsForTests::Add<SphereCollider>(other);
    GameObject& rod = m_Objects.Make("rod", nullptr, Vector3f(1, 0, 2));
    CapsuleCollider& capsule = GameObjectsForTests::Add<CapsuleCollider>(rod);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);

    Cloth& same = MakeCloth(renderer.GetGameObject());
    dynamic_array<ClothSphereColliderPair> pairs(kMemTempAlloc);
    // A pair naming the same collider twice stands for one sphere and makes no capsule.
    pairs.push_back(ClothSphereColliderPair{PPtr<SphereCollider>(&sphere), PPtr<SphereCollider>(&sphere)});
    same.SetSphereColliders(pairs);
    same.Initialize();
    ASSERT_EQ(1u, same.GetCollisionSpheres().size());
    EXPECT_EQ(0u, same.GetCapsuleCount());
    EXPECT_NEAR(2.0f, same.GetCollisionSpheres()[0].y, 1e-5f);
    EXPECT_NEAR(0.0f, same.GetCollisionSpheres()[0].x, 1e-5f);
    EXPECT_EQ(0.25f, same.GetCollisionSphereRadii()[0]);
    // The first record lets go of the renderer before the second one is attached to it.
    same.Release();

    Cloth& both = MakeCloth(renderer.GetGameObject());
    // The earlier pair is still in the list, so the first sphere is named three times in all. It
    // must be entered once, which leaves two spheres from the two pairs.
    pairs.push_back(ClothSphereColliderPair{PPtr<SphereCollider>(&sphere), PPtr<SphereCollider>(&second)});
    both.SetSphereColliders(pairs);
    dynamic_array<PPtr<CapsuleCollider>> capsules(kMemTempAlloc);
    capsules.push_back(PPtr<CapsuleCollider>(&capsule));
    both.SetCapsuleColliders(capsules);
    both.Initialize();
    // Two spheres, then the capsule's two ends (along its y axis, 1 from its centre).
    ASSERT_EQ(4u, both.GetCollisionSpheres().size());
    // One capsule joins the two different spheres of the second pair, and the other comes from the
    // capsule collider.
    EXPECT_EQ(2u, both.GetCapsuleCount());
    EXPECT_EQ(4u, both.GetPxCloth()->getNbCollisionSpheres());
    EXPECT_EQ(2u, both.GetPxCloth()->getNbCollisionCapsules());
    EXPECT_NEAR(2.0f, both.GetCollisionSpheres()[1].x, 1e-5f);
    // Half the height less the radius is 3 / 2 - 0.5 = 1. Which end comes first is left open, so
    // the size is checked here and the opposite sign on the next line.
    EXPECT_NEAR(1.0f, std::fabs(both.GetCollisionSpheres()[2].y), 1e-5f);
    EXPECT_NEAR(-both.GetCollisionSpheres()[2].y, both.GetCollisionSpheres()[3].y, 1e-5f);
    EXPECT_NEAR(2.0f, both.GetCollisionSpheres()[3].z, 1e-5f);
    EXPECT_EQ(0.5f, both.GetCollisionSphereRadii()[3]);

    // Each frame follows the colliders.
    ball.GetTransform<Transform>()->SetPosition(Vector3f(1, 3, 0));
    std::vector<Vector3f> skinned = MeshPositions(mesh);
    both.UpdateFromSkin(&skinned[0].x, nullptr, sizeof(Vector3f));
    // The array must have room for all four spheres, since PhysX copies the whole set into it.
    physx::PxClothCollisionSphere spheres[4];
    both.GetPxCloth()->getCollisionSpheres(spheres);
    // The value is read from PhysX after UpdateFromSkin alone, so the moved collider reaches the
    // cloth before any step is taken.
    EXPECT_NEAR(3.0f, spheres[0].pos.y, 1e-5f);
}

TEST_F(ClothTest, HeldClothSinksWithinItsMaximumDistanceAndTheWeightBlendsTowardTheSkin)
{
    Mesh& mesh = MakeGrid(3, 0.5f);
    Cloth& cloth = MakeCloth(MakeRenderer(&mesh, Vector3f(0, 5, 0)).GetGameObject());
    cloth.Initialize();
    HoldFirstRow(cloth, 3, 0.3f);
    ASSERT_NE(nullptr, cloth.GetPxCloth());
    EXPECT_TRUE(cloth.HasFixedParticles());
    const std::vector<Vector3f> skinned = MeshPositions(mesh);
    std::vector<Vector3f> positions(skinned.size());
    std::vector<Vector3f> normals(skinned.size(), Vector3f(0, 1, 0));
    for (int frame = 0; frame < 30; ++frame)
    {
        // The buffers serve as input and output: UpdateFromSkin reads the skinned pose from them
        // and the simulated vertices are written back over it. They are therefore refilled each
        // frame, and must stay in place until the step has finished.
        positions = skinned;
        normals.assign(skinned.size(), Vector3f(0, 1, 0));
        cloth.UpdateFromSkin(&positions[0].x, &normals[0].x, sizeof(Vector3f));
        m_Manager.SimulateClothScene(kStep);
    }
    // The cloth's frame is the renderer's: the far rows hang below it, each particle within 0.3.
    EXPECT_EQ(9u, cloth.GetPxCloth()->getNbMotionConstraints());
    for (size_t v = 0; v < skinned.size(); ++v)
    {
        const float distance = Magnitude(positions[v] - skinned[v]);
        // Row 0 has a maximum distance of 0 and may differ only by rounding; the other particles
        // may use the 0.3 they were given, plus a small tolerance.
        EXPECT_LE(distance, v < 3 ? 1e-6f : 0.3f + 1e-5f) << v;
        // Only the last row has to sink by a set amount, as the middle one is held back by the
        // fixed row beside it.
        if (v >= 6)
        {
            EXPECT_LT(positions[v].y, -0.1f) << v;
        }
        EXPECT_NEAR(1.0f, Magnitude(normals[v]), 1e-4f) << v;
    }
    // The bounds are in world space, unlike the vertices: the renderer stands at height 5, so a
    // sag of more than 0.1 brings the minimum below 4.9.
    EXPECT_LT(cloth.GetBounds().GetMin().y, 4.9f);

    cloth.SetSimulationWeight(0.25f);
    positions = skinned;
    cloth.UpdateFromSkin(&positions[0].x, nullptr, sizeof(Vector3f));
    m_Manager.SimulateClothScene(kStep);
    // The particles keep the full simulated position; the weight affects only what is written to
    // the vertices. A particle 0.2 below its skinned place is thus shown 0.05 below it at a weight
    // of 0.25.
    const std::vector<physx::PxClothParticle> simulated = Particles(cloth);
    for (size_t v = 0; v < skinned.size(); ++v)
    {
        const Vector3f particle(simulated[v].pos.x, simulated[v].pos.y, simulated[v].pos.z);
        const Vector3f expected = skinned[v] + (particle - skinned[v]) * 0.25f;
        EXPECT_NEAR(expected.x, positions[v].x, 1e-5f) << v;
        EXPECT_NEAR(expected.y, positions[v].y, 1e-5f) << v;
        EXPECT_NEAR(expected.z, positions[v].z, 1e-5f) << v;
    }
    // Without some visible sag, the blend checks above would also hold for a cloth that had never
    // left the skin.
    EXPECT_GT(Magnitude(positions[8] - skinned[8]), 0.01f);

    // A reset puts the particles back on the skin.
    cloth.RequestReset();
    positions = skinned;
    // The reset is carried out by this update. No step follows before the particles are read, so
    // gravity has not pulled them below the skin's height of 0 again.
    cloth.UpdateFromSkin(&positions[0].x, nullptr, sizeof(Vector3f));
    for (const physx::PxClothParticle& particle : Particles(cloth))
        EXPECT_GE(particle.pos.y, 0.0f);
}

TEST_F(ClothTest, ClothPassSkinsIntoTheClothAndTheUploadFillsTheSkinnedBuffer)
{
    Mesh& mesh = MakeGrid(3, 0.5f);
    SkinnedMeshRenderer& renderer = MakeRenderer(&mesh);
    Cloth& cloth = MakeCloth(renderer.GetGameObject());
    cloth.Initialize();
    HoldFirstRow(cloth, 3, 0.5f);
    // The cloth pass works on visible renderers, so the renderer is put on the visible list by
    // hand, there being no camera here.
    renderer.BecameVisible();
    ASSERT_TRUE(renderer.IsInVisibleList());

    // The render pass leaves a cloth renderer to its cloth.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kSkinPassRender);
    EXPECT_EQ(nullptr, renderer.GetSkinnedBuffer());

    dynamic_array<SkinnedMeshRenderer*> processed(kMemTempAlloc);
    for (int frame = 0; frame < 20; ++frame)
    {
        // The list is emptied so that it names only this frame's renderers, each to be uploaded
        // once.
        processed.clear();
        // The order matters: the pass gives the skinned vertices to the cloth, the step moves
        // them, and the upload then sends the result to the buffer. Uploading before the step
        // would send the pose without this frame's motion.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kSkinPassCloth, &processed);
        m_Manager.SimulateClothScene(kStep);
        SkinnedMeshRenderer::UploadClothVertices(processed);
    }
    ASSERT_EQ(1u, processed.size());
    ASSERT_NE(nullptr, renderer.GetSkinnedBuffer());
    const auto& bytes = static_cast<RecordingBuffer*>(renderer.GetSkinnedBuffer()->GetBuffer())->bytes;
    // The stride is worked out from the buffer's size because the vertex holds normals as well as
    // positions. The position comes first, so vertex 8, the far corner, starts at 8 * stride.
    const size_t stride = bytes.size() / mesh.GetVertexCount();
    ASSERT_GE(stride, sizeof(Vector3f));
    Vector3f held, far;
    std::memcpy(&held, bytes.data(), sizeof(Vector3f));
    std::memcpy(&far, bytes.data() + 8 * stride, sizeof(Vector3f));
    EXPECT_EQ(0.0f, held.y);
    EXPECT_LT(far.y, -0.1f);
    // The renderer's bounds are the cloth's.
    EXPECT_FALSE(renderer.IsAABBDirty());
    EXPECT_LT(renderer.GetStoredAABB().GetMin().y, -0.1f);
}
}
