/*
 * Checks which messages the registry keeps and which components a send reaches. A message is known
 * by its index in a table of sorted names, and a class takes part in a send only while its handler
 * bit for that message is set. Sends go through a game object whose components record the names
 * and parameter types they receive, and the tests compare those records. The registry is shared by
 * the tests, so one that switches handler bits has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CoreTestSupport.h"
#include "Runtime/Core/MessageHandlerRegistry.h"

TEST(Messages, TableHoldsTheKeptMessagesSortedByteWise)
{
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    EXPECT_EQ(GetBuiltinMessageCount(), 72);
    // One of the 72 built-in messages is left out of the table, so valid indices run from 0 to 70.
    // Another count stops the test here, before those fixed indices are used.
    ASSERT_EQ(registry.GetMessageCount(), 71);
    EXPECT_STREQ(registry.GetMessageName(0), "ForceRecreateCollider");
    EXPECT_STREQ(registry.GetMessageName(70), "OnWillRenderObject");
    // Strictly less rules out duplicate names as well as wrong order.
    for (int32_t i = 1; i < registry.GetMessageCount(); ++i)
        EXPECT_LT(std::strcmp(registry.GetMessageName(i - 1), registry.GetMessageName(i)), 0);
    EXPECT_EQ(kOnDestroyedComponent.messageID, -1);
    EXPECT_EQ(kOnWillRenderObject.messageID, 70);
    EXPECT_EQ(registry.FindMessageIndex("OnLayersChanged"), kOnLayersChanged.messageID);
    EXPECT_EQ(registry.GetMessageParameterType(kOnTriggerEnter.messageID), 56);
    EXPECT_STREQ(registry.GetMessage(kOnServerInitialized.messageID).managedParameterType, "NetworkPlayer");
    EXPECT_EQ(registry.FindMessageIndex("OnDestroyedComponent"), -1);
}

TEST(Messages, ComponentsReceiveOnlyWhatTheirClassHandlesIncludingInherited)
{
    GameObject& gameObject = MakeGameObject("receivers");
    HandlerBase& base = AddComponent<HandlerBase>(gameObject);
    HandlerDerived& derived = AddComponent<HandlerDerived>(gameObject);
    JournalComponent& silent = AddComponent<JournalComponent>(gameObject);
    (void)silent;

    MessageData none;
    gameObject.SendMessage(kOnDidModifyMesh, none);
    MessageData value = MessageData::FromInt(3);
    gameObject.SendMessage(kOnTransformChanged, value);
    EXPECT_EQ(base.m_Received, (std::vector<std::string>{"OnTransformChanged"}));
    // OnDidModifyMesh is missing from the base list but present here, while OnTransformChanged
    // reaches both: a class adds its own messages to the ones it inherits.
    EXPECT_EQ(derived.m_Received, (std::vector<std::string>{"OnDidModifyMesh", "OnTransformChanged"}));
    EXPECT_EQ(derived.m_ReceivedTypes.back(), kMessageParamInt);

    // SetLayer sends OnLayersChanged with no data to every handling component.
    gameObject.SetLayer(5);
    EXPECT_EQ(base.m_Received.back(), "OnLayersChanged");
    EXPECT_EQ(base.m_ReceivedTypes.back(), kMessageParamNone);
    EXPECT_EQ(derived.m_Received.back(), "OnLayersChanged");

    // One object alone.
    SendMessageToObject(base, kOnDidRemoveComponent, none);
    EXPECT_EQ(base.m_Received.back(), "OnDidRemoveComponent");
    // Still the three from the earlier sends (OnDidModifyMesh, OnTransformChanged,
    // OnLayersChanged): a send to one object does not spread to its neighbours on the game object.
    EXPECT_EQ(derived.m_Received.size(), 3u);
    DestroyGameObject(gameObject);
}

TEST(Messages, GenericHandlerGetsOnlyScriptMessagesItsScriptDefines)
{
    GameObject& gameObject = MakeGameObject("script");
    GenericHandler& script = AddComponent<GenericHandler>(gameObject);
    // This list decides the answers below: true for the listed name, false for a script message
    // the list lacks.
    script.m_Methods = {"OnCollisionEnter"};

    EXPECT_TRUE(gameObject.WillHandleMessage(kOnCollisionEnter));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnTriggerEnter));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnDidAddComponent));
    MessageData none;
    gameObject.SendMessage(kOnDidAddComponent, none); // options 0: scripts never get it
    gameObject.SendMessage(kOnCollisionEnter, none);
    EXPECT_EQ(script.m_Received, (std::vector<std::string>{"OnCollisionEnter"}));
    DestroyGameObject(gameObject);
}

TEST(Messages, MismatchedParameterTypeIsReportedAtBuildAndNeverCalled)
{
    const std::string expected = "The message: OnTriggerEnter2D in the class with classID: 325 uses a parameter type that is "
                                 "different from the message's parameter type: 56 != 53.";
    // The mismatch is logged during set-up, so the text is present before this test creates a
    // MismatchedHandler. SetUpLog has to return the same container on each call, because iterators
    // from separate calls are compared.
    EXPECT_NE(std::find(SetUpLog().begin(), SetUpLog().end(), expected), SetUpLog().end());

    GameObject& gameObject = MakeGameObject("mismatch");
    MismatchedHandler& handler = AddComponent<MismatchedHandler>(gameObject);
    MessageData data;
    gameObject.SendMessage(kOnTriggerEnter2D, data);
    EXPECT_EQ(handler.m_Calls, 0);
    // A rejected handler counts as no handler, so the query agrees with what the send does.
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnTriggerEnter2D));
    DestroyGameObject(gameObject);
}

TEST(Messages, RemovingAComponentTellsTheRemainingOnes)
{
    GameObject& gameObject = MakeGameObject("mutating");
    HandlerBase& first = AddComponent<HandlerBase>(gameObject);
    HandlerBase& second = AddComponent<HandlerBase>(gameObject);
    // Removing the first component sends OnDidRemoveComponent to the rest, carrying the component.
    gameObject.RemoveComponentAtIndex(static_cast<size_t>(gameObject.GetComponentIndex(&first)));
    EXPECT_EQ(second.m_Received, (std::vector<std::string>{"OnDidRemoveComponent"}));
    EXPECT_EQ(second.m_ReceivedTypes.back(), 2);
    // The removed component hears nothing of its own removal. Removal detaches it without deleting
    // it, so it can still be read here.
    EXPECT_TRUE(first.m_Received.empty());
    EXPECT_EQ(first.GetGameObjectPtr(), nullptr);
    // Once detached, the component is no longer destroyed along with the game object and needs its
    // own deletion.
    Object::DeleteLocked(&first);
    DestroyGameObject(gameObject);
}

// Sends stop early when no class handles the message; the per-message answer follows the
// handler bits as modules switch them, and switching a bit to the state it has changes nothing.
TEST(Messages, AMessageNoClassHandlesIsSkippedAndTheAnswerFollowsTheBits)
{
    MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    const int32_t message = kOnDidModifyMesh.messageID;
    // The handling classes are noted before a bit changes, so that exactly these can be switched
    // off and restored.
    std::vector<int32_t> handling;
    for (int32_t classID = 0; classID < registry.GetClassCount(); ++classID)
    {
        if (registry.HasHandler(classID, message))
            handling.push_back(classID);
    }
    // An empty list would turn the loops below into no-ops and leave handling.front() without an
    // element.
    ASSERT_FALSE(handling.empty());
    EXPECT_TRUE(IsMessageHandledByAnyClass(kOnDidModifyMesh));
    EXPECT_FALSE(IsMessageHandledByAnyClass(kOnDestroyedComponent)); // not in the table

    GameObject& gameObject = MakeGameObject("muted");
    HandlerDerived& derived = AddComponent<HandlerDerived>(gameObject);
    MessageData none;
    for (int32_t classID : handling)
    {
        registry.SetHandlerBit(classID, message, false);
        registry.SetHandlerBit(classID, message, false);
    }
    EXPECT_FALSE(IsMessageHandledByAnyClass(kOnDidModifyMesh));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnDidModifyMesh));
    gameObject.SendMessage(kOnDidModifyMesh, none);
    EXPECT_TRUE(derived.m_Received.empty());

    for (int32_t classID : handling)
    {
        registry.SetHandlerBit(classID, message, true);
        registry.SetHandlerBit(classID, message, true);
    }
    EXPECT_TRUE(IsMessageHandledByAnyClass(kOnDidModifyMesh));
    gameObject.SendMessage(kOnDidModifyMesh, none);
    // One entry, not two: the send made while the bits were off was dropped, not kept for later.
    EXPECT_EQ(derived.m_Received, (std::vector<std::string>{"OnDidModifyMesh"}));
    // One class off is not all of them off.
    registry.SetHandlerBit(handling.front(), message, false);
    // One of n classes is now off, so n - 1 still handle the message: a single class gives 1 > 1,
    // false, and two give 2 > 1, true.
    EXPECT_EQ(IsMessageHandledByAnyClass(kOnDidModifyMesh), handling.size() > 1);
    registry.SetHandlerBit(handling.front(), message, true);
    DestroyGameObject(gameObject);
}
