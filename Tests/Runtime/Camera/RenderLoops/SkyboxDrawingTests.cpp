// Skybox drawing: the box table and the sphere's construction steps; on the recording device, six
// faces drawn with their own passes under the infinite-far projection at far × 10, the sphere for
// other pass counts, buffers made once and freed; on GLES a one-pass sky fills the background.
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Camera/RenderLoops/SkyboxGeometry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ShaderGlobalsForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace forwardlooptest
{
namespace
{
// The length gets a tolerance of 1e-5 because a normalised float vector rarely has a length of
// exactly 1.
void ExpectUnit(const Vector3f& v)
{
    EXPECT_NEAR(1.0f, Magnitude(v), 1e-5f);
}

// Reads the table as a flat run of faces, six vertices to a face, so the face order and the corner
// order are both pinned. The box draws depend on this layout: face i starts at vertex i * 6.
TEST(SkyboxGeometry, TheBoxHasSixFacesOnTheirPlanesWithTheSharedUVOrder)
{
    const SkyboxCubeVertex* vertices = GetSkyboxCubeVertices();
    // Face order: z = +1, z = -1, x = +1, x = -1, y = +1, y = -1.
    const int axes[kSkyboxFaceCount] = {2, 2, 0, 0, 1, 1};
    // Pairs with axes: face i lies where coordinate axes[i] equals values[i]. Face 3 has axis 0
    // and value -1, so its six corners must have x = -1.
    const float values[kSkyboxFaceCount] = {1, -1, 1, -1, 1, -1};
    // Two triangles that share the diagonal from (0, 1) to (1, 0); those two corners appear twice
    // because the box is drawn without an index buffer.
    const float uvs[kSkyboxFaceVertices][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (int32_t face = 0; face < kSkyboxFaceCount; ++face)
        for (int32_t corner = 0; corner < kSkyboxFaceVertices; ++corner)
        {
            // Face 4, corner 2 is entry 4 * 6 + 2 = 26, one of the entries spot-checked below.
            const SkyboxCubeVertex& v = vertices[face * kSkyboxFaceVertices + corner];
            const float p[3] = {v.position.x, v.position.y, v.position.z};
            EXPECT_EQ(values[face], p[axes[face]]) << face << " " << corner;
            EXPECT_EQ(0xFFFFFFFFu, v.color);
            EXPECT_EQ(uvs[corner][0], v.uv.x);
            EXPECT_EQ(uvs[corner][1], v.uv.y);
        }
    // Spot checks against the table: face 1's first corner, face 3's and face 4's third.
    EXPECT_EQ(Vector3f(1, 1, -1), vertices[6].position);
    EXPECT_EQ(Vector3f(-1, -1, 1), vertices[20].position);
    EXPECT_EQ(Vector3f(1, 1, 1), vertices[26].position);
}

// Checks the first subdivision corner by corner, then the later ones by count and length. A round
// turns one triangle into four, so 8 grows to 32, 128 and 512.
TEST(SkyboxGeometry, TheSphereStartsFromEightOctahedronTrianglesAndSubdividesToUnitTriangles)
{
    const dynamic_array<SkyboxTriangle> octahedron = MakeSkyboxOctahedron();
    ASSERT_EQ(8u, octahedron.size());
    EXPECT_EQ(Vector3f(0, 1, 0), octahedron[0].corners[0]);
    EXPECT_EQ(Vector3f(0, 0, -1), octahedron[0].corners[1]);
    EXPECT_EQ(Vector3f(1, 0, 0), octahedron[0].corners[2]);
    EXPECT_EQ(Vector3f(0, -1, 0), octahedron[7].corners[0]);
    EXPECT_EQ(Vector3f(-1, 0, 0), octahedron[7].corners[2]);

    const dynamic_array<SkyboxTriangle> once = SubdivideSkyboxTriangles(octahedron);
    ASSERT_EQ(32u, once.size());
    // (a, ab, ac), (ab, b, bc), (bc, ac, ab), (c, ac, bc) of the first triangle.
    const Vector3f a(0, 1, 0), b(0, 0, -1), c(1, 0, 0);
    // The sums are not halved, since Normalize removes the scale: a + b = (0, 1, -1) becomes about
    // (0, 0.707, -0.707), on the unit sphere.
    const Vector3f ab = Normalize(a + b), ac = Normalize(a + c), bc = Normalize(b + c);
    // The comparison goes by position, so a reordered child fails even if it covers the same area.
    // These four orders keep the parent's winding.
    const Vector3f expected[4][3] = {{a, ab, ac}, {ab, b, bc}, {bc, ac, ab}, {c, ac, bc}};
    for (int32_t t = 0; t < 4; ++t)
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(0.0f, Magnitude(expected[t][k] - once[t].corners[k]), 1e-6f) << t << " " << k;

    // Two more rounds on top of the first: 32 * 4 * 4 = 512.
    const dynamic_array<SkyboxTriangle> thrice = SubdivideSkyboxTriangles(SubdivideSkyboxTriangles(once));
    ASSERT_EQ(512u, thrice.size());
    for (const SkyboxTriangle& t : thrice)
        for (const Vector3f& corner : t.corners)
            ExpectUnit(corner);
}

// Feeds single triangles through one refinement at threshold 0.5, so the output size tells the
// outcome: one triangle when it was kept, three when it was split into a tip and a halved quad.
TEST(SkyboxGeometry, HorizonRefinementKeepsHighTrianglesAndSplitsLowOnesAcrossTheirFlattestEdge)
{
    // Makes (s, 0, s) a unit vector. With y = 0.3 the corner is slightly longer than 1, which does
    // no harm here: original corners are expected back unchanged, and the new midpoints are
    // normalised.
    const float s = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        SkyboxTriangle triangle;
        bool kept;
        // Index of the corner opposite the flattest edge. In "flat edge 0-1" the heights are 0, 0
        // and 0.3, so edge 0-1 differs by 0, the others by 0.3, and the apex is corner 2. The -1
        // of a kept triangle is not used as an index, because the loop continues first.
        int32_t apex;
    };
    // Heights: a corner above the threshold keeps the triangle; otherwise the apex faces the edge
    // whose ends differ least in y (ties fall to edge 2-0, apex 1).
    const Case cases[] = {
        {"high corner", {{Vector3f(0, 0.6f, 0.8f), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}}, true, -1},
        {"flat edge 0-1", {{Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(s, 0.3f, s)}}, false, 2},
        {"flat edge 1-2", {{Vector3f(s, 0.3f, s), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}}, false, 0},
        {"flat edge 2-0", {{Vector3f(1, 0, 0), Vector3f(s, 0.3f, s), Vector3f(0, 0, 1)}}, false, 1},
        {"all level", {{Vector3f(1, 0, 0), Vector3f(s, 0, s), Vector3f(0, 0, 1)}}, false, 1},
    };
    for (const Case& c : cases)
    {
        dynamic_array<SkyboxTriangle> input(kMemGeometry);
        input.push_back(c.triangle);
        const dynamic_array<SkyboxTriangle> out = RefineSkyboxHorizon(input, 0.5f);
        if (c.kept)
        {
            ASSERT_EQ(1u, out.size()) << c.name;
            EXPECT_EQ(c.triangle.corners[1], out[0].corners[1]) << c.name;
            continue;
        }
        ASSERT_EQ(3u, out.size()) << c.name;
        // Names the corners by going round from the apex, which keeps the input's winding. With
        // apex 2, b is corner 0 and p is corner 1.
        const Vector3f& apex = c.triangle.corners[c.apex];
        const Vector3f& b = c.triangle.corners[(c.apex + 1) % 3];
        const Vector3f& p = c.triangle.corners[(c.apex + 2) % 3];
        // The cut runs between the midpoints of the two edges that meet at the apex, pushed out to
        // the unit sphere. The flattest edge, b to p, stays whole.
        const Vector3f u = Normalize((apex + b) * 0.5f), w = Normalize((apex + p) * 0.5f);
        // The tip is (apex, u, w). Original corners are compared exactly and computed midpoints
        // within 1e-6.
        EXPECT_EQ(apex, out[0].corners[0]) << c.name;
        EXPECT_NEAR(0.0f, Magnitude(out[0].corners[1] - u), 1e-6f) << c.name;
        EXPECT_NEAR(0.0f, Magnitude(out[0].corners[2] - w), 1e-6f) << c.name;
        // The quad (u, b, p, w) splits along its shorter diagonal.
        const bool alongUP = SqrMagnitude(w - b) > SqrMagnitude(u - p);
        // A shorter u-p diagonal makes the second triangle start at u and end at p; otherwise it
        // starts at w and ends at b. An exact tie takes w-b. The third triangle runs from w to p
        // either way.
        const Vector3f first = alongUP ? u : w;
        EXPECT_NEAR(0.0f, Magnitude(out[1].corners[0] - first), 1e-6f) << c.name;
        EXPECT_NEAR(0.0f, Magnitude(out[2].corners[0] - w), 1e-6f) << c.name;
        EXPECT_EQ(alongUP ? p : b, out[1].corners[2]) << c.name;
        EXPECT_EQ(p, out[2].corners[2]) << c.name;
    }
}

// Rebuilds the sphere from its separate steps and expects MakeSkyboxSphereVertices to agree on the
// size, so a change to the number of rounds or the thresholds must be made in both places.
TEST(SkyboxGeometry, SphereVerticesAreUnitWhiteWithTheirPositionAsTextureCoordinate)
{
    dynamic_array<SkyboxTriangle> triangles = MakeSkyboxOctahedron();
    for (int32_t i = 0; i < 3; ++i)
        triangles = SubdivideSkyboxTriangles(triangles);
    // The inner call runs first: triangles are refined at 0.5, and the result again at 0.25.
    triangles = RefineSkyboxHorizon(RefineSkyboxHorizon(triangles, 0.5f), 0.25f);
    const dynamic_array<SkyboxSphereVertex> vertices = MakeSkyboxSphereVertices();
    // Three vertices per triangle: corners shared by neighbours are stored again for each
    // triangle.
    ASSERT_EQ(triangles.size() * 3, vertices.size());
    // Refinement only adds triangles, and only near the horizon.
    EXPECT_GT(vertices.size(), 512u * 3);
    for (const SkyboxSphereVertex& v : vertices)
    {
        ExpectUnit(v.position);
        EXPECT_EQ(v.position, v.uvw);
        EXPECT_EQ(0xFFFFFFFFu, v.color);
    }
}

// Each draw with the device's world and projection at that moment.
struct SkyboxDraw
{
    // The recording buffer's id as text. The buffer test turns it back into a number to look the
    // buffer up after it was freed.
    std::string buffer;
    // Bytes per vertex, which tells the two shapes apart: 24 for the box (position 12, colour 4,
    // uv 8) and 28 for the sphere, whose texture coordinate has three floats.
    uint32_t stride;
    uint32_t first;
    uint32_t count;
    // Copied at the draw, because DrawSkybox puts the earlier matrices back before it returns.
    Matrix4x4f world;
    Matrix4x4f projection;
};

// Passes a draw on to the recording base and then notes its first stream, its first range and the
// current matrices. Tests clear the list themselves when they need a fresh count.
class SkyboxRecordingDevice : public ShaderTestDevice
{
public:
    void DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                         const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                         const VertexInputBindings& bindings) override
    {
        RecordingGfxDevice::DrawFromBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, bindings);
        // The cast is unchecked, so stream 0 must hold a buffer made by the recording device.
        draws.push_back(SkyboxDraw{std::to_string(static_cast<RecordingBuffer*>(streams[0].buffer)->id), streams[0].stride,
                                   ranges[0].firstVertex, ranges[0].vertexCount, GetWorldMatrix(), GetProjectionMatrix()});
    }
    std::vector<SkyboxDraw> draws;
};

