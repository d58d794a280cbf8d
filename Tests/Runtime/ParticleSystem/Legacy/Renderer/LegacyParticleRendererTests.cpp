// The legacy particle renderer as a component: registration and defaults, the clamps of its
// consistency step, its stored form and the older one, the sheet rectangles, scene membership
// beside the emitter, its bounds, and the node it writes with the snapshot its draw reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/ParticleSystem/Legacy/Renderer/LegacyRendererTestSupport.h"

namespace
{
// Makes a renderer with no game object. The caller deletes it with Object::DeleteLocked.
ParticleRenderer& ProduceLegacyRenderer()
{
    return *static_cast<ParticleRenderer*>(Object::Produce(ParticleRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// name:type:meta of the fields after the renderer's own.
std::vector<std::string> LegacyRendererFields(Object& object)
{
    const TypeTree tree = BuildTypeTree(object);
    std::vector<std::string> out;
    bool own = false;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        // Latches on at the first field that belongs to this class, so the base renderer's fields
        // before it are skipped and changes to them do not affect these tests.
        own = own || std::string(child.GetName()) == "m_CameraVelocityScale";
        if (!own)
            continue;
        std::string field = std::string(child.GetName()) + ":" + child.GetTypeName() + ":" + std::to_string(child.GetNode().m_MetaFlag & 0x800u);
        // Goes one level deeper, so the sheet record is listed on the same line as its three inner
        // fields.
        for (TypeTreeIterator inner = child.FirstChild(); !inner.IsNull(); inner = inner.NextSibling())
            field += std::string(" ") + inner.GetName() + ":" + inner.GetTypeName() + ":" + std::to_string(inner.GetNode().m_MetaFlag & 0x800u);
        out.push_back(field);
    }
    return out;
}

// What the first stored form kept: one tile count.
struct StoredLegacyRendererV1
{
    int32_t stretch = 3;
    int32_t animatedTextureCount = 4;
    template<class T>
    void Transfer(T& transfer)
    {
        // Version 1 sends the reader through the upgrade that turns the single tile count into x
        // tiles.
        transfer.SetVersion(1);
        transfer.Transfer(stretch, "m_StretchParticles");
        transfer.Transfer(animatedTextureCount, "m_AnimatedTextureCount");
    }
};

// Extents are half sizes. The tolerance absorbs rounding from the rotations.
void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extents)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(center[axis], box.m_Center[axis], 1e-5f) << "centre " << axis;
        EXPECT_NEAR(extents[axis], box.m_Extent[axis], 1e-5f) << "extent " << axis;
    }
}

// Adds storage for render nodes to the camera fixture. A test writes nodes through Write and may
// first swap in a recording device; TearDown then cleans up the nodes, the device and the pages in
// that order.
class LegacyRendererNodeTest : public LegacyRendererTest
{
protected:
    void SetUp() override
    {
        LegacyRendererTest::SetUp();
        // The allocator draws on m_Pages, so it has to be set up before the first Write.
        m_Allocator.Init(m_Pages);
    }
    void TearDown() override
    {
        // Visits the slots that Write filled. Cleanup has to run before the pages go, because node
        // data may lie in them. The property sheet is a separate reference held by the node and is
        // released on its own.
        for (uint32_t i = 0; i < m_Written; ++i)
        {
            if (m_Nodes[i].cleanup != nullptr)
                m_Nodes[i].cleanup(m_Nodes, i);
            if (m_Nodes[i].customProperties != nullptr)
                m_Nodes[i].customProperties->Release(kMemShader);
        }
        if (m_Device != nullptr)
        {
            // The previous device goes back in before the recording one is deleted, so the current
            // device pointer does not dangle.
            InstallGfxDevice(m_Previous);
            delete m_Device;
        }
        // Comes after the node cleanup above, which still reads the node data.
        m_Pages.Release();
        LegacyRendererTest::TearDown();
    }
    const LegacyParticleRenderData* Write(ParticleRenderer& renderer)
    {
        // m_Written is the slot to fill. A negative result means that nothing was written, so the
        // count stays put and the next call uses the same slot. m_Nodes has four entries, which
        // bounds the successful writes in a test.
        const int32_t index = renderer.WriteRenderNode(m_Nodes, RenderNodeWriteRequest{&renderer, 1.0f, m_Written, &m_Allocator});
        if (index < 0)
            return nullptr;
        ++m_Written;
        // The record belongs to the node and is valid until TearDown cleans it up.
        return static_cast<const LegacyParticleRenderData*>(m_Nodes[index].rendererData);
    }

