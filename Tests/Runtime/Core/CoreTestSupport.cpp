/*
 * Supplies the working part of the object-model tests. A global environment registers the engine
 * and test classes, starts them, installs the transform callbacks and cleans up at the end, while
 * free functions build, parent and destroy game objects. The message handlers note their calls on
 * the receiving component, whereas JournalComponent writes to one process-wide journal that tests
 * clear before they compare it. LogRecorder and TestTransfer capture log messages and visited
 * fields for later checks.
 */
#include "CoreTestSupport.h"

#include <algorithm>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
std::vector<std::string> s_Journal;
std::vector<std::string> s_SetUpLog;
int32_t s_FirstProducedInstanceID = 0;

Transform& AsTransform(Vorna::Component& component)
{
    return static_cast<Transform&>(component);
}

// The entries are positional: father, child count, child by index, merge, and a last one left
// null. The lambdas capture nothing, which lets them convert to plain function pointers.
const TransformHierarchyCallbacks s_Hierarchy = {
    [](Vorna::Component& transform) -> Vorna::Component* { return AsTransform(transform).m_Father; },
    [](Vorna::Component& transform) -> size_t { return AsTransform(transform).m_Children.size(); },
    [](Vorna::Component& transform, size_t index) -> Vorna::Component* { return AsTransform(transform).m_Children[index]; },
    [](Vorna::Component& keptComponent, Vorna::Component& mergedComponent, bool copyPose) {
        Transform& kept = AsTransform(keptComponent);
        Transform& merged = AsTransform(mergedComponent);
        for (Transform* child : merged.m_Children)
        {
            // A child that kept already lists is skipped, so it does not appear twice, and its
            // m_Father is left alone.
            if (std::find(kept.m_Children.begin(), kept.m_Children.end(), child) == kept.m_Children.end())
            {
                kept.m_Children.push_back(child);
                child->m_Father = &kept;
            }
        }
        // Emptied so that merged no longer claims children that kept now lists; DestroyGameObject
        // would otherwise reset their m_Father.
        merged.m_Children.clear();
        if (merged.m_Father != nullptr)
        {
            auto& siblings = merged.m_Father->m_Children;
            auto at = std::find(siblings.begin(), siblings.end(), &merged);
            // A kept transform without a father takes over the slot of merged, which preserves
            // sibling order: [a, merged, b] becomes [a, kept, b]. If kept already has a father, it
            // stays there and merged is simply erased from its siblings.
            if (kept.m_Father == nullptr && at != siblings.end())
            {
                *at = &kept;
                kept.m_Father = merged.m_Father;
            }
            else if (at != siblings.end())
                siblings.erase(at);
            merged.m_Father = nullptr;
        }
        if (copyPose)
            kept.m_Pose = merged.m_Pose;
    },
    nullptr,
};

void RecordSetUpLog(const void*, const char* message, const char*, LogType, bool)
{
    s_SetUpLog.push_back(message);
}

// The cast is unchecked, so this function may be registered only for HandlerBase and classes
// derived from it. Storing the message name instead of the index keeps the tests independent of
// message numbering.
void HandlerBaseReceive(Object& receiver, int32_t index, MessageData& data)
{
    auto& handler = static_cast<HandlerBase&>(receiver);
    handler.m_Received.push_back(GetMessageHandlerRegistry().GetMessageName(index));
    handler.m_ReceivedTypes.push_back(data.type);
}

void GenericReceive(Object& receiver, int32_t index, MessageData&)
{
    static_cast<GenericHandler&>(receiver).m_Received.push_back(GetMessageHandlerRegistry().GetMessageName(index));
}

// The answer comes from the instance's own m_Methods, so two objects of this class can accept
// different messages.
bool GenericCanHandle(Object& receiver, int32_t index)
{
    const auto& methods = static_cast<GenericHandler&>(receiver).m_Methods;
    return std::find(methods.begin(), methods.end(), GetMessageHandlerRegistry().GetMessageName(index)) != methods.end();
}