// Runs skybox drawing against the recording device, without a GPU. The globals start before skybox
// drawing is installed and stop after everything else is gone.
class SkyboxRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Globals.Start(m_Device);
        InstallSkyboxDrawing();
    }
    void TearDown() override
    {
        // Comes before the globals stop, since uninstalling frees the skybox buffers through the
        // device.
        UninstallSkyboxDrawing();
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        for (Object* asset : m_Assets)
            DestroySingleObject(asset);
        m_Globals.Stop();
    }

    // Makes one pass per entry, in the order given. The length of the list picks the shape: six
    // passes mean the box, other counts the sphere.
    Material& SkyboxMaterial(const std::vector<int32_t>& lightModes)
    {
        std::vector<PassDescription> passes;
        for (int32_t mode : lightModes)
            passes.push_back(PassDescription{kUnlitSource, mode, false});
        return m_Scene.NewMaterial(m_Scene.NewShader(passes), nullptr, Vector4f(1, 1, 1, 1));
    }
    // The values feed the expected matrices: far 1000 gives a scale of 10000, and the position (1,
    // 2, -3) has three different components, so swapped axes would show in the translation.
    Camera& PerspectiveCamera()
    {
        Camera& camera = m_Scene.NewCamera(0);
        camera.SetOrthographic(false);
        camera.SetFieldOfView(60.0f);
        camera.SetNearClipPlane(0.3f);
        camera.SetFarClipPlane(1000.0f);
        static_cast<Transform*>(camera.GetGameObject().GetTransformComponent())->SetPosition(Vector3f(1, 2, -3));
        return camera;
    }

    SkyboxRecordingDevice m_Device;
    ShaderGlobalsForTests m_Globals;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    // Declared after the two lists it is built from, because members are initialised in
    // declaration order.
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
};

