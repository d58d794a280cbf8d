#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "UtilityTestSupport.h"

namespace
{
// Journals the pause notices it receives; may destroy other game objects from its handler.
class PauseListener : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(PauseListener, Vorna::Component, 323)
public:
    PauseListener(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
};

std::vector<std::string> s_Heard;
std::vector<int32_t> s_DestroyOnFirstNotice;

void HeardPause(Object& receiver, int32_t, MessageData& data)
{
    s_Heard.push_back(std::string(static_cast<PauseListener&>(receiver).GetName()) + (data.data.boolValue ? " paused" : " resumed"));
    for (int32_t instanceID : s_DestroyOnFirstNotice)
    {
        GameObject* other = static_cast<GameObject*>(Object::IDToPointer(instanceID));
        if (other != nullptr && other != &static_cast<PauseListener&>(receiver).GetGameObject())
            DestroyObjectHighLevel(other);
    }
    s_DestroyOnFirstNotice.clear();
}

void InitializePauseListener()
{
    RegisterMessageHandler(PauseListener::kClassID, kOnApplicationPause, &HeardPause, kMessageParamBool);
}
}

IMPLEMENT_OBJECT_CLASS(PauseListener, &InitializePauseListener, nullptr, nullptr)

namespace
{
const bool s_PauseListenerRegistered = (PauseListener::StaticRegisterClassID(), true);

GameObject& MakeListener(const char* name)
{
    GameObject& gameObject = MakeGameObject(name);
    EXPECT_NE(AddComponentByName(gameObject, "PauseListener"), nullptr);
    return gameObject;
}

void SendPause(bool paused)
{
    MessageData data;
    data.type = kMessageParamBool;
    data.data.boolValue = paused;
    SendMessageToAllObjects(kOnApplicationPause, data);
}
}

TEST(SendMessageToAllObjects, ReachesEveryActiveGameObjectOnce)
{
    s_Heard.clear();
    GameObject& first = MakeListener("First");
    GameObject& second = MakeListener("Second");
    GameObject& asleep = MakeListener("Asleep");
    asleep.SetActive(false);
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", parent.GetTransform());
    ASSERT_NE(AddComponentByName(child, "PauseListener"), nullptr);

    SendPause(true);
    std::sort(s_Heard.begin(), s_Heard.end());
    EXPECT_EQ(s_Heard, (std::vector<std::string> {"Child paused", "First paused", "Second paused"}));

    // Inactive in the hierarchy through its parent.
    parent.SetActive(false);
    s_Heard.clear();
    SendPause(false);
    std::sort(s_Heard.begin(), s_Heard.end());
    EXPECT_EQ(s_Heard, (std::vector<std::string> {"First resumed", "Second resumed"}));

    for (GameObject* each : {&first, &second, &asleep, &parent})
        DestroyObjectHighLevel(each);
}

TEST(SendMessageToAllObjects, GameObjectsDestroyedByAHandlerAreNotVisited)
{
    s_Heard.clear();
    std::vector<int32_t> made;
    for (const char* name : {"One", "Two", "Three", "Four"})
        made.push_back(MakeListener(name).GetInstanceID());
    // Whoever hears first destroys the other three, whether they were visited or not.
    s_DestroyOnFirstNotice = made;

    SendPause(true);
    ASSERT_EQ(s_Heard.size(), 1u);
    int32_t alive = 0;
    for (int32_t instanceID : made)
    {
        if (GameObject* gameObject = static_cast<GameObject*>(Object::IDToPointer(instanceID)))
        {
            ++alive;
            EXPECT_EQ(s_Heard[0], std::string(gameObject->GetName()) + " paused");
            DestroyObjectHighLevel(gameObject);
        }
    }
    EXPECT_EQ(alive, 1);
}
