// The start's threading decision by switch, renderer, processor count and batch mode, and
// the real-device globals.
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// Every row goes through ChooseGfxDeviceStart, and both the mode and the two creation flags are
// compared. A row therefore fails if the mode and the flags disagree, even when the mode itself is
// right.
TEST(GfxDeviceSelection, TheThreadingModeFollowsSwitchesRendererProcessorsAndBatchMode)
{
    struct Case
    {
        const char* what;
        GfxThreadingOption option;
        GfxDeviceRenderer renderer;
        int32_t processors;
        bool interactive;
        GfxThreadingMode mode;
        // Has to be listed apart from the mode. Direct mode comes with the threaded flag for Metal
        // and OpenGL ES, but without it for the null renderer.
        bool threaded;
    };
    // Automatic Metal needs both a second processor and an interactive run: 2 CPUs give the
    // threaded mode, while 1 CPU, or 4 CPUs in batch mode, do not. Forcing multi-threading
    // overrides both conditions, yet OpenGL ES stays direct even then.
    const Case cases[] = {
        {"Metal, 2 CPUs, interactive", kGfxThreadingAutomatic, GfxDeviceRenderer::Metal, 2, true, kGfxThreadingModeThreaded, true},
        {"Metal, 1 CPU", kGfxThreadingAutomatic, GfxDeviceRenderer::Metal, 1, true, kGfxThreadingModeNonThreaded, false},
        {"Metal, batch mode", kGfxThreadingAutomatic, GfxDeviceRenderer::Metal, 4, false, kGfxThreadingModeNonThreaded, false},
        {"force-gfx-mt, Metal, 1 CPU", kGfxThreadingForceMultiThreaded, GfxDeviceRenderer::Metal, 1, true,
         kGfxThreadingModeThreaded, true},
        {"force-gfx-mt, Metal, batch mode", kGfxThreadingForceMultiThreaded, GfxDeviceRenderer::Metal, 8, false,
         kGfxThreadingModeThreaded, true},
        {"force-gfx-st, Metal, 8 CPUs", kGfxThreadingForceSingleThreaded, GfxDeviceRenderer::Metal, 8, true,
         kGfxThreadingModeNonThreaded, false},
        {"force-gfx-direct, Metal", kGfxThreadingForceDirect, GfxDeviceRenderer::Metal, 8, true, kGfxThreadingModeDirect, true},
        {"GL with force-gfx-mt", kGfxThreadingForceMultiThreaded, GfxDeviceRenderer::OpenGLES3x, 1, true, kGfxThreadingModeDirect,
         true},
        {"GL ES 2, automatic", kGfxThreadingAutomatic, GfxDeviceRenderer::OpenGLES20, 4, true, kGfxThreadingModeDirect, true},
        {"null renderer", kGfxThreadingAutomatic, GfxDeviceRenderer::Null, 1, false, kGfxThreadingModeDirect, false},
    };
    for (const Case& c : cases)
    {
        const GfxDeviceStartChoice choice = ChooseGfxDeviceStart(c.option, c.renderer, c.processors, c.interactive);
        EXPECT_EQ(c.mode, choice.mode) << c.what;
        EXPECT_EQ(c.threaded, (choice.creationFlags & kGfxCreateThreaded) != 0) << c.what;
        // The direct flag must be set exactly when the mode is direct, so this also catches a
        // stray flag on the threaded and non-threaded rows.
        EXPECT_EQ(c.mode == kGfxThreadingModeDirect, (choice.creationFlags & kGfxCreateDirect) != 0) << c.what;
    }
}

TEST(GfxDeviceSelection, TheRealDeviceHasAnOwnerThread)
{
    // Before this test makes a real device, the calling thread already counts as the owner.
    EXPECT_TRUE(IsBackendGfxDeviceThread());
    ReleaseBackendGfxDevice();
    // With no separate real device installed, BackendGfxDevice falls back to the current device,
    // whatever that is at this point. The same pointer must come back after the release at the
    // end.
    GfxDevice* current = CurrentGfxDevice();
    EXPECT_EQ(current, BackendGfxDevice());
    GfxDevice* real = CreateBackendGfxDevice(GfxDeviceRenderer::Null);
    ASSERT_NE(nullptr, real);
    InstallBackendGfxDevice(real);
    EXPECT_EQ(real, BackendGfxDevice());
    EXPECT_TRUE(IsBackendGfxDeviceThread());
    // Starts as true so that the false expected below can only have been written by the other
    // thread. The join makes that write visible here.
    bool otherIsOwner = true;
    std::thread([&] { otherIsOwner = IsBackendGfxDeviceThread(); }).join();
    EXPECT_FALSE(otherIsOwner);
    // Ownership follows the last claim. Once another thread has claimed the device, this thread is
    // no longer the owner, and it has to claim it back before it goes on.
    std::thread([] { ClaimBackendGfxDeviceThread(); }).join();
    EXPECT_FALSE(IsBackendGfxDeviceThread());
    ClaimBackendGfxDeviceThread();
    ReleaseBackendGfxDevice();
    EXPECT_EQ(current, BackendGfxDevice());
    EXPECT_TRUE(IsBackendGfxDeviceThread());
    // A renderer value that nothing can make a device for yields null, so callers have to check
    // the result.
    EXPECT_EQ(nullptr, CreateBackendGfxDevice(GfxDeviceRenderer(5)));
}

