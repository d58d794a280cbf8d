#include "Runtime/Core/GameObject.h"

#include <optional>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    kUnregisteredComponentClassID = 17,
};

GameObjectListLinks* s_ActiveLists = nullptr; // [0] tagged, [1] untagged
const TransformHierarchyCallbacks* s_Hierarchy = nullptr;

void InitializeGameObjectClass()
{
    s_ActiveLists = static_cast<GameObjectListLinks*>(VORNA_MALLOC(kMemBaseObject, 2 * sizeof(GameObjectListLinks)));
    for (int i = 0; i < 2; ++i)
        s_ActiveLists[i].next = s_ActiveLists[i].prev = &s_ActiveLists[i];
}

void CleanupGameObjectClass()
{
    VORNA_FREE(kMemBaseObject, s_ActiveLists);
    s_ActiveLists = nullptr;
    DestroyMessageHandlerRegistry();
}

Vorna::Component* ParentTransform(Vorna::Component& transform)
{
    return s_Hierarchy != nullptr ? s_Hierarchy->getParent(transform) : nullptr;
}

void ReportMultipleTransformsOrMissing(GameObject& gameObject)
{
    ErrorStringObject(gameObject.IsPersistent() ? "Prefab has multiple Transform components! Removing them automatically would not be safe."
                                                : "GameObject has multiple Transform components! Merged into single one.",
                      gameObject.GetInstanceID());
}
}

IMPLEMENT_OBJECT_CLASS(GameObject, &InitializeGameObjectClass, nullptr, &CleanupGameObjectClass)

ActiveGameObjectLists GetActiveGameObjectLists()
{
    if (s_ActiveLists == nullptr)
        return {nullptr, nullptr};
    return {&s_ActiveLists[0], &s_ActiveLists[1]};
}

void SetTransformHierarchyCallbacks(const TransformHierarchyCallbacks* callbacks)
{
    s_Hierarchy = callbacks;
}

void RepairTransformLinks(Vorna::Component& transform)
{
    if (s_Hierarchy != nullptr && s_Hierarchy->repairLinks != nullptr)
        s_Hierarchy->repairLinks(transform);
}

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Component(label), m_Layer(0), m_Tag(0), m_IsActive(false), m_ActiveCache(kActiveCacheUnknown),
      m_IsDestroying(false), m_IsActivating(false), m_ChangeNotificationMask(0)
{
    m_ActiveListNode.next = nullptr;
    m_ActiveListNode.prev = nullptr;
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject()
{
    // A list must never keep a freed node.
    UnlinkActiveList();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.Assign(name != nullptr ? name : "", GetMemoryLabel());
}

void GameObject::SetHideFlags(uint32_t flags)
{
    Super::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component != nullptr)
            m_Component[i].component->SetHideFlags(flags);
    }
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= kLayerCount)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessage(kOnLayersChanged, data);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    if (m_ActiveListNode.prev != nullptr)
        RelinkActiveList();
    MessageData data;
    SendMessage(kOnLayersChanged, data);
}

// Component list

Vorna::Component* GameObject::QueryComponentByClassID(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component;
    }
    return nullptr;
}

Vorna::Component* GameObject::QueryComponentDerivedFrom(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (IsDerivedFrom(entry.classID, classID))
            return entry.component;
    }
    return nullptr;
}

Vorna::Component* GameObject::GetTransformComponent() const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (IsTransformClassID(entry.classID))
            return entry.component;
    }
    return nullptr;
}

int32_t GameObject::CountDerivedComponents(int32_t classID) const
{
    int32_t count = 0;
    for (const ComponentPair& entry : m_Component)
        count += IsDerivedFrom(entry.classID, classID) ? 1 : 0;
    return count;
}

int32_t GameObject::GetComponentIndex(const Vorna::Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void GameObject::AddComponentEntryQuiet(Vorna::Component& component)
{
    m_Component.push_back({component.GetClassID(), &component});
    component.SetGameObjectInternal(this);
}

void GameObject::AddComponentEntry(Vorna::Component& component)
{
    AddComponentEntryQuiet(component);
    component.SetHideFlags(GetHideFlags());
    UpdateChangeNotificationMask();
    component.AwakeFromLoad(IsActive() ? kAwakeFromLoadActivation : kAwakeFromLoadDefault);
}

void GameObject::RemoveComponentAtIndex(size_t index)
{
    Vorna::Component* component = m_Component[index].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    MessageData data = MessageData::FromPointer(Vorna::Component::kClassID, component);
    SendMessage(kOnDidRemoveComponent, data);
    UpdateChangeNotificationMask();
}

void GameObject::MoveComponentEntry(size_t from, size_t to)
{
    if (from == to)
        return;
    const ComponentPair entry = m_Component[from];
    m_Component.erase(m_Component.begin() + from);
    m_Component.insert(m_Component.begin() + to, entry);
}

void GameObject::MarkBeingDestroyed()
{
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component != nullptr)
            m_Component[i].component->WillDestroyComponent();
    }
}

// Messages

