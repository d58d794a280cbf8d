// State machine behaviours through the controller playable: the copies an animator gets (none
// for a shared class), the messages each behaviour of a state's range receives with or without
// the controller playable, unknown messages, a range cut short when the controller goes, and
// methods whose parameters do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"
#include "Tests/ScriptComponentsForTests.h"

namespace BehaviourMessageTests
{
using namespace Kinetra;


// Builds a controller with script behaviours on one state, so that tests can send messages
// straight to the dispatcher and compare the notes the scripts leave.
class BehaviourMessageTest : public ControllerTest
{
protected:
    void TearDown() override
    {
        // The action is global and may hold a reference to a playable of the finished test, so it
        // is emptied before the base class destroys the objects.
        AnimationScriptAction() = nullptr;
        ControllerTest::TearDown();
    }

    // Unlike a script component, this behaviour has no game object to go with, so its own ID is
    // noted for destruction.
    GameBehaviour& MakeBehaviour(const char* className)
    {
        ScriptingClassPtr klass = ScriptingManager::FindClassInContext("AnimationTests.dll", "AnimationTests", className);
        EXPECT_NE(klass, nullptr) << className;
        GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, &m_Scripts), true);
        behaviour->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Objects.push_back(behaviour->GetInstanceID());
        return *behaviour;
    }

    // A controller whose state "Base.A" of layer 0 has the behaviours of the classes, in order,
    // played and bound to a player.
    AnimatorControllerPlayable& PlayWith(const std::vector<const char*>& classes)
    {
        ControllerDescription description;
        description.layers = {Layer(0)};
        description.stateMachines.push_back(Machine({ClipState("A", 0), ClipState("B", 1)}));
        TestAnimatorController& controller = MakeController(description, Slides(2));
        for (const char* name : classes)
        {
            // The index is taken before the ID is appended, so each entry points at its own
            // behaviour: two classes give the indices 0 and 1.
            controller.m_RangeIndices.push_back(uint32_t(controller.m_BehaviourIDs.size()));
            controller.m_BehaviourIDs.push_back(MakeBehaviour(name).GetInstanceID());
        }
        // Only "Base.A" on layer 0 gets a range, spanning every class listed. "Base.B" stays
        // without one, which the test of missing ranges uses.
        controller.m_Ranges = {BehaviourRange{Hash("Base.A"), 0, 0, uint32_t(classes.size())}};
        AnimatorControllerPlayable& playable = Play(controller);
        auto* player = static_cast<ControllerTestPlayer*>(Object::Produce(ControllerTestPlayer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(player->GetInstanceID());
        playable.BindAnimator(*player);
        m_Controller = &controller;
        return playable;
    }

    static AnimatorStateInfo StateA()
    {
        AnimatorStateInfo info;
        info.fullPathHash = int32_t(Hash("Base.A"));
        return info;
    }
    // The key is written as a signed number, the form the scripts see: key 4294967295 with
    // playable true ends in " -1 0 playable". The 0 is fixed, so the text fits only messages sent
    // for layer 0.
    static std::string Note(const char* what, uint32_t key, bool playable)
    {
        return std::string(what) + " " + std::to_string(int32_t(key)) + " 0" + (playable ? " playable" : "");
    }

    TestAnimatorController* m_Controller = nullptr;
};

TEST_F(BehaviourMessageTest, AnAnimatorGetsHiddenCopiesOfItsBehavioursExceptSharedOnesAndDestroysThemWhenUnbound)
{
    AnimatorControllerPlayable& playable = PlayWith({"ShortEnter", "SharedBehaviour"});
    const dynamic_array<int32_t>& bound = playable.GetBehaviours();
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_NE(bound[0], m_Controller->m_BehaviourIDs[0]);
    Object* copy = Object::IDToPointer(bound[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetHideFlags(), 61u);
    EXPECT_EQ(bound[1], m_Controller->m_BehaviourIDs[1]) << "one instance serves every animator";
    // The ID is copied out first because bound refers to the playable's own list, which is empty
    // after unbinding.
    const int32_t copyID = bound[0];
    playable.UnbindAnimator();
    EXPECT_EQ(Object::IDToPointer(copyID), nullptr);
    EXPECT_NE(Object::IDToPointer(m_Controller->m_BehaviourIDs[0]), nullptr);
    EXPECT_NE(Object::IDToPointer(m_Controller->m_BehaviourIDs[1]), nullptr);
    EXPECT_TRUE(playable.GetBehaviours().empty());
}

// LongEnter overrides the overloads with the controller playable and ShortEnter the one without,
// so the same message leaves two forms of note, in the order the classes were listed.
TEST_F(BehaviourMessageTest, TheControllerPlayableGoesToMethodsThatTakeOneMoreParameter)
{
    AnimatorControllerPlayable& playable = PlayWith({"LongEnter", "ShortEnter"});
    BehaviourMessageDispatcher& dispatcher = playable.GetDispatcher();
    EXPECT_TRUE(dispatcher.SendStateMessage(StateA(), 0, kStateMessageOnEnter));
    EXPECT_EQ(AnimationScriptNotes(), (std::vector<std::string>{Note("LongEnter.OnStateEnter", Hash("Base.A"), true),
                                                                 Note("ShortEnter.OnStateEnter", Hash("Base.A"), false)}));
    AnimationScriptNotes().clear();
    // The range is found by key and layer, so the state's hash can stand in for a state machine's
    // ID. ShortEnter doesn't override this message and leaves no note.
    EXPECT_TRUE(dispatcher.SendStateMachineMessage(Hash("Base.A"), 0, kStateMessageOnStateMachineEnter));
    EXPECT_EQ(AnimationScriptNotes(), (std::vector<std::string>{Note("LongEnter.OnStateMachineEnter", Hash("Base.A"), true)}));
}

// The first send has a key without a range, the second the right key on the wrong layer; both must
// return false.
TEST_F(BehaviourMessageTest, AKeyOrLayerWithoutARangeSendsNothing)
{
    AnimatorControllerPlayable& playable = PlayWith({"ShortEnter"});
    AnimatorStateInfo other = StateA();
    other.fullPathHash = int32_t(Hash("Base.B"));
    EXPECT_FALSE(playable.GetDispatcher().SendStateMessage(other, 0, kStateMessageOnEnter));
    EXPECT_FALSE(playable.GetDispatcher().SendStateMessage(StateA(), 1, kStateMessageOnEnter));
    EXPECT_TRUE(AnimationScriptNotes().empty());
}

TEST_F(BehaviourMessageTest, AnUnknownMessageWarnsOncePerBehaviour)
{
    AnimatorControllerPlayable& playable = PlayWith({"ShortEnter", "LongEnter"});
    // Recording starts after PlayWith, so log entries from setting up the controller aren't
    // counted among the two warnings.
    LogRecorderForTests log;
    EXPECT_FALSE(playable.GetDispatcher().SendStateMessage(StateA(), 0, 3));
    ASSERT_EQ(log.entries.size(), 2u);
    for (const auto& entry : log.entries)
    {
        EXPECT_EQ(entry.message, "Unknow Message ID: 3");
        EXPECT_EQ(entry.type, kLogTypeWarning);
    }
    EXPECT_TRUE(AnimationScriptNotes().empty());
}

TEST_F(BehaviourMessageTest, ABehaviourThatEndsTheControllerEndsItsRange)
{
    AnimatorControllerPlayable& playable = PlayWith({"ShortEnter", "ShortEnter"});
    // The first behaviour notes its exit and then runs this action, which takes the controller
    // away. The second is never reached, so one note is expected instead of two.
    AnimationScriptAction() = [&playable](const std::string&) { playable.SetController(nullptr); };
    playable.GetDispatcher().SendStateMessage(StateA(), 0, kStateMessageOnExit);
    EXPECT_EQ(AnimationScriptNotes(), (std::vector<std::string>{Note("ShortEnter.OnStateExit", Hash("Base.A"), false)}));
    EXPECT_FALSE(playable.GetDispatcher().CanSend());
}

TEST_F(BehaviourMessageTest, AMethodWhoseParametersDoNotFitIsLeftOut)
{
    // The errors are copied out because the recorder lives only inside the block. The list may be
    // empty if the method table was built earlier, and then the text check runs zero times.
    std::vector<std::string> errors;
    {
        LogRecorderForTests log;
        PlayWith({"WrongEnter"});
        for (const auto& entry : log.entries)
            if (entry.type == kLogTypeError)
                errors.push_back(entry.message);
    }
    // The class's method table is built once per run, with the error.
    EXPECT_LE(errors.size(), 1u);
    for (const std::string& error : errors)
        EXPECT_NE(error.find("The function parameters have to be of type: Animator and AnimatorStateInfo and int."), std::string::npos) << error;
    // PlayWith's result was dropped inside the block, so the playable is fetched again as the last
    // one in the fixture's list.
    AnimatorControllerPlayable& playable = *m_Playables.back();
    EXPECT_FALSE(playable.GetDispatcher().SendStateMessage(StateA(), 0, kStateMessageOnEnter));
    EXPECT_TRUE(AnimationScriptNotes().empty());
}

// True means that a method was there to call, not that a script noted something: the inherited
// methods count, whereas WrongEnter's unfit one makes the send return false. State and state
// machine messages have separate send calls, hence the two loops.
TEST_F(BehaviourMessageTest, ABehaviourOverridingNothingReceivesEveryMessage)
{
    AnimatorControllerPlayable& playable = PlayWith({"QuietBehaviour"});
    BehaviourMessageDispatcher& dispatcher = playable.GetDispatcher();
    for (uint32_t message : {kStateMessageOnEnter, kStateMessageOnExit, kStateMessageOnUpdate, kStateMessageOnMove, kStateMessageOnIK})
        EXPECT_TRUE(dispatcher.SendStateMessage(StateA(), 0, message)) << message;
    for (uint32_t message : {kStateMessageOnStateMachineEnter, kStateMessageOnStateMachineExit})
        EXPECT_TRUE(dispatcher.SendStateMachineMessage(Hash("Base.A"), 0, message)) << message;
}
}
