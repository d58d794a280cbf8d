// The current device's life (start, refusals, release, device events), the null renderer's
// answers and the GPU check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/GfxDevice/Support/ErrorRecording.h"

namespace
{
// Device events in the order they arrived. Tests compare the whole list, so SetUp clears it.
std::vector<int32_t> s_Events;
using gfxtest::RecordError;
using gfxtest::s_Errors;

void RecordEvent(int32_t event)
{
    s_Events.push_back(event);
}

// Watches device events and errors for one test and cleans up the current device afterwards. Tests
// may therefore end with a device still installed.
class GfxDeviceSetupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Events.clear();
        s_Errors.clear();
        GetEngineCallbackRegistry().gfxDeviceEvent.Register(&RecordEvent);
        RegisterLogMessageCallback(&RecordError);
    }
    void TearDown() override
    {
        // Released while both callbacks are still registered, so the shutdown is recorded like any
        // other event. Releasing when there is no device is allowed.
        ReleaseGfxDevice();
        UnregisterLogMessageCallback(&RecordError);
        GetEngineCallbackRegistry().gfxDeviceEvent.Unregister(&RecordEvent);
    }
};

TEST_F(GfxDeviceSetupTest, TheNullDeviceStartsOnceAndReportsItsLife)
{
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ(nullptr, CurrentGfxDevice());
    EXPECT_EQ(nullptr, BackendGfxDevice());
    int starts = 0;
    // The callback cannot capture the local counter, so it reaches it through this static pointer.
    // The pointer is set again on each run because a repeated run has a new counter.
    static int* s_Starts = nullptr;
    s_Starts = &starts;
    auto onStart = [] { ++*s_Starts; };
    GetEngineCallbackRegistry().beforeGraphicsDeviceCreated.Register(onStart);

    GfxDevice* device = StartGraphicsDevice(0);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(1, starts);
    EXPECT_TRUE(HasGfxDevice());
    EXPECT_EQ(device, CurrentGfxDevice());
    // In direct mode no client stands in between, so the current device and the real device are
    // the same object.
    EXPECT_EQ(device, BackendGfxDevice());
    EXPECT_EQ(kGfxThreadingModeDirect, GetGfxThreadingMode());
    EXPECT_EQ(GfxDeviceRenderer::Null, GfxDeviceEventCallbacks::GetRenderer());
    EXPECT_EQ(std::vector<int32_t>{kGfxDeviceEventInitialize}, s_Events);

    // A second device is refused and the first stays current.
    EXPECT_EQ(nullptr, StartGraphicsDevice(0));
    EXPECT_EQ(device, CurrentGfxDevice());
    // Stops the test here if no error was logged, since the next check reads the first entry.
    ASSERT_EQ(1u, s_Errors.size());
    EXPECT_EQ("StartGraphicsDevice: a graphics device exists already", s_Errors[0]);

    ReleaseGfxDevice();
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ((std::vector<int32_t>{kGfxDeviceEventInitialize, kGfxDeviceEventShutdown}), s_Events);
    // A second release finds nothing to do, and above all sends no second shutdown event.
    ReleaseGfxDevice();
    EXPECT_EQ(2u, s_Events.size());

    // Made without installing: no start-up callbacks, and the caller owns the device.
    GfxDevice* loose = StartGraphicsDevice(kGfxDeviceStartNotInstalled);
    ASSERT_NE(nullptr, loose);
    EXPECT_FALSE(HasGfxDevice());
    // Still 1 from the first start: making a device without installing it does not announce it.
    EXPECT_EQ(1, starts);
    // Installing hands the device over to the current-device slot, so TearDown releases it and the
    // test does not delete it.
    InstallGfxDevice(loose);
    EXPECT_EQ(loose, CurrentGfxDevice());
    // The callback refers to a counter that ends with this test, so it must not stay registered.
    GetEngineCallbackRegistry().beforeGraphicsDeviceCreated.Unregister(onStart);
}

