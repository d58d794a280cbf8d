/*
 * Turns animation message IDs into script method calls on state machine behaviours. Registration
 * gives each message a method slot and a signature check. At run time the two Send methods pass
 * their key and an argument callback to Dispatch, which finds the range for key and layer, follows
 * its indices to instance IDs, resolves those to objects and invokes the method cached in the
 * message's slot. Both halves depend on the order of kMessageSlots, since a row's position decides
 * its slot. The sender owns the behaviour list and range table.
 */
#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"

#include <algorithm>

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/GameScripts/ScriptMessageNames.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
struct MessageSlot
{
    uint32_t id;
    const char* name;
};

// Row order is slot order, so moving a row moves its slot: ID 4 is in row 2 and gets slot
// kScriptFirstModuleSlot + 2, which is 24. IDs below 32 are state messages, and registration
// relies on that split.
const MessageSlot kMessageSlots[] = {
    {1, "OnStateEnter"}, {2, "OnStateExit"}, {4, "OnStateUpdate"}, {8, "OnStateMove"}, {16, "OnStateIK"},
    {32, "OnStateMachineEnter"}, {64, "OnStateMachineExit"},
};

// The controller playable as a script receives it: its handle.
struct ScriptPlayableHandle
{
    PlayableHandleRecord* node;
    int32_t version;
};

// (Animator, AnimatorStateInfo, int[, AnimatorControllerPlayable]) for the state messages,
// (Animator, int[, AnimatorControllerPlayable]) for the state machine ones; other counts pass
// unchecked.
ScriptingMethodPtr CheckBehaviourMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t behaviourInstanceID, bool stateMessage)
{
    const AnimationBindingsClassCache& classes = AnimationBindingsClassCache::Get();
    ScriptingClassPtr intClass = GetGameScriptClasses().coreInt32;
    // The optional playable stands last in each list, because a method with the shorter signature
    // is checked with a smaller count against the same array.
    const ScriptingClassPtr state[4] = {classes.animator, classes.animatorStateInfo, intClass, classes.animatorControllerPlayable};
    const char* const stateNames[4] = {"Animator", "AnimatorStateInfo", "int", "AnimatorControllerPlayable"};
    const ScriptingClassPtr machine[3] = {classes.animator, intClass, classes.animatorControllerPlayable};
    const char* const machineNames[3] = {"Animator", "int", "AnimatorControllerPlayable"};
    const int32_t count = ScriptingMethodGetParamCount(method);
    // State methods take 3 or 4 parameters and state machine methods 2 or 3, so a count of 3 is
    // valid for both but is checked against different types.
    const int32_t shortCount = stateMessage ? 3 : 2;
    if (count != shortCount && count != shortCount + 1)
        return method;
    return stateMessage ? CheckMethodParameterTypes(method, klass, state, stateNames, count, behaviourInstanceID)
                        : CheckMethodParameterTypes(method, klass, machine, machineNames, count, behaviourInstanceID);
}

// The registered checker has no parameter for the message kind, so each kind has its own small
// function that fixes the flag.
ScriptingMethodPtr CheckStateMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t behaviourInstanceID)
{
    return CheckBehaviourMethod(method, klass, behaviourInstanceID, true);
}

ScriptingMethodPtr CheckStateMachineMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t behaviourInstanceID)
{
    return CheckBehaviourMethod(method, klass, behaviourInstanceID, false);
}
}

int32_t BehaviourMessageSlot(uint32_t messageID)
{
    // The ID must match a row exactly; a combination of two IDs, such as 3, gives -1.
    for (int32_t i = 0; i < int32_t(std::size(kMessageSlots)); ++i)
        if (kMessageSlots[i].id == messageID)
            return kScriptFirstModuleSlot + i;
    return -1;
}

void RegisterStateMachineBehaviourMessages()
{
    // The same row index is used here and in BehaviourMessageSlot, so a lookup by ID reaches the
    // method registered under that name. IDs 1 to 16 get the state check, 32 and 64 the state
    // machine check.
    for (int32_t i = 0; i < int32_t(std::size(kMessageSlots)); ++i)
        RegisterScriptMessageChecker(kScriptFirstModuleSlot + i, kMessageSlots[i].id < 32 ? &CheckStateMethod : &CheckStateMachineMethod,
                                     kMessageSlots[i].name);
}

bool BehaviourMessageDispatcher::CanSend() const
{
    return m_Sender != nullptr && m_Sender->MaySendBehaviourMessages();
}

