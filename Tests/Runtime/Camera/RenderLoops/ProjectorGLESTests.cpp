// Projectors drawn by the forward loop on llvmpipe: a downward orthographic projector paints its
// colour where its matrix maps into the unit square and nowhere else, a receiver in an ignored
// layer or with a shader that refuses projectors stays unpainted, the node is added only when the
// projector can draw, and the node's hold on the material goes with the camera's frame.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/RendererScene/Projector.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace projectortest
{
using namespace forwardlooptest;

// The tint where the projector's matrix maps the fragment into the unit square; nothing elsewhere.
const char kProjectedSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\nuniform mat4 vorna_Projector;\nout vec4 projected;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; projected = vorna_Projector * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform vec4 _Color;\nin vec4 projected;\nout vec4 color;\n"
    "void main() {\n"
    "  vec2 uv = projected.xy / projected.w;\n"
    "  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) discard;\n"
    "  color = _Color;\n"
    "}\n"
    "#endif\n";

constexpr uint32_t kIgnoredLayer = 8;

bool NearColour(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 2 && std::abs(pixel[1] - g) <= 2 && std::abs(pixel[2] - b) <= 2;
}

class ProjectorGLESTest : public ForwardLoopGLESTest
{
protected:
    // An orthographic projector at (x, y, 0) looking along +z (the camera's view) over a square of
    // half-size `size`, painting `color`.
    Projector& NewProjector(const Vector3f& position, float size, const Vector4f& color, int32_t shaderQueue = -1)
    {
        GameObject* gameObject = CreateGameObject("Projector");
        m_Objects.push_back(gameObject);
        gameObject->GetTransform<Transform>()->SetPosition(position);
        Shader& shader = NewShader({{kProjectedSource, Lumisyn::kLightModeAlways, false}}, shaderQueue);
        Projector& projector = *static_cast<Projector*>(AddComponentByClassID(*gameObject, Projector::kClassID));
        projector.SetEnabled(false);
        projector.m_Orthographic = true;
        projector.m_OrthographicSize = size;
        projector.m_NearClipPlane = 0.1f;
        projector.m_FarClipPlane = 20.0f;
        projector.m_Material = &NewMaterial(shader, nullptr, color);
        projector.SetEnabled(true);
        return projector;
    }
    Material& Flat(const Vector4f& color, int32_t queue = -1) { return Tinted(NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}}, queue), color); }
    // The unlit shaders multiply a texture: white leaves the tint.
    Material& Tinted(Shader& shader, const Vector4f& color) { return NewMaterial(shader, &NewTexture(1, 1, {Pixel{255, 255, 255, 255}}), color); }

    // The camera's node queue after a culling (with a replacement shader when given).
    static const RenderNodeQueue& CullNodes(Camera& camera, CameraCullingResult& result, Shader* replacement = nullptr)
    {
        RendererScene::ForEachDirty(true);
        if (replacement != nullptr)
            camera.CustomCull(replacement, -1, result);
        else
            camera.Cull(result);
        return GetSharedRendererScene(result).renderNodes;
    }
};

