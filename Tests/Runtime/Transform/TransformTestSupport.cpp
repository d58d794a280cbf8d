/*
 * Builds real game objects with transforms for the tests, journals the messages they receive,
 * deletes whole trees and checks the arrays of a TransformHierarchy. TransformEnvironment has to
 * register and start the classes before a Make function can produce an object by class ID, which
 * googletest ensures by running it ahead of the tests. Handlers registered for TransformJournal
 * append to the one static s_Journal. CollectTree supplies the pre-order list that both the
 * deletion and the hierarchy check build on.
 */
#include "Tests/GameObjectsForTests.h"
#include "TransformTestSupport.h"

#include <algorithm>
#include <set>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
std::vector<std::string> s_Journal;

void Record(Object& receiver, int32_t index, MessageData& data)
{
    // An object named "a" that gets the int 5 yields "a:", the message's registered name and ":5";
    // a message without a parameter adds no number.
    std::string entry = std::string(static_cast<Vorna::Component&>(receiver).GetName()) + ":" + GetMessageHandlerRegistry().GetMessageName(index);
    if (data.type == kMessageParamInt)
        entry += ":" + std::to_string(data.data.intValue);
    s_Journal.push_back(entry);
}

void InitializeTransformJournal()
{
    RegisterMessageHandler(TransformJournal::kClassID, kOnTransformChanged, &Record, kMessageParamInt);
    RegisterMessageHandler(TransformJournal::kClassID, kOnBeforeTransformParentChanged, &Record, kMessageParamNone);
    RegisterMessageHandler(TransformJournal::kClassID, kOnTransformParentChanged, &Record, kMessageParamNone);
    RegisterMessageHandler(TransformJournal::kClassID, kOnTransformChildrenChanged, &Record, kMessageParamNone);
    RegisterMessageHandler(TransformJournal::kClassID, kOnRectTransformDimensionsChange, &Record, kMessageParamNone);
    RegisterMessageHandler(TransformJournal::kClassID, kOnRectTransformRemoved, &Record, kMessageParamNone);
}

class TransformEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        // The journal class has to be registered before the classes are started. TearDown goes the
        // other way round: transfer functions first, then the classes.
        TransformJournal::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        RegisterCoreTransferFunctions();
    }

    void TearDown() override
    {
        UnregisterCoreTransferFunctions();
        CleanupAllClasses();
    }
};

// Runs during static initialisation, before main can start the tests; googletest takes ownership
// and deletes the environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TransformEnvironment);

GameObject& MakeGameObject(const char* name)
{
    auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    return *gameObject;
}

template<class T>
T& AddComponent(GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes before the entry is added, because adding wakes the component and it should wake
    // with its reset values.
    component->Reset();
    gameObject.AddComponentEntry(*component);
    return *component;
}

void CollectTree(Transform& transform, std::vector<Transform*>& out)
{
    // A parent precedes its children, so a root with children a and b, where a holds c, gives
    // root, a, c, b.
    out.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectTree(transform.GetChild(i), out);
}
}

IMPLEMENT_OBJECT_CLASS(TransformJournal, &InitializeTransformJournal, nullptr, nullptr)

void TransformJournal::Deactivate(DeactivateOperation)
{
    if (m_OnDeactivate != nullptr)
        m_OnDeactivate(*this);
}

std::vector<std::string>& Journal()
{
    return s_Journal;
}

Transform& MakeTransform(const char* name, Transform* parent)
{
    GameObject& gameObject = MakeGameObject(name);
    Transform& transform = AddComponent<Transform>(gameObject);
    if (parent != nullptr)
        transform.SetParent(parent, false);
    return transform;
}

UI::RectTransform& MakeRectTransform(const char* name, Transform* parent)
{
    GameObject& gameObject = MakeGameObject(name);
    UI::RectTransform& transform = AddComponent<UI::RectTransform>(gameObject);
    // The journal is attached before the parenting, so it is in place when SetParent runs;
    // MakeJournaledTransform attaches it only afterwards.
    AddComponent<TransformJournal>(gameObject);
    if (parent != nullptr)
        transform.SetParent(parent, false);
    return transform;
}

