// The mesh collider over a real Mesh on Bullet: a sphere resting on a triangle-mesh floor, ray
// hits naming the mesh's triangle, a convex hull on a falling body; the shared-or-private cook
// choice, the readable-mesh refusal, the concave refusals and their pending texts, kinematic
// changes rebuilding the shape, a changed mesh rebuilding it, Reset taking the filter's mesh.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <cmath>

#include "Platform/PhysX/PxGeometry.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxShape.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/DeferredPhysicsMessage.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsMeshServices.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// With this step, Steps(150) simulates 3 seconds and Steps(200) simulates 4, which the resting
// checks rely on for a falling body to settle.
constexpr float kMeshColliderTestDelta = 0.02f;

// The stored form: the collider's fields, the convex flag aligned to 4, the mesh.
struct StoredMeshCollider
{
    // The aggregate is initialised by position, as in {&gameObject, &cubeMesh}, so the owner has
    // to stay the first member and the mesh the second.
    PPtr<GameObject> owner;
    PPtr<Mesh> mesh;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        PPtr<PhysicMaterial> material;
        // These locals supply the written values: a null material and every flag true. The
        // round-trip test expects convex and trigger to come back true, so changing a value here
        // changes what it has to check.
        bool trigger = true, enabled = true, convex = true;
        transfer.Transfer(owner, "m_GameObject");
        transfer.Transfer(material, "m_Material");
        transfer.Transfer(trigger, "m_IsTrigger");
        transfer.Transfer(enabled, "m_Enabled");
        // Trigger and enabled take one byte each, so two bytes of padding follow before the convex
        // flag starts on a 4-byte boundary. The flag is padded in turn, so the mesh pointer is
        // aligned as well.
        transfer.Align();
        transfer.Transfer(convex, "m_Convex");
        transfer.Align();
        transfer.Transfer(mesh, "m_Mesh");
    }
};

class MeshColliderTest : public PhysicsObjectsTest
{
protected:
    // The base teardown runs before the meshes are destroyed. Every pointer still in the list is
    // destroyed here, so a test that destroys a mesh itself has to take it off the list or it
    // would be destroyed twice.
    void TearDown() override
    {
        PhysicsObjectsTest::TearDown();
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
        m_Meshes.clear();
    }