    // Installs a fresh recording device (after the null one the camera fixture started).
    RecordingGfxDevice& UseRecordingDevice()
    {
        // Remembered for TearDown. Calling this twice in a test would overwrite it with the first
        // recording device and leak that device.
        m_Previous = CurrentGfxDeviceUnchecked();
        m_Device = new RecordingGfxDevice();
        InstallGfxDevice(m_Device);
        // Starts the dynamic vertex buffer's frame on the device just installed, so this has to
        // follow the installation.
        DynamicVBO::BeginFrame();
        return *m_Device;
    }

    // Stays null in tests that do not record, and TearDown then leaves the current device alone.
    RecordingGfxDevice* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    // Declared before m_Allocator, so it is destroyed after it.
    PageAllocator m_Pages{kMemTempJobAlloc, "legacy particle nodes"};
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[4];
    // Number of filled slots in m_Nodes: the index for the next write and the limit for cleanup.
    uint32_t m_Written = 0;
};
} // namespace

TEST(LegacyParticleRendererClass, RegisteredUnderTheRendererOutOfTheSceneWithItsDefaults)
{
    const RuntimeTypeRecord* type = FindTypeByClassID(ParticleRenderer::kClassID);
    // An assertion, because the lines below dereference the record.
    ASSERT_NE(nullptr, type);
    EXPECT_STREQ("ParticleRenderer", type->name);
    EXPECT_EQ(Renderer::kClassID, type->base->classID);

    ParticleRenderer& renderer = ProduceLegacyRenderer();
    renderer.Reset();
    EXPECT_EQ(uint32_t(kRendererTypeParticle), renderer.GetRendererType());
    // A fresh renderer has nothing to draw, and its 1 x 1 sheet needs no rectangles.
    EXPECT_FALSE(renderer.GetHasContent());
    EXPECT_TRUE(renderer.GetUVRects().empty());
    EXPECT_EQ(int32_t(kParticleQuadFaceCamera), renderer.m_StretchParticles);
    EXPECT_EQ(2.0f, renderer.m_LengthScale);
    EXPECT_EQ(0.0f, renderer.m_VelocityScale);
    EXPECT_EQ(0.25f, renderer.m_MaxParticleSize);
    EXPECT_EQ(1, renderer.m_XTile);
    EXPECT_EQ(1, renderer.m_YTile);
    EXPECT_EQ(1.0f, renderer.m_Cycles);
    EXPECT_EQ(0.0f, renderer.m_CameraVelocityScale);
    Object::DeleteLocked(&renderer);
}