Transform& MakeJournaledTransform(const char* name, Transform* parent)
{
    Transform& transform = MakeTransform(name, parent);
    AddComponent<TransformJournal>(transform.GetGameObject());
    return transform;
}

void DestroyTree(Transform& root)
{
    if (root.GetParent() != nullptr)
        root.SetParent(nullptr, false);
    // Collected up front: the loop deletes the root first, and after that no child could be
    // reached through it.
    std::vector<Transform*> tree;
    CollectTree(root, tree);
    root.DissolveHierarchy();
    for (Transform* transform : tree)
        DeleteGameObjectOf(*transform);
}

void DeleteGameObjectOf(Transform& transform)
{
    DeleteGameObjectOutrightForTests(transform.GetGameObject());
}

void ExpectHierarchyConsistent(const Transform& anyTransform)
{
    const TransformHierarchy* hierarchy = anyTransform.GetHierarchy();
    ASSERT_NE(hierarchy, nullptr);
    Transform* root = hierarchy->transforms[0];
    ASSERT_EQ(root->GetParent(), nullptr);
    std::vector<Transform*> expected;
    CollectTree(*root, expected);

    std::vector<int32_t> chain;
    int32_t previous = -1;
    for (int32_t at = 0; at != -1; at = hierarchy->nextIndices[at])
    {
        // Only capacity slots exist, so a longer chain must have revisited one; ASSERT leaves the
        // function and so ends an endless walk.
        ASSERT_LT(chain.size(), hierarchy->capacity) << "the depth-first chain loops";
        EXPECT_EQ(hierarchy->prevIndices[at], previous);
        chain.push_back(at);
        previous = at;
    }
    // The lengths must agree before the next loop, which indexes expected with positions of chain.
    ASSERT_EQ(chain.size(), expected.size());
    EXPECT_EQ(hierarchy->deepChildCounts[0], expected.size());
    std::set<int32_t> used;
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const int32_t slot = chain[i];
        Transform* transform = expected[i];
        used.insert(slot);
        EXPECT_EQ(hierarchy->transforms[slot], transform) << "slot " << slot;
        EXPECT_EQ(transform->GetHierarchy(), hierarchy);
        EXPECT_EQ(transform->GetTransformAccess().slot, static_cast<uint32_t>(slot));
        const Transform* father = transform->GetParent();
        EXPECT_EQ(hierarchy->parentIndices[slot], father != nullptr ? static_cast<int32_t>(father->GetTransformAccess().slot) : -1);
        std::vector<Transform*> subtree;
        CollectTree(*transform, subtree);
        // Counts include the node itself: for root, a, c, b they are 4, 2, 1, 1.
        EXPECT_EQ(hierarchy->deepChildCounts[slot], subtree.size()) << "slot " << slot;
    }

    size_t freeCount = 0;
    previous = -1;
    // Free slots are linked through the same next and prev arrays, from firstFree to -1.
    for (int32_t at = hierarchy->firstFree; at != -1; at = hierarchy->nextIndices[at])
    {
        ASSERT_LT(freeCount, hierarchy->capacity) << "the free list loops";
        EXPECT_EQ(hierarchy->prevIndices[at], previous);
        EXPECT_EQ(used.count(at), 0u) << "slot " << at << " is used and free";
        previous = at;
        ++freeCount;
    }
    // With no slot in both lists, this sum shows that none is lost: 8 slots with 4 used need 4
    // free.
    EXPECT_EQ(freeCount + chain.size(), hierarchy->capacity);
}

TransformLogRecorder::TransformLogRecorder()
{
    RegisterLogMessageCallback(&Record, this);
}

TransformLogRecorder::~TransformLogRecorder()
{
    UnregisterLogMessageCallback(&Record, this);
}

void TransformLogRecorder::Record(const void* userData, const char* message, const char*, LogType, bool)
{
    static_cast<TransformLogRecorder*>(const_cast<void*>(userData))->m_Messages.push_back(message);
}

size_t TransformLogRecorder::Count(const std::string& text) const
{
    // A message counts once however often it contains text, and an empty text matches every
    // message.
    return static_cast<size_t>(std::count_if(m_Messages.begin(), m_Messages.end(),
                                             [&](const std::string& message) { return message.find(text) != std::string::npos; }));
}
