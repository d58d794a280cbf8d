// The input module base: the move classification at its edges and the hover tracking that
// sends pointer-enter and pointer-exit along the hierarchy.
#include <gtest/gtest.h>

#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;
using Strings = std::vector<std::string>;

// A plain test without a scene, since the classification is a static function of its arguments. It
// compares squared lengths: 0.5 * 0.5 + 0.5 * 0.5 = 0.5 against 0.6 * 0.6 = 0.36, so no square
// root is needed.
TEST(InputModuleBaseTest, ClassifyMoveSplitsAtTheDiagonalAndTheDeadZone)
{
    struct Case
    {
        float x, y, deadZone;
        NavigationDirection expected;
    };
    // The last row shows the order of decisions. 0 is not below 0, so the dead zone lets it
    // through; |x| is not greater than |y|, so the move is vertical; y is not above zero, so it
    // goes down. The middle rows each keep a small second component to show that the larger one
    // decides.
    const Case cases[] = {
        {0.5f, 0.5f, 0.6f, kNavigateUp},    // |x| = |y| is vertical, and 0.5 is not below 0.36
        {0.3f, 0.4f, 0.6f, kNavigateNone},  // 0.25 < 0.36
        {-0.9f, 0.2f, 0.6f, kNavigateLeft}, {0.9f, -0.2f, 0.6f, kNavigateRight}, {0.1f, -0.8f, 0.6f, kNavigateDown},
        {0.0f, 0.0f, 0.0f, kNavigateDown},  // nothing is below a zero dead zone
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputModuleBase::ClassifyMove(c.x, c.y, c.deadZone), c.expected) << c.x << ", " << c.y;
    // The variant without a dead zone argument has to agree with the first row, both in letting
    // the move through and in treating the diagonal as vertical.
    EXPECT_EQ(InputModuleBase::ClassifyMoveDefault(0.5f, 0.5f), kNavigateUp);
}

namespace
{
// Builds a chain of three objects, panel over button over label, with a logging receiver on each.
// The tests move one pointer record between them, and the log shows which objects were entered or
// left and in what order.
class HoverTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        // The base class comes first, because MakeObject and AddReceiver rely on the scene it sets
        // up.
        UIFrameworkScene::SetUp();
        Managed::Ref<VornaEngine::GameObject> events = MakeObject("events");
        m_System = events->AddComponentOfType<EventSystem>();
        // The module shares its object with the event system, and that system is the one it later
        // reports as its owner and binds its event data to.
        m_Module = events->AddComponentOfType<UIFrameworkTests::ScriptedInputModule>();
        // Each test gets a fresh fixture, so this record starts with no enter target and an empty
        // hover chain.
        m_Record = PointerEventRecord::Make(m_System.Get());
        m_Panel = MakeObject("panel");
        m_Button = MakeObject("button", m_Panel.Get());
        m_Label = MakeObject("label", m_Button.Get());
        for (VornaEngine::GameObject* object : {m_Panel.Get(), m_Button.Get(), m_Label.Get()})
            AddReceiver(object);
    }
    Managed::Ref<EventSystem> m_System;
    Managed::Ref<UIFrameworkTests::ScriptedInputModule> m_Module;
    Managed::Ref<PointerEventRecord> m_Record;
    Managed::Ref<VornaEngine::GameObject> m_Panel, m_Button, m_Label;
};
}

TEST_F(HoverTest, EnteringFromNothingEntersTheObjectAndEveryAncestor)
{
    // Enters are sent from the target upwards, and each object entered joins the record's hover
    // chain.
    m_Module->UpdateHoverTargets(m_Record.Get(), m_Label.Get());
    EXPECT_EQ(TakeLog(), (Strings{"label:enter", "button:enter", "panel:enter"}));
    m_Module->UpdateHoverTargets(m_Record.Get(), m_Label.Get());
    EXPECT_TRUE(TakeLog().empty()) << "staying on the target sends nothing";
}

TEST_F(HoverTest, MovingFromAChildToItsParentExitsTheChildOnly)
{
    m_Module->UpdateHoverTargets(m_Record.Get(), m_Label.Get());
    TakeLog();
    // The button is an ancestor of the label and is already hovered, so it is the common point at
    // which the exits stop. Neither it nor the panel is left or entered again.
    m_Module->UpdateHoverTargets(m_Record.Get(), m_Button.Get());
    EXPECT_EQ(TakeLog(), (Strings{"label:exit"}));
    m_Module->UpdateHoverTargets(m_Record.Get(), m_Label.Get());
    EXPECT_EQ(TakeLog(), (Strings{"label:enter"}));
    // The chain is label, button and panel again. A label left in the chain by the earlier exit
    // would make the count 4.
    EXPECT_EQ(m_Record->m_HoverChain->GetCount(), 3);
}

