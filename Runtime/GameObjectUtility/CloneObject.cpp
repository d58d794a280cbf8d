/*
 * Copies an object in stages whose order matters: CloneObjectImpl creates empty copies under the
 * object mutex, gives cloned scripts their script, then fills the remaining copies by writing each
 * source to memory, reading it back and redirecting references. A table of source and copy
 * instance IDs ties the stages together, and the IDs are resolved again at each stage because
 * script code may have destroyed objects in between. The outer entry points own that table, name
 * and pose the root copy, and wake the copies through AwakeClonedObjects once that is done.
 */
#include "Runtime/GameObjectUtility/CloneObject.h"

#include <algorithm>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
enum : uint32_t
{
    kCloneWriteFlags = 0x4000,
    kCloneReadFlags = 0x10004000,
    kCloneRemapFlags = 0x4000,
    // Both stack limits come to 1984 bytes where pointers take 8 bytes: 248 * 8 and 496 * 4.
    kStackTransformEntries = 248,
    kStackIndexEntries = 496,
};

// A stack array up to its limit, a temporary-label block above it.
template<class T, size_t kStackCount>
class ScratchArray
{
public:
    // A count equal to the limit still fits: with kStackTransformEntries, 248 uses m_Stack and 249
    // allocates. The elements start uninitialized either way, so an entry must be written before
    // it is read. m_Heap repeats the test that chose m_Data, and the destructor relies on the two
    // agreeing.
    explicit ScratchArray(size_t count)
        : m_Data(count > kStackCount ? static_cast<T*>(AllocateWithLabel(count * sizeof(T), kMemTempAlloc, 16, __FILE__, __LINE__)) : m_Stack),
          m_Heap(count > kStackCount)
    {
    }
    ~ScratchArray()
    {
        if (m_Heap)
            FreeWithLabel(m_Data, kMemTempAlloc);
    }
    T& operator[](size_t index) { return m_Data[index]; }
    T* Data() { return m_Data; }

private:
    T m_Stack[kStackCount];
    T* m_Data;
    bool m_Heap;
};

// Source ID first, copy ID second: the sort and the lookups in CloneObjectImpl depend on that
// order.
void AddPair(TempRemapTable& table, const Object& source, const Object& copy)
{
    table.push_back({source.GetInstanceID(), copy.GetInstanceID()});
}

// The creation flag says that the caller already holds the object mutex, so this belongs between
// LockObjectMutex and UnlockObjectMutex.
Object* ProduceCloneOfClass(const Object& source)
{
    return Object::Produce(source.GetClassID(), 0, kMemBaseObject, kCreateObjectCallerHoldsLock);
}

// A copy of the game object in the slot's source with its components; its transform is the slot's.
bool CloneNodeGameObject(Transform& sourceTransform, TransformHierarchy& target, int32_t slot, TempRemapTable& table)
{
    GameObject& source = sourceTransform.GetGameObject();
    auto* copy = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectCallerHoldsLock));
    if (copy == nullptr)
        return false;
    AddPair(table, source, *copy);
    CopyGameObjectFields(source, *copy);
    // Cleared first so that the return value tells whether this call produced the transform's
    // copy.
    target.transforms[slot] = nullptr;
    for (size_t i = 0; i < source.GetComponentCount(); ++i)
    {
        Vorna::Component& component = source.GetComponentAtIndex(i);
        auto* clone = static_cast<Vorna::Component*>(ProduceCloneOfClass(component));
        // A component whose class cannot be produced is left out of the copy and gets no pair in
        // the table.
        if (clone == nullptr)
            continue;
        copy->AddComponentEntryQuiet(*clone);
        AddPair(table, component, *clone);
        if (&component == &sourceTransform)
            target.transforms[slot] = static_cast<Transform*>(clone);
    }
    return target.transforms[slot] != nullptr;
}

