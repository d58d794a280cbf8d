// The per-frame update lists. Members are bucketed by execution order (lowest first) and join a
// bucket's pending list; a walk first moves every pending list onto its active list, then calls
// each active member once. Members may join and leave while a walk runs: a member that leaves
// before its turn is skipped, one that joins waits for the next walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class Behaviour;
class BehaviourUpdateNode;

// One list's members in join order. A member that leaves only empties its slot, so a walk by
// index stays valid whatever its calls do; the holes are squeezed out while no walk runs. The
// walk reads the owners alone, a plain array of pointers.
class BehaviourSlots
{
public:
    // Slots, holes included.
    size_t Size() const { return m_Owners.size(); }
    bool HasMembers() const { return m_Owners.size() != m_Holes; }
    bool IsMostlyHoles() const { return m_Holes * 2 > m_Owners.size(); }
    Behaviour* OwnerAt(size_t index) const { return m_Owners[index]; }

    void Append(BehaviourUpdateNode& node);
    void Vacate(size_t index)
    {
        m_Owners[index] = nullptr;
        m_Nodes[index] = nullptr;
        ++m_Holes;
    }
    void Compact();
    // Appends every member, in order, to destination; this ends empty.
    void MoveAllTo(BehaviourSlots& destination);

private:
    std::vector<Behaviour*> m_Owners;
    std::vector<BehaviourUpdateNode*> m_Nodes;
    size_t m_Holes = 0;
};

// A behaviour's place in one manager's list; it leaves on its own, without the manager.
class BehaviourUpdateNode
{
public:
    explicit BehaviourUpdateNode(Behaviour* ownerBehaviour) : owner(ownerBehaviour) {}
    BehaviourUpdateNode(const BehaviourUpdateNode&) = delete;
    BehaviourUpdateNode& operator=(const BehaviourUpdateNode&) = delete;

    bool IsInList() const { return m_Slots != nullptr; }
    void RemoveFromList()
    {
        if (m_Slots == nullptr)
            return;
        m_Slots->Vacate(m_Index);
        m_Slots = nullptr;
    }

    Behaviour* const owner;

private:
    friend class BehaviourSlots;
    BehaviourSlots* m_Slots = nullptr;
    size_t m_Index = 0;
};

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Members' nodes are not touched: they may be gone already.
    virtual ~BaseBehaviourManager() = default;
    virtual void Update() = 0;

    // Takes the node out of whatever list holds it and appends it to the pending list of its order.
    void AddToList(BehaviourUpdateNode& node, int32_t executionOrder);
    bool IsEmpty() const;

protected:
    // The walk, calling one operation on every member.
    template<void (Behaviour::*Operation)()>
    void CommonUpdate();

private:
    struct Bucket
    {
        BehaviourSlots active;
        BehaviourSlots pending;
    };
    void IntegratePending();

    // Buckets live as long as the manager (map nodes never move), so a walk's bucket and its
    // members' slot pointers stay valid when a callee joins a new execution order.
    std::map<int32_t, Bucket> m_Buckets;
    // Walks under way (a callee may start another); active slots are squeezed only at zero.
    int m_Walks = 0;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// A fourth list of the same kind, run every frame after the native plug-ins' messages.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour's class initialise and clean-up callbacks.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