// Calls the consistency step on raw field values, without loading, and compares exactly, since
// clamped values are plain constants and valid ones must come through unchanged.
TEST(LegacyParticleRendererClass, ConsistencyClampsSizeTilesAndCycles)
{
    struct Case
    {
        float maxSize;
        int32_t xTile, yTile;
        float cycles;
        float wantMaxSize;
        int32_t wantX, wantY;
        float wantCycles;
    };
    const float nan = std::nanf("");
    // Negative size and cycles become 0, and tile counts below 1 become 1. NaN must also become 0,
    // which a plain "less than 0" test would miss because comparisons with NaN are false. The
    // smallest int32 is written as -2147483647 - 1, as 2147483648 does not fit an int literal.
    const Case cases[] = {
        {-1.0f, 0, -3, -1.0f, 0.0f, 1, 1, 0.0f},
        {0.5f, 4, 2, 2.5f, 0.5f, 4, 2, 2.5f},
        {nan, 1, 1, nan, 0.0f, 1, 1, 0.0f},
        {0.0f, -2147483647 - 1, 7, 0.0f, 0.0f, 1, 7, 0.0f},
    };
    for (const Case& c : cases)
    {
        ParticleRenderer& renderer = ProduceLegacyRenderer();
        renderer.m_MaxParticleSize = c.maxSize;
        renderer.m_XTile = c.xTile;
        renderer.m_YTile = c.yTile;
        renderer.m_Cycles = c.cycles;
        renderer.CheckConsistency();
        EXPECT_EQ(c.wantMaxSize, renderer.m_MaxParticleSize) << c.maxSize;
        EXPECT_EQ(c.wantX, renderer.m_XTile) << c.xTile;
        EXPECT_EQ(c.wantY, renderer.m_YTile) << c.yTile;
        EXPECT_EQ(c.wantCycles, renderer.m_Cycles) << c.cycles;
        Object::DeleteLocked(&renderer);
    }
}

TEST(LegacyParticleRendererClass, StoredFormRoundTripsWithTheSheetRecord)
{
    ParticleRenderer& source = ProduceLegacyRenderer();
    // Gives the base renderer's fields their defaults before this class's fields are changed.
    source.Reset();
    source.m_CameraVelocityScale = 0.5f;
    source.m_StretchParticles = kParticleQuadStretchBehind;
    source.m_LengthScale = 3.0f;
    source.m_VelocityScale = 0.125f;
    source.m_MaxParticleSize = 0.75f;
    source.m_XTile = 4;
    source.m_YTile = 2;
    source.m_Cycles = 1.5f;
    const std::vector<uint8_t> bytes = WriteObject(source);

    ParticleRenderer& copy = ProduceLegacyRenderer();
    ReadObject(copy, bytes);
    EXPECT_EQ(bytes, WriteObject(copy));
    // Matching bytes cannot reveal a field missing from both writes, so two values of the sheet
    // record are also checked directly.
    EXPECT_EQ(2, copy.m_YTile);
    EXPECT_EQ(1.5f, copy.m_Cycles);

    const TypeTree tree = BuildTypeTree(source);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    std::vector<uint8_t> reversed;
    // The reversed copy imitates data stored in the other byte order. Reading it with swapping
    // must lead back to the same native bytes.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    ParticleRenderer& swapped = ProduceLegacyRenderer();
    ReadObjectSwapped(swapped, reversed);
    EXPECT_EQ(bytes, WriteObject(swapped));

    ParticleRenderer& converted = ProduceLegacyRenderer();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    // Reads the same bytes through the converting path, guided by the stored type tree.
    SafeReadInto(converted, tree, buffer);
    EXPECT_EQ(bytes, WriteObject(converted));

    // The sheet settings form a nested record, so x Tile, y Tile and cycles appear inside one
    // entry instead of as three fields of the renderer.
    const std::vector<std::string> expected = {
        "m_CameraVelocityScale:float:0",
        "m_StretchParticles:int:2048",
        "m_LengthScale:float:2048",
        "m_VelocityScale:float:0",
        "m_MaxParticleSize:float:0",
        "UV Animation:UVAnimation:0 x Tile:int:2048 y Tile:int:2048 cycles:float:2048",
    };
    EXPECT_EQ(expected, LegacyRendererFields(source));
    // Eight 4-byte values after the renderer's fields: the stream ends with them.
    ASSERT_GE(bytes.size(), 32u);
    const float cycles = 1.5f;
    // cycles is transferred last, so it fills the final four bytes. The count of eight is five
    // plain fields plus the three in the sheet record, 8 x 4 = 32 bytes.
    EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - 4, &cycles, 4));
    for (ParticleRenderer* renderer : {&source, &copy, &swapped, &converted})
        Object::DeleteLocked(renderer);
}

