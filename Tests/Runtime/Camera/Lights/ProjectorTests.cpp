// The projector component: a new one and its reset, the stored form in every transfer kind with
// the older names and masks, the consistency repairs, the queue it joins the render manager with,
// and its four matrices checked on points whose projections are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/Projector.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
class ProjectorTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Game objects go first and take their projectors along, so no projector made by
        // MakeProjector is left pointing at a material that has already been destroyed.
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    // Only the game object is recorded, because destroying it also destroys the component. The
    // projector is enabled when added, so it joins the render manager at once, still without a
    // material.
    Projector& MakeProjector(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_GameObjects.push_back(gameObject);
        return *static_cast<Projector*>(AddComponentByClassID(*gameObject, Projector::kClassID));
    }
    Material& MakeMaterial(int32_t queue)
    {
        auto* material = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Reset comes before the queue is set, so that the queue asked for is the one that stays.
        material->Reset();
        material->SetRenderQueue(queue);
        m_Objects.push_back(material);
        return *material;
    }
    // A shader whose sub-shaders have the given pass counts.
    Shader& MakeShader(const std::vector<int32_t>& passCounts)
    {
        // Builds from the inside out: passes go into a sub-shader, sub-shaders into the runtime
        // shader, which the shader then adopts. Only the shader is recorded for teardown; the
        // parts belong to it.
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(shader);
        Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
        for (const int32_t count : passCounts)
        {
            Lumisyn::SubShader* subShader = VORNA_NEW(Lumisyn::SubShader, kMemShader)();
            for (int32_t i = 0; i < count; ++i)
                subShader->AddPass(VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal));
            runtime->AddSubShader(subShader);
        }
        shader->AdoptParsedRuntimeShader(runtime);
        return *shader;
    }

    // Each value differs from the one Reset gives, so a field that is lost or skipped shows up.
    // The floats are exact in binary, which lets ExpectDistinct compare them without a tolerance.
    static void FillDistinct(Projector& p)
    {
        p.m_NearClipPlane = 0.25f;
        p.m_FarClipPlane = 42.0f;
        p.m_FieldOfView = 33.0f;
        p.m_AspectRatio = 1.75f;
        p.m_Orthographic = true;
        p.m_OrthographicSize = 3.5f;
        // Just an ID: no test creates a material for it, and storing or visiting the reference
        // does not need one.
        p.m_Material.SetInstanceID(1234);
        // Bits are set in both halves, so widening the mask as if it were an old 16-layer one
        // would change it, and so would reversing its bytes.
        p.m_IgnoreLayers = BitField(0x00F0F00Fu);
    }
    static void ExpectDistinct(const Projector& p)
    {
        EXPECT_EQ(0.25f, p.m_NearClipPlane);
        EXPECT_EQ(42.0f, p.m_FarClipPlane);
        EXPECT_EQ(33.0f, p.m_FieldOfView);
        EXPECT_EQ(1.75f, p.m_AspectRatio);
        EXPECT_TRUE(p.m_Orthographic);
        EXPECT_EQ(3.5f, p.m_OrthographicSize);
        EXPECT_EQ(1234, p.m_Material.GetInstanceID());
        EXPECT_EQ(0x00F0F00Fu, p.m_IgnoreLayers.m_Bits);
    }

    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Objects;
};

