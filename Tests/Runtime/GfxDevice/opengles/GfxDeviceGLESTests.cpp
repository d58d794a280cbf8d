// The GLES device on llvmpipe: creation per renderer, the capability and creation lines, the
// capabilities Mesa's software driver has, the refusal to start without a current context or
// a core function, and capability detection driven by injected driver strings.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// The expected numbers are those of Mesa's llvmpipe, so the same test on another driver would fail
// without the device having changed. The console text checked first was collected while the
// fixture's device was created; everything after it is read from the live device and from the GLES
// capabilities shared through GetCapsGLES.
TEST_F(GLESDeviceTest, OnLlvmpipeTheDevicePrintsTheDriverAndCreationLinesAndDetectsItsCapabilities)
{
    const std::string& console = glestest::Console();
    EXPECT_NE(std::string::npos, console.find("Renderer: llvmpipe")) << console;
    EXPECT_NE(std::string::npos, console.find("Vendor:   Mesa")) << console;
    EXPECT_NE(std::string::npos, console.find("Version:  OpenGL ES 3.2 Mesa")) << console;
    // The newline pins the whole value: a major version printed as 32 or 3.2 would not match.
    EXPECT_NE(std::string::npos, console.find("GLES:     3\n")) << console;
    EXPECT_NE(std::string::npos, console.find(" GL_KHR_debug")) << console;
    // Two versions stand in this line and may differ: 3.2 is what the driver offers, 3.0 the level
    // the device settled on. The level is the one that GetBackendValue(0) and contextLevel answer
    // below.
    EXPECT_NE(std::string::npos, console.find("OPENGL LOG: Creating OpenGL ES 3.2 graphics device ; Context level  "
                                              "<OpenGL ES 3.0> ; Context handle 1\n"))
        << console;

    const DeviceCapabilities& caps = Device().GetCapabilities();
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    EXPECT_EQ(GfxDeviceRenderer::OpenGLES3x, Device().GetRenderer());
    EXPECT_EQ(kGLES30, Device().GetBackendValue(0));
    EXPECT_EQ(kGLES30, g.contextLevel);
    EXPECT_EQ(11, g.maxVertexAttributes);
    EXPECT_EQ(32, caps.maxTextureUnits);
    EXPECT_EQ(4, g.maxSamples);
    EXPECT_EQ(40, caps.shaderLevel);
    EXPECT_EQ(1, g.shaderRendererTagCount);
    EXPECT_STREQ("gles3 ", g.shaderRendererTags[0]);
    EXPECT_TRUE(caps.supportsShadows);
    EXPECT_TRUE(caps.nativeShadowMapFormat);
    EXPECT_TRUE(caps.renderTextureFormatSupported[3]);
    EXPECT_FALSE(caps.supportsComputeShaders);
    // Depth cubes and sampleable depth buffers are core at ES 3: the light pre-pass path stays on.
    EXPECT_TRUE(caps.hasDepthCubeTextures);
    EXPECT_TRUE(caps.hasSampleableDepthBuffer);
    // InitializeDerived writes into the object it is called on, so it runs on a copy and the
    // device's own capabilities stay as detected.
    DeviceCapabilities derived = caps;
    derived.InitializeDerived();
    EXPECT_TRUE(derived.supportsDeferredLighting);
    EXPECT_FALSE(derived.supportsDeferredShading);
    EXPECT_EQ(1, caps.hardwareTier);
    EXPECT_EQ(0x86, caps.defaultVertexChannelMask);
    // This flag does not tell one vendor from another: the detection cases below expect it to be
    // set for each renderer string they inject, as it is here for llvmpipe.
    EXPECT_TRUE(g.isPowerVR);
    EXPECT_FALSE(g.isMali);
    EXPECT_EQ(0, strncmp(caps.driverVersionString.c_str(), "Mesa ", 5)) << caps.driverVersionString.c_str();
    // Proved by a real framebuffer: 8-bit colour, half and float colour buffers.
    EXPECT_TRUE(caps.renderTextureFormatSupported[0]);
    EXPECT_TRUE(caps.renderTextureFormatSupported[2]);
    EXPECT_TRUE(caps.renderTextureFormatSupported[11]);
    EXPECT_TRUE(caps.renderTextureFormatSupported[4]);
    EXPECT_EQ(GfxRenderTextureFormat::ARGBHalf, Device().GetDefaultHDRRenderTextureFormat());
    EXPECT_TRUE(caps.textureFormatSupported[10]);
    EXPECT_TRUE(caps.textureFormatSupported[41]);
    EXPECT_FALSE(caps.textureFormatSupported[2]);
    EXPECT_EQ(2, g.bufferUploadTarget);
    // The setter stands between two reads to show that the request does not stick on this device:
    // the getter answers false before and after it.
    EXPECT_FALSE(Device().GetSRGBWrite());
    Device().SetSRGBWrite(true);
    EXPECT_FALSE(Device().GetSRGBWrite());
    EXPECT_FALSE(Device().GetWireframe());
    EXPECT_TRUE(Device().IsFrameActive());
    EXPECT_TRUE(Device().IsDeviceUsable());
    EXPECT_EQ(0, Device().GetReservedValue());
    EXPECT_EQ(0, Device().SetActiveDisplay(3));
}

