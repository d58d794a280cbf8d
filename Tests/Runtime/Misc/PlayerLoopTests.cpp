// The frame: the order of every hook with its conditions, the re-entry guard, no allocation
// once warm, the target frame rate and the frame clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
// One list, expanded three times below with different X: into the Step values, their names and the
// installation in SetUp, so the three cannot drift apart. The order here is not the order of the
// calls: FrameStartB comes first here, but the frame runs FrameStartA before it. Each name must be
// a PlayerLoopHooks member that takes a function without arguments.
#define VORNA_PLAIN_HOOKS(X)                                                                                         \
    X(FrameStartB) X(FrameStartA) X(FrameStartC) X(CloudServicesFrameStart) X(FrameStartE) X(WebRequestFrameStart)  \
    X(CanvasEarlyUpdate) X(PhysicsTimeScaleZero) X(DirectorFrameBegin) X(DirectorFixedStep)                         \
    X(PhysicsFirstFixedStep) X(DirectorFixedStage0) X(AnimationFixedUpdate) X(FixedStepAfterAnimation)              \
    X(PhysicsFixedUpdate) X(Physics2DFixedUpdate) X(DirectorFixedStage1) X(PhysicsInterpolate)                      \
    X(Physics2DInterpolate) X(IMGUIInput) X(BeforeUpdate) X(WindUpdate) X(DirectorStage2) X(AfterUpdateCalls)       \
    X(DirectorStage3) X(AnimationUpdate) X(DirectorStage4) X(AfterNetworkUpdate) X(ParticlesBeginUpdate)            \
    X(CanvasLateUpdate) X(AfterInputUpdate) X(DirectorStage5) X(LegacyParticlesUpdate) X(PhysicsRenderFrameUpdate)  \
    X(ParticlesEndUpdate) X(RealtimeGIUpdate) X(DirectorStage6) X(BeforeJobKick) X(CanvasCameraScales)              \
    X(CanvasWillRenderAndBatch) X(CanvasPrepareForCameras) X(CanvasAddCameraCanvases) X(AfterLateUpdate)           \
    X(EndOfFrame) X(FrameEnd) X(TemporaryRenderTexturesUpdate) X(TextGeneratorCleanup)

// The values double as indices into kStepNames. The plain hooks come first, from the list, and the
// steps written by hand follow.
enum Step
{
#define VORNA_ENUM(name) k##name,
    VORNA_PLAIN_HOOKS(VORNA_ENUM)
#undef VORNA_ENUM
    kCanvasRenderOverlays,
    kIMGUIRender,
    kPresentBefore,
    kPresentAfter,
    kStorePreviousMatrices,
    kUpdateVisibilityHistory,
    kPrepareRenderersForFrame,
    kUpdateWithoutRendering,
    kRenderOffScreenCameras,
    kRenderCameras,
    kResetPendingNodes,
    kStepCount
};

// Indexed by Step. The names written by hand at the end must stay in the order of the enum's own
// tail: two swapped entries would still compile and report the wrong step.
const char* const kStepNames[] = {
#define VORNA_NAME(name) #name,
    VORNA_PLAIN_HOOKS(VORNA_NAME)
#undef VORNA_NAME
    "CanvasRenderOverlays", "IMGUIRender", "PresentBefore", "PresentAfter", "StorePreviousMatrices",
    "UpdateVisibilityHistory", "PrepareRenderersForFrame", "UpdateWithoutRendering", "RenderOffScreenCameras",
    "RenderCameras", "ResetPendingNodes"};

// Recorded without allocating, so the counting test can keep the recorder installed.
int s_Steps[4096];
int s_StepCount = 0;
void (*s_Reentry)() = nullptr;

void Record(int step)
{
    // Steps past the 4096th are dropped, so a runaway frame gives a cut-off recording instead of a
    // write past the array.
    if (s_StepCount < 4096)
        s_Steps[s_StepCount++] = step;
}

// The hook receives no argument that tells which one it is, so the step number is a template
// argument and every hook gets a function of its own.
template<int N>
void RecordHook()
{
    Record(N);
    // The step is recorded before the nested call, so anything an inner frame recorded would
    // appear right after BeforeUpdate.
    if (N == kBeforeUpdate && s_Reentry != nullptr)
        s_Reentry();
}

// Turns the numbers into names once the frame is over. The strings are allocated here, outside the
// frame, which is why the recorder itself stores only integers.
std::vector<std::string> Recorded()
{
    std::vector<std::string> names;
    for (int i = 0; i < s_StepCount; ++i)
        names.push_back(kStepNames[s_Steps[i]]);
    return names;
}

