// The screen recorder over the local recording plug-in: the record button's placement, the
// settings handed over at awake, and the recording states driven by the plug-in's answers, which
// come through the plug-in message queue to the recorder's renamed object on a later frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Flow/ScreenRecorder.h"
#include "Game/GameNames.h"
#include "Platform/GameServices/ReplayKitPlugin.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/GameScripts/ScriptMessageQueue.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/ScriptedGameEnvironment.h"

namespace recordertest
{
// Drives a ScreenRecorder component against a simulated plug-in and checks both ends: the state
// the plug-in holds and the callbacks the recorder raises. Requests are made directly on the
// recorder; the answers wait in the script message queue until NextFrame steps the plug-in and
// delivers them. A managed RecorderEvents object turns the callbacks into strings in the shared
// s_Events list, so a test can compare their order and error codes. The plug-in state, the screen
// size and ScreenRecorder::Instance outlive a single test, so the fixture sets them up and puts
// them back around it.
VORNA_ASSEMBLY(GetRecorderTestAssembly, "GameFlowTests.dll")

std::vector<std::string> s_Events;

// The recorder's callbacks write their names into s_Events.
class RecorderEvents : public System::Object
{
    VORNA_CLASS(RecorderEvents, System::Object)
public:
    void Started() { s_Events.push_back("started"); }
    void Stopped() { s_Events.push_back("stopped"); }
    // The code becomes part of the text, so a test can tell one failure from another, such as -1
    // from -5804.
    void StopFailed(int32_t code) { s_Events.push_back("stop failed " + std::to_string(code)); }
    void StartFailed(int32_t code) { s_Events.push_back("start failed " + std::to_string(code)); }
    void PreviewClosed() { s_Events.push_back("preview closed"); }
    void WillShowPreview() { s_Events.push_back("will show preview"); }
};
}

// HandlerOf finds the callbacks by name through this table, so a method added to RecorderEvents
// has to be listed here before a delegate can be bound to it.
VORNA_CLASS_BEGIN(recordertest::RecorderEvents, "RecorderTests", "RecorderEvents", recordertest::GetRecorderTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Started);
    VORNA_METHOD(Stopped);
    VORNA_METHOD(StopFailed);
    VORNA_METHOD(StartFailed);
    VORNA_METHOD(PreviewClosed);
    VORNA_METHOD(WillShowPreview);
VORNA_CLASS_END

namespace
{
using recordertest::RecorderEvents;
using recordertest::s_Events;

// Holds the recorder's game object and the receiver of its callbacks. A test calls MakeRecorder
// first, then alternates requests with NextFrame.
class ScreenRecorderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetReplayKit();
        // The plug-in's messages go into the script queue instead of straight to the recorder,
        // which is why an answer needs a NextFrame to arrive.
        SetReplayKitMessageSink(&QueueScriptMessage);
        SetTestScreenSize(1334, 750);
        s_Events.clear();
    }
    void TearDown() override
    {
        // The managed reference can outlast the engine object behind it, so the object is
        // destroyed only if it is still alive.
        if (m_Object && VornaEngine::Object::OperatorBool(m_Object.Get()))
            VornaEngine::Object::DestroyImmediateDefault(m_Object.Get());
        m_Object = nullptr;
        // The static would otherwise carry a destroyed recorder into the next test. It is dropped
        // before the collection below so that it does not keep the recorder reachable.
        ScreenRecorder::Instance = nullptr;
        SetReplayKitMessageSink(nullptr);
        ResetReplayKit();
        SetTestScreenSize(800, 600);
        Managed::CollectGarbage();
    }
    // A recorder on a fresh object; configure runs before its awake step.
    ScreenRecorder& MakeRecorder(void (*configure)(ScreenRecorder&) = nullptr)
    {
        m_Object = Managed::New<VornaEngine::GameObject>();
        m_Object->ConstructNamed(System::String::New("Recorder").Get());
        // On an inactive object the component's awake step waits for SetActive(true), which lets
        // configure change settings that the awake step reads.
        m_Object->SetActive(false);
        ScreenRecorder& recorder = *m_Object->AddComponentOfType<ScreenRecorder>();
        if (configure != nullptr)
            configure(recorder);
        m_Object->SetActive(true);
        // The handlers are attached after the awake step, so s_Events holds nothing that was
        // raised during it.
        WireEvents(recorder);
        return recorder;
    }
    // Binds a RecorderEvents method, found by name, to a delegate of the wanted type. The delegate
    // takes m_Events as its target when it is created, so WireEvents has to make the receiver
    // first. Handler has to fit the method: the error handler for the two that take a code, the
    // plain one for the rest.
    template<class Handler>
    Managed::Ref<Handler> HandlerOf(const char* method)
    {
        return Managed::Cast<Handler>(
            System::MulticastDelegate::Create(Handler::StaticClass(), m_Events.Get(), *Managed::ClassOf<RecorderEvents>::Get().FindMethod(method)).Get());
    }
    void WireEvents(ScreenRecorder& recorder)
    {
        m_Events = Managed::New<RecorderEvents>();
        recorder.onStarted = HandlerOf<ScreenRecorderHandler>("Started");
        recorder.onStopped = HandlerOf<ScreenRecorderHandler>("Stopped");
        recorder.onPreviewClosed = HandlerOf<ScreenRecorderHandler>("PreviewClosed");
        recorder.onWillShowPreview = HandlerOf<ScreenRecorderHandler>("WillShowPreview");
        recorder.onStopFailed = HandlerOf<ScreenRecorderErrorHandler>("StopFailed");
        recorder.onStartFailed = HandlerOf<ScreenRecorderErrorHandler>("StartFailed");
    }
    // The plug-in's answers of this frame reach the scripts on the next one.
    static void NextFrame()
    {
        // The plug-in's step fills the queue and the delivery empties it; in the other order an
        // answer would wait for one more call.
        ReplayKitNextFrame();
        DeliverQueuedScriptMessages();
    }
    static const ReplayKitState& Plugin() { return GetReplayKitState(); }

    Managed::Ref<VornaEngine::GameObject> m_Object;
    Managed::Ref<RecorderEvents> m_Events;
};