    // Makes a one-submesh mesh that the fixture owns, so the returned reference holds until
    // TearDown unless the test destroys the mesh earlier. Refused indices fail the test through
    // EXPECT_TRUE, but the mesh is still registered and returned.
    Mesh& NewMesh(const Vector3f* positions, uint32_t vertexCount, const int32_t* indices, uint32_t indexCount, int32_t topology = 0)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetVertices(positions, vertexCount);
        mesh->SetSubMeshCount(1);
        EXPECT_TRUE(mesh->SetTrianglesChecked(indices, indexCount, 0, topology, true));
        m_Meshes.push_back(mesh);
        return *mesh;
    }

    // A 20 x 20 floor at height y of 2 x 2 cells, two upward-facing triangles each: cell (i, j)
    // holds triangles 2 (2j + i) (where x <= z within the cell) and 2 (2j + i) + 1.
    Mesh& NewFloor(float y = 0.0f)
    {
        Vector3f positions[9];
        // Vertex (i, j) sits at index j * 3 + i, ten units from its neighbours. For example i = 2,
        // j = 1 gives index 5 at (10, y, 0).
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                positions[j * 3 + i] = Vector3f(-10.0f + 10.0f * i, y, -10.0f + 10.0f * j);
        int32_t indices[24];
        int32_t* out = indices;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
            {
                // Cell (1, 0) gives v00 = 1, v10 = 2, v01 = 4, v11 = 5, hence triangles (1, 4, 5)
                // and (1, 5, 2). Both wind so that (b - a) x (c - a) points to +y. The ray test
                // depends on this order for its face numbers and on the winding for its normals.
                const int32_t v00 = j * 3 + i, v10 = v00 + 1, v01 = v00 + 3, v11 = v00 + 4;
                for (int32_t index : {v00, v01, v11, v00, v11, v10})
                    *out++ = index;
            }
        return NewMesh(positions, 9, indices, 24);
    }

    // A unit cube around the origin.
    Mesh& NewCube()
    {
        Vector3f positions[8];
        // Bits 0, 1 and 2 of k choose the sign of x, y and z. For example k = 5 has bits 0 and 2
        // set and gives (0.5, -0.5, 0.5).
        for (int k = 0; k < 8; ++k)
            positions[k] = Vector3f((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
        // Two triangles per face in the order -z, +z, -y, +y, -x, +x, each wound so that its cross
        // product points out of the cube.
        const int32_t indices[36] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                     2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
        return NewMesh(positions, 8, indices, 36);
    }

    // Convex is set before the mesh, so the collider already knows its form when the mesh arrives.
    // In the other order a hull on a non-kinematic body would first be tried as a concave mesh,
    // which is refused with a pending message.
    MeshCollider& AddMeshCollider(GameObject& gameObject, Mesh& mesh, bool convex = false)
    {
        MeshCollider& collider = Add<MeshCollider>(gameObject);
        collider.SetConvex(convex);
        collider.SetMesh(PPtr<Mesh>(&mesh));
        return collider;
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager.FixedUpdate(kMeshColliderTestDelta);
    }

    static Vector3f PositionOf(GameObject& gameObject) { return gameObject.GetTransform<Transform>()->GetPosition(); }

    // False covers both a collider without a shape and a shape that does not yield triangle-mesh
    // geometry, so read the geometry only after a true result.
    static bool ShapeTriangleMesh(const MeshCollider& collider, physx::PxTriangleMeshGeometry& geometry)
    {
        return collider.GetShape() != nullptr && collider.GetShape()->getTriangleMeshGeometry(geometry);
    }

    // Meshes TearDown still has to destroy, in order of creation. Tests that destroy their newest
    // mesh themselves rely on that order when they call pop_back.
    std::vector<Mesh*> m_Meshes;
};

TEST_F(MeshColliderTest, SphereRestsOnTriangleMeshFloorAndRaysNameTheMeshTriangle)
{
    Mesh& floorMesh = NewFloor();
    GameObject& floor = Make("Floor");
    MeshCollider& collider = AddMeshCollider(floor, floorMesh);
    physx::PxTriangleMeshGeometry geometry;
    ASSERT_TRUE(ShapeTriangleMesh(collider, geometry));
    EXPECT_TRUE(collider.UsesSharedCookedMesh());
    // The same pointer, not merely equal contents, shows that the collider uses the shared cook.
    // The false argument asks for the triangle form; the convex form is asked for with true.
    EXPECT_EQ(geometry.triangleMesh, GetSharedCookedMesh(floorMesh, false));
    EXPECT_EQ(8u, geometry.triangleMesh->getNbTriangles());

    // The ball starts over the inside of cell (1, 0), away from the floor's edges and seams. It
    // should come to rest with its centre at 0.5 without drifting along x.
    GameObject& ball = Make("Ball", nullptr, Vector3f(3.0f, 2.0f, -4.0f));
    Add<SphereCollider>(ball);
    Add<Rigidbody>(ball);
    Steps(150);
    EXPECT_NEAR(0.5f, PositionOf(ball).y, 0.05f);
    EXPECT_NEAR(3.0f, PositionOf(ball).x, 0.05f);

    struct RayCase
    {
        float x, z;
        int32_t face;
    };
    // Expected faces follow the numbering given at NewFloor. The ray at (7, 2) falls in cell (1,
    // 1) at local (7, 2); x > z there, so the face is 2 * (2 + 1) + 1 = 7. The ray at (-8, 4)
    // falls in cell (0, 1) at local (2, 4), so the face is 2 * 2 = 4. The hit has to carry the
    // mesh's own index, whatever order the cook keeps. All four rays pass clear of the resting
    // ball.
    for (const RayCase& ray : {RayCase{7.0f, 2.0f, 7}, RayCase{2.0f, 7.0f, 6}, RayCase{-3.0f, -8.0f, 1}, RayCase{-8.0f, 4.0f, 4}})
    {
        RaycastHit hit;
        ASSERT_TRUE(m_Manager.Raycast(Vector3f(ray.x, 5.0f, ray.z), Vector3f(0, -1, 0), hit, -1, 0, INFINITY));
        EXPECT_EQ(&collider, hit.collider);
        EXPECT_EQ(ray.face, hit.faceID) << ray.x << ", " << ray.z;
        EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
        EXPECT_NEAR(1.0f, hit.normal.y, 1e-4f);
    }
}

TEST_F(MeshColliderTest, ConvexColliderOnBodyFallsAndRestsOnTheFloor)
{
    Mesh& floorMesh = NewFloor();
    AddMeshCollider(Make("Floor"), floorMesh);
    Mesh& cubeMesh = NewCube();
    // At x = 0 the crate lands across the seam between two floor cells, so it rests on triangles
    // of both. Its centre should settle at the cube's half-extent of 0.5.
    GameObject& crate = Make("Crate", nullptr, Vector3f(0.0f, 3.0f, 2.0f));
    Rigidbody& body = Add<Rigidbody>(crate);
    MeshCollider& hull = AddMeshCollider(crate, cubeMesh, true);
    ASSERT_NE(nullptr, hull.GetShape());
    EXPECT_EQ(physx::PxGeometryType::kConvexMesh, hull.GetShape()->getGeometryType());
    EXPECT_EQ(&body, hull.GetRigidbody());
    Steps(200);
    EXPECT_NEAR(0.5f, PositionOf(crate).y, 0.05f);
}

TEST_F(MeshColliderTest, ShearingScaleCooksPrivatelyAndNeedsAReadableMesh)
{
    Mesh& cubeMesh = NewCube();
    GameObject& parent = Make("Parent");
    parent.GetTransform<Transform>()->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    // Unturned under the stretched parent: the shared mesh, scaled in the geometry.
    MeshCollider& straight = AddMeshCollider(Make("Straight", &parent), cubeMesh);
    physx::PxTriangleMeshGeometry geometry;
    ASSERT_TRUE(ShapeTriangleMesh(straight, geometry));
    EXPECT_TRUE(straight.UsesSharedCookedMesh());
    EXPECT_EQ(geometry.triangleMesh, GetSharedCookedMesh(cubeMesh, false));
    // The stretch is carried by the geometry's scale and the cooked vertices stay unscaled, which
    // is what lets differently scaled colliders use one cook.
    EXPECT_FLOAT_EQ(2.0f, geometry.scale.scale.y);

    // Turned by 45 degrees, the parent's stretch shears it: a private cook with the scale baked in.
    GameObject& turned = Make("Turned", &parent);
    // The turn is applied first and the parent's stretch after it, so the turned x and y axes
    // become (0.71, 1.41) and (-0.71, 1.41). They are no longer perpendicular, and a scale per
    // axis cannot express that.
    turned.GetTransform<Transform>()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 3.1415927f / 4.0f)));
    MeshCollider& sheared = AddMeshCollider(turned, cubeMesh);
    ASSERT_TRUE(ShapeTriangleMesh(sheared, geometry));
    EXPECT_FALSE(sheared.UsesSharedCookedMesh());
    EXPECT_NE(geometry.triangleMesh, GetSharedCookedMesh(cubeMesh, false));
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), Vector3f(geometry.scale.scale.x, geometry.scale.scale.y, geometry.scale.scale.z));
    // The baked vertices: the cube's x half-extent of 0.5 turned and stretched.
    const physx::PxBounds3& bounds = geometry.triangleMesh->getLocalBounds();
    // The limit tells the cases apart: the plain cube reaches 0.5 and a cube turned without the
    // stretch about 0.71, so only vertices with the stretch baked in pass 0.8.
    EXPECT_GT(bounds.maximum.y, 0.8f);

    cubeMesh.SetIsReadable(false);
    PhysicsLogRecorder log;
    // The private cook has to read the mesh's vertices again, so the rebuild fails once the mesh
    // is unreadable. The old shape is dropped, not kept.
    sheared.RecreateShape();
    EXPECT_EQ(nullptr, sheared.GetShape());
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(kLogTypeError, log.entries[0].type);
    EXPECT_EQ("This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.",
              log.entries[0].message);
    // The shared form needs no CPU access check of its own.
    straight.RecreateShape();
    EXPECT_NE(nullptr, straight.GetShape());
}

