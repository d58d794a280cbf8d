// Emission from meshes: triangles picked by area, the material index and its clamp, a line
// sub-mesh stopping the table, the normal offset, vertex and material colours, a deleted mesh,
// a mesh renderer's transform and tint, and a skinned renderer's moved bone, for one, two and
// four bones a vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
// One sub-mesh as a test writes it. The topology falls back to triangles, so a bare index list
// such as 0, 1, 2 is a whole triangle sub-mesh and only a line sub-mesh has to name its kind.
struct SubMeshSpec
{
    std::vector<int32_t> indices;
    int32_t topology = kPrimitiveTriangles;
};

// Fixture for shapes that emit from meshes. It makes and owns the meshes and materials, points a
// system's shape at them and runs the placement step alone on hand-made particles, so positions
// and colours can be compared with the mesh without simulating.
class ParticleMeshShapeTest : public ParticleRendererTest
{
protected:
    // Destroys the assets while the base fixture is still up; the base teardown swaps the graphics
    // device back and has to come last.
    void TearDown() override
    {
        for (Object* object : m_Assets)
            DestroyObjectHighLevel(object);
        m_Assets.clear();
        ParticleRendererTest::TearDown();
    }

    // Builds a mesh from code, with one index list per sub-mesh. An empty normal or colour list
    // leaves the mesh without that channel, which the plain mesh of the colour test depends on.
    // When given, such a list needs one entry per position.
    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<SubMeshSpec>& subMeshes, const std::vector<Vector3f>& normals = {},
                   const std::vector<ColorRGBA32>& colors = {})
    {
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        // Recorded before it is filled, so the fixture owns the mesh whatever the later steps
        // report.
        m_Assets.push_back(&mesh);
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        if (!normals.empty())
            mesh.SetNormals(normals.data(), uint32_t(normals.size()));
        if (!colors.empty())
            mesh.SetColors32(colors.data(), uint32_t(colors.size()));
        // The count comes first, since each index list below is stored under a sub-mesh number
        // that has to exist by then.
        mesh.SetSubMeshCount(uint32_t(subMeshes.size()));
        for (size_t s = 0; s < subMeshes.size(); ++s)
            EXPECT_TRUE(mesh.SetTrianglesChecked(subMeshes[s].indices.data(), uint32_t(subMeshes[s].indices.size()), uint32_t(s),
                                                 subMeshes[s].topology, true));
        return mesh;
    }

    // `count` particles at the origin leaving along +z at speed 1, white, placed by the system's
    // shape as one update would (its data retained before and released after).
    std::vector<Vector3f> Place(ParticleSystem& system, size_t count, std::vector<ColorRGBA32>* colors = nullptr,
                                const ColorRGBA32& start = ColorRGBA32(255, 255, 255, 255))
    {
        // These arrays are separate from the system's own, so repeated calls on one system all
        // start from the same state.
        ParticleArrays particles;
        particles.Reserve(count);
        particles.Resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                particles.position[axis][i] = 0.0f;
                particles.velocity[axis][i] = axis == 2 ? 1.0f : 0.0f;
            }
            particles.color[i] = start;
        }
        PlaybackState state;
        // A scale of one and identity matrices leave the mesh's coordinates unchanged, so callers
        // can compare the points with its vertices directly.
        state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
        Matrix4x4f identity;
        identity.SetIdentity();
        ShapeModule& shape = system.GetShapeModule();
        shape.AcquireMeshData(system, identity);
        shape.PlaceParticles(state, particles, identity, 0, false);
        shape.ReleaseMeshData();
        std::vector<Vector3f> points;
        for (size_t i = 0; i < count; ++i)
        {
            points.emplace_back(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
            // Colours are appended, not assigned, so a caller passes an empty vector to get one
            // entry per particle.
            if (colors != nullptr)
                colors->push_back(particles.color[i]);
        }
        return points;
    }

    // Points the system's shape at a mesh and resolves it. Placement 0 puts particles on vertices,
    // 1 on triangle edges and 2 over triangle surfaces, as the tests below check. ResolveMesh runs
    // last because it works from the fields set before it; a test that uses the material index
    // must set that before calling here.
    ShapeModule& MeshShape(ParticleSystem& system, Mesh* mesh, int32_t placement)
    {
        ShapeModule& shape = system.GetShapeModule();
        shape.m_Type = kParticleShapeMesh;
        shape.m_Mesh = mesh;
        shape.m_PlacementMode = placement;
        shape.ResolveMesh(system);
        return shape;
    }

    Material& MakeMaterial()
    {
        Material& material = *static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Assets.push_back(&material);
        return material;
    }

    // Destroyed in TearDown. A test that destroys one of these itself must erase it from the list
    // first, or it would be destroyed twice.
    std::vector<Object*> m_Assets;
};