TEST_F(ScreenRecorderTest, TheAwakeStepRenamesTheObjectAndHandsTheSettingsOver)
{
    ScreenRecorder& recorder = MakeRecorder();
    EXPECT_EQ(&recorder, ScreenRecorder::Instance.Get());
    EXPECT_EQ(GameNames::RunEnd::kReplayKitObject, System::String::ToUTF8(m_Object->GetName().Get()));
    EXPECT_TRUE(recorder.get_Available());
    EXPECT_TRUE(Plugin().useMicrophone);
    // A tenth of the 750-pixel height. The right-hand position then follows as 1334 − 75 = 1259.
    EXPECT_FLOAT_EQ(75.0f, recorder.get_EffectiveWidgetSize());
    // Defaults on 1334 × 750: the 75-pixel button in the top right corner.
    EXPECT_FLOAT_EQ(1259.0f, Plugin().widgetX);
    EXPECT_FLOAT_EQ(0.0f, Plugin().widgetY);
    EXPECT_FLOAT_EQ(75.0f, Plugin().widgetSize);
}

TEST_F(ScreenRecorderTest, TheAnchorPlacesTheButtonAndOtherAnchorsPlaceItLikeTheFreeOne)
{
    // A size independent of the screen height keeps the expected corners simple: with 100 pixels
    // the right edge gives 1334 − 100 = 1234 and the bottom edge 750 − 100 = 650.
    ScreenRecorder& recorder = MakeRecorder([](ScreenRecorder& r) { r.set_SizeFromScreenHeight(false); });
    recorder.set_WidgetSize(100.0f);
    struct Case
    {
        int32_t anchor;
        float x;
        float y;
    };
    // Written as a field, with no placement of its own; the anchor setter in the loop places the
    // button with this zero offset.
    recorder.WidgetOffset = VornaEngine::Vector2{0.0f, 0.0f};
    // Anchors 0 to 3 are top left, top right, bottom left and bottom right, with y growing
    // downwards.
    for (const Case& c : {Case{0, 0.0f, 0.0f}, Case{1, 1234.0f, 0.0f}, Case{2, 0.0f, 650.0f}, Case{3, 1234.0f, 650.0f}})
    {
        recorder.set_WidgetAnchor(c.anchor);
        EXPECT_FLOAT_EQ(c.x, Plugin().widgetX) << c.anchor;
        EXPECT_FLOAT_EQ(c.y, Plugin().widgetY) << c.anchor;
    }
    // Outside the four corners the offset itself becomes the position, whether the anchor is just
    // past the range, far past it or negative.
    for (int32_t anchor : {4, 7, -1})
    {
        recorder.set_WidgetAnchor(anchor);
        recorder.set_WidgetOffset(VornaEngine::Vector2{20.0f, 30.0f});
        EXPECT_FLOAT_EQ(20.0f, Plugin().widgetX) << anchor;
        EXPECT_FLOAT_EQ(30.0f, Plugin().widgetY) << anchor;
    }
    recorder.set_SizeFromScreenHeight(true);
    recorder.set_WidgetHeightFraction(0.2f);
    EXPECT_FLOAT_EQ(100.0f, Plugin().widgetSize) << "the fraction waits for the next placement";
    // Placing the button again picks up the new fraction: 0.2 × 750 = 150.
    recorder.SetWidgetRect();
    EXPECT_FLOAT_EQ(150.0f, Plugin().widgetSize);
}