TEST(LegacyParticleRendererClass, OlderDataLoadsItsTileCountAsXTiles)
{
    ParticleRenderer& renderer = ProduceLegacyRenderer();
    // Sets the y tile count to 1. The old data has no such field, so 1 is also what must remain
    // after the load.
    renderer.Reset();
    StoredLegacyRendererV1 stored;
    StoreAndSafeRead(stored, "ParticleRenderer", renderer);
    // The stored 3 is the value of the stretch-behind mode and passes through unchanged.
    EXPECT_EQ(int32_t(kParticleQuadStretchBehind), renderer.m_StretchParticles);
    EXPECT_EQ(4, renderer.m_XTile);
    EXPECT_EQ(1, renderer.m_YTile);
    // The rectangles are built on awake, not by the read: 4 x 1 tiles give four.
    renderer.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(4u, renderer.GetUVRects().size());
    Object::DeleteLocked(&renderer);
}

TEST(LegacyParticleRendererClass, AwakeBuildsTheSheetRectangles)
{
    struct Case
    {
        int32_t x, y;
        size_t count;
    };
    // {0, 3} counts as 1 x 3 after clamping and gives three rectangles. 65536 x 65536 is 2^32,
    // which wraps to 0 in 32-bit arithmetic; the sheet is too large and must give none.
    const Case cases[] = {{4, 2, 8}, {1, 1, 0}, {0, 3, 3}, {65536, 65536, 0}};
    for (const Case& c : cases)
    {
        ParticleRenderer& renderer = ProduceLegacyRenderer();
        renderer.m_XTile = c.x;
        renderer.m_YTile = c.y;
        renderer.AwakeFromLoad(kAwakeFromLoadDefault);
        EXPECT_EQ(c.count, renderer.GetUVRects().size()) << c.x << " x " << c.y;
        if (c.x == 4 && c.y == 2)
        {
            // Cell 5 is column 1 of the lower row: u = 1/4, v = 0, with cells a quarter wide and
            // half high.
            const ParticleUVRect& rect = renderer.GetUVRects()[5];
            EXPECT_EQ(0.25f, rect.u);
            EXPECT_EQ(0.0f, rect.v);
            EXPECT_EQ(0.25f, rect.width);
            EXPECT_EQ(0.5f, rect.height);
        }
        Object::DeleteLocked(&renderer);
    }
}

TEST_F(LegacyRendererTest, TheEmittersStepListsTheRendererWhichJoinsTheSceneOnlyWithParticles)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("membership");
    ParticleRenderer& renderer = RendererOf(emitter);
    // Works off what creating the objects queued, so the checks below start from a settled state.
    RendererScene::ForEachDirty(true);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsInSyncList());

    // The emitter's step puts the renderer on the sync list even with no particles. Whether it
    // joins the scene is decided later, in the sync that ForEachDirty runs.
    emitter.UpdateEmitter(0.02f);
    EXPECT_TRUE(renderer.IsInSyncList());
    RendererScene::ForEachDirty(true);
    EXPECT_FALSE(renderer.IsInScene());

    // Particles alone change nothing in the scene: the emitter has to step and the sync has to run
    // before the renderer joins.
    SetLegacyTestParticles(emitter, {{Vector3f(0.0f, 0.0f, 5.0f), 1.0f}});
    emitter.UpdateEmitter(0.02f);
    RendererScene::ForEachDirty(true);
    EXPECT_TRUE(renderer.IsInScene());

    // Emptied, it leaves the scene at the next step's sync.
    SetLegacyTestParticles(emitter, {});
    emitter.UpdateEmitter(0.02f);
    RendererScene::ForEachDirty(true);
    EXPECT_FALSE(renderer.IsInScene());

    // Without an emitter a listed renderer leaves the update list.
    GameObject* alone = CreateGameObject("alone");
    // Hands the object to the fixture's list of objects.
    m_Objects.push_back(alone);
    auto* lonely = static_cast<ParticleRenderer*>(AddComponentByClassID(*alone, ParticleRenderer::kClassID));
    ASSERT_NE(nullptr, lonely);
    // No emitter exists to list this renderer, so the test does it by hand. The sync must then
    // drop it, or it would be visited again each time for nothing.
    lonely->SetInUpdateList(true);
    RendererScene::ForEachDirty(true);
    EXPECT_FALSE(lonely->IsInSyncList());
    EXPECT_FALSE(lonely->IsInScene());
}