TEST_F(MeshColliderTest, ConcaveColliderNeedsAKinematicBodyAndIsNoTrigger)
{
    Mesh& floorMesh = NewFloor();
    GameObject& platform = Make("Platform");
    Rigidbody& body = Add<Rigidbody>(platform);
    MeshCollider& collider = AddMeshCollider(platform, floorMesh);
    EXPECT_EQ(nullptr, collider.GetShape());
    // The refusal is not logged at once: the collider queues its message, and PrintPendingMessages
    // writes it out later. The recorder is therefore opened only around that call.
    ASSERT_TRUE(collider.GetPendingMessage().IsInList());
    {
        PhysicsLogRecorder log;
        m_Manager.PrintPendingMessages();
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vorna 5.\nIf you want to use a "
                  "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component. Scene hierarchy "
                  "path \"Platform\", Mesh asset path \"\" Mesh name \"\"",
                  log.entries[0].message);
    }

    // The body's kinematic changes rebuild the concave collider both ways.
    body.SetIsKinematic(true);
    physx::PxTriangleMeshGeometry geometry;
    EXPECT_TRUE(ShapeTriangleMesh(collider, geometry));
    EXPECT_EQ(&body, collider.GetRigidbody());
    body.SetIsKinematic(false);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetPendingMessage().IsInList());
    // The body stays kinematic from here on, so that the concave cube below gets past the
    // rigidbody check and only the trigger refusals are logged.
    body.SetIsKinematic(true);
    ASSERT_NE(nullptr, collider.GetShape());

    // A hull needs a solid mesh; the refusals are checked on a cube.
    collider.SetMesh(PPtr<Mesh>(&NewCube()));
    struct Refusal
    {
        bool convex;
        bool setTrigger;  // else set convex false on a convex trigger
    };
    // The first case sets the trigger on a concave collider, and both flags stay false. The second
    // clears convex on a convex trigger, and both stay true. That is why one value,
    // refusal.convex, is the expected result for both flags.
    for (const Refusal& refusal : {Refusal{false, true}, Refusal{true, false}})
    {
        collider.SetConvex(refusal.convex);
        // The trigger is set before the recorder opens, so the single expected log entry can come
        // only from the refused call.
        if (!refusal.setTrigger)
            collider.SetIsTrigger(true);
        PhysicsLogRecorder log;
        if (refusal.setTrigger)
            collider.SetIsTrigger(true);
        else
            collider.SetConvex(false);
        EXPECT_EQ(refusal.convex, collider.GetConvex());
        EXPECT_EQ(refusal.convex, collider.GetIsTrigger());
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("Triggers on concave MeshColliders are not supported", log.entries[0].message);
        // Clears the trigger the second case leaves set; after the first case it changes nothing.
        collider.SetIsTrigger(false);
    }
}