// Goes through seven rounds with one material, changing the pass kinds in place between draws.
TEST_F(SkyboxRecordingTest, ASixPassShaderDrawsFaceIWithPassIAndSkipsNonDrawingPasses)
{
    const int32_t always = Lumisyn::kLightModeAlways;
    Material& material = SkyboxMaterial({always, always, always, always, always, always});
    Camera& camera = PerspectiveCamera();
    // -1: every pass draws; else that pass is made non-drawing and only its face goes missing.
    for (int32_t skipped = -1; skipped < kSkyboxFaceCount; ++skipped)
    {
        Lumisyn::SubShader& subShader = material.GetShader()->GetRuntimeShader()->GetActiveSubShader();
        // Sets the kind of all six passes in each round, which also undoes the round before. In
        // the first round no index equals -1, so none is switched off.
        for (int32_t pass = 0; pass < kSkyboxFaceCount; ++pass)
            subShader.GetPass(pass)->kind = pass == skipped ? Lumisyn::kPassGrab : Lumisyn::kPassNormal;
        m_Device.draws.clear();
        DrawSkybox(&material, camera);
        std::vector<uint32_t> firsts;
        for (const SkyboxDraw& draw : m_Device.draws)
        {
            EXPECT_EQ(24u, draw.stride);
            EXPECT_EQ(6u, draw.count);
            firsts.push_back(draw.first);
        }
        // With pass 2 skipped the expected starts are 0, 6, 18, 24, 30. Comparing whole lists
        // checks the order of the faces too.
        std::vector<uint32_t> expected;
        for (int32_t face = 0; face < kSkyboxFaceCount; ++face)
            if (face != skipped)
                expected.push_back(uint32_t(face * 6));
        EXPECT_EQ(expected, firsts) << "skipped pass " << skipped;
    }
}