void MismatchedReceive(Object& receiver, int32_t, MessageData&)
{
    ++static_cast<MismatchedHandler&>(receiver).m_Calls;
}

void InitializeHandlerBase()
{
    RegisterMessageHandler(HandlerBase::kClassID, kOnLayersChanged, &HandlerBaseReceive, kMessageParamNone);
    RegisterMessageHandler(HandlerBase::kClassID, kOnTransformChanged, &HandlerBaseReceive, kMessageParamInt);
    RegisterMessageHandler(HandlerBase::kClassID, kOnDidRemoveComponent, &HandlerBaseReceive, 2);
}

void InitializeHandlerDerived()
{
    RegisterMessageHandler(HandlerDerived::kClassID, kOnDidModifyMesh, &HandlerBaseReceive, kMessageParamNone);
}

void InitializeGenericHandler()
{
    RegisterAllMessagesHandler(GenericHandler::kClassID, &GenericReceive, &GenericCanHandle);
}

void InitializeMismatchedHandler()
{
    // OnTriggerEnter2D sends a Collider2D (53); this handler claims a Collider (56).
    RegisterMessageHandler(MismatchedHandler::kClassID, kOnTriggerEnter2D, &MismatchedReceive, 56);
}

class CoreEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Installed ahead of the first registration so that start-up messages are kept, and
        // removed after the classes are started so that messages from the tests do not reach
        // SetUpLog.
        RegisterLogMessageCallback(&RecordSetUpLog, nullptr);
        InvokeCoreClassRegistrations();
        Transform::StaticRegisterClassID();
        RectTransform::StaticRegisterClassID();
        JournalComponent::StaticRegisterClassID();
        HandlerBase::StaticRegisterClassID();
        HandlerDerived::StaticRegisterClassID();
        GenericHandler::StaticRegisterClassID();
        MismatchedHandler::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        UnregisterLogMessageCallback(&RecordSetUpLog, nullptr);
        SetTransformHierarchyCallbacks(&s_Hierarchy);

        // This must stay the first Produce call of the process, or FirstProducedInstanceID would
        // report a later ID. The object is deleted at once; just its ID is kept.
        Object* first = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        s_FirstProducedInstanceID = first->GetInstanceID();
        Object::DeleteLocked(first);
    }

    void TearDown() override
    {
        SetTransformHierarchyCallbacks(nullptr);
        CleanupAllClasses();
    }
};

// Runs during static initialization, before RUN_ALL_TESTS, which is what lets SetUp run ahead of
// the first test. GoogleTest takes ownership of the environment and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CoreEnvironment);
}

