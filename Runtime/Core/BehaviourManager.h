// The per-frame update lists. Members are bucketed by execution order (lowest first) and join a
// bucket's pending list; a walk first moves every pending list onto its active list, then calls
// each active member once. Members may join and leave while a walk runs: a member that leaves
// before its turn is skipped, one that joins waits for the next walk.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/ListNode.h"

class Behaviour;
using BehaviourListNode = ListNode<Behaviour>;

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Frees the buckets' sentinels; members' nodes are not touched.
    virtual ~BaseBehaviourManager();
    virtual void Update() = 0;

    // Unlinks the node from whatever list holds it and appends it to the pending list of its order.
    void AddToList(BehaviourListNode& node, int32_t executionOrder);
    void IntegratePending();
    bool IsEmpty() const;

protected:
    // The walk, calling one operation on every member.
    template<void (Behaviour::*Operation)()>
    void CommonUpdate();

private:
    struct Bucket
    {
        ListElement* active;
        ListElement* pending;
    };
    // Buckets live as long as the manager, so re-joining an order never allocates.
    std::map<int32_t, Bucket> m_Buckets;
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