// The five-pass case mixes modes: ForwardAdd and ShadowCaster are passed over, leaving three
// draws. The seven-pass case shows that having more than six passes also leads to the sphere.
TEST_F(SkyboxRecordingTest, OtherPassCountsDrawTheSphereWithPassesOfLightModesAlwaysVertexAndForwardBase)
{
    using namespace Lumisyn;
    struct Case
    {
        std::vector<int32_t> modes;
        size_t draws;
    };
    const Case cases[] = {
        {{kLightModeAlways}, 1},
        {{kLightModeAlways, kLightModeForwardAdd, kLightModeVertex, kLightModeShadowCaster, kLightModeForwardBase}, 3},
        {{kLightModeAlways, kLightModeAlways, kLightModeAlways, kLightModeAlways, kLightModeAlways, kLightModeAlways,
          kLightModeAlways},
         7},
    };
    Camera& camera = PerspectiveCamera();
    const uint32_t sphereVertices = uint32_t(MakeSkyboxSphereVertices().size());
    for (const Case& c : cases)
    {
        Material& material = SkyboxMaterial(c.modes);
        m_Device.draws.clear();
        DrawSkybox(&material, camera);
        ASSERT_EQ(c.draws, m_Device.draws.size()) << c.modes.size() << " passes";
        for (const SkyboxDraw& draw : m_Device.draws)
        {
            EXPECT_EQ(28u, draw.stride);
            EXPECT_EQ(0u, draw.first);
            EXPECT_EQ(sphereVertices, draw.count);
        }
    }
    // The count is still there after the draws because the sphere's buffer is kept for reuse.
    EXPECT_EQ(int32_t(sphereVertices), GetSkyboxSphereVertexCount());
}

