// The messages of state machine behaviours: a message ID (enter, exit, update, move, IK of a
// state; enter and exit of a state machine) turned into each registered behaviour's cached
// method and invoked with the animator, the state information or state machine ID, the layer,
// and, when the method takes one more parameter, the controller playable. The sender (the
// controller playable) supplies the behaviours and which of them listen to which state, and
// may stop the dispatch between behaviours.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Director/PlayableTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class Playable;
struct AnimatorStateInfo;

// The behaviours of one state or state machine of one layer: entries first .. first + count − 1
// of the index list, which names positions in the behaviour list.
struct BehaviourRange
{
    uint32_t key;
    int32_t layer;
    uint32_t first;
    uint32_t count;

    static const char* GetTypeString() { return "BehaviourRange"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(key, "m_Key");
        transfer.Transfer(layer, "m_Layer");
        transfer.Transfer(first, "m_First");
        transfer.Transfer(count, "m_Count");
    }
};

struct BehaviourRangeTable
{
    // Sorted by key, then layer.
    const BehaviourRange* ranges = nullptr;
    uint32_t rangeCount = 0;
    const uint32_t* indices = nullptr;
    uint32_t indexCount = 0;
};

class IStateMachineBehaviourSender
{
public:
    virtual ~IStateMachineBehaviourSender() = default;
    // Asked before each behaviour.
    virtual bool MaySendBehaviourMessages() const = 0;
    virtual bool HasBehaviours() const = 0;
    // Instance IDs of the behaviour objects.
    virtual const dynamic_array<int32_t>& GetBehaviourList() const = 0;
    virtual BehaviourRangeTable GetBehaviourRangeTable() const = 0;
};

class BehaviourMessageDispatcher
{
public:
    explicit BehaviourMessageDispatcher(IStateMachineBehaviourSender* sender) : m_Sender(sender) {}

    // The animator (first argument of every call) and the playable handed as the last.
    void SetOwner(Object* owner) { m_Owner = owner; }
    void SetPlayable(Playable* playable) { m_Playable = playable; }
    Object* GetOwner() const { return m_Owner; }

    // True when at least one behaviour's method ran without an exception.
    bool SendStateMessage(const AnimatorStateInfo& info, int32_t layer, uint32_t messageID);
    bool SendStateMachineMessage(uint32_t stateMachineID, int32_t layer, uint32_t messageID);
    bool CanSend() const;
    // (first, count) of the key's entry, (0, 0) when none.
    std::pair<uint32_t, uint32_t> FindRange(uint32_t key, int32_t layer) const;

private:
    template<class AddArguments>
    bool Dispatch(uint32_t key, int32_t layer, uint32_t messageID, bool stateMessage, AddArguments addArguments);

    Object* m_Owner = nullptr;
    Playable* m_Playable = nullptr;
    IStateMachineBehaviourSender* m_Sender;
};

// The method slot of a message ID (22 to 28), −1 for an unknown ID.
int32_t BehaviourMessageSlot(uint32_t messageID);
// Registers the seven method names in slots 22 to 28 with their signature checks.
void RegisterStateMachineBehaviourMessages();
