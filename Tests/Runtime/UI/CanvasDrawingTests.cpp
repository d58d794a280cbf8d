// Canvases handed to cameras and drawn as overlays, on the recording device: which cameras get
// which canvases as intermediate renderers (numbered, with the canvas's sort key), the GUI
// z-test values, a canvas releasing its buffers under its queued renderers, and what an
// overlay pass sets.
#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/MainJobSystemForTests.h"
#include "UITestSupport.h"

namespace
{
// Batches canvases through the player loop hooks and looks at where the result goes: into the
// cameras' intermediate renderer lists, or straight to the recording device as an overlay. A test
// builds its canvases and cameras, calls Batch, then calls the hook it is about. The fixture also
// sets up shared shader properties and vertex formats, and tears down only those it made itself.
// Queued renderers are cleared before the canvases behind them go away.
class CanvasDrawingTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_Jobs.Acquire();
        // Read before CreateShared, since afterwards the context exists either way. It tells
        // TearDown whether these globals are the fixture's to destroy; m_OwnsFormats does the same
        // for the vertex formats.
        m_OwnsGlobals = GetGlobalShaderPassContext() == nullptr;
        ShaderPropertySheet::CreateShared();
        m_OwnsFormats = GetMeshVertexFormatManager() == nullptr;
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
        m_Mesh = &MakeMesh(1);
        m_Material = &MakeMaterial();
    }
    void TearDown() override
    {
        // The queued renderers come from the canvases' batches, so the lists are emptied while
        // those canvases still exist.
        for (Camera* camera : m_Cameras)
            camera->ClearIntermediateRenderers();
        GetSceneIntermediateRenderers().Clear();
        UITest::TearDown();
        m_Jobs.Release();
        if (m_OwnsFormats)
            CleanupMeshVertexFormatManager();
        if (m_OwnsGlobals)
            DestroyGlobalShaderProperties();
    }

    UI::CanvasRenderer& AddElement(UI::Canvas& canvas, const char* name)
    {
        UI::CanvasRenderer& element = MakeElement(name, &TransformOf(canvas));
        element.SetMesh(m_Mesh);
        element.SetMaterialCount(1);
        element.SetMaterial(m_Material, 0);
        return element;
    }
    Camera& AddCamera(const char* name)
    {
        Camera& camera = MakeCamera(name);
        m_Cameras.push_back(&camera);
        return camera;
    }
    // Runs the frame's canvas steps in order: early update, camera scales, then batching. It does
    // not call SyncBatches; the tests go straight on to the camera or overlay hook.
    static void Batch()
    {
        GetPlayerLoopHooks().CanvasEarlyUpdate();
        GetPlayerLoopHooks().CanvasCameraScales();
        GetPlayerLoopHooks().CanvasWillRenderAndBatch();
    }
    static CanvasBatchIntermediateRenderer& Queued(Camera& camera, size_t index)
    {
        // The cast is unchecked. It holds because these tests queue nothing but canvas batches on
        // their cameras.
        return static_cast<CanvasBatchIntermediateRenderer&>(camera.GetIntermediateRenderers().GetRenderer(index));
    }
    static float GUIZTestMode()
    {
        const ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
        const int32_t index = globals.FindIndex(kShaderPropFloat, ShaderPropertyName::Find("vorna_GUIZTestMode"));
        // -1 means the property was never set, which cannot be mistaken for the 4 and 8 the tests
        // expect.
        return index >= 0 ? globals.GetFloat(index) : -1.0f;
    }

    Mesh* m_Mesh = nullptr;
    Material* m_Material = nullptr;
    std::vector<Camera*> m_Cameras;
    MainJobSystemForTests m_Jobs;
    bool m_OwnsGlobals = false;
    bool m_OwnsFormats = false;
};
}