TEST_F(ProjectorTest, ANewProjectorIsEnabledWithoutMaterialAndResetKeepsTheMaterial)
{
    auto* made = static_cast<Projector*>(Object::Produce(Projector::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(made);
    EXPECT_TRUE(made->GetEnabled());
    EXPECT_TRUE(made->m_Material.IsNull());
    EXPECT_STREQ("Projector", made->GetClassName());

    // Filled first, so that the defaults checked below must have been written by Reset and the
    // surviving material ID shows that it was left alone.
    FillDistinct(*made);
    made->Reset();
    EXPECT_EQ(0.1f, made->m_NearClipPlane);
    EXPECT_EQ(100.0f, made->m_FarClipPlane);
    EXPECT_EQ(60.0f, made->m_FieldOfView);
    EXPECT_EQ(1.0f, made->m_AspectRatio);
    EXPECT_FALSE(made->m_Orthographic);
    EXPECT_EQ(10.0f, made->m_OrthographicSize);
    EXPECT_EQ(0u, made->m_IgnoreLayers.m_Bits);
    EXPECT_EQ(1234, made->m_Material.GetInstanceID());
}

TEST_F(ProjectorTest, EveryTransferKindKeepsTheEightFields)
{
    Projector source(kMemBaseObject, kCreateObjectDefault);
    FillDistinct(source);
    // These bytes feed all three readers below: the direct one, the byte-swapped one and the one
    // guided by the type tree.
    const std::vector<uint8_t> bytes = WriteObject(source);
    Projector read(kMemBaseObject, kCreateObjectDefault);
    ReadObject(read, bytes);
    ExpectDistinct(read);

    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    // Turns round the bytes of each value with the tree as the guide, giving data of the other
    // byte order. The swapping reader has to turn them back to reach the same fields.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    Projector swapped(kMemBaseObject, kCreateObjectDefault);
    ReadObjectSwapped(swapped, reversed);
    ExpectDistinct(swapped);

    Projector safe(kMemBaseObject, kCreateObjectDefault);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    // Reads by matching the stored tree against the fields, the path that also lets older layouts
    // load. Here both sides agree, so nothing should be converted.
    SafeReadInto(safe, tree, buffer);
    ExpectDistinct(safe);

    // The type tree: version 2, the fields in order after the behaviour's, their meta flags.
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    struct Expected
    {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    };
    const Expected expected[] = {
        {"m_NearClipPlane", "float", 0x800},  {"m_FarClipPlane", "float", 0x800},      {"m_FieldOfView", "float", 0x800},
        {"m_AspectRatio", "float", 0},        {"m_Orthographic", "bool", 0},           {"m_OrthographicSize", "float", 0},
        {"m_Material", "PPtr<Material>", 0x800}, {"m_IgnoreLayers", "BitField", 0},
    };
    std::vector<TypeTreeIterator> children;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        children.push_back(child);
    // Stops the test here if there are too few children; the unsigned subtraction below would
    // otherwise wrap round to a huge index.
    ASSERT_GE(children.size(), std::size(expected));
    // The base class's fields come first in the tree, so the projector's own are the last eight,
    // however many the base has.
    const size_t first = children.size() - std::size(expected);
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const TypeTreeIterator& child = children[first + i];
        EXPECT_EQ(std::string(expected[i].name), child.GetName());
        EXPECT_EQ(std::string(expected[i].type), child.GetTypeName()) << expected[i].name;
        // Only this one bit is compared; other flags on the node do not matter to the test.
        EXPECT_EQ(expected[i].metaFlags, child.GetNode().m_MetaFlag & 0x800u) << expected[i].name;
    }
    // The layer mask is the last field, and its single number is nested one level down.
    const TypeTreeIterator bits = children.back().FirstChild();
    EXPECT_STREQ("m_Bits", bits.GetName());
    EXPECT_STREQ("unsigned int", bits.GetTypeName());
    // Both bits of the mask must be set, since the masked value is compared with the whole mask.
    EXPECT_EQ(0x400001u, bits.GetNode().m_MetaFlag & 0x400001u);
}

// Every reference the visit reaches, with the meta flags in force there.
class ReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t metaFlags) override
    {
        // Returning the same ID leaves the reference as it was, so the visit records without
        // changing the projector.
        seen.emplace_back(instanceID, metaFlags);
        return instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
};

TEST_F(ProjectorTest, TheReferenceVisitReachesTheMaterial)
{
    Projector projector(kMemBaseObject, kCreateObjectDefault);
    FillDistinct(projector);
    ReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    projector.TransferRemapReferences(remap);
    // Must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.seen.empty());
    // Any references of the base class are visited earlier, so the material is the last one
    // recorded.
    EXPECT_EQ(1234, recorder.seen.back().first);
    EXPECT_EQ(0x800u, recorder.seen.back().second & 0x800u);
}

