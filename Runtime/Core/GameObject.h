// A game object: an ordered list of components whose first entry is always its transform,
// a layer, a tag, a name and its own active flag. Whether it is active in the scene also
// depends on its parents.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/ImmediatePtr.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/ConstantString.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;
class ActivationAwakeQueue;

enum : int32_t
{
    kTransformClassID = 4,
    kRectTransformClassID = 224,
};

inline bool IsTransformClassID(int32_t classID)
{
    return classID == kTransformClassID || classID == kRectTransformClassID;
}

struct ComponentPair
{
    int32_t classID = 0;
    // Holds the instance ID after a read until the entry is first used.
    ImmediatePtr<Vorna::Component> component;

    static const char* GetTypeString() { return "pair"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(classID, "first");
        PPtr<Vorna::Component> reference(component.GetInstanceID());
        transfer.Transfer(reference, "second");
        if (transfer.IsReadingPPtr())
            component.SetReadInstanceID(reference.GetInstanceID(), IsReadingOnLoadingThread(transfer));
    }
};

struct GameObjectListLinks
{
    GameObjectListLinks* next;
    GameObjectListLinks* prev;
};

struct GameObjectListNode : GameObjectListLinks
{
    GameObject* owner;
};

// The two lists of game objects active in the hierarchy (sentinels of circular lists).
struct ActiveGameObjectLists
{
    GameObjectListLinks* tagged;
    GameObjectListLinks* untagged;
};
ActiveGameObjectLists GetActiveGameObjectLists();

class GameObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(GameObject, EditorExtension, 1)
public:
    using Container = dynamic_array<ComponentPair>;

    enum : int32_t
    {
        kTransferVersion = 4,
        kLayerCount = 32,
    };

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(uint32_t flags) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    bool IsSelfActive() const { return m_IsActive; }
    bool IsStatic() const { return false; }

    // Component list.
    size_t GetComponentCount() const { return m_Component.size(); }
    Vorna::Component& GetComponentAtIndex(size_t index) const { return *m_Component[index].component; }
    int32_t GetComponentClassIDAtIndex(size_t index) const { return m_Component[index].classID; }
    const Container& GetComponentContainer() const { return m_Component; }
    Vorna::Component* QueryComponentByClassID(int32_t classID) const;
    Vorna::Component* QueryComponentDerivedFrom(int32_t classID) const;
    template<class T>
    T* QueryComponent() const
    {
        return static_cast<T*>(QueryComponentDerivedFrom(T::kClassID));
    }
    // The first entry of class Transform or RectTransform.
    Vorna::Component* GetTransformComponent() const;
    template<class T = Transform>
    T* GetTransform() const
    {
        return static_cast<T*>(GetTransformComponent());
    }
    int32_t CountDerivedComponents(int32_t classID) const;
    int32_t GetComponentIndex(const Vorna::Component* component) const;
    // Appends, attaches, shares the hide flags, updates the mask and wakes the component
    // (mode 8 when this game object is active in the hierarchy, else 0).
    void AddComponentEntry(Vorna::Component& component);
    // Only appends and attaches (renderers attaching themselves).
    void AddComponentEntryQuiet(Vorna::Component& component);
    void RemoveComponentAtIndex(size_t index);
    // Moves the entry at from to position to, shifting the entries between.
    void MoveComponentEntry(size_t from, size_t to);

    void MarkBeingDestroyed();
    bool IsBeingDestroyed() const { return m_IsDestroying; }
    bool IsActivating() const { return m_IsActivating; }

    // Messages (one bit test per component).
    void SendMessage(const BuiltinMessage& message, MessageData& data);
    bool WillHandleMessage(const BuiltinMessage& message);

    // Activation. The state is cached until the object or a parent changes: most reads are
    // the cache's (every script message checks it).
    bool IsActive() const { return m_ActiveCache != kActiveCacheUnknown ? m_ActiveCache != 0 : ComputeActive(); }
    void SetActive(bool active);
    void Activate();
    void Deactivate(DeactivateOperation operation);
    // Re-checks the active state of this object and those below it after a parent change.
    // `statesBelowKnown`: every object below has a known state, so when this object's state
    // stays as it was nothing below changes either and no object is visited.
    void ReevaluateActivation(bool statesBelowKnown);
    bool HasKnownActiveState() const { return m_ActiveCache != kActiveCacheUnknown; }

    void UpdateChangeNotificationMask();
    uint32_t GetChangeNotificationMask() const { return m_ChangeNotificationMask; }

    // Keeps exactly one transform, at index 0; true when exactly one was seen.
    bool ValidateTransformComponent(bool replaceRectTransform, bool force);

    friend void CopyGameObjectFields(const GameObject& source, GameObject& destination);

private:
    bool ComputeActive() const;
    void ActivateAwakeRecursivelyInternal(ActivationAwakeQueue& queue, DeactivateOperation operation);
    void ActivateAwakeRecursively(DeactivateOperation operation);
    void RelinkActiveList();
    void UnlinkActiveList();

    enum : uint8_t
    {
        kActiveCacheUnknown = 255,
    };

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    bool m_IsActive;
    mutable uint8_t m_ActiveCache;
    bool m_IsDestroying;
    bool m_IsActivating;
    uint32_t m_ChangeNotificationMask;
    ConstantString m_Name;
    GameObjectListNode m_ActiveListNode;
};
static_assert(ImmediatePtrClassID<GameObject>::value == GameObject::kClassID, "the owner reference checks the GameObject class");

void CopyGameObjectFields(const GameObject& source, GameObject& destination);

// What the game object asks of the transform module about transform components (ClassID 4
// and 224). Until the transform module installs its answers, transforms have no parent, no
// children, and a merge only drops the extra transform.
struct TransformHierarchyCallbacks
{
    Vorna::Component* (*getParent)(Vorna::Component& transform);
    size_t (*getChildCount)(Vorna::Component& transform);
    Vorna::Component* (*getChild)(Vorna::Component& transform, size_t index);
    // Moves merged's place in the tree and its children to kept; with copyPose kept also takes
    // merged's local position, rotation and scale.
    void (*merge)(Vorna::Component& kept, Vorna::Component& merged, bool copyPose);
    // Makes the transform's parent and child links agree with each other (may be null).
    void (*repairLinks)(Vorna::Component& transform);
};
void SetTransformHierarchyCallbacks(const TransformHierarchyCallbacks* callbacks);
// Loading repairs the links of each loaded transform before the game objects' checks, which may
// merge and destroy an extra transform another list still names.
void RepairTransformLinks(Vorna::Component& transform);


template<class TransferFunction>
void Vorna::Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.GetFlags() & kTransferSkipOwnerReference)
        return;
    PPtr<GameObject> gameObject(m_GameObject.GetInstanceID());
    transfer.Transfer(gameObject, "m_GameObject", kFieldMetaObjectLinks);
    if (transfer.IsReadingPPtr())
        m_GameObject.SetReadInstanceID(gameObject.GetInstanceID(), IsReadingOnLoadingThread(transfer));
}

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    if ((transfer.GetFlags() & kTransferSkipOwnerReference) == 0)
        transfer.Transfer(m_Component, "m_Component", kFieldMetaObjectLinks);
    transfer.Transfer(m_Layer, "m_Layer");
    core::string name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    if (transfer.IsReading())
        m_Name.Assign(name.c_str(), GetMemoryLabel());
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    // Data of version 3 or older had no own active flag for assets.
    if (transfer.IsReading() && transfer.IsVersionSmallerOrEqual(3) && IsPersistent())
        m_IsActive = true;
}