TEST_F(MeshColliderTest, ChangedMeshRebuildsTheShapeAndDisabledColliderOnlyStoresIt)
{
    Mesh& floorMesh = NewFloor();
    GameObject& floor = Make("Floor");
    MeshCollider& collider = AddMeshCollider(floor, floorMesh);
    RaycastHit hit;
    ASSERT_TRUE(m_Manager.Raycast(Vector3f(1, 5, 1), Vector3f(0, -1, 0), hit, -1, 0, INFINITY));
    EXPECT_NEAR(5.0f, hit.distance, 1e-4f);

    Vector3f raised[9];
    // GetVertices fills a caller's array, so it needs room for all nine floor vertices.
    floorMesh.GetVertices(raised);
    for (Vector3f& position : raised)
        position.y = 1.0f;
    floorMesh.SetVertices(raised, 9);
    // The pointer is the one the collider already has and only the vertices differ, yet the new
    // height has to show: from y = 5 down to a floor at 1 the ray now travels 4.
    collider.SetMesh(PPtr<Mesh>(&floorMesh));
    ASSERT_TRUE(m_Manager.Raycast(Vector3f(1, 5, 1), Vector3f(0, -1, 0), hit, -1, 0, INFINITY));
    EXPECT_NEAR(4.0f, hit.distance, 1e-4f);

    collider.SetEnabled(false);
    Mesh& other = NewCube();
    collider.SetMesh(PPtr<Mesh>(&other));
    EXPECT_EQ(other.GetInstanceID(), collider.GetMesh());
    EXPECT_EQ(nullptr, collider.GetShape());

    // A deleted mesh takes the shape with it.
    collider.SetEnabled(true);
    // Enabling builds the shape from the mesh stored while the collider was disabled, with no
    // further SetMesh.
    ASSERT_NE(nullptr, collider.GetShape());
    DestroySingleObject(&other);
    // The cube was created after the floor, so it is the last entry; removing it keeps TearDown
    // from destroying it again.
    m_Meshes.pop_back();
    EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(MeshColliderTest, MeshEditedWhileNoColliderListensIsCookedAgain)
{
    Mesh& floorMesh = NewFloor();
    MeshCollider& collider = AddMeshCollider(Make("Floor"), floorMesh);
    // The collider is disabled during the edit and SetMesh is not called afterwards. Enabling
    // alone has to notice that the earlier cook is out of date: a stale one would give a distance
    // of 5, not 3.
    collider.SetEnabled(false);
    Vector3f raised[9];
    floorMesh.GetVertices(raised);
    for (Vector3f& position : raised)
        position.y = 2.0f;
    floorMesh.SetVertices(raised, 9);
    collider.SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(m_Manager.Raycast(Vector3f(1, 5, 1), Vector3f(0, -1, 0), hit, -1, 0, INFINITY));
    EXPECT_NEAR(3.0f, hit.distance, 1e-4f);
}

TEST_F(MeshColliderTest, ResetTakesTheMeshFiltersMesh)
{
    Mesh& cubeMesh = NewCube();
    GameObject& gameObject = Make("Box");
    Add<MeshFilter>(gameObject).SetSharedMesh(cubeMesh.GetInstanceID());
    MeshCollider& collider = Add<MeshCollider>(gameObject);
    // No mesh is assigned by hand, so both the stored mesh and the shape can come only from Reset
    // finding the filter on the same object.
    collider.Reset();
    EXPECT_EQ(cubeMesh.GetInstanceID(), collider.GetMesh());
    EXPECT_NE(nullptr, collider.GetShape());
}

TEST_F(MeshColliderTest, StoredFormRoundTripsAndBuildsTheConvexTrigger)
{
    Mesh& cubeMesh = NewCube();
    GameObject& gameObject = Make("Stored");
    MeshCollider& collider = Add<MeshCollider>(gameObject);
    StoredMeshCollider stored{&gameObject, &cubeMesh};
    StoreAndSafeRead(stored, "MeshCollider", collider);
    // Reading fills in the fields; the shape is checked only after this wake call. Convex and
    // trigger arrive together, a pair the collider accepts, whereas a concave trigger would be
    // refused.
    collider.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_TRUE(collider.GetConvex());
    EXPECT_TRUE(collider.GetIsTrigger());
    EXPECT_EQ(cubeMesh.GetInstanceID(), collider.GetMesh());
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(physx::PxGeometryType::kConvexMesh, collider.GetShape()->getGeometryType());

    MeshCollider& copy = Add<MeshCollider>(Make("Copy"));
    // The copy is never woken, so only its fields are compared and not a shape.
    ReadObject(copy, WriteObject(collider));
    EXPECT_TRUE(copy.GetConvex());
    EXPECT_EQ(cubeMesh.GetInstanceID(), copy.GetMesh());
}
}