// The reading of the fake clock. It is a global because the clock function installed in SetUp
// captures nothing.
double s_Now = 0.0;

// Runs real frames against a clock the test moves by hand, with a recorder in the hooks. A test
// calls FrameAt and compares Recorded() with ExpectedFrame(); those that need another device
// release the one from SetUp and install their own.
class PlayerLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 100.0;
        // The fake clock goes in before the time manager, so that the manager never sees a reading
        // of the real one.
        SetPlatformClock([] { return s_Now; });
        m_Time = InstallTimeManagerForTests();
        ASSERT_NE(m_Time, nullptr);

        PlayerLoopHooks& hooks = GetPlayerLoopHooks();
// For FrameStartA this becomes hooks.FrameStartA = &RecordHook<kFrameStartA>.
#define VORNA_INSTALL(name) hooks.name = &RecordHook<k##name>;
        VORNA_PLAIN_HOOKS(VORNA_INSTALL)
#undef VORNA_INSTALL
        hooks.CanvasRenderOverlays = [](int display) { Record(display == 0 ? kCanvasRenderOverlays : kStepCount); };
        hooks.IMGUIRender = [](int display) { Record(display == 0 ? kIMGUIRender : kStepCount); };
        SetPresentCallback([](bool before) { Record(before ? kPresentBefore : kPresentAfter); });
        s_StepCount = 0;
        s_Reentry = nullptr;
        ASSERT_NE(nullptr, StartGraphicsDevice(0));
    }

    void TearDown() override
    {
        // The device goes first, while the hooks, the time manager and the fake clock are still in
        // place.
        ReleaseGfxDevice();
        GetPlayerLoopHooks() = PlayerLoopHooks{};
        GetPlayerLoopRenderSteps() = PlayerLoopRenderSteps{};
        SetPresentCallback(nullptr);
        // The slot is emptied before the manager is deleted, so the context does not keep a
        // pointer to a dead object.
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
    }

    // A frame at the clock reading; the recording holds only that frame.
    void FrameAt(double now, bool render = true)
    {
        s_Now = now;
        s_StepCount = 0;
        PlayerLoop(render);
    }

    TimeManager* m_Time = nullptr;
};

// The null device runs directly, so its frame is always active: a rendered frame is presented
// at its end, a frame that is not rendered never.
std::vector<std::string> ExpectedFrame(int fixedPasses, bool timeScaleZero, bool render, bool device = true)
{
    std::vector<std::string> order = {"FrameStartA", "FrameStartB", "FrameStartC", "CloudServicesFrameStart",
                                      "FrameStartE", "WebRequestFrameStart"};
    for (const char* name : {"TemporaryRenderTexturesUpdate", "TextGeneratorCleanup", "CanvasEarlyUpdate", "AfterInputUpdate"})
        order.push_back(name);
    if (timeScaleZero)
        order.push_back("PhysicsTimeScaleZero");
    order.push_back("DirectorFrameBegin");
    // Each pass repeats the whole group, but PhysicsFirstFixedStep belongs to pass 0 alone. Two
    // passes give 8 + 7 = 15 entries, no pass gives none.
    for (int pass = 0; pass < fixedPasses; ++pass)
    {
        order.push_back("DirectorFixedStep");
        if (pass == 0)
            order.push_back("PhysicsFirstFixedStep");
        for (const char* name : {"DirectorFixedStage0", "AnimationFixedUpdate", "FixedStepAfterAnimation",
                                 "PhysicsFixedUpdate", "Physics2DFixedUpdate", "DirectorFixedStage1"})
            order.push_back(name);
    }
    for (const char* name :
         {"PhysicsInterpolate", "Physics2DInterpolate", "IMGUIInput", "BeforeUpdate", "WindUpdate", "DirectorStage2",
          "AfterUpdateCalls", "DirectorStage3", "AnimationUpdate", "DirectorStage4", "AfterNetworkUpdate",
          "ParticlesBeginUpdate", "AfterLateUpdate", "DirectorStage5", "CanvasLateUpdate", "CanvasCameraScales",
          "CanvasWillRenderAndBatch", "LegacyParticlesUpdate"})
        order.push_back(name);
    // Drawing needs both a request to render and a usable device. EndOfFrame below depends on the
    // request alone, so a frame asked to render without a device still has it.
    const bool draws = render && device;
    if (draws)
        order.push_back("PhysicsRenderFrameUpdate");
    order.push_back("ParticlesEndUpdate");
    order.push_back("RealtimeGIUpdate");
    if (draws)
        order.push_back("DirectorStage6");
    order.push_back("BeforeJobKick");
    order.push_back("CanvasPrepareForCameras");
    order.push_back("CanvasAddCameraCanvases");
    if (draws)
        for (const char* name : {"CanvasRenderOverlays", "IMGUIRender"})
            order.push_back(name);
    if (render)
        order.push_back("EndOfFrame");
    if (draws)
        for (const char* name : {"PresentBefore", "PresentAfter"})
            order.push_back(name);
    order.push_back("FrameEnd");
    return order;
}