TEST_F(HoverTest, LeavingEverythingExitsTheHoverChainInEntryOrder)
{
    m_Module->UpdateHoverTargets(m_Record.Get(), m_Label.Get());
    TakeLog();
    // With no new target there is no common ancestor to stop at, so the whole chain is left and
    // both the enter target and the chain are cleared.
    m_Module->UpdateHoverTargets(m_Record.Get(), nullptr);
    EXPECT_EQ(TakeLog(), (Strings{"label:exit", "button:exit", "panel:exit"}));
    EXPECT_EQ(m_Record->m_EnterTarget.Get(), nullptr);
    EXPECT_EQ(m_Record->m_HoverChain->GetCount(), 0);
}

TEST_F(HoverTest, TheModuleReusesItsEventDataBoundToItsSystem)
{
    MoveEventData* move = m_Module->MakeMoveEventData(0.9f, 0.1f, 0.6f);
    // Marks the data as used, so that the next request has to clear the mark. Without that reset a
    // reused object would look consumed before any receiver had seen it.
    move->Consume();
    // The comparison is of addresses: the second request hands back the same object, filled anew.
    // A caller must not keep the pointer and expect the earlier move in it, as the direction read
    // below through the old pointer shows.
    EXPECT_EQ(m_Module->MakeMoveEventData(0.0f, -1.0f, 0.6f), move);
    EXPECT_FALSE(move->IsConsumed());
    EXPECT_EQ(move->GetMoveDirection(), kNavigateDown);
    EXPECT_EQ(move->GetSystem(), m_System.Get());
    EXPECT_EQ(m_Module->MakeSharedEventData(), m_Module->MakeSharedEventData());
    EXPECT_EQ(m_Module->GetOwnerSystem(), m_System.Get());
}

TEST_F(HoverTest, ANewPointerRecordHasItsDefaultsAndKeepsThePreviousPressTarget)
{
    EXPECT_EQ(m_Record->m_PointerKey, -1);
    EXPECT_EQ(m_Record->m_PointerButton, kPointerLeft);
    EXPECT_TRUE(m_Record->m_ApplyDragDistance);
    EXPECT_FALSE(m_Record->m_CurrentHit.HasTarget());
    EXPECT_EQ(m_Record->EnterCamera().Get(), nullptr);
    m_Record->SetPressTarget(m_Button.Get());
    // If this repeated call were not ignored, the button would move into the previous press target
    // while also being the current one. Only a real change, such as the one to null below, stores
    // the old target as the previous one.
    m_Record->SetPressTarget(m_Button.Get());
    EXPECT_EQ(m_Record->m_PreviousPressTarget.Get(), nullptr) << "the same object twice changes nothing";
    m_Record->SetPressTarget(nullptr);
    EXPECT_EQ(m_Record->m_PreviousPressTarget.Get(), m_Button.Get());
    // Movement is judged without a tolerance. The squared length is 1e-20, far above the smallest
    // normal float of about 1.2e-38, so even this tiny delta counts as moving.
    m_Record->m_MoveDelta = VornaEngine::Vector2{0.0f, 1e-10f};
    EXPECT_TRUE(m_Record->IsMoving());
}

TEST_F(HoverTest, TheFirstValidHitSkipsGoneObjectsAndCommonAncestorsIncludeTheObjectsThemselves)
{
    Managed::Ref<VornaEngine::GameObject> gone = MakeObject("gone");
    Managed::Ref<RaycastResultList> hits = Managed::New<RaycastResultList>();
    RaycastResult hit;
    hit.m_GameObject = gone;
    hits->Add(hit);
    hit.m_GameObject = m_Label;
    hit.m_Distance = 3.0f;
    hits->Add(hit);
    // The object is destroyed after its hit went into the list, so the list's first entry refers
    // to an object that is gone. The search has to pass over it to reach the label.
    VornaEngine::Object::DestroyImmediate(gone.Get(), false);
    EXPECT_EQ(InputModuleBase::FirstValidHit(hits.Get()).m_GameObject.Get(), m_Label.Get());
    // Index 1 is the label's hit with distance 3. Only the destroyed object's entry is left.
    hits->RemoveAt(1);
    EXPECT_EQ(InputModuleBase::FirstValidHit(hits.Get()).m_Distance, 0.0f) << "none valid gives the empty record";

    Managed::Ref<VornaEngine::GameObject> stranger = MakeObject("stranger");
    // The panel is an ancestor of the label, so it is its own answer. The next line gives the
    // arguments the other way round, the ancestor first.
    EXPECT_EQ(InputModuleBase::NearestCommonAncestor(m_Label.Get(), m_Panel.Get()).Get(), m_Panel.Get());
    EXPECT_EQ(InputModuleBase::NearestCommonAncestor(m_Button.Get(), m_Label.Get()).Get(), m_Button.Get());
    // The stranger is a root of its own, so the two upward paths never meet and the result is
    // null, as it is for a null argument.
    EXPECT_EQ(InputModuleBase::NearestCommonAncestor(m_Label.Get(), stranger.Get()).Get(), nullptr);
    EXPECT_EQ(InputModuleBase::NearestCommonAncestor(nullptr, m_Label.Get()).Get(), nullptr);
}