// The copy of root's subtree with its game objects and components; under parent when given.
Transform* CopyTransformSubtree(Transform& root, Transform* parent, TempRemapTable& table)
{
    root.EnsureHierarchy();
    const uint32_t rootSlot = root.GetTransformAccess().slot;
    // Includes root itself, so it is both the size a new hierarchy needs and the amount added to
    // parent's deep child count below.
    const uint32_t count = root.GetHierarchy()->deepChildCounts[rootSlot];
    if (parent != nullptr)
    {
        parent->EnsureHierarchy();
        parent->EnsureHierarchyCapacity(count);
    }
    // Read only now: growing the parent's hierarchy moves it, and it may be root's own.
    const TransformHierarchy& source = *root.GetHierarchy();

    TransformHierarchy* target;
    int32_t first;
    // Under a parent the nodes get slots in the parent's own hierarchy, so first depends on what
    // is there; a new hierarchy starts at slot 0.
    if (parent != nullptr)
    {
        target = parent->GetHierarchy();
        first = TransformHierarchy::MoveNodesInto(source, rootSlot, *target).first;
    }
    else
    {
        target = TransformHierarchy::Create(count);
        if (target == nullptr)
            return nullptr;
        TransformHierarchy::CopySubtreeInto(source, rootSlot, *target);
        first = 0;
    }

    // sourceTransforms is indexed by target slot and slotMap by source slot, so each is sized by
    // the capacity of its hierarchy. The node count would be too small, as a subtree's slots can
    // lie anywhere in that range.
    ScratchArray<Transform*, kStackTransformEntries> sourceTransforms(target->capacity);
    ScratchArray<int32_t, kStackIndexEntries> slotMap(source.capacity);
    int32_t from = static_cast<int32_t>(rootSlot);
    // The copied chain keeps the source's order, so following both nextIndices chains in step
    // pairs each new slot with its original. The new chain still ends in -1 here; it joins the
    // parent's chain only further down.
    for (int32_t at = first; at != -1; at = target->nextIndices[at])
    {
        Transform& sourceTransform = *source.transforms[from];
        sourceTransforms[at] = &sourceTransform;
        slotMap[from] = at;
        CloneNodeGameObject(sourceTransform, *target, at, table);
        from = source.nextIndices[from];
    }
    // A second pass, once slotMap covers the whole subtree. If a node's source parent is in slot 3
    // and was copied to slot 7, slotMap[3] gives 7 as the new parent index. The first node is the
    // exception: its source parent is outside the copied set, so it takes parent's slot or -1.
    for (int32_t at = first; at != -1; at = target->nextIndices[at])
    {
        const int32_t sourceParent = source.parentIndices[sourceTransforms[at]->GetTransformAccess().slot];
        target->parentIndices[at] = at == first ? (parent != nullptr ? static_cast<int32_t>(parent->GetTransformAccess().slot) : -1) : slotMap[sourceParent];
    }
    TransformHierarchy::LinkClonedTransforms(*target, sourceTransforms.Data(), slotMap.Data(), first);

    Transform* copy = target->transforms[first];
    if (parent != nullptr)
    {
        // The end of the new chain has to be found before the insertion, after which the chain may
        // run on into other nodes.
        int32_t last = first;
        while (target->nextIndices[last] != -1)
            last = target->nextIndices[last];
        // Read before copy joins the child list, so that it names the last node of parent's
        // existing subtree. With that node in slot 4 and new nodes in slots 9 and 10, the chain
        // then runs 4, 9, 10.
        const int32_t insertAfter = parent->GetLastDescendantSlot();
        parent->GetChildrenInternal().push_back(copy);
        copy->SetParentInternal(parent);
        TransformHierarchy::InsertChainAfter(*target, insertAfter, first, last);
        TransformHierarchy::AddToDeepChildCounts(*target, static_cast<int32_t>(parent->GetTransformAccess().slot), static_cast<int32_t>(count));
    }
    return copy;
}

// A cloned script component gets its source's script, so that it has a managed instance before
// its fields are read. Done once the object mutex is released: the script's constructor is
// managed code and may reach the object model.
void GiveClonedScriptsTheirScripts(const TempRemapTable& table)
{
    const ScriptHostCallbacks* host = GetScriptHostCallbacks();
    if (host == nullptr)
        return;
    for (const auto& pair : table)
    {
        // Both IDs are resolved anew for each pair, since the constructor of an earlier script may
        // have destroyed either object.
        Object* source = Object::IDToPointer(pair.first);
        Object* copy = Object::IDToPointer(pair.second);
        if (source == nullptr || copy == nullptr || !copy->IsDerivedFromClassID(Vorna::Component::kClassID))
            continue;
        auto& component = static_cast<Vorna::Component&>(*copy);
        if (IsScriptComponent(component))
            host->copyScript(component, static_cast<const Vorna::Component&>(*source));
    }
}

// A source named Door gives Door(Clone), and a clone of that clone gives Door(Clone)(Clone).
void AppendCloneSuffix(Object& copy)
{
    core::string name(copy.GetName());
    name += "(Clone)";
    copy.SetName(name.c_str());
}

void SendChildrenChanged(Transform& parent)
{
    if (GameObject* gameObject = parent.GetGameObjectPtr())
    {
        MessageData none;
        gameObject->SendMessage(kOnTransformChildrenChanged, none);
    }
}
}