TEST_F(SkyboxRecordingTest, TheShapeSitsAtFarTimesTenAroundTheCameraUnderAnInfiniteFarProjectionAndMatricesAreRestored)
{
    Material& material = SkyboxMaterial({Lumisyn::kLightModeAlways});
    Camera& camera = PerspectiveCamera();
    // World and projection get values unlike those of the skybox, so the checks at the end can
    // tell restored matrices from leftover ones.
    Matrix4x4f before;
    before.SetTranslate(Vector3f(5, 6, 7));
    m_Device.SetWorldMatrix(before);
    Matrix4x4f projectionBefore;
    projectionBefore.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
    m_Device.SetProjectionMatrix(projectionBefore);
    DrawSkybox(&material, camera);
    ASSERT_EQ(1u, m_Device.draws.size());
    const SkyboxDraw& draw = m_Device.draws[0];
    EXPECT_FLOAT_EQ(10000.0f, draw.world.Get(0, 0));
    EXPECT_FLOAT_EQ(10000.0f, draw.world.Get(1, 1));
    EXPECT_FLOAT_EQ(10000.0f, draw.world.Get(2, 2));
    EXPECT_EQ(Vector3f(1, 2, -3), Vector3f(draw.world.Get(0, 3), draw.world.Get(1, 3), draw.world.Get(2, 3)));
    // This and the 2,3 element have the infinite-far form with a small epsilon: 1e-6 - 1 and (1e-6
    // - 2) * near, here with a near distance of 0.003.
    EXPECT_FLOAT_EQ(-0.999999f, draw.projection.Get(2, 2));
    EXPECT_FLOAT_EQ(-1.0f, draw.projection.Get(3, 2));
    EXPECT_FLOAT_EQ(0.003f * -1.999999f, draw.projection.Get(2, 3));
    // Field of view 60 at the camera's aspect: the side planes keep their slopes.
    EXPECT_NEAR(1.0f / std::tan(30.0f * 3.14159265f / 180.0f), draw.projection.Get(1, 1), 1e-4f);
    // A point ever farther ahead stays inside the depth range: the far plane is at infinity.
    for (float distance : {10.0f, 1000.0f, 10000.0f, 1e6f})
    {
        // View space looks down -z. At distance 10 depth is 0.999999 - 0.006 / 10, about 0.9994;
        // as the distance grows it approaches 0.999999 and stays below 1.
        const float z = -distance;
        const float clipZ = draw.projection.Get(2, 2) * z + draw.projection.Get(2, 3);
        const float clipW = draw.projection.Get(3, 2) * z;
        EXPECT_LT(clipZ / clipW, 1.0f) << distance;
    }
    // One telling element per matrix is enough: the skybox world has 1 here, not 5, and its
    // projection has -0.999999 at 2,2.
    EXPECT_EQ(before.Get(0, 3), m_Device.GetWorldMatrix().Get(0, 3));
    EXPECT_EQ(projectionBefore.Get(2, 2), m_Device.GetProjectionMatrix().Get(2, 2));
    // Without a sun, skybox shaders see a light from (0, 0, -1) of colour 0.
    const BuiltinVector4& position = m_Device.GetBuiltinParamValues().vectors[kShaderVecWorldSpaceLightPos0];
    const BuiltinVector4& color = m_Device.GetBuiltinParamValues().vectors[kShaderVecForwardLightColor0];
    EXPECT_EQ(-1.0f, position.z);
    EXPECT_EQ(0.0f, position.w);
    EXPECT_EQ(0.0f, color.x + color.y + color.z + color.w);
}

