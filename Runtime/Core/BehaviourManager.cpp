#include "Runtime/Core/BehaviourManager.h"

#include "Runtime/Core/Behaviour.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

// Moves every element of source, in order, to the end of destination; source ends empty.
void SpliceToEnd(ListElement& source, ListElement& destination)
{
    if (IsListEmpty(source))
        return;
    ListElement* first = source.next;
    ListElement* last = source.prev;
    first->prev = destination.prev;
    destination.prev->next = first;
    last->next = &destination;
    destination.prev = last;
    MakeEmptyList(source);
}

// A walk's members hang on a sentinel on the stack; each is moved back to the active list
// just before its call, so anything the call does to the lists leaves the walk valid.
class SafeListIterator
{
public:
    explicit SafeListIterator(ListElement& list) : m_List(list)
    {
        MakeEmptyList(m_Remaining);
        SpliceToEnd(m_List, m_Remaining);
    }
    SafeListIterator(const SafeListIterator&) = delete;
    SafeListIterator& operator=(const SafeListIterator&) = delete;
    ~SafeListIterator()
    {
        // Members still here (a walk cut short) go back to the list.
        SpliceToEnd(m_Remaining, m_List);
        m_Remaining.prev = nullptr;
        m_Remaining.next = nullptr;
    }

    // The next member, already back on the list; null at the end.
    Behaviour* Next()
    {
        ListElement* current = m_Remaining.next;
        if (current == &m_Remaining)
            return nullptr;
        // Unlinked from the front of the waiting members and appended to the list in one
        // relink: six stores instead of the eight of a removal and an insertion.
        ListElement* following = current->next;
        m_Remaining.next = following;
        following->prev = &m_Remaining;
        ListElement* tail = m_List.prev;
        current->prev = tail;
        current->next = &m_List;
        tail->next = current;
        m_List.prev = current;
        return static_cast<BehaviourListNode*>(current)->owner;
    }

private:
    ListElement& m_List;
    ListElement m_Remaining;
};
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Buckets)
        delete[] entry.second.active;
}

void BaseBehaviourManager::AddToList(BehaviourListNode& node, int32_t executionOrder)
{
    auto found = m_Buckets.find(executionOrder);
    if (found == m_Buckets.end())
    {
        // Both sentinels in one allocation: [0] active, [1] pending.
        ListElement* sentinels = new ListElement[2];
        MakeEmptyList(sentinels[0]);
        MakeEmptyList(sentinels[1]);
        found = m_Buckets.emplace(executionOrder, Bucket{&sentinels[0], &sentinels[1]}).first;
    }
    ListElement& pending = *found->second.pending;
    if (&node == &pending)
        return;
    node.RemoveFromList();
    node.InsertBefore(pending);
}

void BaseBehaviourManager::IntegratePending()
{
    for (auto& entry : m_Buckets)
        SpliceToEnd(*entry.second.pending, *entry.second.active);
}

bool BaseBehaviourManager::IsEmpty() const
{
    for (const auto& entry : m_Buckets)
    {
        if (!IsListEmpty(*entry.second.active) || !IsListEmpty(*entry.second.pending))
            return false;
    }
    return true;
}

template<void (Behaviour::*Operation)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegratePending();
    // Buckets are never erased while the manager lives, so the map iterators stay valid even
    // when a callee joins a new execution order.
    for (auto& entry : m_Buckets)
    {
        SafeListIterator members(*entry.second.active);
        while (Behaviour* behaviour = members.Next())
            (behaviour->*Operation)();
    }
}

void BehaviourManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void CreateBehaviourManagers()
{
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    delete s_BehaviourManager;
    delete s_FixedBehaviourManager;
    delete s_LateBehaviourManager;
    delete s_UpdateManager;
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}