// A mesh whose usage flags name colliders cooks those forms when it loads, also when it is not
// readable (before its CPU copy goes), and drops them when it is destroyed.
TEST_F(MeshColliderTest, ALoadedMeshBakesWhatItsUsageFlagsAskFor)
{
    struct Case
    {
        int32_t usage;
        bool readable;
        bool baked;
    };
    // A tetrahedron: four vertices that enclose a volume, so the mesh can be cooked as a hull as
    // well as a triangle mesh.
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int32_t indices[12] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    // The last case asks for both forms and still expects the count to rise by one, so the count
    // goes by mesh and not by cooked form.
    for (const Case& c : {Case{0, true, false}, Case{Mesh::kUsedByTriangleCollider, false, true},
                          Case{Mesh::kUsedByConvexCollider, false, true},
                          Case{Mesh::kUsedByConvexCollider | Mesh::kUsedByTriangleCollider, true, true}})
    {
        // Counts are compared with a value taken afresh in each round, so cooks held elsewhere do
        // not affect the result.
        const uint32_t before = GetSharedCookedMeshCount();
        Mesh& mesh = NewMesh(positions, 4, indices, 12);
        // Usage and readability are set before the wake, because AwakeFromLoad stands for the end
        // of loading and has to see both.
        mesh.SetMeshUsageFlags(c.usage);
        mesh.SetIsReadable(c.readable);
        mesh.AwakeFromLoad(kAwakeFromLoadDefault);
        EXPECT_EQ(before + (c.baked ? 1u : 0u), GetSharedCookedMeshCount()) << c.usage;
        // NewMesh registered this mesh, so it leaves the list before the loop destroys it.
        m_Meshes.pop_back();
        DestroySingleObject(&mesh);
        EXPECT_EQ(before, GetSharedCookedMeshCount()) << c.usage;
    }
}