TEST_F(SkyboxRecordingTest, BuffersAreMadeOnceAndFreedWhenUninstalledOrAfterEachDrawInTestRuns)
{
    Material& material = SkyboxMaterial({Lumisyn::kLightModeAlways});
    Camera& camera = PerspectiveCamera();
    // Counts recorded calls that begin with the prefix: rfind with position 0 can match at the
    // start only, and the comparison adds 0 or 1.
    auto count = [this](const char* prefix) {
        int32_t n = 0;
        for (const std::string& call : m_Device.calls)
            n += call.rfind(prefix, 0) == 0;
        return n;
    };
    // Drops the calls recorded during set-up, so the counts below belong to the two draws.
    m_Device.ClearCalls();
    DrawSkybox(&material, camera);
    DrawSkybox(&material, camera);
    EXPECT_EQ(1, count("NewVertexBuffer"));
    EXPECT_EQ(0, count("FreeBuffer"));
    UninstallSkyboxDrawing();
    EXPECT_EQ(1, count("FreeBuffer"));
    EXPECT_EQ(nullptr, m_Device.FindBuffer(std::stoi(m_Device.draws[0].buffer)));
    // Installed again for the second half of the test.
    InstallSkyboxDrawing();

    // Under the test-run switch nothing stays behind after a draw.
    // The command line keeps the array it is given: the original goes back before this one dies.
    const int savedArgc = GetCommandLineArgc();
    const char* const* savedArgv = GetCommandLineArgv();
    std::vector<const char*> withSwitch(savedArgv, savedArgv + savedArgc);
    withSwitch.push_back("-runNativeTests");
    ParseCommandLine(int(withSwitch.size()), withSwitch.data());
    m_Device.ClearCalls();
    DrawSkybox(&material, camera);
    ParseCommandLine(savedArgc, savedArgv);
    EXPECT_EQ(1, count("NewVertexBuffer"));
    EXPECT_EQ(1, count("FreeBuffer"));
    // With the buffer freed after the draw, the vertex count is back at 0.
    EXPECT_EQ(0, GetSkyboxSphereVertexCount());
}

TEST_F(SkyboxRecordingTest, SkyboxShadersSeeTheRenderSettingsSunAsTheirOnlyLight)
{
    Material& material = SkyboxMaterial({Lumisyn::kLightModeAlways});
    Camera& camera = PerspectiveCamera();
    auto* settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    // The context outlives this test, so the earlier settings are kept and put back below.
    Object* previous = GetManagerFromContext(kRenderSettingsSlot);
    SetManagerInContext(kRenderSettingsSlot, settings);
    GameObject* lamp = CreateGameObject("Sun");
    m_Objects.push_back(lamp);
    // Pitched 90 degrees: it shines straight down, so the light comes from +y.
    lamp->GetTransform<Transform>()->SetRotation(EulerToQuaternion(Vector3f(3.14159265f / 2.0f, 0, 0)));
    Light& sun = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
    sun.GetWritableLightData().m_Type = kLightDirectional;
    sun.RefreshLightData();
    // Different channel values make a mix-up visible: blue must come out above red, which also
    // rules out a colour left at zero.
    sun.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    sun.SetIntensity(1.0f);
    settings->SetSunInstanceID(sun.GetInstanceID());
    // Set to non-zero first, so that the 0 expected at the end proves the draw cleared it.
    m_Device.GetBuiltinParamValues().vectors[kShaderVecLightColor0] = BuiltinVector4{1, 1, 1, 1};
    DrawSkybox(&material, camera);
    // Put back before the settings are destroyed, so the context does not keep a pointer to a dead
    // object.
    SetManagerInContext(kRenderSettingsSlot, previous);
    DestroySingleObject(settings);
    const BuiltinVector4& position = m_Device.GetBuiltinParamValues().vectors[kShaderVecWorldSpaceLightPos0];
    const BuiltinVector4& color = m_Device.GetBuiltinParamValues().vectors[kShaderVecForwardLightColor0];
    const Vector4f& expected = sun.GetLightData().vertexLight.color;
    EXPECT_NEAR(0.0f, position.x, 1e-5f);
    // The parameter points towards the light, opposite to the way it shines: down along -y becomes
    // +y. The w of 0 marks a direction, not a position.
    EXPECT_NEAR(1.0f, position.y, 1e-5f);
    EXPECT_NEAR(0.0f, position.z, 1e-5f);
    EXPECT_EQ(0.0f, position.w);
    EXPECT_EQ(expected.x, color.x);
    EXPECT_EQ(expected.z, color.z);
    EXPECT_GT(color.z, color.x);
    // No vertex lights.
    EXPECT_EQ(0.0f, m_Device.GetBuiltinParamValues().vectors[kShaderVecLightColor0].x);
}