// The handler classes pass the function that registers their message handlers; the other three
// have nothing to set up and pass null.
IMPLEMENT_OBJECT_CLASS(Transform, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(RectTransform, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(JournalComponent, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(HandlerBase, &InitializeHandlerBase, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(HandlerDerived, &InitializeHandlerDerived, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(GenericHandler, &InitializeGenericHandler, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(MismatchedHandler, &InitializeMismatchedHandler, nullptr, nullptr)

void JournalComponent::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // The mode is written as a number, giving entries such as "awake child 8", where "child" is
    // the name of the owning game object.
    s_Journal.push_back(std::string("awake ") + GetName() + " " + std::to_string(mode));
}

void JournalComponent::Deactivate(DeactivateOperation operation)
{
    // Written before the hook runs, so anything the hook causes is journaled after this entry.
    s_Journal.push_back(std::string("deactivate ") + GetName() + " " + std::to_string(operation));
    if (m_OnDeactivate != nullptr)
        m_OnDeactivate(*this);
}

std::vector<std::string>& Journal()
{
    return s_Journal;
}

const std::vector<std::string>& SetUpLog()
{
    return s_SetUpLog;
}

int32_t FirstProducedInstanceID()
{
    return s_FirstProducedInstanceID;
}

// Keeps both directions of the link in step; a null parent detaches the child. A child with a
// father must be listed among that father's children, because the position found is erased
// directly. The child is appended, so it becomes the last sibling.
void SetParent(Transform& child, Transform* parent)
{
    if (child.m_Father != nullptr)
    {
        auto& siblings = child.m_Father->m_Children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
    }
    child.m_Father = parent;
    if (parent != nullptr)
        parent->m_Children.push_back(&child);
}

GameObject& MakeGameObject(const char* name)
{
    auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    // Added before the caller can add anything, so the Transform sits at index 0.
    AddComponent<Transform>(*gameObject);
    return *gameObject;
}

void DestroyGameObject(GameObject& gameObject)
{
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        // The list shrinks by one each round, so index 0 is the next component until none is left.
        // The pointer is taken first because the entry is gone after the removal.
        Vorna::Component* component = &gameObject.GetComponentAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        if (Transform* transform = dynamic_cast<Transform*>(component))
        {
            // Children outlive the transform as roots. Their m_Father is reset directly, since
            // SetParent would erase from the very vector this loop walks. Without these cuts,
            // surviving transforms would point at deleted memory.
            for (Transform* child : transform->m_Children)
                child->m_Father = nullptr;
            if (transform->m_Father != nullptr)
                SetParent(*transform, nullptr);
        }
        Object::DeleteLocked(component);
    }
    Object::DeleteLocked(&gameObject);
}

LogRecorder::LogRecorder()
{
    // Passing this ties recording to the object's lifetime: messages logged before construction or
    // after destruction are not captured. The destructor has to unregister with the same pair.
    RegisterLogMessageCallback(&Record, this);
}

LogRecorder::~LogRecorder()
{
    UnregisterLogMessageCallback(&Record, this);
}

void LogRecorder::Record(const void* userData, const char* message, const char*, LogType, bool)
{
    // The callback receives its user data as const, but the pointer is the non-const this given at
    // registration, so casting the const away is valid.
    static_cast<LogRecorder*>(const_cast<void*>(userData))->m_Messages.push_back(message);
}

bool LogRecorder::Contains(const std::string& text) const
{
    return Count(text) > 0;
}

// Counts messages, not occurrences: a message holding the text twice counts once, and an empty
// text matches every message.
size_t LogRecorder::Count(const std::string& text) const
{
    return static_cast<size_t>(std::count_if(m_Messages.begin(), m_Messages.end(),
                                             [&](const std::string& message) { return message.find(text) != std::string::npos; }));
}

void TestTransfer::Transfer(core::string& value, const char* name, uint32_t metaFlags)
{
    Record(name, metaFlags);
    auto found = m_Strings.find(name);
    // Writing counts as found. When reading, a name missing from m_Strings leaves the value as the
    // caller had it and makes DidReadLastField return false.
    m_LastFieldFound = !m_Reading || found != m_Strings.end();
    if (m_Reading && found != m_Strings.end())
        value = found->second;
}

void TestTransfer::Transfer(dynamic_array<core::string>& value, const char* name, uint32_t metaFlags)
{
    Record(name, metaFlags);
    if (!m_Reading)
    {
        // The found flag needs no update on this path: it starts out true and nothing clears it
        // while writing.
        m_WrittenLists[name].assign(value.begin(), value.end());
        return;
    }
    auto found = m_StringLists.find(name);
    m_LastFieldFound = found != m_StringLists.end();
    if (m_LastFieldFound)
        value.assign(found->second.begin(), found->second.end());
}

void TestTransfer::Transfer(dynamic_array<SortingLayerEntry>& value, const char* name, uint32_t metaFlags)
{
    Record(name, metaFlags);
    // Presence and content come from different members: a test must enter the name in
    // m_PresentFields as well as fill m_SortingLayers, or the layers are not delivered.
    m_LastFieldFound = !m_Reading || m_PresentFields.count(name) != 0;
    if (m_Reading && m_LastFieldFound)
        value.assign(m_SortingLayers.begin(), m_SortingLayers.end());
}

// Names come in visiting order, with repeats, and with one "<align>" entry for each Align call.
std::vector<std::string> TestTransfer::FieldNames() const
{
    std::vector<std::string> names;
    for (const Field& field : m_Fields)
        names.push_back(field.name);
    return names;
}