TEST_F(GfxDeviceSetupTest, TheShellsRenderingAPIChoosesTheRenderer)
{
    struct Case
    {
        int32_t api;
        GfxDeviceRenderer renderer;
    };
    // Values 2, 3 and 4 each have a renderer. The rest tried here, on both sides of that range,
    // fall back to the null renderer instead of failing.
    for (const Case& c : {Case{2, GfxDeviceRenderer::OpenGLES20}, Case{3, GfxDeviceRenderer::OpenGLES3x}, Case{4, GfxDeviceRenderer::Metal},
                          Case{0, GfxDeviceRenderer::Null}, Case{1, GfxDeviceRenderer::Null}, Case{5, GfxDeviceRenderer::Null}})
        EXPECT_EQ(c.renderer, GetRendererForShellAPI(c.api)) << c.api;

    // Metal goes behind the client, whose real device is the Metal device on lavapipe (the
    // OpenGL ES device is started by the GLES device's own tests, on their EGL display).
    SetRenderingAPIFromShell(4);
    GfxDevice* metal = StartGraphicsDevice(0);
    ASSERT_NE(nullptr, metal);
    EXPECT_EQ(GfxDeviceRenderer::Metal, metal->GetRenderer());
    EXPECT_EQ(GfxDeviceRenderer::Metal, BackendGfxDevice()->GetRenderer());
    // Here the current device is the client in front of the real one. They are two objects, yet
    // both report Metal, so the renderer alone does not tell them apart.
    EXPECT_NE(metal, BackendGfxDevice());
    ReleaseGfxDevice();
    // The chosen API is kept apart from the device and outlives its release. Without this reset
    // the later tests that start a null device would get Metal.
    SetRenderingAPIFromShell(0);
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ(std::vector<std::string>{}, s_Errors);
}

TEST_F(GfxDeviceSetupTest, TheNullRendererDrawsNothingAndSkipsNoProgram)
{
    GfxDevice& device = *StartGraphicsDevice(0);
    EXPECT_EQ(GfxDeviceRenderer::Null, device.GetRenderer());
    EXPECT_EQ(GfxDeviceRenderer::Null, GetDeviceCapabilities().renderer);
    for (int32_t type = 0; type < 32; ++type)
        EXPECT_EQ(0, IsShaderProgramTypeSkipped(GpuProgramType(type))) << type;
    // Frame activity is not the same as being inside a frame: it is already true here, before
    // BeginFrame, while IsInsideFrame is still false just below.
    EXPECT_TRUE(device.IsFrameActive());
    EXPECT_TRUE(device.IsDeviceUsable());
    EXPECT_TRUE(device.TryRecoverDevice());
    EXPECT_FALSE(device.NeedsJobSync());
    EXPECT_NE(nullptr, GetNativeTextureMap());

    EXPECT_FALSE(device.IsInsideFrame());
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());
    device.PresentFrame();

    // Without buffers every drawing path gives up quietly.
    device.ImmediateStart(GfxPrimitiveType::Triangles, nullptr);
    device.ImmediateAddVertex(0, 0, 0);
    device.ImmediateFinish();
    // A refused chunk returns false and leaves the vertex pointer null, so callers have to check
    // the result before writing vertices.
    DynamicVBOChunkHandle chunk;
    EXPECT_FALSE(device.GetDynamicVBO().GetChunk(12, 3, 3, kPrimitiveTriangles, &chunk));
    EXPECT_EQ(nullptr, chunk.vertexPointer);
    device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
    // Attempts that drew nothing must not be counted as draw calls.
    EXPECT_EQ(0, device.GetStats().Counters().drawCalls);
    EXPECT_TRUE(s_Errors.empty());
}