TEST_F(LegacyRendererTest, BoundsFollowTheParticlesWithoutTheTransformsScale)
{
    // sin 45° and cos 45° are both sqrt(0.5), so the quaternion (0, half, 0, half) is a 90° turn
    // about y.
    const float half = std::sqrt(0.5f);
    const Quaternionf quarterTurnY(0.0f, half, 0.0f, half);
    // Half the diagonal of the largest particle: a square of side 0.5 reaches 0.5 x sqrt(2) / 2,
    // about 0.354, from its centre at any rotation. The larger size widens the box for both
    // particles.
    const float margin = 0.5f * 0.70710677f;
    const std::vector<LegacyTestParticle> particles = {{Vector3f(1.0f, 0.0f, 0.0f), 0.5f}, {Vector3f(3.0f, 2.0f, 0.0f), 0.25f}};
    // The positions (1, 0, 0) and (3, 2, 0) span a box with centre (2, 1, 0) and half sizes (1, 1,
    // 0), to which the margin is added on all three axes.
    const Vector3f center(2.0f, 1.0f, 0.0f);
    const Vector3f extents(1.0f + margin, 1.0f + margin, margin);
    for (const bool worldSpace : {true, false})
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter(worldSpace ? "world" : "local", Vector3f(10.0f, 0.0f, 0.0f));
        Transform& transform = *emitter.GetGameObject().GetTransform<Transform>();
        transform.SetRotation(quarterTurnY);
        // A scale of 2 that must not show up in either box. If it were applied, the extents would
        // double.
        transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        emitter.m_UseWorldSpace = worldSpace;
        SetLegacyTestParticles(emitter, particles);
        ParticleRenderer& renderer = RendererOf(emitter);
        // Marks the transform as changed so that the boxes are worked out from the new particles
        // and pose.
        renderer.SetTransformDirty();
        AABB world, local;
        renderer.GetWorldAABB(world);
        renderer.GetLocalAABB(local);
        SCOPED_TRACE(worldSpace ? "world space" : "local space");
        // A quarter turn about y takes local x to world −z and local z to world x.
        const AABB turned(Vector3f(10.0f + center.z, center.y, -center.x), Vector3f(extents.z, extents.y, extents.x));
        // World-space particles already have world positions, so the world box comes straight from
        // them and the local box is derived. For local-space particles it is the other way round.
        if (worldSpace)
        {
            // For the local box, moving the centre (2, 1, 0) back by x = 10 gives (-8, 1, 0).
            // Turning back takes world x to local z, so it ends at (0, 1, -8).
            ExpectBox(world, center, extents);
            // The particle box seen from the object: moved back by its position, turned back.
            ExpectBox(local, Vector3f(-(center.z), center.y, center.x - 10.0f), Vector3f(extents.z, extents.y, extents.x));
        }
        else
        {
            ExpectBox(local, center, extents);
            ExpectBox(world, turned.m_Center, turned.m_Extent);
        }
    }

    // No particles: a zero box.
    EllipsoidParticleEmitter& empty = MakeEmitter("empty");
    ParticleRenderer& renderer = RendererOf(empty);
    renderer.SetTransformDirty();
    AABB box;
    renderer.GetWorldAABB(box);
    // With no positions to enclose, the result has to be a definite zero box and not an inverted
    // or unset one.
    ExpectBox(box, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

TEST_F(LegacyRendererTest, StretchBehindWidensTheBoxByEachTail)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("stretch");
    // Moving along +x at speed 2: the tail lies lengthScale × size / speed × velocity behind.
    SetLegacyTestParticles(emitter, {{Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0xFFFFFFFFu, Vector3f(2.0f, 0.0f, 0.0f)},
                                     {Vector3f(0.0f, 1.0f, 0.0f), 1.0f, 0xFFFFFFFFu, Vector3f(0.0f, 0.001f, 0.0f)}});
    // Removes the size margin, so the box shows the particle positions and tails alone.
    emitter.GetFrameInfo().maxParticleSize = 0.0f;
    ParticleRenderer& renderer = RendererOf(emitter);
    renderer.m_StretchParticles = kParticleQuadStretchBehind;
    renderer.m_LengthScale = 2.0f;
    renderer.m_VelocityScale = 0.5f;
    renderer.SetTransformDirty();
    AABB box;
    // The tail of the first particle is -1.5 x velocity 2 = -3, so x runs from -3 to 0 and y from
    // 0 to 1, giving centre (-1.5, 0.5) and half sizes (1.5, 0.5). At speed 0.001 the same formula
    // would give the second a tail of about 2 units, (0.5 + 2 / 0.001) x 0.001, so near-still
    // particles have to be left out.
    renderer.GetWorldAABB(box);
    // l = 0.5 + 2 × 1 / 2 = 1.5, tail x = −3; the slow particle adds nothing.
    ExpectBox(box, Vector3f(-1.5f, 0.5f, 0.0f), Vector3f(1.5f, 0.5f, 0.0f));

    renderer.m_StretchParticles = kParticleQuadFaceCamera;
    // The mode was changed directly on the field, so the cached box has to be marked out of date
    // by hand.
    renderer.SetTransformDirty();
    renderer.GetWorldAABB(box);
    // Facing quads have no tail, so the box shrinks to the two positions.
    ExpectBox(box, Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.0f, 0.5f, 0.0f));
}

