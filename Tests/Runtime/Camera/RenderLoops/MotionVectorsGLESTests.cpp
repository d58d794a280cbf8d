// A camera's motion vectors on the GLES device: with depth-texture mode 1 + 4 the built-in
// motion-vector shader draws the camera's motion over the whole texture (pass 1 when the target
// lends its depth), then each opaque object that moved with the shader's MOTIONVECTORS pass; a
// transparent full-screen quad shows "_CameraMotionVectorsTexture".
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/SkinnedBarForTests.h"

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/MotionVectorEntries.h"
#include "Runtime/Camera/RenderLoops/MotionVectorPass.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"

namespace forwardlooptest
{
namespace
{
#define MOTION_VERTEX                                                                                                   \
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\n" \
    "uniform mat4 _PreviousM;\nout float shift;\n"                                                                       \
    "void main() { gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0);\n"                               \
    "  shift = (vorna_ObjectToWorld * in_POSITION0 - _PreviousM * in_POSITION0).x; }\n#endif\n"

// Red: half from the object pass's depth bias, half from last-frame positions; green: the shift
// since last frame in 8e-5 units.
const char kObjectMotionSource[] = MOTION_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nuniform float _MotionVectorDepthBias;\nuniform float _HasLastPositionData;\n"
    "in float shift;\nout vec4 color;\n"
    "void main() { color = vec4(-500.0 * _MotionVectorDepthBias + 0.5 * _HasLastPositionData, shift * 1e5 / 8.0, 0.0, 1.0); }\n#endif\n";

// The camera passes: red 0.25 over the target's depth, 0.5 over its own, whose depth buffer it
// fills with the far depth.
#define CAMERA_MOTION(red)                                                                                                \
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"                           \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"                                          \
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\n"                                                              \
    "void main() { color = vec4(" red ", 0.0, 0.0, 1.0); gl_FragDepth = 1.0; }\n#endif\n"

const char kShowMotionSource[] =
    WORLD_GEOMETRY_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D _CameraMotionVectorsTexture;\nout vec4 color;\n"
    "void main() { vec2 size = vec2(textureSize(_CameraMotionVectorsTexture, 0));\n"
    "  color = vec4(texture(_CameraMotionVectorsTexture, gl_FragCoord.xy / size).rg, 0.0, 1.0); }\n#endif\n";

class MotionVectorsGLESTest : public ShadowSettingsGLESTest
{
protected:
    Shader& MotionVectorShader(int32_t passCount)
    {
        std::vector<PassDescription> passes{{kObjectMotionSource, Lumisyn::kLightModeMotionVectors, false}};
        PassDescription targetDepth{CAMERA_MOTION("0.25"), Lumisyn::kLightModeAlways, false};
        targetDepth.fullScreen = true;
        PassDescription ownDepth{CAMERA_MOTION("0.5"), Lumisyn::kLightModeAlways, false};
        ownDepth.fullScreen = true;
        passes.push_back(targetDepth);
        passes.push_back(ownDepth);
        passes.resize(size_t(passCount));
        Shader& shader = NewShader(passes);
        if (passCount == 3)
            shader.GetRuntimeShader()->GetSubShader(0).GetPass(2)->state.values[Lumisyn::kStateDepthWrite].value = 1.0f;
        return shader;
    }