TEST_F(SkyboxRecordingTest, AMissingMaterialDrawsNothing)
{
    Camera& camera = PerspectiveCamera();
    DrawSkybox(nullptr, camera);
    EXPECT_TRUE(m_Device.draws.empty());
}

// A camera clearing with a one-pass skybox material: the sky fills every pixel the opaque quad in
// front leaves, and the quad keeps its own.
TEST_F(ForwardLoopGLESTest, AOnePassSkyboxMaterialFillsTheBackgroundBehindOpaqueGeometry)
{
    InstallSkyboxDrawing();
    // A single white texel, so that the pixels show the material's colour unchanged.
    Texture2D& white = NewTexture(1, 1, {Pixel{255, 255, 255, 255}});
    Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material& sky = NewMaterial(shader, &white, Vector4f(0.2f, 0.6f, 0.4f, 1.0f));
    Material& red = NewMaterial(shader, &white, Vector4f(1, 0, 0, 1));
    auto* settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    settings->SetSkyboxMaterial(sky.GetInstanceID());
    Object* previous = GetManagerFromContext(kRenderSettingsSlot);
    SetManagerInContext(kRenderSettingsSlot, settings);
    // The left half of the view at depth 5 (the view spans ±tan 30° × 5 across).
    NewQuad(red, -10.0f, -10.0f, 0.0f, 10.0f, 5.0f);
    Camera& camera = NewCamera();
    camera.SetOrthographic(false);
    camera.SetFieldOfView(60.0f);
    camera.SetClearFlags(Camera::kClearSkybox);
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBack();
    // The settings and the skybox drawing are undone before the checks, which need only the pixels
    // already read back.
    SetManagerInContext(kRenderSettingsSlot, previous);
    DestroySingleObject(settings);
    UninstallSkyboxDrawing();
    // The sky material's colour times 255: 0.2, 0.6 and 0.4 give 51, 153 and 102.
    const Pixel skyColor{51, 153, 102, 255};
    // Mismatches are counted into one number, so a wrong picture gives one failure instead of
    // thousands. Columns 30 to 33 are left out, as the quad's edge at x = 0 falls between columns
    // 31 and 32.
    int32_t wrong = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (x < 30 || x > 33)
                wrong += At(pixels, x, y) != (x < 32 ? Pixel{255, 0, 0, 255} : skyColor);
    // On failure the message shows pixel (48, 32), which lies in the sky half.
    EXPECT_EQ(0, wrong) << int(At(pixels, 48, 32)[0]) << " " << int(At(pixels, 48, 32)[1]) << " "
                        << int(At(pixels, 48, 32)[2]) << " " << int(At(pixels, 48, 32)[3]);
}
} // namespace
} // namespace forwardlooptest