// Covers both ways of having nothing to draw: an emitter with no particles, and a renderer with no
// emitter beside it. Both must return a negative index and leave the slot uncounted.
TEST_F(LegacyRendererNodeTest, AnEmptyEmitterWritesNoNode)
{
    MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    EllipsoidParticleEmitter& emitter = MakeEmitter("empty");
    EXPECT_EQ(nullptr, Write(RendererOf(emitter)));
    EXPECT_EQ(0u, m_Written);

    GameObject* alone = CreateGameObject("alone");
    m_Objects.push_back(alone);
    auto* lonely = static_cast<ParticleRenderer*>(AddComponentByClassID(*alone, ParticleRenderer::kClassID));
    EXPECT_EQ(-1, lonely->WriteRenderNode(m_Nodes, RenderNodeWriteRequest{lonely, 1.0f, 0, &m_Allocator}));
}

TEST_F(LegacyRendererNodeTest, TheNodeCarriesCopiesAndTheCamerasData)
{
    // Placed off the origin so that its view matrix differs from the identity and a matrix left at
    // its default would be noticed.
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 1.0f, -2.0f));
    EllipsoidParticleEmitter& emitter = MakeEmitter("node", Vector3f(1.0f, 2.0f, 3.0f));
    // Local space makes the object's matrix matter to the draw. The flag arrives as worldSpace 0
    // and the object's position in localToWorld.
    emitter.m_UseWorldSpace = false;
    SetLegacyTestParticles(emitter, {{Vector3f(0.0f, 0.0f, 5.0f), 1.0f, 0xFF0000FFu}, {Vector3f(1.0f, 0.0f, 6.0f), 0.5f}});
    ParticleRenderer& renderer = RendererOf(emitter);
    renderer.m_XTile = 4;
    renderer.m_YTile = 2;
    renderer.m_Cycles = 1.5f;
    renderer.m_StretchParticles = kParticleQuadLieFlat;
    renderer.m_LengthScale = 3.0f;
    renderer.m_VelocityScale = 0.25f;
    renderer.m_CameraVelocityScale = 0.5f;
    // Builds the 4 x 2 rectangles from the fields set above; the node copies them, so this has to
    // come before Write.
    renderer.AwakeFromLoad(kAwakeFromLoadDefault);

    const LegacyParticleRenderData* data = Write(renderer);
    ASSERT_NE(nullptr, data);
    const RenderNode& node = m_Nodes[0];
    // No mesh is referenced: the quads are built in the node's own draw callback.
    EXPECT_EQ(0u, node.meshHandle);
    EXPECT_NE(nullptr, node.draw);
    EXPECT_NE(nullptr, node.cleanup);
    EXPECT_EQ(renderer.GetInstanceID(), node.instanceID);

    ASSERT_EQ(2, data->particleCount);
    // A different address with equal bytes shows a real copy. The draw can then read it while the
    // emitter goes on changing its own array.
    EXPECT_NE(emitter.GetParticles().data(), data->particles);
    EXPECT_EQ(0, std::memcmp(emitter.GetParticles().data(), data->particles, 2 * sizeof(EmittedParticle)));
    // The copy is the draw's: later changes to the live array do not reach it.
    emitter.GetParticles()[0].size = 9.0f;
    EXPECT_EQ(1.0f, data->particles[0].size);

    ASSERT_EQ(8, data->uvRectCount);
    ASSERT_NE(nullptr, data->uvRects);
    // The rectangles are copied too, so rebuilding the renderer's sheet does not disturb a node
    // already written.
    EXPECT_NE(renderer.GetUVRects().data(), data->uvRects);
    EXPECT_EQ(0, std::memcmp(renderer.GetUVRects().data(), data->uvRects, 8 * sizeof(ParticleUVRect)));
    // Eight cells x 1.5 cycles = 12 frames over a particle's life.
    EXPECT_EQ(12, data->frameTotal);
    EXPECT_EQ(int32_t(kParticleQuadLieFlat), data->quadMode);
    EXPECT_EQ(3.0f, data->lengthScale);
    EXPECT_EQ(0.25f, data->velocityScale);
    EXPECT_EQ(0.5f, data->cameraVelocityScale);
    EXPECT_EQ(0, data->worldSpace);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), data->localToWorld.GetPosition());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.GetWorldToCameraMatrix().GetPtr()[i], data->worldToCamera.GetPtr()[i]) << i;
    // The limit grows with depth. At camera z = -d it is far width x 0.25 x d / far, a quarter of
    // the view's width at that depth, where 0.25 is the default maximum particle size. The minus
    // sign cancels the negative z in front of the camera.
    EXPECT_FLOAT_EQ(-camera.GetFarPlaneWorldWidth() * 0.25f / camera.GetFarClipPlane(), data->sizeLimitSlope);
    EXPECT_EQ(0.0f, data->sizeLimitBase);
}