TEST(GfxDeviceSelection, ADirectStartReportsModeZero)
{
    // Set to another mode first, so that the direct mode read below must have been stored by the
    // device creation.
    SetGfxThreadingMode(kGfxThreadingModeThreaded);
    GfxDevice* device = CreateDeviceWithOptionalClient(GfxDeviceRenderer::Null, kGfxCreateDirect);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxThreadingModeDirect, GetGfxThreadingMode());
    VORNA_DELETE(device, kMemGfxDevice);
}
}

#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Lives at namespace scope because the hook lambdas capture nothing and still have to read and
// write it.
bool s_GraphicsJobs = false;

TEST(GfxDeviceSelection, ForceGfxJobsSetsTheSettingThatMakesWaitsFlushDeclarations)
{
    const GfxDevicePlayerSettingsHooks hooks = {[](bool enabled) { s_GraphicsJobs = enabled; }, [] { return s_GraphicsJobs; }};
    SetGfxDevicePlayerSettingsHooks(&hooks);
    s_GraphicsJobs = false;
    // Made while the setting is off and used again after it is turned on. The flush then appears
    // on the same object, so the setting is read at each wait and not stored at construction.
    RecordingGfxDevice recording;
    recording.WaitForPendingJobs();
    EXPECT_TRUE(recording.calls.empty());

    // ParseCommandLine replaces the process-wide arguments. The old ones are kept here and put
    // back right after the start, ahead of the assertion, so a failed start cannot leave the
    // test's switch behind.
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    // The switch is in capitals and must still be recognised.
    const char* arguments[] = {"player", "-FORCE-GFX-JOBS"};
    ParseCommandLine(2, arguments);
    // A device started without being installed belongs to the caller, which is why the test
    // deletes it itself.
    GfxDevice* device = StartGraphicsDevice(kGfxDeviceStartNotInstalled);
    ParseCommandLine(argc, argv);
    ASSERT_NE(nullptr, device);
    EXPECT_TRUE(s_GraphicsJobs);
    EXPECT_TRUE(IsGraphicsJobsEnabled());
    recording.WaitForPendingJobs();
    EXPECT_EQ(std::vector<std::string>{"FlushVertexDeclarations"}, recording.calls);
    VORNA_DELETE(device, kMemGfxDevice);
    SetGfxDevicePlayerSettingsHooks(nullptr);
    // Without hooks the setting reads as off, although s_GraphicsJobs is still true.
    EXPECT_FALSE(IsGraphicsJobsEnabled());
}
}

#include "Runtime/GfxDevice/GfxDeviceFactory.h"

namespace
{
// A renderer id no real back end serves, and a null device standing in for it.
constexpr GfxDeviceRenderer kStandInRenderer = GfxDeviceRenderer(99);

class StandInDevice : public GfxDeviceNull
{
public:
    StandInDevice() : GfxDeviceNull(kStandInRenderer) {}
};

// The start-up makes each renderer's device through the back end registered for it, and refuses
// an entry that could not make one.
TEST(GfxDeviceSelection, DevicesComeFromTheBackEndRegisteredForTheirRenderer)
{
    // An entry without its two functions is turned away at registration, so a lookup cannot hand
    // out a back end that has nothing to call.
    EXPECT_FALSE(RegisterGfxDeviceBackend({"incomplete", nullptr, nullptr}));
    EXPECT_EQ(nullptr, FindGfxDeviceBackend(GfxDeviceRenderer(98)));
    const GfxDeviceBackend standIn = {"stand-in", [](GfxDeviceRenderer renderer) { return renderer == kStandInRenderer; },
                                      [](GfxDeviceRenderer) -> GfxDevice* { return VORNA_NEW(StandInDevice, kMemGfxDevice)(); }};
    // Registered once per program: the table has no removal, and test runs repeat.
    static const bool s_Registered = RegisterGfxDeviceBackend(standIn);
    ASSERT_TRUE(s_Registered);
    GfxDevice* device = CreateBackendGfxDevice(kStandInRenderer);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kStandInRenderer, device->GetRenderer());
    VORNA_DELETE(device, kMemGfxDevice);
    // The program's own back ends registered themselves by being linked.
    ASSERT_NE(nullptr, FindGfxDeviceBackend(GfxDeviceRenderer::Null));
    EXPECT_STREQ("Null", FindGfxDeviceBackend(GfxDeviceRenderer::Null)->name);
    ASSERT_NE(nullptr, FindGfxDeviceBackend(GfxDeviceRenderer::OpenGLES3x));
    EXPECT_STREQ("OpenGL ES", FindGfxDeviceBackend(GfxDeviceRenderer::OpenGLES20)->name);
    ASSERT_NE(nullptr, FindGfxDeviceBackend(GfxDeviceRenderer::Metal));
    EXPECT_STREQ("Metal", FindGfxDeviceBackend(GfxDeviceRenderer::Metal)->name);
}
}