void GameObject::SendMessage(const BuiltinMessage& message, MessageData& data)
{
    if (!IsMessageHandledByAnyClass(message))
        return;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    // Handlers may change the list: the count is read again after each one.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const ComponentPair& entry = m_Component[i];
        if (entry.component != nullptr)
            registry.Dispatch(*entry.component, entry.classID, message.messageID, data);
    }
}

bool GameObject::WillHandleMessage(const BuiltinMessage& message)
{
    if (!IsMessageHandledByAnyClass(message))
        return false;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr && registry.WillHandle(*entry.component, entry.classID, message.messageID))
            return true;
    }
    return false;
}

// Activation

bool GameObject::ComputeActive() const
{
    // Objects of serialized assets are never active.
    const bool result = m_IsActive && !IsPersistent();
    m_ActiveCache = result ? 1 : 0;
    // An object inactive of its own is inactive whatever its parents are.
    if (!result)
        return false;
    Vorna::Component* transform = GetTransformComponent();
    Vorna::Component* parent = transform != nullptr ? ParentTransform(*transform) : nullptr;
    if (parent == nullptr || parent->GetGameObjectPtr() == nullptr)
        return true;
    const bool active = parent->GetGameObject().IsActive();
    m_ActiveCache = active ? 1 : 0;
    return active;
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kDeactivateGameObjectDeactivated);
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    if (m_IsDestroying)
    {
        ErrorStringObject("GameObjects can not be made active when they are being destroyed.", GetInstanceID());
        return;
    }
    m_IsActive = true;
    ActivateAwakeRecursively(kDeactivateGameObjectDeactivated);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    const bool wasActive = IsActive();
    m_IsActive = false;
    if (wasActive)
        ActivateAwakeRecursively(operation);
}

void GameObject::ReevaluateActivation(bool statesBelowKnown)
{
    if (m_ActiveCache == kActiveCacheUnknown)
        return;
    if (statesBelowKnown && !m_IsActivating)
    {
        const uint8_t old = m_ActiveCache;
        m_ActiveCache = kActiveCacheUnknown;
        if (IsActive() == (old != 0))
            return;
        // The walk below sees the change.
        m_ActiveCache = old;
    }
    ActivateAwakeRecursively(kDeactivateGameObjectDeactivated);
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (mode == kAwakeFromLoadRecomputeActive)
        m_ActiveCache = kActiveCacheUnknown;
    UpdateChangeNotificationMask();
    RelinkActiveList();
}

// The awake queue of an activation walk, made only once a component has to be woken: most
// walks (deactivations, re-parenting that changes nothing) wake nothing.
class ActivationAwakeQueue
{
public:
    void Add(Object& object)
    {
        if (!m_Queue.has_value())
            m_Queue.emplace(kMemTempAlloc);
        m_Queue->Add(object);
    }
    void Awake()
    {
        if (m_Queue.has_value())
            m_Queue->Awake(kAwakeFromLoadActivation, false);
    }

private:
    std::optional<AwakeFromLoadQueue> m_Queue;
};

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    ActivationAwakeQueue queue;
    ActivateAwakeRecursivelyInternal(queue, operation);
    queue.Awake();
}

void GameObject::ActivateAwakeRecursivelyInternal(ActivationAwakeQueue& queue, DeactivateOperation operation)
{
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool active;
    bool changed;
    if (m_ActiveCache == kActiveCacheUnknown)
    {
        active = IsActive();
        changed = true;
    }
    else
    {
        const bool old = m_ActiveCache != 0;
        m_ActiveCache = kActiveCacheUnknown;
        active = IsActive();
        changed = old != active;
    }

    // Children before this object's own components.
    if (Vorna::Component* transform = GetTransformComponent(); transform != nullptr && s_Hierarchy != nullptr)
    {
        for (size_t i = 0; i < s_Hierarchy->getChildCount(*transform); ++i)
        {
            Vorna::Component* child = s_Hierarchy->getChild(*transform, i);
            if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                child->GetGameObject().ActivateAwakeRecursivelyInternal(queue, operation);
        }
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Vorna::Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        if (active)
            RelinkActiveList();
        else
            UnlinkActiveList();
    }
    m_IsActivating = false;
}

void GameObject::UnlinkActiveList()
{
    GameObjectListNode& node = m_ActiveListNode;
    if (node.prev == nullptr)
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.next = nullptr;
    node.prev = nullptr;
}

void GameObject::RelinkActiveList()
{
    UnlinkActiveList();
    if (s_ActiveLists == nullptr || !IsActive())
        return;
    GameObjectListLinks& sentinel = s_ActiveLists[m_Tag != 0 ? 0 : 1];
    m_ActiveListNode.next = sentinel.next;
    m_ActiveListNode.prev = &sentinel;
    sentinel.next->prev = &m_ActiveListNode;
    sentinel.next = &m_ActiveListNode;
}