// For a component the root is its own game object's transform, so ancestors are not copied; a
// component without a game object is copied alone. The result is the copy of source itself, so a
// component yields a component, or null when that copy was not made or no longer exists.
Object* CloneObjectImpl(Object& source, Transform* parent, TempRemapTable& table)
{
    GameObject* gameObject = nullptr;
    if (source.GetClassID() == GameObject::kClassID)
        gameObject = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFromClassID(Vorna::Component::kClassID))
        gameObject = static_cast<Vorna::Component&>(source).GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (gameObject != nullptr && root == nullptr)
        return nullptr;

    table.reserve(64);
    LockObjectMutex();
    if (root != nullptr)
        CopyTransformSubtree(*root, parent, table);
    else if (Object* copy = ProduceCloneOfClass(source))
        AddPair(table, source, *copy);
    UnlockObjectMutex();
    GiveClonedScriptsTheirScripts(table);
    // Orders the pairs by source ID before the remap functor and FindInTempRemapTable use them.
    // The copies are filled and queued for waking in this order too, not in hierarchy order.
    std::sort(table.begin(), table.end());

    RemapFunctorTempRemapTable remap(table);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    for (const auto& pair : table)
    {
        Object* from = Object::IDToPointer(pair.first);
        Object* to = Object::IDToPointer(pair.second);
        // A script's constructor may have destroyed part of the set.
        if (from == nullptr || to == nullptr)
            continue;
        const int32_t classID = from->GetClassID();
        // These already have their data from CopyGameObjectFields and the hierarchy copy. The test
        // is for the exact Transform class, so a RectTransform, which has its own class ID, still
        // goes through the transfer below.
        if (classID == GameObject::kClassID || classID == kTransformClassID)
            continue;
        WriteObjectToMemory(*from, buffer, kCloneWriteFlags);
        ReadObjectFromMemory(*to, buffer, kCloneReadFlags);
        // After the read the copy still refers to the source's neighbours. With a pair (40, 90) in
        // the table, a reference to 40 becomes 90, while one to 41, which has no pair, is kept.
        ReferenceRemapTransfer references(kCloneRemapFlags, true);
        references.SetGenerateIDFunctor(&remap);
        to->TransferRemapReferences(references);
    }
    const auto* found = FindInTempRemapTable(table, source.GetInstanceID());
    return found != nullptr ? Object::IDToPointer(found->second) : nullptr;
}

// Queues the whole set before waking it, so it has to follow naming and posing. Copies destroyed
// in the meantime no longer resolve and are skipped.
void AwakeClonedObjects(const TempRemapTable& table)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (const auto& pair : table)
    {
        if (Object* copy = Object::IDToPointer(pair.second))
        {
            copy->SetHideFlags(0);
            queue.Add(*copy);
        }
    }
    queue.Awake(kAwakeFromLoadCreatedByCode, false);
}

Transform* GetTransformOfObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->GetClassID() == GameObject::kClassID)
        return static_cast<GameObject*>(object)->GetTransform();
    if (object->IsDerivedFromClassID(Vorna::Component::kClassID))
    {
        GameObject* gameObject = static_cast<Vorna::Component*>(object)->GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }
    return nullptr;
}

void CopyTransformWorldPose(Object& source, Object& destination)
{
    Transform* from = GetTransformOfObject(&source);
    Transform* to = GetTransformOfObject(&destination);
    if (from == nullptr || to == nullptr || to->GetHierarchy() == nullptr)
        return;
    const Vector3f position = from->GetPosition();
    const Quaternionf rotation = from->GetRotation();
    // A matrix, because rotated and unevenly scaled ancestors can produce shear, which three scale
    // factors cannot hold.
    const Matrix3x3f scale = from->GetWorldScaleMatrix();
    const TransformAccess access = to->GetTransformAccess();
    TransformHierarchy::SetWorldTRS(*access.hierarchy, access.slot, position, rotation, scale);
}

Object* CloneObject(Object& source)
{
    TempRemapTable table(kMemTempAlloc);
    Object* copy = CloneObjectImpl(source, nullptr, table);
    if (copy != nullptr)
        AppendCloneSuffix(*copy);
    // Runs even when copy is null, as the table may still hold other copies that were made.
    AwakeClonedObjects(table);
    return copy;
}

Object* CloneObjectWithParent(Object& source, Transform& parent, bool worldPositionStays)
{
    TempRemapTable table(kMemTempAlloc);
    Object* copy = CloneObjectImpl(source, &parent, table);
    if (copy != nullptr)
    {
        AppendCloneSuffix(*copy);
        if (worldPositionStays)
            CopyTransformWorldPose(source, *copy);
    }
    AwakeClonedObjects(table);
    SendChildrenChanged(parent);
    return copy;
}

Object* InstantiateObject(Object& source, Transform* parent, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* copy = CloneObjectImpl(source, parent, table);
    if (copy == nullptr)
        return nullptr;
    AppendCloneSuffix(*copy);
    if (Transform* transform = GetTransformOfObject(copy))
    {
        // A RectTransform is woken ahead of the rest of the set, so that the pose set next is
        // applied after that step and not before it.
        if (transform->GetClassID() == kRectTransformClassID)
            transform->AwakeFromLoad(kAwakeFromLoadDefault);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return copy;
}

Object* InstantiateObjectNoParent(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table(kMemTempAlloc);
    Object* copy = InstantiateObject(source, nullptr, position, rotation, table);
    AwakeClonedObjects(table);
    return copy;
}

Object* InstantiateObjectWithParent(Object& source, Transform& parent, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table(kMemTempAlloc);
    Object* copy = InstantiateObject(source, &parent, position, rotation, table);
    AwakeClonedObjects(table);
    SendChildrenChanged(parent);
    return copy;
}