// Runs on the context fixture, not the device fixture, because it creates and destroys a device of
// its own for each row on the one current context.
TEST_F(GLESContextTest, EachGLRendererGetsItsLevelAndReportsItsCode)
{
    // The creation text is a fragment looked up in the console, so a row may give just the part it
    // cares about, as the third row gives the level alone.
    struct Case
    {
        GfxDeviceRenderer renderer;
        int32_t shellAPI;
        int32_t level;
        const char* creation;
    };
    const Case cases[] = {
        {GfxDeviceRenderer::OpenGLES20, 2, kGLES20, "Creating OpenGL ES 2.0 graphics device ; Context level  <OpenGL ES 2.0>"},
        {GfxDeviceRenderer::OpenGLES3x, 3, kGLES30, "Creating OpenGL ES 3.2 graphics device ; Context level  <OpenGL ES 3.0>"},
        // Without the shell's code the ES 3 device asks for 3.1 with the extension pack.
        {GfxDeviceRenderer::OpenGLES3x, 0, kGLES31AEP, "Context level  <OpenGL ES 3.1 AEP>"},
        // A desktop request on the ES driver is lowered to what its version allows.
        {GfxDeviceRenderer::OpenGLCore, 3, kGL32, "Creating OpenGL 3.2 graphics device ; Context level  <OpenGL 3.2>"},
    };
    for (const Case& c : cases)
    {
        GfxDevice* device = glestest::CreateDevice(c.renderer, c.shellAPI);
        // A null device ends the test here, since the next lines dereference it. The checks after
        // it are EXPECTs, so a mismatch still reaches DestroyDevice and the next row starts
        // without a leftover device.
        ASSERT_NE(nullptr, device) << int32_t(c.renderer);
        EXPECT_EQ(c.renderer, device->GetRenderer());
        EXPECT_EQ(c.renderer, GfxDeviceEventCallbacks::GetRenderer());
        EXPECT_EQ(c.level, device->GetBackendValue(0)) << int32_t(c.renderer);
        EXPECT_NE(std::string::npos, glestest::Console().find(c.creation)) << glestest::Console();
        // Depth cube faces render from ES 3 on; ES 2 needs the extension.
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // glGetString answers null when the query is refused, and strstr must not be given null,
        // so the pointer is tested first.
        const bool cubeExtension = extensions != nullptr && std::strstr(extensions, "GL_OES_depth_texture_cube_map") != nullptr;
        // For the ES 2.0 row the left side is false and the extension alone decides; for the ES 3
        // and desktop rows it is true whatever the extension string holds.
        EXPECT_EQ(c.level != kGLES20 || cubeExtension, device->GetCapabilities().hasDepthCubeTextures) << int32_t(c.renderer);
        glestest::DestroyDevice(device);
        // The desktop level's state reset names capabilities the ES driver refuses.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
}

TEST_F(GLESContextTest, WithoutACurrentContextTheDeviceRefusesToStart)
{
    // The main thread holds the context, so no other thread can make it current.
    GfxDevice* device = reinterpret_cast<GfxDevice*>(1);
    // The pointer starts as the non-null value 1, so the null seen afterwards must have been
    // written by the thread. The join comes before the check because it orders that write before
    // the read.
    std::thread other([&device]() { device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, 3); });
    other.join();
    EXPECT_EQ(nullptr, device);
    // The refused start must not leave an entry table registered as current, or later code would
    // take it for a running device.
    EXPECT_EQ(nullptr, GLES::GetCurrentApi());
}

TEST_F(GLESContextTest, AMissingCoreFunctionOfTheLevelIsNamed)
{
    ApiGLES api;
    // The table is checked complete once before entries are taken out, so a name reported further
    // down can only come from the entry the test has cleared.
    api.LoadEntryPoints(kGLES30);
    EXPECT_EQ(nullptr, api.FindMissingCoreFunction(kGLES30));
    api.glFenceSync = nullptr;
    EXPECT_STREQ("glFenceSync", api.FindMissingCoreFunction(kGLES30));
    // ES 2.0 does not need it.
    EXPECT_EQ(nullptr, api.FindMissingCoreFunction(kGLES20));
    // glFenceSync is still null at this point. Asking for ES 2.0 names glClear all the same,
    // because the fence is not among the functions that level needs.
    api.glClear = nullptr;
    EXPECT_STREQ("glClear", api.FindMissingCoreFunction(kGLES20));
}

