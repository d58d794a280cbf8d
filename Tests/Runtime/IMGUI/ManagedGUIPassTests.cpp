// The managed GUI pass through the engine's dispatch: OnGUI code drawing a button and a toggle
// answers a scripted press and release, the default skin is current inside the pass, controls
// outside a pass refuse, and EndGUIFromException tells the quiet abort from other exceptions.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace
{
using VornaEngine::GUI;

// Tests install a callback in GUIProbeActions under the name given to MakeProbe, then drive it
// with SendInput and Repaint, which run it inside a GUI pass. The callbacks capture locals by
// reference, so results flow out through those variables and the test body can switch behavior
// between passes. Assertions about a control's answer, the log or the shared contents follow the
// call that ran the pass. Two tests need no probe: one calls controls with no pass open, the other
// hands exceptions straight to EndGUIFromException. A second fixture further down covers repeat
// buttons and groups.
class ManagedGUIPassTest : public GUITest
{
};

TEST_F(ManagedGUIPassTest, AButtonAnswersOneClickAndAToggleFlipsOnEachClick)
{
    MakeProbe("panel");
    int32_t clicks = 0;
    bool toggle = false;
    std::vector<int32_t> clickEvents;
    GUIProbeActions()["panel"] = [&](GUIState&) {
        if (GUI::ButtonInRect(MakeRect(10, 10, 100, 30), ManagedText("OK")))
        {
            ++clicks;
            // By the time the button returns true it has already consumed the release, so the
            // current event reads as used here rather than as a mouse up.
            clickEvents.push_back(VornaEngine::Event::GetCurrent()->GetRawType());
        }
        toggle = GUI::ToggleInRect(MakeRect(10, 50, 100, 20), toggle, ManagedText("Sound"));
    };
    EXPECT_EQ(0u, SendInput(Event(kInputEventMouseDown, 20, 20)));
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(0u, SendInput(Event(kInputEventMouseUp, 20, 20)));
    // This extra repaint shows that the click is reported once: the count must still be 1 after
    // drawing again.
    Repaint();
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(std::vector<int32_t>{kInputEventUsed}, clickEvents);

    // A release outside the button after a press inside is no click.
    SendInput(Event(kInputEventMouseDown, 20, 20));
    SendInput(Event(kInputEventMouseUp, 300, 300));
    EXPECT_EQ(1, clicks);

    // The point (20, 60) lies in the toggle's rect, y 50 to 70, and below the button's, y 10 to
    // 40, so these clicks reach the toggle only. The value starts false and is fed back in on
    // every run, giving true, false, true.
    for (bool expected : {true, false, true})
    {
        SendInput(Event(kInputEventMouseDown, 20, 60));
        SendInput(Event(kInputEventMouseUp, 20, 60));
        Repaint();
        EXPECT_EQ(expected, toggle);
    }
    EXPECT_FALSE(toggle == false);
}

TEST_F(ManagedGUIPassTest, EachPassStartsWithTheDefaultSkinCurrentAndUnchanged)
{
    MakeProbe("skin");
    VornaEngine::GUISkin* seen = nullptr;
    // Starts as true so that the later EXPECT_FALSE also fails if the callback never ran.
    bool changedAtStart = true;
    GUIProbeActions()["skin"] = [&](GUIState&) {
        changedAtStart = GUI::GetChanged();
        seen = GUI::GetCurrentSkin();
        // Leaves the flag dirty on purpose: if it leaked into a following run of the callback,
        // that run would read true at its start.
        GUI::SetChanged(true);
    };
    Repaint();
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(seen, VornaEngine::GUISkin::GetCurrent());
    EXPECT_FALSE(changedAtStart);
    EXPECT_NE(nullptr, seen->GetButton());
}

TEST_F(ManagedGUIPassTest, ControlsOutsideAPassRaiseTheArgumentException)
{
    GUIState& state = GetGUIState();
    // Precondition for the whole test: with a depth other than 0, the controls would count as
    // being inside OnGUI and the refusal would not be exercised.
    ASSERT_EQ(0, state.m_OnGUIDepth);
    // The laid-out button checks once, in its reservation, before any of its work.
    const std::function<void()> controls[] = {
        [] { GUI::ButtonInRect(MakeRect(0, 0, 10, 10), ManagedText("x")); },
        [] { VornaEngine::GUILayout::ButtonWithContent(VornaEngine::GUIContent::GetNone(), VornaEngine::GUIStyle::GetNone(), nullptr); },
    };
    // ADD_FAILURE does not stop the test, so the second control is tried even if the first one
    // fails to throw. An exception of an unrelated type passes this catch and fails the test
    // through gtest.
    for (const std::function<void()>& control : controls)
        try
        {
            control();
            ADD_FAILURE() << "no exception";
        }
        catch (Managed::Thrown<System::ArgumentException>& e)
        {
            EXPECT_EQ("You can only call GUI functions from inside OnGUI.", System::String::ToUTF8(e.Get()->GetMessage().Get()));
        }
}

TEST_F(ManagedGUIPassTest, OnlyTheExactAbortExceptionThroughAnyWrappersEndsThePassQuietly)
{
    using VornaEngine::GUIUtility;
    // Builds an exception of the given class around an optional inner one. In nested calls the
    // inner temporary Ref lives until the full expression ends, so the raw pointer is still valid
    // when the outer exception stores it.
    auto make = [](const Managed::Class& klass, System::Exception* inner) {
        Managed::Ref<System::Exception> e = Managed::CreateException(klass, nullptr);
        e->SetInnerException(inner);
        return e;
    };
    const Managed::Class& wrapper = System::Reflection::TargetInvocationException::StaticClass();
    Managed::Ref<System::Exception> abort = make(VornaEngine::GuiAbortException::StaticClass(), nullptr);
    EXPECT_TRUE(GUIUtility::EndGUIFromException(abort.Get()));
    // Two wrappers around the abort show that unwrapping goes deeper than one level.
    Managed::Ref<System::Exception> twice = make(wrapper, make(wrapper, abort.Get()).Get());
    EXPECT_TRUE(GUIUtility::EndGUIFromException(twice.Get()));
    // A wrapper with nothing inside must end the search with false, not count as an abort.
    EXPECT_FALSE(GUIUtility::EndGUIFromException(make(wrapper, nullptr).Get()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(make(System::InvalidOperationException::StaticClass(), nullptr).Get()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(nullptr));
}

TEST_F(ManagedGUIPassTest, AnAbortInsideOnGUIIsNotLoggedAndOtherExceptionsAre)
{
    MakeProbe("abort");
    bool abort = true;
    GUIProbeActions()["abort"] = [&](GUIState&) {
        if (abort)
            Managed::Raise<VornaEngine::GuiAbortException>();
        Managed::Raise<System::InvalidOperationException>("gui broke");
    };
    // One capture serves both repaints, so the check for an empty log has to come before the
    // second one.
    GUILogCapture log;
    Repaint();
    EXPECT_TRUE(log.Messages().empty());
    abort = false;
    Repaint();
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(ManagedGUIPassTest, EndGUIClearsTheTemporaryContents)
{
    MakeProbe("temp");
    // This Ref keeps hold of the shared content after the pass, so its text can be examined once
    // the pass has ended. The text is set during the pass and must be null afterwards.
    Managed::Ref<VornaEngine::GUIContent> kept;
    GUIProbeActions()["temp"] = [&](GUIState&) { kept = VornaEngine::GUIContent::TempFromText(ManagedText("kept")); };
    Repaint();
    ASSERT_TRUE(kept);
    EXPECT_EQ(nullptr, kept->GetText());
}

// Each shared content, its tooltip set after it was taken: at the pass's end the text and image
// ones drop their text or image and get the empty tooltip back (the image one keeps the empty text
// it was made with), the text-and-image one drops both and keeps its tooltip; the next pass hands out the same three contents, and one content
// written by hand between passes is cleared again.
TEST_F(ManagedGUIPassTest, EndGUIClearsEachSharedContentAsItIsFilled)
{
    using VornaEngine::GUIContent;
    // The test creates this native texture itself and destroys it at the end, after the last use
    // of its managed wrapper.
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    ASSERT_TRUE(texture->Allocate(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr));
    auto* image = static_cast<VornaEngine::Texture*>(GetOrCreateScriptingWrapper(texture));
    const Managed::Ref<System::String> text = ManagedText("words");
    const Managed::Ref<System::String> tip = ManagedText("tip");
    Managed::Ref<GUIContent> taken[3];
    MakeProbe("temps");
    // All three contents are taken within one pass, so if two calls shared an object, the later
    // one would overwrite the earlier.
    GUIProbeActions()["temps"] = [&](GUIState&) {
        taken[0] = GUIContent::TempFromText(text.Get());
        taken[1] = GUIContent::TempFromImage(image);
        taken[2] = GUIContent::TempFromTextAndImage(text.Get(), image);
        for (const Managed::Ref<GUIContent>& content : taken)
            content->SetTooltip(tip.Get());
    };
    struct Expected
    {
        bool keepsEmptyText;
        bool keepsTooltip;
    };
    // Rows follow the order of the taken array: text, image, text and image.
    const Expected expected[] = {{false, false}, {true, false}, {false, true}};
    Managed::Ref<GUIContent> first[3];
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        Repaint();
        for (int32_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " content " << i);
            ASSERT_TRUE(taken[i]);
            // The first pass records the objects; the second compares against them to prove that
            // they are reused.
            if (pass == 0)
                first[i] = taken[i];
            EXPECT_EQ(first[i].Get(), taken[i].Get());
            if (expected[i].keepsEmptyText)
                EXPECT_TRUE(taken[i]->GetText() != nullptr && taken[i]->GetText()->GetLength() == 0);
            else
                EXPECT_EQ(nullptr, taken[i]->GetText());
            EXPECT_EQ(nullptr, taken[i]->GetImage());
            System::String* tooltip = taken[i]->GetTooltip();
            ASSERT_NE(nullptr, tooltip);
            // A kept tooltip is "tip", length 3; a reset one is an empty string, length 0, and not
            // null.
            EXPECT_EQ(expected[i].keepsTooltip ? 3 : 0, tooltip->GetLength());
        }
    }
    EXPECT_NE(taken[0].Get(), taken[1].Get());
    EXPECT_NE(taken[1].Get(), taken[2].Get());
    // With an empty callback nothing refills the contents during the next repaint, so whatever is
    // cleared there was put in by the assignments below.
    GUIProbeActions()["temps"] = [](GUIState&) {};
    taken[0]->SetText(text.Get());
    taken[1]->SetImage(image);
    taken[1]->SetTooltip(tip.Get());
    Repaint();
    EXPECT_EQ(nullptr, taken[0]->GetText());
    EXPECT_EQ(nullptr, taken[1]->GetImage());
    EXPECT_EQ(0, taken[1]->GetTooltip()->GetLength());
    DestroySingleObject(texture);
}
}

namespace
{
class ManagedGUIControlTest : public GUITest
{
};

// The press, repaints held inside and outside, and releases inside and outside.
TEST_F(ManagedGUIControlTest, ARepeatButtonAnswersEveryHeldRepaintInsideAndTheReleaseInside)
{
    MakeProbe("repeat");
    std::vector<std::pair<int32_t, bool>> answers;
    GUIProbeActions()["repeat"] = [&](GUIState& state) {
        // The type is read before the control runs, because a control that consumes the event
        // changes its type and the log would then show it as used.
        const int32_t type = state.GetEvent().type;
        const bool answer = GUI::RepeatButtonCore(MakeRect(10, 10, 50, 20), VornaEngine::GUIContent::TempFromText(ManagedText("+")),
                                                  VornaEngine::GUIStyle::GetNone(), VornaEngine::kFocusNative);
        // Layout events reach the callback too; leaving them out keeps the sequence down to
        // presses, repaints and releases.
        if (type != kInputEventLayout)
            answers.emplace_back(type, answer);
    };
    SendInput(Event(kInputEventMouseDown, 20, 20));
    Repaint();
    // A move is not dispatched, but the next repaint starts from its position.
    SendInput(Event(kInputEventMouseMove, 200, 200));
    Repaint();
    // The release is back at (20, 20), inside the rect of x 10 to 60 and y 10 to 30, so it answers
    // true although the repaint just before it, at (200, 200), answered false.
    SendInput(Event(kInputEventMouseUp, 20, 20));
    Repaint();
    SendInput(Event(kInputEventMouseDown, 20, 20));
    SendInput(Event(kInputEventMouseUp, 200, 200));
    // Releasing outside answers false but must still give up the hot control, or the button would
    // stay held.
    EXPECT_EQ(0, GetGUIState().GetIDs().hotControl);
    const std::vector<std::pair<int32_t, bool>> expected = {
        {kInputEventMouseDown, false}, {kInputEventRepaint, true},     {kInputEventRepaint, false}, {kInputEventMouseUp, true},
        {kInputEventRepaint, false},   {kInputEventMouseDown, false}, {kInputEventMouseUp, false}};
    EXPECT_EQ(expected, answers);
}

TEST_F(ManagedGUIControlTest, AnEmptyGroupNeverUsesTheMouseButStillClipsAndAStyledOneDoes)
{
    MakeProbe("group");
    bool styled = false;
    Vector2f local;
    GUIProbeActions()["group"] = [&](GUIState& state) {
        VornaEngine::GUIStyle* style = styled ? VornaEngine::GUISkin::GetCurrent()->GetBox() : VornaEngine::GUIStyle::GetNone();
        GUI::BeginGroupWithContent(MakeRect(30, 40, 100, 100), VornaEngine::GUIContent::GetNone(), style);
        // Read between begin and end, while the group's offset applies: a press at (35, 45) in a
        // group at (30, 40) becomes (5, 5).
        local = state.GetEvent().mousePosition;
        GUI::EndGroup();
    };
    SendInput(Event(kInputEventMouseDown, 35, 45));
    EXPECT_EQ(Vector2f(5, 5), local) << "contents sit relative to the group's corner";
    EXPECT_FALSE(GetGUIState().m_MouseUsed);
    // The second press is identical to the first, so the style alone accounts for the mouse now
    // being used.
    styled = true;
    SendInput(Event(kInputEventMouseDown, 35, 45));
    EXPECT_TRUE(GetGUIState().m_MouseUsed);
}
}