void GameObject::UpdateChangeNotificationMask()
{
    if (m_IsDestroying)
    {
        m_ChangeNotificationMask = 0;
        return;
    }
    uint32_t mask = 0;
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr)
            mask |= entry.component->GetChangeNotificationMask();
    }
    if (mask == m_ChangeNotificationMask)
        return;
    m_ChangeNotificationMask = mask;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component != nullptr)
            m_Component[i].component->SetChangeNotificationMask(mask);
    }
}

// Repairs after loading

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    const int32_t id = GetInstanceID();

    // 1. Duplicate entries of one component (by instance ID; entries may not be resolved yet).
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t componentID = m_Component[i].component.GetInstanceID();
        for (size_t j = i + 1; j < m_Component.size();)
        {
            const int32_t otherID = m_Component[j].component.GetInstanceID();
            if (otherID != componentID)
            {
                ++j;
                continue;
            }
            ErrorStringObject(FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                                           GetClassName(), GetName(), GetClassNameByID(m_Component[j].classID))
                                  .c_str(),
                              id);
            m_Component.erase(m_Component.begin() + j);
        }
    }

    // 2. Components that are neither loaded nor stored in a loaded file.
    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t componentID = m_Component[i].component.GetInstanceID();
        if (IsInstanceIDLoadedOrStored(componentID))
        {
            ++i;
            continue;
        }
        if (m_Component[i].classID == kUnregisteredComponentClassID)
            DestroyObjectByID(componentID);
        else
            ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                           GetClassNameByID(m_Component[i].classID))
                                  .c_str(),
                              id);
        m_Component.erase(m_Component.begin() + i);
    }

    // 3. Entry ClassIDs follow the components. An entry naming an object that is no component
    // (a crafted file; the reference check has reported it) goes.
    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t componentID = m_Component[i].component.GetInstanceID();
        Vorna::Component* component = m_Component[i].component;
        if (component == nullptr && Object::IDToPointer(componentID) != nullptr)
        {
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        if (component != nullptr)
            m_Component[i].classID = component->GetClassID();
        ++i;
    }

    // 4. Back references.
    for (size_t i = 0; i < m_Component.size();)
    {
        Vorna::Component* component = m_Component[i].component;
        if (component != nullptr && component->GetGameObjectPtr() == this)
        {
            ++i;
            continue;
        }
        if (component != nullptr && component->GetGameObjectPtr() == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject(FormatString("Component (%s) has a broken GameObject reference. Fixing!", component->GetClassName()).c_str(), id);
            ++i;
            continue;
        }
        ErrorStringObject(FormatString("Failed to load component (%s)! Removing it!", GetClassNameByID(m_Component[i].classID)).c_str(), id);
        m_Component.erase(m_Component.begin() + i);
        if (component != nullptr)
            component->SetHideFlags(kHideFlagsFailedToLoad);
    }

    // 5. Exactly one transform, first.
    if (!ValidateTransformComponent(false, false))
        ReportMultipleTransformsOrMissing(*this);
}

bool GameObject::ValidateTransformComponent(bool replaceRectTransform, bool force)
{
    int32_t kept = -1;
    int32_t seen = 0;
    bool mergedDifferentClasses = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (!IsTransformClassID(m_Component[i].classID) || m_Component[i].component == nullptr)
        {
            ++i;
            continue;
        }
        ++seen;
        if (kept < 0)
        {
            kept = static_cast<int32_t>(i);
            ++i;
            continue;
        }
        if (IsPersistent() && !force)
            return false;

        Vorna::Component* keptTransform = m_Component[kept].component;
        Vorna::Component* extra = m_Component[i].component;
        Vorna::Component* survivor = keptTransform;
        Vorna::Component* dropped = extra;
        bool copyPose = false;
        if (extra->GetClassID() != keptTransform->GetClassID() && !mergedDifferentClasses)
        {
            copyPose = true;
            mergedDifferentClasses = true;
            // Without the option the RectTransform survives; with it the later one does.
            if (keptTransform->GetClassID() != kRectTransformClassID || replaceRectTransform)
            {
                survivor = extra;
                dropped = keptTransform;
            }
        }
        if (s_Hierarchy != nullptr)
            s_Hierarchy->merge(*survivor, *dropped, copyPose);
        const size_t droppedIndex = dropped == extra ? i : static_cast<size_t>(kept);
        m_Component.erase(m_Component.begin() + droppedIndex);
        dropped->SetGameObjectInternal(nullptr);
        DestroySingleObject(dropped);
        if (droppedIndex == static_cast<size_t>(kept))
            kept = static_cast<int32_t>(i) - 1;
    }

    if (kept < 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Vorna::Component* added = AddComponentWithRequirements(*this, kTransformClassID);
        kept = GetComponentIndex(added);
    }
    if (kept > 0)
        MoveComponentEntry(static_cast<size_t>(kept), 0);
    return seen == 1;
}

void CopyGameObjectFields(const GameObject& source, GameObject& destination)
{
    destination.m_Layer = source.m_Layer;
    destination.m_Tag = source.m_Tag;
    destination.m_IsActive = source.m_IsActive;
    destination.m_Name.AssignCopy(source.m_Name);
    destination.m_ActiveCache = GameObject::kActiveCacheUnknown;
}