int CountOf(const std::vector<std::string>& names, const char* name)
{
    int count = 0;
    // Compares the text, since entry is a std::string, and adds the result as 0 or 1.
    for (const std::string& entry : names)
        count += entry == name;
    return count;
}

TEST_F(PlayerLoopTest, WholeFrameOrderWithFixedPasses)
{
    FrameAt(100.0);
    FrameAt(100.0);
    FrameAt(100.05);
    const std::vector<std::string> recorded = Recorded();
    // The number of passes is taken from the recording, as it depends on the fixed time step. At
    // least two are required: with a single one, a hook that runs once per frame would look the
    // same as one that runs once per pass.
    const int passes = CountOf(recorded, "DirectorFixedStep");
    EXPECT_GE(passes, 2);
    EXPECT_EQ(ExpectedFrame(passes, false, true), recorded);

    // Not rendering: no per-rendered-frame work, no draw, no present.
    FrameAt(100.05, false);
    EXPECT_EQ(ExpectedFrame(CountOf(Recorded(), "DirectorFixedStep"), false, false), Recorded());
    FrameAt(100.05, false);
    // The clock has not moved since the frame before, so here the count is not read back but must
    // be zero.
    EXPECT_EQ(ExpectedFrame(0, false, false), Recorded());
}

// The camera module's steps, each at its place in a rendered and in a skipped frame.
TEST_F(PlayerLoopTest, RenderStepsRunAtTheirPlaces)
{
    PlayerLoopRenderSteps& steps = GetPlayerLoopRenderSteps();
    steps.StorePreviousMatrices = &RecordHook<kStorePreviousMatrices>;
    steps.UpdateVisibilityHistory = &RecordHook<kUpdateVisibilityHistory>;
    steps.PrepareRenderersForFrame = &RecordHook<kPrepareRenderersForFrame>;
    // Installed although neither expected order below contains it: a call in either frame would
    // make the comparison fail.
    steps.UpdateWithoutRendering = &RecordHook<kUpdateWithoutRendering>;
    steps.RenderOffScreenCameras = &RecordHook<kRenderOffScreenCameras>;
    steps.RenderCameras = [](int display) { Record(display == 0 ? kRenderCameras : kStepCount); };
    steps.ResetPendingNodes = &RecordHook<kResetPendingNodes>;

    // Inserts before the first entry with the given name. Two inserts at the same anchor keep the
    // order of the calls: RenderOffScreenCameras, then RenderCameras, then CanvasRenderOverlays.
    auto insert = [](std::vector<std::string>& order, const char* before, const char* step) {
        order.insert(std::find(order.begin(), order.end(), before), step);
    };
    for (const bool render : {true, false})
    {
        FrameAt(render ? 100.0 : 100.02, render);
        const std::vector<std::string> recorded = Recorded();
        std::vector<std::string> expected = ExpectedFrame(CountOf(recorded, "DirectorFixedStep"), false, render);
        expected.insert(expected.begin(), "StorePreviousMatrices");
        // These three belong to rendered frames only. The steps inserted outside this block are
        // expected in the skipped frame too.
        if (render)
        {
            insert(expected, "TemporaryRenderTexturesUpdate", "UpdateVisibilityHistory");
            insert(expected, "CanvasRenderOverlays", "RenderOffScreenCameras");
            insert(expected, "CanvasRenderOverlays", "RenderCameras");
        }
        insert(expected, "RealtimeGIUpdate", "PrepareRenderersForFrame");
        insert(expected, "FrameEnd", "ResetPendingNodes");
        EXPECT_EQ(expected, recorded) << render;
    }
}

TEST_F(PlayerLoopTest, WithoutADeviceNothingIsDrawnOrPresentedButTheFrameRuns)
{
    ReleaseGfxDevice();
    FrameAt(100.0);
    FrameAt(100.0);
    EXPECT_EQ(ExpectedFrame(CountOf(Recorded(), "DirectorFixedStep"), false, true, false), Recorded());
    // Leaves a device in place again, as SetUp did, for TearDown to release.
    ASSERT_NE(nullptr, StartGraphicsDevice(0));
}