TEST_F(LegacyRendererNodeTest, AnOrthographicCameraGivesAConstantSizeLimit)
{
    Camera& camera = MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f), true);
    EllipsoidParticleEmitter& emitter = MakeEmitter("ortho");
    SetLegacyTestParticles(emitter, {{Vector3f(0.0f, 0.0f, 5.0f), 1.0f}});
    ParticleRenderer& renderer = RendererOf(emitter);
    renderer.m_MaxParticleSize = 0.5f;
    renderer.AwakeFromLoad(kAwakeFromLoadDefault);
    const LegacyParticleRenderData* data = Write(renderer);
    ASSERT_NE(nullptr, data);
    // An orthographic view is equally wide at all depths, so the slope is 0 and the limit sits in
    // the base: view width x 0.5.
    EXPECT_EQ(0.0f, data->sizeLimitSlope);
    EXPECT_FLOAT_EQ(camera.GetFarPlaneWorldWidth() * 0.5f, data->sizeLimitBase);
    // One sheet cell: no rectangles and no frames.
    EXPECT_EQ(0, data->uvRectCount);
    EXPECT_EQ(nullptr, data->uvRects);
    EXPECT_EQ(0, data->frameTotal);
    EXPECT_EQ(1, data->worldSpace);
}

TEST_F(LegacyRendererNodeTest, TheDrawWritesFourCornersPerParticleAndDrawsThemInWorldSpace)
{
    // The device is swapped before the camera and the renderer are made, so the buffers of this
    // draw are created on the recording device.
    RecordingGfxDevice& device = UseRecordingDevice();
    MakeViewCamera(Vector3f(0.0f, 0.0f, 0.0f));
    EllipsoidParticleEmitter& emitter = MakeEmitter("draw");
    SetLegacyTestParticles(emitter, {{Vector3f(0.0f, 0.0f, 5.0f), 1.0f}, {Vector3f(1.0f, 0.0f, 6.0f), 0.5f}});
    ParticleRenderer& renderer = RendererOf(emitter);
    renderer.AwakeFromLoad(kAwakeFromLoadDefault);
    // Gives the renderer its own property sheet. The node then carries it as customProperties,
    // which the draw has to apply and TearDown has to release.
    renderer.GetUniquePropertySheet();
    const LegacyParticleRenderData* data = Write(renderer);
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, m_Nodes[0].customProperties);

    Matrix4x4f shifted;
    shifted.SetTR(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf::identity);
    // Leaves a foreign world matrix on the device. The vertices are built in world space, so the
    // draw must replace it with the identity or the quads would shift by 5 in x.
    device.SetWorldMatrix(shifted);
    // Forgets the set-up calls, so the recorded ones below come from the draw alone.
    device.ClearCalls();
    VertexInputBindings pass;
    pass.Init();
    pass.Bind(kVertexChannelPosition, kVertexInputPosition);
    pass.Bind(kVertexChannelColor, kVertexInputColor);
    ParticleRenderer::DrawParticleNodeAt(m_Nodes[0], pass);

    // Compares all 16 floats bit for bit, which holds because the identity is set and not
    // computed.
    EXPECT_EQ(0, std::memcmp(Matrix4x4f::identity.GetPtr(), device.GetWorldMatrix().GetPtr(), sizeof(float) * 16));
    std::vector<std::string> draws;
    bool sheetApplied = false;
    for (const std::string& call : device.calls)
    {
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test.
        if (call.rfind("DrawFromBuffers", 0) == 0)
            draws.push_back(call);
        // Counts while no draw has been seen. Applied after the draw, the properties would come
        // too late to affect it.
        sheetApplied = sheetApplied || (call == "ApplyPropertySheetCopy" && draws.empty());
    }
    EXPECT_TRUE(sheetApplied);
    // Both particles go out in one draw call.
    ASSERT_EQ(1u, draws.size());
    // 36-byte vertices, two quads drawn as 12 triangle indices over 8 vertices.
    EXPECT_NE(std::string::npos, draws[0].find("streams=1/36 ranges=0:0+12@0/0+8")) << draws[0];
    // The chunk holds what the quad builder makes of the node's record.
    LegacyParticleVertex expected[8];
    // Runs the builder again on the same record, so the test checks that its output reaches the
    // buffer unchanged; the corner positions themselves are covered by the quad tests.
    BuildParticleQuads(expected, *data);
    const RecordingBuffer* vertices = device.FindBuffer(1);
    ASSERT_NE(nullptr, vertices);
    // The dynamic buffer may be larger than this draw needs, so its first 8 x 36 = 288 bytes are
    // compared.
    ASSERT_GE(vertices->bytes.size(), sizeof(expected));
    EXPECT_EQ(0, std::memcmp(expected, vertices->bytes.data(), sizeof(expected)));

    // A node without particles draws nothing.
    device.ClearCalls();
    // A default node has no particle record. The draw has to return before it touches the device,
    // so not even a matrix or property call may be recorded.
    RenderNode empty;
    ParticleRenderer::DrawParticleNodeAt(empty, pass);
    EXPECT_TRUE(device.calls.empty());
}
