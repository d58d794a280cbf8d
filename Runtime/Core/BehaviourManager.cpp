#include "Runtime/Core/BehaviourManager.h"

#include "Runtime/Core/Behaviour.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;
}

void BehaviourSlots::Append(BehaviourUpdateNode& node)
{
    node.m_Slots = this;
    node.m_Index = m_Owners.size();
    m_Owners.push_back(node.owner);
    m_Nodes.push_back(&node);
}

void BehaviourSlots::Compact()
{
    if (m_Holes == 0)
        return;
    size_t kept = 0;
    for (size_t index = 0; index < m_Nodes.size(); ++index)
    {
        BehaviourUpdateNode* node = m_Nodes[index];
        if (node == nullptr)
            continue;
        node->m_Index = kept;
        m_Owners[kept] = m_Owners[index];
        m_Nodes[kept] = node;
        ++kept;
    }
    m_Owners.resize(kept);
    m_Nodes.resize(kept);
    m_Holes = 0;
}

void BehaviourSlots::MoveAllTo(BehaviourSlots& destination)
{
    for (BehaviourUpdateNode* node : m_Nodes)
    {
        if (node != nullptr)
            destination.Append(*node);
    }
    m_Owners.clear();
    m_Nodes.clear();
    m_Holes = 0;
}

void BaseBehaviourManager::AddToList(BehaviourUpdateNode& node, int32_t executionOrder)
{
    BehaviourSlots& pending = m_Buckets[executionOrder].pending;
    node.RemoveFromList();
    // Joining and leaving over and over between walks must not grow the list without bound;
    // nothing walks a pending list by index, so it may be squeezed at any time.
    if (pending.IsMostlyHoles())
        pending.Compact();
    pending.Append(node);
}

void BaseBehaviourManager::IntegratePending()
{
    for (auto& entry : m_Buckets)
    {
        if (m_Walks == 0)
            entry.second.active.Compact();
        entry.second.pending.MoveAllTo(entry.second.active);
    }
}

bool BaseBehaviourManager::IsEmpty() const
{
    for (const auto& entry : m_Buckets)
    {
        if (entry.second.active.HasMembers() || entry.second.pending.HasMembers())
            return false;
    }
    return true;
}

namespace
{
// The members of a walk lie all over the heap, and each call reads the member, its game object
// (the active state) and its managed instance (its class, and the fields its method works on)
// before it can go on. The walk fetches the member itself kFetchMemberAhead steps ahead and, once
// that has arrived, the other two kFetchTargetsAhead steps ahead, so that the misses of several
// members overlap.
constexpr size_t kFetchMemberAhead = 16;
constexpr size_t kFetchTargetsAhead = 8;

inline void FetchMember(const Behaviour* behaviour)
{
    __builtin_prefetch(behaviour);
    __builtin_prefetch(reinterpret_cast<const char*>(behaviour) + 64);
}

// Without a test on either target: a prefetch never faults, so a member without a game object
// or managed instance, or whose game object is still an ID, only asks for a low address (or one
// just below the top) and at worst fetches a line nobody reads. Testing them cost a branch on
// each of the member's loads at every step.
inline void FetchTargets(const Behaviour* behaviour)
{
    const uintptr_t gameObject = behaviour->GetGameObjectWordForReadAhead();
    // A managed object's class word lies just before it, its fields from its first line.
    const uintptr_t instance = reinterpret_cast<uintptr_t>(behaviour->GetCachedScriptingObject());
    __builtin_prefetch(reinterpret_cast<const void*>(gameObject + 64));
    __builtin_prefetch(reinterpret_cast<const void*>(instance - 16));
    __builtin_prefetch(reinterpret_cast<const void*>(instance + 8));
}
}

template<void (Behaviour::*Operation)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegratePending();
    struct WalkCount
    {
        int& walks;
        explicit WalkCount(int& count) : walks(count) { ++walks; }
        ~WalkCount() { --walks; }
    } walking(m_Walks);
    for (auto& entry : m_Buckets)
    {
        // Read by index at every step: a nested walk may integrate members and grow the slots.
        // Those it appends wait for the next walk of this bucket.
        const BehaviourSlots& members = entry.second.active;
        const size_t count = members.Size();
        size_t index = 0;
        // While both read-ahead positions lie inside the walk, without testing them at each step.
        // A member that left since has an empty slot: only live members are read ahead.
        for (; index + kFetchMemberAhead < count; ++index)
        {
            FetchMember(members.OwnerAt(index + kFetchMemberAhead));
            if (const Behaviour* ahead = members.OwnerAt(index + kFetchTargetsAhead))
                FetchTargets(ahead);
            if (Behaviour* behaviour = members.OwnerAt(index))
                (behaviour->*Operation)();
        }
        for (; index < count; ++index)
        {
            if (index + kFetchTargetsAhead < count)
                if (const Behaviour* ahead = members.OwnerAt(index + kFetchTargetsAhead))
                    FetchTargets(ahead);
            if (Behaviour* behaviour = members.OwnerAt(index))
                (behaviour->*Operation)();
        }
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