TEST_F(PlayerLoopTest, TheFrameLeavesTheDeviceOutsideAFrameWithTheGUIDrawnWithoutSRGB)
{
    // Static because the hook captures nothing, and true at first so that the check also fails
    // when the hook never runs.
    static bool s_SRGBDuringGUI = true;
    GetPlayerLoopHooks().IMGUIRender = [](int) { s_SRGBDuringGUI = CurrentGfxDevice()->GetSRGBWrite(); };
    GfxDevice& device = *CurrentGfxDevice();
    // Both states are set to the opposite of what the frame has to use or leave: sRGB writing must
    // be off during the GUI and on again afterwards, the flip must be gone.
    device.SetSRGBWrite(true);
    device.SetProjectionFlipY(true);
    FrameAt(100.0);
    EXPECT_FALSE(s_SRGBDuringGUI);
    EXPECT_TRUE(device.GetSRGBWrite());
    EXPECT_FALSE(device.IsInsideFrame());
    EXPECT_FALSE(device.GetProjectionFlipY());
}

TEST_F(PlayerLoopTest, NoDueFixedStepRunsNoFirstFixedStep)
{
    FrameAt(100.0);
    FrameAt(100.05);
    // The frame before ran the steps that were due and no time has passed since, so this one has
    // no pass and therefore no first pass.
    FrameAt(100.05);
    EXPECT_EQ(0, CountOf(Recorded(), "DirectorFixedStep"));
    EXPECT_EQ(0, CountOf(Recorded(), "PhysicsFirstFixedStep"));
}

TEST_F(PlayerLoopTest, TimeScaleAtMostOneMillionthCallsTheZeroHook)
{
    struct Case
    {
        float scale;
        int calls;
    };
    // The limit itself still counts as zero: 1e-6 calls the hook, 2e-6 does not.
    for (const Case& c : {Case{0.0f, 1}, Case{-1e-6f, 1}, Case{1e-6f, 1}, Case{0.000002f, 0}, Case{1.0f, 0}})
    {
        m_Time->SetTimeScale(c.scale);
        FrameAt(s_Now + 0.01);
        EXPECT_EQ(c.calls, CountOf(Recorded(), "PhysicsTimeScaleZero")) << c.scale;
    }
}

std::vector<std::string> s_Messages;

void RecordMessage(const char* message, const char*, LogType, bool)
{
    s_Messages.push_back(message);
}

// A device that can be lost, and brought back by a recovery when allowed.
class LosableDevice : public GfxDeviceNull
{
public:
    void PresentToScreen() override { ++m_Presents; }
    bool IsDeviceUsable() const override { return m_Usable; }
    bool TryRecoverDevice() override
    {
        ++m_Recoveries;
        // An attempt succeeds only when the test allows it. It is counted either way.
        m_Usable = m_Recoverable;
        return m_Usable;
    }
    bool m_Usable = false;
    bool m_Recoverable = false;
    int m_Recoveries = 0;
    int m_Presents = 0;
};

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheDrawingButNotTheRestOfTheFrame)
{
    ReleaseGfxDevice();
    LosableDevice* device = VORNA_NEW(LosableDevice, kMemGfxDevice)();
    InstallGfxDevice(device);
    // This frame runs before the message callback is registered, so only the next one's message is
    // compared. Its present and its recovery attempt still count in the totals below.
    FrameAt(100.0);
    s_Messages.clear();
    RegisterLogMessageCallback(&RecordMessage);
    FrameAt(100.0);
    UnregisterLogMessageCallback(&RecordMessage);
    EXPECT_EQ(std::vector<std::string>{"Skipped rendering frame because GfxDevice is in invalid state (device lost)"},
              s_Messages);
    // Nothing usable: no per-rendered-frame work and no drawing, but the end of the frame and
    // its present still happen.
    std::vector<std::string> expected = ExpectedFrame(CountOf(Recorded(), "DirectorFixedStep"), false, true, false);
    // The position before the last entry is the one before FrameEnd, which gives EndOfFrame,
    // PresentBefore, PresentAfter, FrameEnd.
    expected.insert(expected.end() - 1, {"PresentBefore", "PresentAfter"});
    EXPECT_EQ(expected, Recorded());
    EXPECT_EQ(2, device->m_Presents);

    // A recovery that succeeds lets the frame draw.
    device->m_Recoverable = true;
    FrameAt(100.0);
    EXPECT_TRUE(device->IsDeviceUsable());
    // One attempt in each of the three frames: two refused, the last one successful.
    EXPECT_EQ(3, device->m_Recoveries);
    EXPECT_EQ(1, CountOf(Recorded(), "IMGUIRender"));
}