std::pair<uint32_t, uint32_t> BehaviourMessageDispatcher::FindRange(uint32_t key, int32_t layer) const
{
    if (m_Sender == nullptr)
        return {0, 0};
    const BehaviourRangeTable table = m_Sender->GetBehaviourRangeTable();
    const BehaviourRange* end = table.ranges + table.rangeCount;
    // The binary search needs the table sorted by key, then layer, as the comparison is. With
    // entries (5,0), (5,1) and (9,0), a search for (5,1) stops at the second entry and one for
    // (7,0) stops at the third.
    const BehaviourRange* found = std::lower_bound(table.ranges, end, std::make_pair(key, layer), [](const BehaviourRange& range, const std::pair<uint32_t, int32_t>& k) {
        return range.key < k.first || (range.key == k.first && range.layer < k.second);
    });
    // The search yields the first entry not below the wanted pair, which may be another pair or
    // the end, so both fields are compared before the range is used.
    if (found == end || found->key != key || found->layer != layer)
        return {0, 0};
    return {found->first, found->count};
}

// addArguments runs once for each invoked behaviour, because every invocation has its own argument
// list. It adds the leading arguments; the optional playable is added afterwards.
template<class AddArguments>
bool BehaviourMessageDispatcher::Dispatch(uint32_t key, int32_t layer, uint32_t messageID, bool stateMessage, AddArguments addArguments)
{
    if (m_Sender == nullptr || !m_Sender->HasBehaviours())
        return false;
    const dynamic_array<int32_t>& behaviours = m_Sender->GetBehaviourList();
    const BehaviourRangeTable table = m_Sender->GetBehaviourRangeTable();
    const auto [first, count] = FindRange(key, layer);
    const int32_t ownerID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    bool sent = false;
    // Permission is asked again before each behaviour, since a script that just ran may have
    // changed the answer. The range is also cut at the index list's end: first 4 and count 3 with
    // 6 indices visits only 4 and 5.
    for (uint32_t i = first; i < first + count && i < table.indexCount && m_Sender->MaySendBehaviourMessages(); ++i)
    {
        const uint32_t index = table.indices[i];
        if (index >= behaviours.size())
            continue;
        // The list holds instance IDs, so an object that no longer exists resolves to null and is
        // skipped. The class test must come before the static_cast below.
        Object* object = Object::IDToPointer(behaviours[index]);
        if (object == nullptr || !object->IsDerivedFromClassID(GameBehaviour::kClassID))
            continue;
        const GameBehaviour& behaviour = *static_cast<GameBehaviour*>(object);
        if (behaviour.GetInstance() == nullptr || !behaviour.IsRunnable())
            continue;
        const int32_t slot = BehaviourMessageSlot(messageID);
        if (slot < 0)
        {
            WarningStringObject(FormatString("Unknow Message ID: %x", messageID).c_str(), ownerID);
            continue;
        }
        ScriptingMethodPtr method = behaviour.GetMethod(size_t(slot));
        // A behaviour without a method for this message is passed over and does not count as sent.
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation(behaviour.GetInstance(), method);
        invocation.SetObjectInstanceID(behaviour.GetInstanceID());
        addArguments(invocation.Arguments());
        // The handle is declared outside the if so that its address stays valid until Invoke.
        ScriptPlayableHandle handle{nullptr, 0};
        // One parameter beyond the short signature, 4 for a state and 3 for a state machine, is
        // what asks for the playable.
        if (ScriptingMethodGetParamCount(method) == (stateMessage ? 4 : 3) && m_Playable != nullptr)
        {
            const PlayableHandle playable = m_Playable->GetHandle();
            handle = ScriptPlayableHandle{playable.record, int32_t(playable.version)};
            invocation.Arguments().AddStruct(&handle, AnimationBindingsClassCache::Get().animatorControllerPlayable);
        }
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        // An exception in one behaviour does not stop the next; it only keeps that call from
        // counting as sent.
        sent = sent || exception == nullptr;
    }
    return sent;
}

bool BehaviourMessageDispatcher::SendStateMessage(const AnimatorStateInfo& info, int32_t layer, uint32_t messageID)
{
    // Scripts are given the address of this local copy, not of the caller's structure; it outlives
    // all calls that Dispatch makes.
    AnimatorStateInfo copy = info;
    return Dispatch(uint32_t(info.fullPathHash), layer, messageID, true, [&](ScriptingArguments& arguments) {
        arguments.AddObject(GetOrCreateScriptingWrapper(m_Owner));
        arguments.AddStruct(&copy, AnimationBindingsClassCache::Get().animatorStateInfo);
        arguments.AddInt(layer);
    });
}

bool BehaviourMessageDispatcher::SendStateMachineMessage(uint32_t stateMachineID, int32_t layer, uint32_t messageID)
{
    return Dispatch(stateMachineID, layer, messageID, false, [&](ScriptingArguments& arguments) {
        arguments.AddObject(GetOrCreateScriptingWrapper(m_Owner));
        // The ID is both the lookup key and the script's argument. The layer only selects the
        // range and is not passed on.
        arguments.AddInt(int32_t(stateMachineID));
    });
}