TEST_F(ProjectorGLESTest, TheColourLandsWhereTheProjectorMapsIntoTheUnitSquare)
{
    // The ground: red over the whole view at depth 5. A blue strip in front of it, in a layer the
    // projector ignores, covers the bottom right quarter.
    NewQuad(Flat(Vector4f(1, 0, 0, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    MeshRenderer& strip = NewQuad(Flat(Vector4f(0, 0, 1, 1)), 0.25f, -1.0f, 1.0f, -0.25f, 4.0f);
    strip.GetGameObject().SetLayer(kIgnoredLayer);
    // Green over x in 0 .. 1 and y in -0.5 .. 0.5.
    Projector& projector = NewProjector(Vector3f(0.5f, 0.0f, 0.0f), 0.5f, Vector4f(0, 1, 0, 1));
    projector.m_IgnoreLayers = BitField(1u << kIgnoredLayer);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("ProjectorOnPlane");

    struct Probe
    {
        int32_t x, y;
        int32_t r, g, b;
        const char* what;
    };
    // Pixel (px, py) covers world (px / 32 - 1, py / 32 - 1).
    const Probe probes[] = {
        {40, 32, 0, 255, 0, "under the projector"},
        {60, 45, 0, 255, 0, "under the projector, near its corner"},
        {16, 32, 255, 0, 0, "left of the projector"},
        {40, 56, 255, 0, 0, "above the projector"},
        {8, 8, 255, 0, 0, "outside, bottom left"},
        {48, 20, 0, 0, 255, "the ignored strip inside the frustum"},
        {48, 4, 0, 0, 255, "the ignored strip outside the frustum"},
        {36, 20, 0, 255, 0, "left of the strip, under the projector"},
    };
    for (const Probe& probe : probes)
    {
        const Pixel p = At(pixels, probe.x, probe.y);
        EXPECT_TRUE(NearColour(p, probe.r, probe.g, probe.b)) << probe.what << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
}

TEST_F(ProjectorGLESTest, ASlotWhoseShaderRefusesProjectorsIsNotPaintedOn)
{
    Shader& refusing = NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}});
    refusing.GetRuntimeShader()->ignoreProjector = true;
    NewQuad(Tinted(refusing, Vector4f(1, 0, 0, 1)), -1.0f, -1.0f, 0.0f, 1.0f, 5.0f);
    NewQuad(Flat(Vector4f(0, 0, 1, 1)), 0.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    NewProjector(Vector3f(0.0f, 0.0f, 0.0f), 1.0f, Vector4f(0, 1, 0, 1));
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("ProjectorRefused");
    EXPECT_TRUE(NearColour(At(pixels, 16, 32), 255, 0, 0));
    EXPECT_TRUE(NearColour(At(pixels, 48, 32), 0, 255, 0));
}

TEST_F(ProjectorGLESTest, QueueOrderAgainstTheItemsOfTheTransparentPass)
{
    // Queue 3000: after a transparent quad of queue 2900, before one of 3100; each covers half.
    Material& early = Flat(Vector4f(0, 0, 1, 1), 2900);
    Material& late = Flat(Vector4f(1, 0, 1, 1), 3100);
    NewQuad(early, -1.0f, -1.0f, 0.0f, 1.0f, 5.0f);
    NewQuad(late, 0.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    Projector& projector = NewProjector(Vector3f(0.0f, 0.0f, 0.0f), 1.0f, Vector4f(0, 1, 0, 1), 3000);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("ProjectorQueueOrder");
    ASSERT_EQ(3000, GetRenderManager().GetProjectors()[0].renderQueue);
    EXPECT_TRUE(NearColour(At(pixels, 16, 32), 0, 255, 0)) << "projected over the earlier quad";
    EXPECT_TRUE(NearColour(At(pixels, 48, 32), 255, 0, 255)) << "the later quad over the projection";
    (void)projector;
}

TEST_F(ProjectorGLESTest, SplitIntoSeveralRenderJobsTheNodeRunsOnceBeforeTheFirstLaterQueue)
{
    // The split follows the worker count: four workers, whatever the machine has.
    struct FourWorkers
    {
        const bool replaced = GetJobWorkerCount() < 4;
        FourWorkers()
        {
            if (replaced)
            {
                DestroyMainJobSystem();
                CreateJobQueue("Vorna Job System", "Worker Thread", 4);
            }
        }
        ~FourWorkers()
        {
            if (replaced)
            {
                DestroyMainJobSystem();
                CreateMainJobSystem();
            }
        }
    } workers;
    // 200 items of queue 1000 on the left, then 200 of queue 2000 on the right: with slices of at
    // least 128 items the change of queue falls inside the second job, and the later jobs start
    // past the projector's node. Run again there, it would paint over the right half.
    Material& left = Flat(Vector4f(0, 0, 1, 1), 1000);
    Material& right = Flat(Vector4f(1, 0, 0, 1), 2000);
    for (int32_t i = 0; i < 200; ++i)
    {
        NewQuad(left, -1.0f, -1.0f, 0.0f, 1.0f, 5.0f + 0.001f * float(i));
        NewQuad(right, 0.0f, -1.0f, 1.0f, 1.0f, 5.0f + 0.001f * float(i));
    }
    NewProjector(Vector3f(0.0f, 0.0f, 0.0f), 1.0f, Vector4f(0, 1, 0, 1), 1500);
    Camera& camera = NewCamera();
    ShaderPassContext& global = *GetGlobalShaderPassContext();
    global.renderLoopFlag = true;
    RenderCamera(camera);
    global.renderLoopFlag = false;
    ASSERT_GE(ForwardShaderRenderLoop::ItemsPerJob(400, std::max(GetJobWorkerCount(), 1u)), 128u);
    ASSERT_LT(ForwardShaderRenderLoop::ItemsPerJob(400, std::max(GetJobWorkerCount(), 1u)), 200u) << "needs several jobs";
    const std::vector<Pixel> pixels = ReadBackFrame("ProjectorAcrossRenderJobs");
    EXPECT_TRUE(NearColour(At(pixels, 16, 32), 0, 255, 0)) << "projected after the queue-1000 items";
    EXPECT_TRUE(NearColour(At(pixels, 48, 32), 255, 0, 0)) << "the queue-2000 items over the projection";
}

TEST_F(ProjectorGLESTest, TheNodeIsAddedOnlyWhenTheProjectorCanDraw)
{
    MeshRenderer& first = NewQuad(Flat(Vector4f(1, 0, 0, 1)), -1.0f, -1.0f, 0.0f, 1.0f, 5.0f);
    MeshRenderer& ignored = NewQuad(Flat(Vector4f(0, 1, 0, 1)), 0.0f, -1.0f, 1.0f, 0.0f, 5.0f);
    ignored.GetGameObject().SetLayer(kIgnoredLayer);
    NewQuad(Flat(Vector4f(0, 0, 1, 1)), 0.0f, 0.0f, 1.0f, 1.0f, 5.0f);
    NewQuad(Flat(Vector4f(1, 1, 1, 1)), 5.0f, 5.0f, 6.0f, 6.0f, 5.0f);
    Projector& projector = NewProjector(Vector3f(0.0f, 0.0f, 0.0f), 1.0f, Vector4f(0, 1, 0, 1));
    projector.m_IgnoreLayers = BitField(1u << kIgnoredLayer);
    Camera& camera = NewCamera();
    Shader& replacement = NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material* material = projector.m_Material.Get();
    const int32_t heldBefore = material->GetSharedData()->GetRefCount();
    {
        CameraCullingResult result;
        const RenderNodeQueue& nodes = CullNodes(camera, result);
        ASSERT_EQ(1u, nodes.GetProjectorCount());
        const RenderNode& node = nodes.GetNode(nodes.GetWrittenCount());
        EXPECT_EQ(uint32_t(kRenderNodeQueueCallback), node.callbackKind);
        EXPECT_EQ(2501, node.callbackQueue);
        EXPECT_EQ(&Projector::RenderNode, node.queueCallback);
        EXPECT_EQ(&Projector::ReleaseNodeData, node.cleanup);
        const auto& data = *static_cast<const ProjectorNodeData*>(node.rendererData);
        // Of the three regular nodes inside the frustum the ignored layer's is left out; index order.
        ASSERT_EQ(2u, data.receiverCount);
        EXPECT_LT(data.receivers[0], data.receivers[1]);
        for (uint32_t i = 0; i < data.receiverCount; ++i)
        {
            const RenderNode& receiver = nodes.GetNode(data.receivers[i]);
            EXPECT_NE(kIgnoredLayer, receiver.layer);
            EXPECT_LT(receiver.worldAABB.m_Center.x, 1.0f);
        }
        EXPECT_EQ(first.GetInstanceID(), nodes.GetNode(data.receivers[0]).instanceID);
        EXPECT_EQ(heldBefore + 1, material->GetSharedData()->GetRefCount());
    }
    EXPECT_EQ(heldBefore, material->GetSharedData()->GetRefCount()) << "released with the queue";

    struct Refusal
    {
        const char* what;
        void (*arrange)(Projector& projector, Camera& camera);
        bool withReplacement;
    };
    const Refusal refusals[] = {
        {"no material", [](Projector& p, Camera&) { p.m_Material = static_cast<Material*>(nullptr); }, false},
        {"a layer the camera does not see",
         [](Projector& p, Camera& c) {
             p.GetGameObject().SetLayer(9);
             c.SetCullingMask(~(1u << 9));
         },
         false},
        {"a replacement shader", [](Projector&, Camera&) {}, true},
        {"no receiver in the frustum",
         [](Projector& p, Camera&) { p.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(20.0f, 0.0f, 0.0f)); }, false},
    };
    for (const Refusal& refusal : refusals)
    {
        Material* kept = projector.m_Material.Get();
        refusal.arrange(projector, camera);
        {
            CameraCullingResult result;
            const RenderNodeQueue& nodes = CullNodes(camera, result, refusal.withReplacement ? &replacement : nullptr);
            EXPECT_EQ(0u, nodes.GetProjectorCount()) << refusal.what;
            EXPECT_EQ(nodes.GetWrittenCount(), nodes.GetNodeCount()) << refusal.what;
        }
        projector.m_Material = kept;
        projector.GetGameObject().SetLayer(0);
        camera.SetCullingMask(0xFFFFFFFFu);
        projector.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    }
}
} // namespace projectortest