TEST_F(ScreenRecorderTest, WithoutARecorderNothingReachesThePlugIn)
{
    // Has to come before MakeRecorder, because the awake step is where the settings would be
    // handed over.
    SetReplayKitAvailable(false);
    ScreenRecorder& recorder = MakeRecorder([](ScreenRecorder& r) { r.UseMicrophone = true; });
    EXPECT_FALSE(recorder.get_Available());
    EXPECT_FALSE(Plugin().useMicrophone);
    EXPECT_FLOAT_EQ(0.0f, Plugin().widgetSize);
    recorder.ApplyOverlay();
    EXPECT_FALSE(Plugin().overlayVisible);
    // The request still gets an answer: a failure with code -1, which is the single event of this
    // test.
    recorder.StartRecording();
    NextFrame();
    EXPECT_EQ((std::vector<std::string>{"start failed -1"}), s_Events);
    EXPECT_FALSE(recorder.get_IsRecording());
}

TEST_F(ScreenRecorderTest, RecordingChangesOnlyOnThePlugInsAnswerOfALaterFrame)
{
    ScreenRecorder& recorder = MakeRecorder();
    recorder.StartRecording();
    EXPECT_FALSE(recorder.get_IsRecording()) << "the request itself changes nothing";
    NextFrame();
    EXPECT_TRUE(recorder.get_IsRecording());
    EXPECT_EQ((std::vector<std::string>{"started"}), s_Events);
}

TEST_F(ScreenRecorderTest, StopAndShowPreviewShowsThePreviewOnceTheStopIsAnswered)
{
    // With the overlay on, a plain stop also ends in a preview, as a later test shows. Switching
    // it off leaves the pending flag as the reason for the preview here.
    ScreenRecorder& recorder = MakeRecorder([](ScreenRecorder& r) { r.ShowOverlay = false; });
    recorder.StartRecording();
    NextFrame();
    recorder.StopAndShowPreview();
    EXPECT_TRUE(recorder.get_PreviewPending());
    EXPECT_EQ(0, Plugin().previewsShown);
    NextFrame();
    EXPECT_EQ(1, Plugin().previewsShown);
    EXPECT_FALSE(recorder.get_PreviewPending());
    EXPECT_EQ((std::vector<std::string>{"started", "stopped", "will show preview"}), s_Events);
}

TEST_F(ScreenRecorderTest, AStopFailureClearsThePendingPreview)
{
    ScreenRecorder& recorder = MakeRecorder([](ScreenRecorder& r) { r.ShowOverlay = false; });
    recorder.StartRecording();
    NextFrame();
    // Set after the start has been answered, so the failure falls on the stop alone.
    SetReplayKitStopError(-5804);
    recorder.StopAndShowPreview();
    NextFrame();
    EXPECT_FALSE(recorder.get_PreviewPending());
    // A failed stop still ends the recording state, so the recorder does not stay stuck in it.
    EXPECT_FALSE(recorder.get_IsRecording());
    EXPECT_EQ(0, Plugin().previewsShown);
    EXPECT_EQ("stop failed -5804", s_Events.back());
}

TEST_F(ScreenRecorderTest, WithTheOverlayTheButtonHidesDuringThePreviewAndReturnsAfter)
{
    ScreenRecorder& recorder = MakeRecorder();
    recorder.ApplyOverlay();
    EXPECT_TRUE(Plugin().overlayVisible);
    recorder.StartRecording();
    NextFrame();
    // A plain stop, without a request for a preview: the preview that follows comes from the
    // overlay being in use.
    recorder.StopRecording();
    NextFrame();
    EXPECT_FALSE(Plugin().overlayVisible);
    EXPECT_TRUE(Plugin().previewShown);
    ReplayKitClosePreview();
    NextFrame();
    EXPECT_TRUE(Plugin().overlayVisible);
    EXPECT_EQ("preview closed", s_Events.back());
}

TEST_F(ScreenRecorderTest, APreviewWhileRecordingShowsNothingAndAMalformedCodeIsRefused)
{
    ScreenRecorder& recorder = MakeRecorder();
    recorder.StartRecording();
    NextFrame();
    recorder.ShowPreview();
    // The plug-in shows no preview during a recording, yet the recorder has already announced one
    // to its callback.
    EXPECT_EQ(0, Plugin().previewsShown);
    EXPECT_EQ("will show preview", s_Events.back());
    const size_t events = s_Events.size();
    // The handler is called directly, so its exception reaches the check instead of the message
    // queue. One code has a trailing letter and another, 99999999999, exceeds the 32-bit maximum
    // of 2147483647.
    for (const char* malformed : {"12x", "", "99999999999"})
        EXPECT_THROW(recorder.OnStopRecordingFailure(System::String::New(malformed).Get()), Managed::ManagedException) << malformed;
    EXPECT_EQ(events, s_Events.size()) << "a malformed code reaches no callback";
}
}