TEST_F(CanvasDrawingTest, WorldCanvasesGoToEveryCameraWithTheirSortKey)
{
    Camera& first = AddCamera("first");
    Camera& second = AddCamera("second");
    UI::Canvas& canvas = MakeCanvas("world", nullptr, kCanvasRenderWorld);
    canvas.SetSortingLayerID(kUITestFrontLayerID);
    canvas.SetSortingOrder(5);
    AddElement(canvas, "element");
    Batch();
    GetPlayerLoopHooks().CanvasPrepareForCameras();
    // Passes for cameras set 4; the overlay test further down expects 8.
    EXPECT_EQ(GUIZTestMode(), 4.0f);
    for (Camera* camera : {&first, &second})
    {
        ASSERT_EQ(camera->GetIntermediateRenderers().GetCount(), 1u);
        CanvasBatchIntermediateRenderer& renderer = Queued(*camera, 0);
        EXPECT_EQ(renderer.GetSubBatchCount(), 1u);
        // The layer index fills the upper 16 bits with the top bit flipped, so that negative
        // layers compare lower as unsigned numbers. The order is shifted by 32768 for the same
        // reason: order 5 becomes 32773, or 0x8005, and with a layer index of 1 the key would be
        // 0x80018005.
        EXPECT_EQ(renderer.m_RenderData.sortKey,
                  ((uint32_t(canvas.GetSortingLayerIndex()) << 16) ^ 0x80000000u) | uint32_t(5 + 32768));
        EXPECT_EQ(renderer.GetMaterialID(0), m_Material->GetInstanceID());
    }
    // The counter runs over the whole pass.
    EXPECT_EQ(Queued(first, 0).GetPerBatchValue() + 1, Queued(second, 0).GetPerBatchValue());
    // Camera canvases are not world canvases.
    GetPlayerLoopHooks().CanvasAddCameraCanvases();
    // Still one renderer: the hook for camera canvases must not queue the world canvas a second
    // time.
    EXPECT_EQ(first.GetIntermediateRenderers().GetCount(), 1u);
}

TEST_F(CanvasDrawingTest, CameraCanvasesGoToTheirOwnCameraOnlyWhileItIsEnabled)
{
    Camera& own = AddCamera("own");
    Camera& other = AddCamera("other");
    UI::Canvas& canvas = MakeCanvas("camera", nullptr, kCanvasRenderCamera);
    canvas.SetCamera(&own);
    AddElement(canvas, "element");
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(canvas), kCanvasRenderCamera);
    AddElement(nested, "inner");
    Batch();
    GetPlayerLoopHooks().CanvasAddCameraCanvases();
    // The root's batch, then the nested canvas's in its place.
    ASSERT_EQ(own.GetIntermediateRenderers().GetCount(), 2u);
    // Numbering starts at 1 for a pass and follows drawing order, through the root and into the
    // nested canvas.
    EXPECT_EQ(Queued(own, 0).GetPerBatchValue(), 1);
    EXPECT_EQ(Queued(own, 1).GetPerBatchValue(), 2);
    EXPECT_EQ(other.GetIntermediateRenderers().GetCount(), 0u);
    // Emptied by hand, so the next count shows only what the following hook adds.
    own.ClearIntermediateRenderers();

    own.SetEnabled(false);
    GetPlayerLoopHooks().CanvasAddCameraCanvases();
    EXPECT_EQ(own.GetIntermediateRenderers().GetCount(), 0u);
    // A render of its own forces it, and only for the camera's canvases.
    GetEngineCallbackRegistry().beforeStandaloneCameraRender.Invoke(&own);
    EXPECT_EQ(own.GetIntermediateRenderers().GetCount(), 2u);
    GetEngineCallbackRegistry().beforeStandaloneCameraRender.Invoke(&other);
    EXPECT_EQ(other.GetIntermediateRenderers().GetCount(), 0u);
}