// Compares exactly, with no tolerance: Place starts each particle at zero, and a shape with
// nothing to emit from must leave that value untouched.
bool AtOrigin(const Vector3f& p)
{
    return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}
} // namespace

// The first triangle is 3 wide and 2 high, area 3; the second is 1 wide and 2 high, area 1. With a
// total of 4, the left one should receive 3 / 4 = 0.75 of the particles.
TEST_F(ParticleMeshShapeTest, TrianglesArePickedByTheirAreaAndEdgesLieOnTwoOfTheirSides)
{
    // Areas 3 (left of x = 5) and 1 (right of it).
    Mesh& mesh = MakeMesh({{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {10, 0, 0}, {11, 0, 0}, {10, 2, 0}}, {{{0, 1, 2, 3, 4, 5}}});
    ParticleSystem& system = MakeSystem("areas");
    ShapeModule& shape = MeshShape(system, &mesh, 2);
    // Fatal on failure, because the next line indexes the table.
    ASSERT_EQ(2u, shape.GetMeshState().triangles.size());
    EXPECT_FLOAT_EQ(3.0f, shape.GetMeshState().triangles[0].area) << "largest first";
    EXPECT_FLOAT_EQ(4.0f, shape.GetMeshState().totalArea);
    const std::vector<Vector3f> points = Place(system, 10000);
    // No triangle crosses x = 5, so one comparison tells which was picked. With 10000 samples the
    // standard deviation of the share is about 0.0043, which puts the tolerance of 0.02 more than
    // four deviations out.
    const double left = double(std::count_if(points.begin(), points.end(), [](const Vector3f& p) { return p.x < 5.0f; })) / points.size();
    EXPECT_NEAR(0.75, left, 0.02);

    // Changing the placement takes effect at the next Place, with no second ResolveMesh.
    shape.m_PlacementMode = 1;
    for (const Vector3f& p : Place(system, 200))
    {
        // The edges between corners 0 and 2 (x at the triangle's first corner) or 1 and 2 (the slope).
        const float x0 = p.x < 5.0f ? 0.0f : 10.0f;
        // The slope runs from (x0 + w, 0) to (x0, 2), so its points satisfy (x - x0) / w + y / 2 =
        // 1. The middle of the left slope, (1.5, 1), gives 0.5 + 0.5. A point inside the bottom
        // edge, such as (1.5, 0), gives 0.5 and fails both checks.
        const float w = p.x < 5.0f ? 3.0f : 1.0f;
        const bool onFirst = std::fabs(p.x - x0) < 1e-4f;
        const bool onSlope = std::fabs((p.x - x0) / w + p.y / 2.0f - 1.0f) < 1e-4f;
        EXPECT_TRUE(onFirst || onSlope) << p.x << " " << p.y;
    }
}

// Each sub-mesh sits in its own band of ten units along x, so a particle's position alone reveals
// which one it came from.
TEST_F(ParticleMeshShapeTest, TheMaterialIndexChoosesOneSubMeshAndIsClampedToTheLast)
{
    std::vector<Vector3f> positions;
    std::vector<SubMeshSpec> subMeshes;
    for (int32_t s = 0; s < 3; ++s)
    {
        // Triangles start at x = 0, 10 and 20 and are one unit wide, so none reaches the next
        // band.
        const float x = 10.0f * s;
        positions.insert(positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        subMeshes.push_back({{3 * s, 3 * s + 1, 3 * s + 2}});
    }
    Mesh& mesh = MakeMesh(positions, subMeshes);
    struct Case
    {
        int32_t index;
        int32_t clamped;
    };
    // Index 1 is in range and stays; index 7 is past the three sub-meshes and becomes 2.
    for (const Case& c : {Case{1, 1}, Case{7, 2}})
    {
        ParticleSystem& system = MakeSystem("sub-meshes");
        // Both fields are set before MeshShape, because the resolve step inside it performs the
        // clamp and writes the result back to the index.
        system.GetShapeModule().m_UseMeshMaterialIndex = true;
        system.GetShapeModule().m_MeshMaterialIndex = c.index;
        ShapeModule& shape = MeshShape(system, &mesh, 2);
        EXPECT_EQ(c.clamped, shape.m_MeshMaterialIndex);
        // A point at x = 20.6 gives floor(2.06) = 2, the number of the last sub-mesh.
        for (const Vector3f& p : Place(system, 100))
            EXPECT_EQ(c.clamped, int32_t(std::floor(p.x / 10.0f))) << c.index;
    }
}

// The material index is not switched on, so both sub-meshes take part. The first holds a valid
// triangle, yet the line sub-mesh leaves the whole table empty. The mesh keeps clear of the
// origin, so a particle placed on it would fail the check.
TEST_F(ParticleMeshShapeTest, ALineSubMeshTakingPartLeavesEveryParticleAtTheOrigin)
{
    Mesh& mesh = MakeMesh({{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}, {{{0, 1, 2}}, {{0, 1}, kPrimitiveLines}});
    ParticleSystem& system = MakeSystem("lines");
    ShapeModule& shape = MeshShape(system, &mesh, 2);
    EXPECT_TRUE(shape.GetMeshState().triangles.empty());
    for (const Vector3f& p : Place(system, 20))
        EXPECT_TRUE(AtOrigin(p));
}

// The first normal has length 2 on purpose: the offset scales the stored vector as it is. Corner 0
// moves by 0.5 * 2 to (0, 0, 1), where a normalised one would stop at (0, 0, 0.5). The other two
// land on (1, 0.5, 0) and (0.5, 1, 0).
TEST_F(ParticleMeshShapeTest, AVertexPointMovesAlongItsStoredNormalByTheOffset)
{
    const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vector3f> normals = {{0, 0, 2}, {0, 1, 0}, {1, 0, 0}};
    Mesh& mesh = MakeMesh(corners, {{{0, 1, 2}}}, normals);
    ParticleSystem& system = MakeSystem("offset");
    // The offset may be set after the resolve, since it is applied when particles are placed.
    MeshShape(system, &mesh, 0).m_MeshNormalOffset = 0.5f;
    for (const Vector3f& p : Place(system, 60))
    {
        // The vertex is chosen at random, so a particle may match any corner; the test does not
        // demand that every corner is hit.
        bool matched = false;
        for (size_t v = 0; v < 3; ++v)
        {
            const Vector3f expected(corners[v].x + 0.5f * normals[v].x, corners[v].y + 0.5f * normals[v].y, corners[v].z + 0.5f * normals[v].z);
            matched = matched || (std::fabs(p.x - expected.x) < 1e-5f && std::fabs(p.y - expected.y) < 1e-5f && std::fabs(p.z - expected.z) < 1e-5f);
        }
        EXPECT_TRUE(matched) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(ParticleMeshShapeTest, VertexColoursTintTheParticlesAndAMeshWithoutThemLeavesThemAsTheyAre)
{
    const ColorRGBA32 red(200, 0, 0, 255);
    // All three corners share one colour, so blending across the triangle gives the same value as
    // reading a single vertex, and both placements can expect the same result.
    Mesh& coloured = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}, {}, {red, red, red});
    Mesh& plain = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    const ColorRGBA32 start(100, 150, 200, 250);
    struct Case
    {
        Mesh* mesh;
        bool useColors;
        ColorRGBA32 expected;
    };
    // The tint multiplies bytes as (a * (b + 1)) >> 8, so 255 leaves a channel unchanged. Red is
    // 100 * 201 = 20100, shifted to 78; green and blue multiply by 1 and shift to 0; alpha is 250
    // * 256 >> 8 = 250.
    const uint8_t r = uint8_t((100u * 201u) >> 8);
    // Only the first case tints: the second has colours but the switch is off, the third has the
    // switch on but no colours to read.
    const Case cases[] = {{&coloured, true, ColorRGBA32(r, 0, 0, 250)}, {&coloured, false, start}, {&plain, true, start}};
    for (const Case& c : cases)
        for (int32_t placement : {0, 2})
        {
            ParticleSystem& system = MakeSystem("colours");
            system.GetShapeModule().m_UseMeshColors = c.useColors;
            MeshShape(system, c.mesh, placement);
            std::vector<ColorRGBA32> colors;
            Place(system, 10, &colors, start);
            for (const ColorRGBA32& color : colors)
                EXPECT_EQ(c.expected.GetUInt32(), color.GetUInt32()) << "placement " << placement << " colours " << c.useColors;
        }
}

TEST_F(ParticleMeshShapeTest, ADeletedMeshIsForgottenAndEmissionReturnsToTheOrigin)
{
    Mesh& mesh = MakeMesh({{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}, {{{0, 1, 2}}});
    ParticleSystem& system = MakeSystem("deleted");
    MeshShape(system, &mesh, 2);
    // Shows first that the mesh is in use; otherwise the checks after the delete would prove
    // nothing.
    EXPECT_FALSE(AtOrigin(Place(system, 1)[0]));
    // Taken out of the fixture's list because the test destroys the mesh itself on the next line.
    m_Assets.erase(std::find(m_Assets.begin(), m_Assets.end(), &mesh));
    DestroyObjectHighLevel(&mesh);
    EXPECT_EQ(nullptr, system.GetShapeModule().GetMeshState().mesh) << "the delete message reached the system";
    // No ResolveMesh follows the delete: the shape has to cope with the lost mesh by itself.
    for (const Vector3f& p : Place(system, 10))
        EXPECT_TRUE(AtOrigin(p));
}

// The mesh has no vertex colours, so the colours seen here come from the material alone. The
// position is checked through the system's matrix, not through the placed points.
TEST_F(ParticleMeshShapeTest, AMeshRendererShapeEmitsWhereTheRendererDrawsInItsMaterialsTint)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    GameObject* drawn = CreateGameObject("drawn");
    m_Objects.push_back(drawn);
    drawn->GetTransform<Transform>()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    auto& filter = *static_cast<MeshFilter*>(AddComponentByClassID(*drawn, MeshFilter::kClassID));
    auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*drawn, MeshRenderer::kClassID));
    filter.SetSharedMesh(mesh.GetInstanceID());
    Material& material = MakeMaterial();
    material.SetColor(ShaderPropertyName("_TintColor").id, Vector4f(0.5f, 1.0f, 0.0f, 1.0f));
    // The slot has to exist before a material can be put in it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, material.GetInstanceID());

    ParticleSystem& system = MakeSystem("on the renderer");
    ShapeModule& shape = system.GetShapeModule();
    shape.m_Type = kParticleShapeMeshRenderer;
    shape.m_MeshRenderer = &renderer;
    shape.m_PlacementMode = 2;
    shape.ResolveMesh(system);
    ASSERT_EQ(&mesh, shape.GetMeshState().mesh);
    EXPECT_EQ(drawn->GetTransform<Transform>(), shape.GetRendererTransform());
    std::vector<ColorRGBA32> colors;
    Place(system, 10, &colors);
    // A tint of 0.5 becomes the byte 128, and 255 * 129 >> 8 = 128 for red. Green keeps 255, and a
    // blue tint of 0 gives 255 * 1 >> 8 = 0.
    for (const ColorRGBA32& color : colors)
        EXPECT_EQ(ColorRGBA32(uint8_t((255u * 129u) >> 8), 255, 0, 255).GetUInt32(), color.GetUInt32()) << "the tint without a colour";

    // The call passes the system's own transform, yet the resulting matrix must sit at x = 5,
    // where the renderer's object stands.
    system.UpdateTransform(*system.GetGameObject().GetTransform<Transform>());
    EXPECT_NEAR(5.0f, system.GetState().localToWorld.GetPosition().x, 1e-5f) << "the emitter is the renderer's";
}

TEST_F(ParticleMeshShapeTest, ASkinnedShapeFollowsAMovedBoneForOneTwoAndFourBonesAVertex)
{
    // A bar of two quads: the bottom row on bone 0, the top row on bone 1, the middle shared.
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}}, {{{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}}});
    const BoneInfluence bottom{{1, 0, 0, 0}, {0, 0, 0, 0}};
    // The shared row is weighted half to each bone. Its position is not checked, because it
    // depends on how many bones are blended.
    const BoneInfluence middle{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    const BoneInfluence top{{1, 0, 0, 0}, {1, 0, 0, 0}};
    const BoneInfluence influences[6] = {bottom, bottom, middle, middle, top, top};
    mesh.SetBoneWeights(influences, 6);
    // With identity bind poses and bones at their parent's origin, a bone's local translation is
    // exactly how far its vertices move.
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh.SetBindPose(poses, 2);
    mesh.UpdateDeviceBuffers();
    for (int32_t quality : {1, 2, 4})
    {
        GameObject* skinned = CreateGameObject("skinned");
        m_Objects.push_back(skinned);
        auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*skinned, SkinnedMeshRenderer::kClassID));
        Transform& root = *skinned->GetTransform<Transform>();
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        for (const char* name : {"lower", "upper"})
        {
            // Destroyed with the skinned object, their parent.
            GameObject* bone = CreateGameObject(name);
            bone->GetTransform<Transform>()->SetParent(&root, false);
            bones.push_back(PPtr<Transform>(bone->GetTransform<Transform>()));
        }
        renderer.SetBones(bones);
        renderer.SetSharedMesh(&mesh);
        renderer.SetQuality(quality);
        // Moved after the renderer is set up, so the shape has to follow the bone's current place:
        // the top row goes from x = 0 and 1 to x = 3 and 4.
        bones[1]->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));

        ParticleSystem& system = MakeSystem("on the skin");
        ShapeModule& shape = system.GetShapeModule();
        shape.m_Type = kParticleShapeSkinnedMeshRenderer;
        shape.m_SkinnedMeshRenderer = &renderer;
        shape.m_PlacementMode = 0;
        shape.ResolveMesh(system);
        ASSERT_EQ(&mesh, shape.GetMeshState().mesh) << quality;
        // Without this flag the test would pass if no particle ever landed on the top row.
        bool sawTop = false;
        for (const Vector3f& p : Place(system, 100))
        {
            // The bone moves along x only, so y still tells which row a vertex belongs to.
            if (std::fabs(p.y - 2.0f) < 1e-4f)
            {
                sawTop = true;
                EXPECT_GE(p.x, 3.0f - 1e-4f) << "the top row moved with its bone; quality " << quality;
            }
            if (std::fabs(p.y) < 1e-4f)
            {
                EXPECT_LE(p.x, 1.0f + 1e-4f) << "the bottom row stayed; quality " << quality;
            }
        }
        EXPECT_TRUE(sawTop) << quality;
    }
}