// Driver answers injected through the entry table.
const char* s_InjectedVendor = "";
const char* s_InjectedRenderer = "";
const char* s_InjectedVersion = "";
// Version 3.2 and four samples are the resting values. Detect sets the strings on each call but
// not these three numbers, so a test changes them before it calls Detect and the fixture's
// TearDown puts them back.
GLint s_InjectedMajor = 3;
GLint s_InjectedMinor = 2;
GLint s_InjectedSamples = 4;
// Counts the version numbers asked for since the last Detect, which zeroes it; the major and the
// minor query each add one.
int s_VersionQueries = 0;
// Filled by Detect from the freshly loaded table. InjectedGetIntegerv calls through it, so it must
// be set before that function is reached.
decltype(&::glGetIntegerv) s_RealGetIntegerv = nullptr;

// Answers the three identity strings and passes other names to the driver. A case that pretends to
// be an Adreno or a Mali is therefore still judged on llvmpipe's real extensions.
const GLubyte* InjectedGetString(GLenum name)
{
    switch (name)
    {
        case GL_VENDOR: return (const GLubyte*)s_InjectedVendor;
        case GL_RENDERER: return (const GLubyte*)s_InjectedRenderer;
        case GL_VERSION: return (const GLubyte*)s_InjectedVersion;
        default: return glGetString(name);
    }
}

// Replaces the version numbers and the sample count; all other limits are the real driver's. A
// level above what the driver has may then lead to queries it refuses, which leave GL errors
// behind.
void InjectedGetIntegerv(GLenum name, GLint* value)
{
    if (name == GL_MAJOR_VERSION || name == GL_MINOR_VERSION)
    {
        ++s_VersionQueries;
        *value = name == GL_MAJOR_VERSION ? s_InjectedMajor : s_InjectedMinor;
        return;
    }
    if (name == GL_MAX_SAMPLES)
    {
        *value = s_InjectedSamples;
        return;
    }
    // This has to be the saved pointer: the table's own glGetIntegerv now points at this function,
    // and calling that would recurse without end.
    s_RealGetIntegerv(name, value);
}

// Holds copies, because the GLES capabilities live in one shared object that the next detection
// overwrites. A test can so keep two results side by side, as the clamped case does.
struct DetectionResult
{
    DeviceCapabilities caps;
    DeviceCapabilitiesGLES g;
    ContextLevel level;
};

// Runs the capability detection once with the given driver strings on a local entry table. The
// table goes away on return, so the injected functions reach no other test; the shared GLES
// capabilities do stay filled.
DetectionResult Detect(ContextLevel requested, const char* vendor, const char* renderer, const char* version)
{
    s_InjectedVendor = vendor;
    s_InjectedRenderer = renderer;
    s_InjectedVersion = version;
    s_VersionQueries = 0;
    ApiGLES api;
    // Loading comes before the injection, since it fills the table and would put the real
    // functions back over the injected ones.
    api.LoadEntryPoints(requested);
    s_RealGetIntegerv = api.glGetIntegerv;
    api.glGetString = &InjectedGetString;
    api.glGetIntegerv = &InjectedGetIntegerv;
    DetectionResult result;
    // The level goes in as the request and comes out as what detection resolved it to: kGLES31 on
    // a driver claiming 3.0 returns as kGLES30.
    result.level = requested;
    SetPrintConsoleHook(&glestest::CaptureConsole);
    GLES::InitCapsGLES(api, result.caps, result.level);
    SetPrintConsoleHook(nullptr);
    result.g = GLES::GetCapsGLES();
    return result;
}