TEST_F(CanvasDrawingTest, EmptyCanvasesQueueNothingAndReleasedBuffersEmptyTheRenderers)
{
    Camera& camera = AddCamera("camera");
    UI::Canvas& empty = MakeCanvas("empty", nullptr, kCanvasRenderWorld);
    UI::Canvas& canvas = MakeCanvas("world", nullptr, kCanvasRenderWorld);
    AddElement(canvas, "element");
    Batch();
    GetPlayerLoopHooks().CanvasPrepareForCameras();
    // Two world canvases exist, but only the one with an element leads to a renderer.
    ASSERT_EQ(camera.GetIntermediateRenderers().GetCount(), 1u);
    EXPECT_TRUE(empty.GetBatchData().GetBatches().empty());
    CanvasBatchIntermediateRenderer& renderer = Queued(camera, 0);
    // The renderer is still in the camera's list at this point. It has to end up with no
    // sub-batches, or drawing it would use buffers that are gone.
    canvas.ReleaseGPUData();
    EXPECT_EQ(renderer.GetSubBatchCount(), 0u);
}

TEST_F(CanvasDrawingTest, OverlaysClearTheStencilAndTakeTheDisplaySize)
{
    UI::Canvas& main = MakeCanvas("main", nullptr, kCanvasRenderOverlay);
    AddElement(main, "element");
    UI::Canvas& second = MakeCanvas("second", nullptr, kCanvasRenderOverlay);
    // The main canvas stays on its default display, so the pass below is for this canvas.
    second.SetTargetDisplay(kUITestDisplay);
    AddElement(second, "element");
    Batch();
    // Drops calls recorded during setup and batching, so the first one seen below belongs to the
    // overlay pass.
    Device().ClearCalls();
    GetPlayerLoopHooks().CanvasRenderOverlays(kUITestDisplay);
    EXPECT_EQ(GUIZTestMode(), 8.0f);
    ASSERT_FALSE(Device().calls.empty());
    // The clear has to come before any drawing, so it is checked as the very first call.
    EXPECT_EQ(Device().calls.front(), "Clear 4 0");
    const GfxRectInt viewport = Device().GetViewport();
    EXPECT_EQ(viewport.width, kUITestDisplayWidth);
    EXPECT_EQ(viewport.height, kUITestDisplayHeight);
    const int32_t screenParams = BuiltinShaderParams::FindByName("_ScreenParams");
    const BuiltinVector4 params = Device().GetBuiltinParamValues().vectors[screenParams];
    EXPECT_EQ(params.x, float(kUITestDisplayWidth));
    // The last component is 1 + 1 / height, so a height of 100 would give 1.01.
    EXPECT_EQ(params.w, 1.0f + 1.0f / float(kUITestDisplayHeight));
}

// Nothing reads the stencil without an overlay on the display, so it is left alone: no canvas, a
// world canvas on the display, an overlay on another display. The display's size is still set.
TEST_F(CanvasDrawingTest, OverlayPassWithoutOverlaysOnItsDisplayLeavesTheStencil)
{
    UI::Canvas& world = MakeCanvas("world", nullptr, kCanvasRenderWorld);
    world.SetTargetDisplay(kUITestDisplay);
    AddElement(world, "element");
    UI::Canvas& elsewhere = MakeCanvas("elsewhere", nullptr, kCanvasRenderOverlay);
    AddElement(elsewhere, "element");
    Batch();
    // The display without any canvas goes first. kUITestDisplay, which has only the world canvas,
    // goes last, so the viewport checked after the loop is the one its pass set.
    for (const int32_t display : {int32_t(kUITestDisplay + 1), int32_t(kUITestDisplay)})
    {
        SCOPED_TRACE(display);
        Device().ClearCalls();
        GetPlayerLoopHooks().CanvasRenderOverlays(display);
        // rfind with position 0 matches only at the start of the text, so 0 means that the call
        // begins with Clear.
        for (const std::string& call : Device().calls)
            EXPECT_NE(call.rfind("Clear", 0), 0u) << call;
    }
    EXPECT_EQ(Device().GetViewport().width, kUITestDisplayWidth);
}