TEST(GPURequirements, EachRendererAndLevelHasItsMinimumVersion)
{
    struct Case
    {
        GfxDeviceRenderer renderer;
        int32_t level;
        int32_t major;
        int32_t minor;
        const char* expected;
    };
    // The context level sets the minimum, not the renderer's name: OpenGLES20 at level 2 with
    // version 2.1 is still told that 3.0 is needed. Version 0.0 stands for no usable context and
    // gets its own message, and an accepted device gives an empty string.
    const Case cases[] = {
        {GfxDeviceRenderer::Null, 0, 0, 0, ""},
        {GfxDeviceRenderer::Metal, 2, 0, 0, ""},
        {GfxDeviceRenderer::OpenGLES3x, 2, 3, 0, ""},
        {GfxDeviceRenderer::OpenGLES3x, 2, 2, 0,
         "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.0"},
        {GfxDeviceRenderer::OpenGLES20, 2, 2, 1,
         "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.1"},
        {GfxDeviceRenderer::OpenGLES3x, 2, 0, 0, "Your GPU (Test GPU) or driver doesn't support OpenGL ES 3"},
        {GfxDeviceRenderer::OpenGLES3x, 3, 3, 0,
         "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {GfxDeviceRenderer::OpenGLES3x, 4, 3, 1, ""},
        {GfxDeviceRenderer::OpenGLES20, 1, 1, 9,
         "OpenGL ES 2.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {GfxDeviceRenderer::OpenGLES20, 1, 2, 0, ""},
        {GfxDeviceRenderer::OpenGLES3x, 7, 2, 0, ""},
        {GfxDeviceRenderer::OpenGLCore, 7, 3, 1,
         "OpenGL 3.2 is required. Your GPU (Test GPU) or OpenGL drivers only supports OpenGL 3.1"},
        {GfxDeviceRenderer::OpenGLCore, 7, 3, 2, ""},
    };
    // Major and minor are compared as a pair. 1.9 fails a minimum of 2.0 despite its larger minor
    // number, and for OpenGLCore 3.1 fails where 3.2 passes.
    for (const Case& c : cases)
    {
        DeviceCapabilities caps;
        caps.renderer = c.renderer;
        caps.rendererString = "Test GPU";
        caps.glContextLevel = c.level;
        caps.apiMajorVersion = c.major;
        caps.apiMinorVersion = c.minor;
        EXPECT_EQ(c.expected, CheckGPURequirements(caps)) << int32_t(c.renderer) << " level " << c.level << " " << c.major << "."
                                                          << c.minor;
    }
    // The capabilities in force when the test runs must also pass the check.
    EXPECT_EQ("", CheckGPURequirements(GetDeviceCapabilities()));
}

TEST(DeviceCapabilities, DefaultsWithoutADevice)
{
    const DeviceCapabilities caps;
    EXPECT_EQ(256, caps.maxTextureSize);
    EXPECT_EQ(20, caps.shaderLevel);
    EXPECT_EQ(2, caps.hardwareTier);
    EXPECT_EQ(16.0f, caps.videoMemoryMB);
    // Of the render texture formats, 7 and 9 alone are assumed to work before a device has been
    // asked.
    for (int32_t format = 0; format < kCapsRenderTextureFormatCount; ++format)
        EXPECT_EQ(format == 7 || format == 9, caps.renderTextureFormatSupported[format]) << format;
    // Runs one step past both ends of the table on purpose. The values -1 and
    // kCapsTextureFormatCount must be answered with false and not used as an index.
    for (int32_t format = -1; format <= kCapsTextureFormatCount; ++format)
        EXPECT_EQ(format >= 0 && format <= 21, caps.IsTextureFormatSupported(format)) << format;
    EXPECT_EQ(0xFFFFFFFFu, caps.msaaSampleMasks[48]);
    // With a device present the shared capabilities describe that device, so the default of 256
    // can be expected only without one.
    if (!HasGfxDevice())
    {
        EXPECT_EQ(256, GetDeviceCapabilities().maxTextureSize);
    }
}

// Counted by a callback without captures, hence the namespace scope. The test sets it to zero
// before its loop so that repeated runs start fresh.
int s_CapabilityCallbacks = 0;

TEST(DeviceCapabilities, DerivedDeferredLightingNeedsMemoryOrUnknownMemory)
{
    struct Case
    {
        int32_t memoryMB;
        int32_t shaderLevel;
        bool depthCube;
        bool expected;
    };
    // 449 MB is just too little and 450 just enough, while 0 means the amount is unknown and is
    // let through. The last two rows take away the shader level and the depth cube textures in
    // turn, and either loss is enough to refuse.
    const Case cases[] = {
        {449, 30, true, false}, {450, 30, true, true}, {0, 30, true, true},
        {0, 20, true, false},   {0, 30, false, false},
    };
    auto count = [] { ++s_CapabilityCallbacks; };
    GetEngineCallbackRegistry().initializedDeviceCapabilities.Register(count);
    s_CapabilityCallbacks = 0;
    for (const Case& c : cases)
    {
        DeviceCapabilities caps;
        // The depth format is granted in every row, so the outcome depends on the three varied
        // inputs.
        caps.renderTextureFormatSupported[kCapsRenderTextureFormatDepth] = true;
        caps.physicalMemoryMB = c.memoryMB;
        caps.shaderLevel = c.shaderLevel;
        caps.hasDepthCubeTextures = c.depthCube;
        // Set to true beforehand to show that InitializeDerived overwrites it with false and does
        // not merely leave a default.
        caps.supportsDeferredShading = true;
        caps.InitializeDerived();
        EXPECT_EQ(c.expected, caps.supportsDeferredLighting) << c.memoryMB << " " << c.shaderLevel;
        EXPECT_FALSE(caps.supportsDeferredShading);
    }
    GetEngineCallbackRegistry().initializedDeviceCapabilities.Unregister(count);
    // One notification for each of the five InitializeDerived calls, whether or not deferred
    // lighting was granted.
    EXPECT_EQ(5, s_CapabilityCallbacks);
    DeviceCapabilities caps;
    caps.rendererString = "GPU";
    caps.driverVersionString = "1.0";
    DestroyDeviceCapabilityStrings(caps);
    EXPECT_TRUE(caps.rendererString.empty());
    EXPECT_TRUE(caps.driverVersionString.empty());
}
}