// The type asks for a renderer but none is assigned. Resolving must accept that, report no
// transform and leave the particles where they started.
TEST_F(ParticleMeshShapeTest, ARendererShapeWithoutItsRendererEmitsFromTheOrigin)
{
    for (int32_t type : {int32_t(kParticleShapeMeshRenderer), int32_t(kParticleShapeSkinnedMeshRenderer)})
    {
        ParticleSystem& system = MakeSystem("no renderer");
        system.GetShapeModule().m_Type = type;
        system.GetShapeModule().ResolveMesh(system);
        EXPECT_EQ(nullptr, system.GetShapeModule().GetRendererTransform());
        for (const Vector3f& p : Place(system, 5))
            EXPECT_TRUE(AtOrigin(p)) << type;
    }
}

// Runs a real simulation step on the parent, so the sub-system has to retain, use and release the
// mesh by itself, without the help of Place.
TEST_F(ParticleMeshShapeTest, AMeshShapedSubEmitterPlacesWhatItsParentRequestsOnTheMesh)
{
    Mesh& mesh = MakeMesh({{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, {{{0, 1, 2}}});
    ParticleSystem& parent = MakeSystem("parent");
    parent.GetSettings().moveWithTransform = false;
    // With no emission of its own, the parent holds just the particle added by hand below.
    parent.GetEmissionModule().m_Rate.SetScalar(0.0f);
    ParticleSystem& sub = MakeSystem("sub");
    sub.GetSettings().moveWithTransform = false;
    MeshShape(sub, &mesh, 2);
    EmissionModule& burst = sub.GetEmissionModule();
    burst.m_BurstCount = 1;
    // Equal minimum and maximum make the burst exactly three particles, which the count below
    // relies on.
    burst.m_BurstMinCount[0] = burst.m_BurstMaxCount[0] = 3;
    parent.GetSubModule().m_Enabled = true;
    parent.GetSubModule().m_SubEmitters[4] = PPtr<Object>(sub.GetInstanceID());
    parent.Play(false);
    // A resting particle at the origin dies in the frame: the sub-system emits after the job.
    const size_t dying = AddParticleForTests(parent.GetParticles(), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // One percent of life is left, and a step of 0.02 seconds uses that up for any lifetime of up
    // to two seconds.
    parent.GetParticles().agePercent[dying] = 99.0f;
    parent.SimulateNow(false, false, 0.02f);
    const ParticleArrays& particles = sub.GetParticles();
    ASSERT_EQ(3u, particles.GetParticleCount());
    for (size_t i = 0; i < 3; ++i)
    {
        // The parent's particle died at x = 0, so an x between 10 and 11 can only come from the
        // mesh.
        EXPECT_GE(particles.position[0][i], 10.0f - 1e-4f) << "on the triangle, not at the origin";
        EXPECT_LE(particles.position[0][i], 11.0f + 1e-4f);
    }
    EXPECT_EQ(nullptr, sub.GetShapeModule().GetMeshState().retained) << "let go after the emission";
}