// Writes a mask marked as version 1 under the current type name, so the reader takes it for the
// older form of the same type.
struct OldMask
{
    uint32_t m_Bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

// Writes only three fields, two of them under their older names. The type name is the current one,
// so that the stored tree is matched with a Projector.
struct OldProjector
{
    bool orthographic = true;
    float orthographicSize = 7.0f;
    OldMask ignore{0x21u};
    static const char* GetTypeString() { return "Projector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(orthographic, "m_IsOrthoGraphic");
        // The bool takes one byte, so padding is needed for the float after it to start on a
        // four-byte boundary.
        transfer.Align();
        transfer.Transfer(orthographicSize, "m_OrthoGraphicSize");
        transfer.Transfer(ignore, "m_IgnoreLayers");
    }
};

TEST_F(ProjectorTest, OlderNamesAndSixteenLayerMasksAreRead)
{
    OldProjector old;
    Projector read(kMemBaseObject, kCreateObjectDefault);
    // Reset gives a perspective projector of size 10, so the orthographic flag and the size of 7
    // can only come from the stored data.
    read.Reset();
    StoreAndSafeRead(old, "Projector", read);
    EXPECT_TRUE(read.m_Orthographic);
    EXPECT_EQ(7.0f, read.m_OrthographicSize);
    // Layer 5 set in a 16-layer mask widens to the upper layers.
    EXPECT_EQ(0xFFFF0021u, read.m_IgnoreLayers.m_Bits);
}

TEST_F(ProjectorTest, ConsistencyRepairs)
{
    struct Case
    {
        bool orthographic;
        float nearPlane, farPlane, fieldOfView, aspect, size;
        float expectedNear, expectedFar, expectedFieldOfView, expectedAspect, expectedSize;
    };
    // Five inputs, then the five values expected in the same order. A perspective near plane is at
    // least 0.01 and its far plane at least 0.01 beyond it, so 0 and 0.015 become 0.01 and 0.02.
    // Orthographic planes are pushed apart on the side they lie: 5 and 4.995 become 5 and 4.99.
    // Field of view, aspect and size keep their sign but are at least 1e-8 in size, with zero
    // taken as positive.
    const Case cases[] = {
        {false, 0.0f, 0.015f, 60.0f, 1.0f, 10.0f, 0.01f, 0.02f, 60.0f, 1.0f, 10.0f},
        {false, 2.0f, 1.0f, 60.0f, 1.0f, 10.0f, 2.0f, 2.01f, 60.0f, 1.0f, 10.0f},
        {true, 5.0f, 5.0f, 60.0f, 1.0f, 10.0f, 5.0f, 5.01f, 60.0f, 1.0f, 10.0f},
        {true, 5.0f, 4.995f, 60.0f, 1.0f, 10.0f, 5.0f, 4.99f, 60.0f, 1.0f, 10.0f},
        // Orthographic planes may lie behind: only their separation is repaired.
        {true, -3.0f, -8.0f, 60.0f, 1.0f, 10.0f, -3.0f, -8.0f, 60.0f, 1.0f, 10.0f},
        {false, 1.0f, 10.0f, 0.0f, -1e-9f, 0.0f, 1.0f, 10.0f, 1e-8f, -1e-8f, 1e-8f},
        {true, 1.0f, 10.0f, -2e-9f, 0.0f, -5e-9f, 1.0f, 10.0f, -1e-8f, 1e-8f, -1e-8f},
    };
    for (const Case& c : cases)
    {
        Projector p(kMemBaseObject, kCreateObjectDefault);
        p.m_Orthographic = c.orthographic;
        p.m_NearClipPlane = c.nearPlane;
        p.m_FarClipPlane = c.farPlane;
        p.m_FieldOfView = c.fieldOfView;
        p.m_AspectRatio = c.aspect;
        p.m_OrthographicSize = c.size;
        p.CheckConsistency();
        const std::string what = std::string(c.orthographic ? "ortho " : "persp ") + std::to_string(c.nearPlane) + " " +
                                 std::to_string(c.farPlane);
        EXPECT_FLOAT_EQ(c.expectedNear, p.m_NearClipPlane) << what;
        EXPECT_FLOAT_EQ(c.expectedFar, p.m_FarClipPlane) << what;
        EXPECT_FLOAT_EQ(c.expectedFieldOfView, p.m_FieldOfView) << what;
        EXPECT_FLOAT_EQ(c.expectedAspect, p.m_AspectRatio) << what;
        EXPECT_FLOAT_EQ(c.expectedSize, p.m_OrthographicSize) << what;
    }
}

// Returns -1 for a projector that is not with the manager, a value no test here uses as a real
// queue.
int32_t QueueOf(const Projector& projector)
{
    for (const RenderManager::ProjectorEntry& entry : GetRenderManager().GetProjectors())
        if (entry.projector == &projector)
            return entry.renderQueue;
    return -1;
}

TEST_F(ProjectorTest, TheManagerQueueIsTakenWhenTheProjectorIsAdded)
{
    struct Case
    {
        int32_t materialQueue;
        int32_t expected;
    };
    // -1: no material.
    const Case cases[] = {{2000, 2501}, {3000, 3000}, {1000, 1000}, {-1, 2501}};
    for (const Case& c : cases)
    {
        Projector& projector = MakeProjector("Projector");
        if (c.materialQueue >= 0)
        {
            // The projector joined when it was made, before it had a material. Taking it out and
            // putting it back makes the manager read the new material's queue; without that the
            // entry would keep 2501.
            projector.SetEnabled(false);
            projector.m_Material = &MakeMaterial(c.materialQueue);
            projector.SetEnabled(true);
        }
        EXPECT_EQ(c.expected, QueueOf(projector)) << c.materialQueue;
    }

    Projector& projector = MakeProjector("Moved");
    Material& material = MakeMaterial(3000);
    projector.SetEnabled(false);
    projector.m_Material = &material;
    EXPECT_EQ(-1, QueueOf(projector));
    projector.SetEnabled(true);
    // The entry holds a copy of the queue, so this change is not seen until the projector is added
    // again. Switching the game object off and on does that, and 1500 is then picked up.
    material.SetRenderQueue(1500);
    EXPECT_EQ(3000, QueueOf(projector));
    projector.GetGameObject().SetActive(false);
    EXPECT_EQ(-1, QueueOf(projector));
    projector.GetGameObject().SetActive(true);
    EXPECT_EQ(1500, QueueOf(projector));
}

// (x, y, z, 1) through the matrix, divided by w.
Vector3f Project(const Matrix4x4f& m, const Vector3f& p)
{
    // The matrix is read by row and column with the translation in column 3. The fourth result
    // must not be 0; it is 1 for an orthographic matrix and grows with depth for a perspective
    // one.
    float out[4];
    for (int32_t r = 0; r < 4; ++r)
        out[r] = m.Get(r, 0) * p.x + m.Get(r, 1) * p.y + m.Get(r, 2) * p.z + m.Get(r, 3);
    return Vector3f(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}

TEST_F(ProjectorTest, TheMatricesMapPointsAsWorkedOutByHand)
{
    Projector& projector = MakeProjector("Matrices");
    // At (1, 2, 3), turned 90 degrees about x: local x stays x, local y is world +z and the
    // projector looks along local +z, world -y.
    Transform& transform = *projector.GetGameObject().GetTransform<Transform>();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The components are x, y, z, w, and 0.70710678 is both the sine and the cosine of half of 90
    // degrees.
    transform.SetRotation(Quaternionf(0.70710678f, 0.0f, 0.0f, 0.70710678f));
    Material& material = MakeMaterial(2000);
    // Two sub-shaders with different pass counts, so the count of 2 checked below shows that the
    // first one was chosen.
    material.SetShader(&MakeShader({2, 1}));
    // A point in the projector's own space, 4 in front of it and so between the planes at 1 and
    // 11. In world space it is (2.5, -2, 2).
    const float lx = 1.5f, ly = -1.0f, lz = 4.0f;
    const Vector3f world(1.0f + lx, 2.0f - lz, 3.0f + ly);

    projector.m_Orthographic = true;
    projector.m_OrthographicSize = 2.0f;
    projector.m_AspectRatio = 1.5f;
    projector.m_NearClipPlane = 1.0f;
    projector.m_FarClipPlane = 11.0f;
    Matrix4x4f ortho;
    // The size is half the height, 2, and the aspect widens it to a half width of 2 * 1.5 = 3.
    ortho.SetOrtho(-3.0f, 3.0f, -2.0f, 2.0f, 1.0f, 11.0f);
    EXPECT_TRUE(CompareApproximatelyMatrix(ortho, projector.GetProjectionMatrix(), 1e-6f));
    ProjectorNodeData data{};
    projector.CalculateMatrices(material, data);
    const Vector3f uv = Project(data.projectorMatrix, world);
    // Texture coordinates put the axis at 0.5 and the full width at 1: 0.5 + 1.5 / 6 = 0.75 across
    // and 0.5 - 1 / 4 = 0.25 up.
    EXPECT_NEAR(0.5f + lx / 6.0f, uv.x, 1e-5f);
    EXPECT_NEAR(0.5f + ly / 4.0f, uv.y, 1e-5f);
    // The distance runs from 0 at the projector itself to 1 at the far plane, 4 / 11 here, while
    // the clip value below starts at the near plane, (4 - 1) / 10 = 0.3. Both are read from x.
    EXPECT_NEAR(lz / 11.0f, Project(data.distanceMatrix, world).x, 1e-5f);
    EXPECT_NEAR((lz - 1.0f) / 10.0f, Project(data.clipMatrix, world).x, 1e-5f);
    const Vector3f clip = Project(data.worldToClip, world);
    // Clip space runs from -1 to 1, so the offsets are divided by the half sizes: 1.5 / 3 = 0.5
    // and -1 / 2 = -0.5.
    EXPECT_NEAR(lx / 3.0f, clip.x, 1e-5f);
    EXPECT_NEAR(ly / 2.0f, clip.y, 1e-5f);
    // Depth 4 of 1 .. 11 in the -1 .. 1 range.
    EXPECT_NEAR(2.0f * (lz - 1.0f) / 10.0f - 1.0f, clip.z, 1e-5f);
    EXPECT_EQ(&material, data.material);
    EXPECT_EQ(0, data.subShaderIndex);
    EXPECT_EQ(2, data.passCount);

    projector.m_Orthographic = false;
    // At 90 degrees the half height equals the depth, because the tangent of 45 degrees is 1. At
    // depth 4 the view therefore reaches 4 to each side, which keeps the expected values simple.
    projector.m_FieldOfView = 90.0f;
    projector.m_AspectRatio = 1.0f;
    Matrix4x4f perspective;
    perspective.SetPerspective(90.0f, 1.0f, 1.0f, 11.0f);
    EXPECT_TRUE(CompareApproximatelyMatrix(perspective, projector.GetProjectionMatrix(), 1e-6f));
    projector.CalculateMatrices(material, data);
    const Vector3f projected = Project(data.projectorMatrix, world);
    // 0.5 + 0.5 * 1.5 / 4 = 0.6875 across and 0.5 - 0.5 * 1 / 4 = 0.375 up; the division by depth
    // comes from the fourth component in Project.
    EXPECT_NEAR(0.5f + 0.5f * lx / lz, projected.x, 1e-5f);
    EXPECT_NEAR(0.5f + 0.5f * ly / lz, projected.y, 1e-5f);
    const Vector3f perspectiveClip = Project(data.worldToClip, world);
    EXPECT_NEAR(lx / lz, perspectiveClip.x, 1e-5f);
    EXPECT_NEAR(ly / lz, perspectiveClip.y, 1e-5f);
    // The distance stays linear in depth under perspective too, so it is the same 4 / 11 as in the
    // orthographic case.
    EXPECT_NEAR(lz / 11.0f, Project(data.distanceMatrix, world).x, 1e-5f);
}
} // namespace