class GLESCapsDetectionTest : public GLESContextTest
{
protected:
    void TearDown() override
    {
        // The tests leave their last numbers behind, 3.3 after the level table and zero samples
        // after the multisampling case, and the next Detect would take them for the driver's
        // answers.
        s_InjectedMajor = 3;
        s_InjectedMinor = 2;
        s_InjectedSamples = 4;
        // Drops the pretended vendor's workarounds from the shared capabilities, so that they do
        // not steer a later test in the same process.
        GLES::GetCapsGLES().Clear();
        // Detection checks no GL error by design; queries for a level the driver was made to
        // claim are refused by the real one.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
};

TEST_F(GLESCapsDetectionTest, TheRendererAndVendorStringsChooseTheWorkarounds)
{
    struct Case
    {
        const char* vendor;
        const char* renderer;
        bool mali, adreno, amd, intel, vivante;
    };
    const Case cases[] = {
        {"Imagination", "PowerVR Rogue GE8320", false, false, false, false, false},
        {"ARM", "Mali-G76", true, false, false, false, false},
        {"Qualcomm", "Adreno (TM) 640", false, true, false, false, false},
        {"ATI Technologies", "ATI Radeon", false, false, true, false, false},
        {"Intel", "Intel(R) HD Graphics", false, false, false, true, false},
        {"Vivante Corporation", "GC7000", false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        // The version string and the level are the same for all rows, so a flag that differs
        // between rows comes from the vendor and renderer strings.
        const DetectionResult r = Detect(kGLES30, c.vendor, c.renderer, "OpenGL ES 3.2 driver");
        EXPECT_TRUE(r.g.isPowerVR) << c.renderer;
        EXPECT_EQ(c.mali, r.g.isMali) << c.renderer;
        EXPECT_EQ(c.mali, r.g.isMaliBufferBinding) << c.renderer;
        EXPECT_EQ(c.adreno, r.g.isAdreno) << c.renderer;
        EXPECT_EQ(c.adreno, r.g.invalidateOnFramebufferPrepare) << c.renderer;
        EXPECT_EQ(c.amd, r.g.isAMD) << c.renderer;
        EXPECT_EQ(c.intel, r.g.isIntel) << c.renderer;
        EXPECT_EQ(c.vivante, r.g.isVivante) << c.renderer;
        // The level alone would give array textures at ES 3.0; the Vivante row shows the renderer
        // overriding it, with !true expecting false.
        EXPECT_EQ(!c.vivante, r.caps.supports2DArrayTextures) << c.renderer;
        EXPECT_TRUE(r.g.clearOnFramebufferPrepare);
        // llvmpipe lists the disjoint timer; Adreno's is never trusted.
        EXPECT_EQ(!c.adreno, r.g.hasDisjointTimerQuery) << c.renderer;
        // ETC2 and EAC are core at ES 3.0 but kept off AMD.
        EXPECT_EQ(!c.amd, r.caps.textureFormatSupported[45]) << c.renderer;
    }
}

TEST_F(GLESCapsDetectionTest, TheVersionStringGivesTheESVersionAndTheDriverText)
{
    struct Case
    {
        const char* version;
        int32_t glesMajor;
        const char* driver;
        const char* deviceVersion;
    };
    const Case cases[] = {
        {"OpenGL ES 3.0 V@415.0 (GIT@abc, I3a) (Date:04/20/19)", 3, "V@415.0 (GIT@abc, I3a) (Date:04/20/19)",
         "OpenGL ES 3.0 V@415.0 (GIT@abc, I3a) (Date:04/20/19)"},
        {"OpenGL ES 2.0", 2, "n/a", "OpenGL ES 2.0"},
        {"3.0 Mesa 22.3.6", 0, "n/a", "OpenGL 3.0 Mesa 22.3.6"},
        {"", 0, "n/a", "OpenGL "},
    };
    for (const Case& c : cases)
    {
        // The injected GL_MAJOR_VERSION stays 3 throughout, yet the second row expects 2:
        // glesMajorVersion is read from the text, not from the integer query. Text without the
        // "OpenGL ES " prefix, such as "3.0 Mesa 22.3.6", gives 0, the driver text "n/a" and a
        // device version with "OpenGL " put in front.
        const DetectionResult r = Detect(kGLES30, "Mesa", "llvmpipe", c.version);
        EXPECT_EQ(c.glesMajor, r.g.glesMajorVersion) << c.version;
        EXPECT_STREQ(c.driver, r.caps.driverVersionString.c_str()) << c.version;
        EXPECT_STREQ(c.deviceVersion, r.caps.fixedVersionString.c_str()) << c.version;
        EXPECT_STREQ(c.version, r.caps.versionString.c_str());
    }
}

TEST_F(GLESCapsDetectionTest, TheLevelIsOnlyEverLowered)
{
    // Each row pairs a request with the version the driver claims. A request for 4.5 on a 4.1
    // driver ends at kGL41 with shader level 41, while a request for ES 2.0 on a 3.2 driver stays
    // at ES 2.0.
    struct Case
    {
        ContextLevel requested;
        GLint major, minor;
        ContextLevel resolved;
        int32_t shaderLevel;
        bool queried;
        // Depth comparison is core from ES 3.0; at ES 2.0 only the extension (Mesa lists none) gives it.
        bool shadows;
    };
    const Case cases[] = {
        {kGLES30, 3, 2, kGLES30, 40, true, true},
        {kGLES31AEP, 3, 2, kGLES31AEP, 50, true, true},
        {kGLES30, 2, 0, kGLES20, 30, true, false},
        {kGLES31, 3, 0, kGLES30, 40, true, true},
        {kGLES20, 3, 2, kGLES20, 30, false, false},
        {kGL45, 4, 1, kGL41, 41, true, true},
        {kGL45, 3, 3, kGL33, 40, true, true},
    };
    for (const Case& c : cases)
    {
        s_InjectedMajor = c.major;
        s_InjectedMinor = c.minor;
        const DetectionResult r = Detect(c.requested, "Mesa", "llvmpipe", "OpenGL ES 3.2 Mesa");
        EXPECT_EQ(c.resolved, r.level) << c.requested << " " << c.major << "." << c.minor;
        EXPECT_EQ(c.resolved, r.g.contextLevel);
        EXPECT_EQ(c.shaderLevel, r.caps.shaderLevel) << c.requested;
        // ES 2.0 has no GL_MAJOR_VERSION query, so a request for that level must settle without
        // asking; the counter shows whether it did.
        EXPECT_EQ(c.queried, s_VersionQueries > 0) << c.requested;
        EXPECT_EQ(c.shadows, r.caps.supportsShadows) << c.requested;
        EXPECT_EQ(c.shadows, r.caps.nativeShadowMapFormat) << c.requested;
        if (!c.queried)
        {
            // The injected major is 3 in this row, so the 2 can only have been filled in from the
            // requested level.
            EXPECT_EQ(2, r.g.glMajorVersion);
        }
    }
}

TEST_F(GLESCapsDetectionTest, ForceClampedIgnoresTheExtensionsOfClampedRules)
{
    // The open detection runs before the switch is on the command line. Both calls get the same
    // strings, so what differs between the two results is due to the switch.
    const DetectionResult open = Detect(kGLES30, "Mesa", "llvmpipe", "OpenGL ES 3.2 Mesa");
    ScopedGLESTestCommandLine commandLine({"test", "-force-clamped"});
    const DetectionResult clamped = Detect(kGLES30, "Mesa", "llvmpipe", "OpenGL ES 3.2 Mesa");
    EXPECT_TRUE(clamped.g.isClamped);
    EXPECT_FALSE(clamped.caps.supportsComputeShaders);
    EXPECT_FALSE(clamped.caps.supportsMultisampledRenderToTexture);
    EXPECT_TRUE(open.caps.textureFormatSupported[10]);
    EXPECT_FALSE(clamped.caps.textureFormatSupported[10]);
    EXPECT_FALSE(clamped.caps.textureFormatSupported[30]);
    EXPECT_FALSE(clamped.caps.textureFormatSupported[35]);
    EXPECT_TRUE(open.caps.textureFormatSupported[48]);
    EXPECT_FALSE(clamped.caps.textureFormatSupported[48]);
    EXPECT_TRUE(clamped.caps.textureFormatSupported[41]);
    // Compared with the open result and not with a constant: shadows are core at ES 3.0, so
    // clamping the extensions must leave them as they were.
    EXPECT_EQ(open.caps.supportsShadows, clamped.caps.supportsShadows);
    EXPECT_EQ(1, clamped.caps.maxAnisotropyLevel);
    // Shows that the driver does offer anisotropy, so the 1 above is the work of the clamp and not
    // a limit of llvmpipe.
    EXPECT_GT(open.caps.maxAnisotropyLevel, 1);
    // Asked while the clamped command line and capabilities are in force, which is why the name
    // carries the suffix. The device test above sees the same level printed without it.
    EXPECT_STREQ(" <OpenGL ES 3.0 (no extensions)>", GLES::GetContextLevelName(kGLES30));
}

TEST_F(GLESCapsDetectionTest, ADriverWithoutSamplesHasNoMultisampling)
{
    // A driver answer of 0 must come out as maxSamples 1, one sample a pixel, and switch off all
    // three multisampling capabilities, the render-to-texture one included.
    s_InjectedSamples = 0;
    const DetectionResult r = Detect(kGLES30, "Mesa", "llvmpipe", "OpenGL ES 3.2 Mesa");
    EXPECT_EQ(1, r.g.maxSamples);
    EXPECT_FALSE(r.caps.supportsMultisampleRenderbuffers);
    EXPECT_FALSE(r.caps.supportsMultisampledRenderToTexture);
    EXPECT_FALSE(r.caps.supportsMSAA);
}
}