    // The show quad over a moved cube in the centre and a static one in the top right corner.
    MeshRenderer& BuildScene()
    {
        PassDescription show{kShowMotionSource, Lumisyn::kLightModeAlways, true};
        show.fullScreen = true;
        NewQuad(NewMaterial(NewShader({show}, kQueueFirstTransparent), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
        Shader& opaque = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
        MeshRenderer& moved = NewCube(NewMaterial(opaque, nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0, 0, 3), 0.3f);
        NewCube(NewMaterial(opaque, nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0.7f, 0.7f, 3), 0.2f).StorePreviousTransform();
        moved.StorePreviousTransform();
        return moved;
    }
};

TEST_F(MotionVectorsGLESTest, ObjectsThatMovedDrawOverTheCameraMotion)
{
    m_Graphics->m_MotionVectors.m_Shader = PPtr<Object>(&MotionVectorShader(3));
    MeshRenderer& moved = BuildScene();
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    ASSERT_TRUE(IsMotionVectorPassSupported());
    struct Case
    {
        float shift;
        const char* frame;
        bool drawn;
    };
    for (const Case& c : {Case{8e-5f, "MotionVectorsMoved", true}, Case{1e-5f, "MotionVectorsStill", false}})
    {
        moved.GetTransform()->SetPosition(Vector3f(c.shift, 0.0f, 0.0f));
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBackFrame(c.frame);
        EXPECT_EQ((Pixel{64, 0, 0, 255}), At(pixels, 4, 4)) << c.frame << ": the camera's motion over the target's depth";
        EXPECT_EQ((Pixel{64, 0, 0, 255}), At(pixels, 58, 58)) << c.frame << ": the static cube";
        const Pixel centre = At(pixels, 32, 32);
        if (c.drawn)
        {
            EXPECT_NEAR(128, centre[0], 1) << c.frame << ": depth bias -0.001, no last positions";
            EXPECT_NEAR(255, centre[1], 2) << c.frame << ": shifted by the previous matrix";
        }
        else
            EXPECT_EQ((Pixel{64, 0, 0, 255}), centre) << c.frame;
    }
}

// A static skinned bar with last-frame positions draws with "_HasLastPositionData" = 1 (full red,
// no shift); without them it is static and left to the camera's motion.
TEST_F(MotionVectorsGLESTest, ASkinnedObjectWithLastPositionsDrawsThoughStatic)
{
    m_Graphics->m_MotionVectors.m_Shader = PPtr<Object>(&MotionVectorShader(3));
    SkinnedMeshRenderer& bar = NewSkinnedBar(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), nullptr,
                                                         Vector4f(1, 1, 1, 1)), m_Objects, m_Assets);
    PassDescription show{kShowMotionSource, Lumisyn::kLightModeAlways, true};
    show.fullScreen = true;
    NewQuad(NewMaterial(NewShader({show}, kQueueFirstTransparent), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    for (const bool lastPositions : {true, false})
    {
        bar.SetSkinnedMotionVectors(lastPositions);
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBackFrame(lastPositions ? "MotionVectorsSkinned" : "MotionVectorsSkinnedStatic");
        EXPECT_EQ((Pixel{64, 0, 0, 255}), At(pixels, 4, 4)) << lastPositions << ": beside the bar";
        EXPECT_EQ(lastPositions ? (Pixel{255, 0, 0, 255}) : (Pixel{64, 0, 0, 255}), At(pixels, 32, 48)) << lastPositions;
    }
}

// A multisampled target lends no depth: the texture has the camera's pixel size (a quarter of
// the target here) and a depth buffer of its own, filled by the camera pass 2, and the moved cube
// draws over it; the camera then draws on in its own rectangle of the target.
TEST_F(MotionVectorsGLESTest, AMultisampledTargetGetsATextureOfThePixelSizeWithItsOwnDepth)
{
    m_Graphics->m_MotionVectors.m_Shader = PPtr<Object>(&MotionVectorShader(3));
    BuildScene().GetTransform()->SetPosition(Vector3f(8e-5f, 0.0f, 0.0f));
    auto* target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(target);
    target->Reset();
    target->SetWidth(64);
    target->SetHeight(64);
    target->SetAntiAliasing(4);
    target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    Camera& camera = m_Scene.NewCamera(target->GetInstanceID());
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    RenderCamera(camera);
    target->ResolveAntiAliasedSurface();
    const std::vector<Pixel> pixels = ReadBackFrame("MotionVectorsMultisampled", target);
    EXPECT_EQ((Pixel{128, 0, 0, 255}), At(pixels, 2, 2)) << "the camera's motion over its own depth";
    EXPECT_EQ((Pixel{128, 0, 0, 255}), At(pixels, 29, 29)) << "the static cube";
    const Pixel centre = At(pixels, 16, 16);
    EXPECT_NEAR(128, centre[0], 1) << "the moved cube";
    EXPECT_NEAR(255, centre[1], 2) << "the moved cube";
    EXPECT_NE((Pixel{128, 0, 0, 255}), At(pixels, 48, 48)) << "the show quad outside the camera's rectangle";
}

// With the setting turned off, or with a shader of fewer than three passes, nothing is drawn and
// the global texture keeps its value.
TEST_F(MotionVectorsGLESTest, APassThatCannotRunLeavesTheGlobalTextureAsItWas)
{
    struct Case
    {
        int32_t mode;
        int32_t passes;
    };
    BuildScene();
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    Texture2D& earlier = NewTexture(1, 1, {Pixel{200, 100, 0, 255}});
    for (const Case& c : {Case{0, 3}, Case{1, 2}})
    {
        m_Graphics->m_MotionVectors.m_Shader = PPtr<Object>(&MotionVectorShader(c.passes));
        m_Graphics->m_MotionVectors.m_Mode = c.mode;
        static const ShaderPropertyName s_Motion("_CameraMotionVectorsTexture");
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Motion.id, earlier.GetTextureID(), kTexDim2D);
        RenderCamera(camera);
        EXPECT_EQ((Pixel{200, 100, 0, 255}), At(ReadBack(), 32, 32)) << c.mode << ", " << c.passes << " passes";
    }
}

// Which opaque records become entries: the node must take motion vectors, and then have moved by
// more than 1e-5 in some element, have last-frame positions or bring its own pass.
TEST_F(MotionVectorsGLESTest, EntriesAreTheRecordsThatMovedDeformOrBringTheirOwnPass)
{
    Shader& plain = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Shader& own = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}, {kObjectMotionSource, Lumisyn::kLightModeMotionVectors, false}});
    Shader& builtin = MotionVectorShader(3);
    struct Case
    {
        const char* what;
        uint32_t flags;
        int32_t element;
        float shift;
        const Shader* shader;
        bool entry;
    };
    const uint32_t mv = kRendererMotionVectors;
    const Case cases[] = {{"static", mv, 0, 0.0f, &plain, false},
                          {"1e-5 in one element", mv, 4, 1e-5f, &plain, false},
                          {"2e-5 in one element", mv, 4, 2e-5f, &plain, true},
                          {"moved, no motion vectors", 0, 12, 1.0f, &plain, false},
                          {"last-frame positions", mv | kRendererPerTypeBit, 0, 0.0f, &plain, true},
                          {"own pass", mv, 0, 0.0f, &own, true}};
    RenderNodeQueue nodes(kMemTempAlloc);
    nodes.AppendNodes(uint32_t(std::size(cases)));
    RenderNodeMaterial material{nullptr, -1};
    dynamic_array<RenderSortRecord> records(kMemTempAlloc);
    for (uint32_t i = 0; i < std::size(cases); ++i)
    {
        RenderNode& node = nodes.GetNodes()[i];
        node.SetFlags(cases[i].flags);
        node.localToWorld.SetIdentity();
        node.previousLocalToWorld.SetIdentity();
        node.localToWorld.GetPtr()[cases[i].element] += cases[i].shift;
        node.materials = &material;
        node.materialCount = 1;
        RenderSortRecord record{};
        record.shader = cases[i].shader;
        record.nodeIndex = i;
        records.push_back(record);
    }
    int32_t builtinPass = -1;
    const MotionVectorDraw draw{nullptr, &builtin, FindMotionVectorPass(builtin, builtinPass), builtinPass, Matrix4x4f::identity,
                                Matrix4x4f::identity};
    ASSERT_EQ(0, builtinPass);
    dynamic_array<MotionVectorEntry> entries(kMemTempAlloc);
    BuildMotionVectorEntries(records, nodes, draw, entries);
    size_t next = 0;
    for (uint32_t i = 0; i < std::size(cases); ++i)
    {
        const bool present = next < entries.size() && entries[next].recordIndex == int32_t(i);
        EXPECT_EQ(cases[i].entry, present) << cases[i].what;
        if (!present)
            continue;
        const MotionVectorEntry& entry = entries[next++];
        EXPECT_EQ(cases[i].shader == &own ? &own : &builtin, entry.draw.shader) << cases[i].what;
        EXPECT_EQ(cases[i].shader == &own ? 1 : 0, entry.draw.passIndex) << cases[i].what;
    }
    EXPECT_EQ(entries.size(), next);
    for (RenderNode* node = nodes.GetNodes(); node != nodes.GetNodes() + nodes.GetNodeCount(); ++node)
    {
        node->materials = nullptr;
        node->materialCount = 0;
    }
}
} // namespace
} // namespace forwardlooptest

namespace
{
// With 100 items and 4 workers one job of 128 takes them all.
TEST(MotionVectorJobsTest, JobsTakeAtLeast128ItemsEachAndOneSlicePerWorker)
{
    struct Case
    {
        uint32_t items, workers, perJob;
    };
    for (const Case& c : {Case{100, 4, 128}, Case{0, 4, 128}, Case{1000, 4, 251}, Case{1000, 0, 1001}, Case{300, 1, 301}})
        EXPECT_EQ(c.perJob, MotionVectorItemsPerJob(c.items, c.workers)) << c.items << " items, " << c.workers << " workers";
}
} // namespace