TEST_F(PlayerLoopTest, ReentryIsRefusedOnceAndOnlyTheOuterCallClearsTheGuard)
{
    static bool s_InsideAfterInnerCall = false;
    auto reentry = [] {
        // Cleared before the nested call, so an inner frame that did reach BeforeUpdate could not
        // nest again without end.
        s_Reentry = nullptr;
        PlayerLoop(true);
        s_InsideAfterInnerCall = IsInsidePlayerLoop();
    };
    FrameAt(100.0);
    FrameAt(100.0);
    s_Messages.clear();
    RegisterLogMessageCallback(&RecordMessage);
    s_Reentry = reentry;
    FrameAt(100.0);
    UnregisterLogMessageCallback(&RecordMessage);

    ASSERT_EQ(1u, s_Messages.size());
    EXPECT_EQ("An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
              "Please contact Customer Support with a sample project so that we can reproduce the problem and "
              "troubleshoot it.",
              s_Messages[0]);
    // Read after the inner call returned but while the outer frame was still running: false would
    // mean that the refused call had cleared the outer one's guard.
    EXPECT_TRUE(s_InsideAfterInnerCall);
    EXPECT_FALSE(IsInsidePlayerLoop());
    // The outer frame went on to its end, and the inner call ran no step of its own.
    EXPECT_EQ(ExpectedFrame(CountOf(Recorded(), "DirectorFixedStep"), false, true), Recorded());
}

TEST_F(PlayerLoopTest, WarmFramesAllocateNothing)
{
    for (int frame = 0; frame < 10; ++frame)
        FrameAt(100.0 + frame * 0.03);
    // The first frame may have started the background workers: let their start-up settle.
    const LiveHeap before = ReadSettledLiveHeap();
    for (int frame = 10; frame < 200; ++frame)
    {
        // The clock goes on from the warm-up in the same steps of 0.03, over 190 frames.
        // Recorded() is not called between the two readings because it allocates.
        s_Now = 100.0 + frame * 0.03;
        s_StepCount = 0;
        PlayerLoop(true);
    }
    const LiveHeap after = ReadLiveHeap();
    EXPECT_EQ(before.totalAllocations, after.totalAllocations);
    EXPECT_EQ(before.allocations, after.allocations);
    EXPECT_EQ(before.bytes, after.bytes);
}

int s_NotifiedRate = 0;
int s_Notifications = 0;

TEST(PlayerLoopFrameRate, TargetIsStoredAndTheShellAlwaysTold)
{
    EXPECT_EQ(-1, GetTargetFrameRate());
    SetFramerateChangeCallback([](int rate) {
        s_NotifiedRate = rate;
        ++s_Notifications;
    });
    // Negative rates and zero are stored and passed on as they are, without clamping.
    for (int rate : {30, -7, 0, 30})
    {
        const int before = s_Notifications;
        SetTargetFrameRate(rate);
        EXPECT_EQ(rate, GetTargetFrameRate());
        EXPECT_EQ(rate, s_NotifiedRate);
        EXPECT_EQ(before + 1, s_Notifications);
    }
    // The callback is removed before the target goes back to -1, the value this test expects to
    // find at its start.
    SetFramerateChangeCallback(nullptr);
    SetTargetFrameRate(-1);
}
}

namespace
{
// Counts the per-frame dynamic-VBO resets and the frame numbers they carry.
class FrameResetDevice : public GfxDeviceNull
{
public:
    void ResetDynamicVBOForFrame(uint32_t frameNumber) override
    {
        m_Frames.push_back(frameNumber);
        GfxDeviceNull::ResetDynamicVBOForFrame(frameNumber);
    }
    std::vector<uint32_t> m_Frames;
};

TEST_F(PlayerLoopTest, EveryFrameEndsTheDynamicVBOFrameItDrewIn)
{
    ReleaseGfxDevice();
    FrameResetDevice* device = VORNA_NEW(FrameResetDevice, kMemGfxDevice)();
    InstallGfxDevice(device);
    // Read here rather than assumed, since frames of earlier tests may have advanced the number.
    const uint32_t first = DynamicVBO::GetFrameNumber();
    FrameAt(100.0);
    FrameAt(100.1, false);
    // The reset carries the number of the frame that is ending, and a frame that is not rendered
    // counts as well. Starting from 5, the device is told 5 and 6, and the number is 7 afterwards.
    EXPECT_EQ((std::vector<uint32_t>{first, first + 1}), device->m_Frames);
    EXPECT_EQ(first + 2, DynamicVBO::GetFrameNumber());
}
}