// Cooked bytes a file stored become the mesh's physics mesh through the checked reader when the
// mesh wakes, and go with it; bytes the reader refuses leave no physics mesh behind.
TEST_F(MeshColliderTest, StoredCookedBytesBecomeThePhysicsMeshOfTheLoadedMesh)
{
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int32_t indices[12] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    Mesh& source = NewMesh(positions, 4, indices, 12);
    dynamic_array<uint8_t> cooked(kMemTempAlloc);
    // The true argument bakes the convex form, matching the array filled below and the form asked
    // for after the read.
    ASSERT_TRUE(BakePhysicsMesh(source, true, 0.0f, cooked));
    ASSERT_FALSE(cooked.empty());
    // The two cooked arrays close the stored form: written empty, here the convex one filled.
    const std::vector<uint8_t> written = WriteObject(source);
    const auto withConvex = [&written](const uint8_t* bytes, uint32_t size) {
        // Drops the last 8 bytes, the two empty 4-byte counts, and writes the convex array in
        // their place: count, bytes, zero padding up to a multiple of 4, then a zero count for the
        // other array. A size of 20 adds 4 + 20 + 0 + 4 = 28 bytes when the part before it is
        // already aligned. A wrong padding would shift the last count.
        std::vector<uint8_t> stored(written.begin(), written.end() - 8);
        const uint8_t* count = reinterpret_cast<const uint8_t*>(&size);
        stored.insert(stored.end(), count, count + 4);
        stored.insert(stored.end(), bytes, bytes + size);
        stored.resize((stored.size() + 3) & ~size_t(3), 0);
        stored.insert(stored.end(), 4, 0);
        return stored;
    };
    struct Case
    {
        uint32_t size;
        bool made;
    };
    // The second case passes the first 20 bytes of the real cook with a count of 20. The stored
    // form itself stays well formed, and only the cooked data is cut short for the reader to
    // refuse.
    for (const Case& c : {Case{uint32_t(cooked.size()), true}, Case{20, false}})
    {
        const uint32_t before = GetSharedCookedMeshCount();
        // This mesh is not put on the fixture's list, so the loop has to destroy it. The checks up
        // to that point are EXPECTs, which do not leave the test early and so cannot skip the
        // destruction.
        Mesh* read = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObject(*read, withConvex(cooked.data(), c.size));
        read->AwakeFromLoad(kAwakeFromLoadDefault);
        EXPECT_EQ(before + (c.made ? 1u : 0u), GetSharedCookedMeshCount()) << c.size;
        if (c.made)
        {
            EXPECT_NE(nullptr, GetSharedCookedMesh(*read, true));
        }
        DestroySingleObject(read);
        EXPECT_EQ(before, GetSharedCookedMeshCount()) << c.size;
    }
}
