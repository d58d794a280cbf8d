/*
 * Implements the nodes of a playable graph: links to other playables sit in a pooled node, and a
 * playable may hold a script instance whose callbacks it runs. Connect sets both ends of a link or
 * neither and refuses loops, since the recursive walks end only on a graph without them.
 * TraversePlayables visits a graph from its root and gathers a topology hash and a thread-safety
 * verdict on the way. Scripts refer to a playable by record and version, and destruction changes
 * the version before the record goes back to its pool.
 */
#include "Runtime/Director/Playable.h"

#include <cstring>

#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/PlayablePools.h"
#include "Runtime/Director/PlayableScriptData.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/StackOrTempArray.h"

namespace
{
// Odd, so multiplying by it modulo 2^64 maps different addresses to different products.
constexpr uint64_t kTopologyHashFactor = 0x106689d45497fdb5ull;
constexpr uint32_t kLargestSizeClass = PlayablePools::kSizeClassCount - 1;

// Rotation by 0 is handled apart because a shift by 64 is undefined. Input port 63 gets there: it
// asks for 64 bits, which the mask turns into 0.
uint64_t RotateLeft(uint64_t value, uint32_t bits)
{
    bits &= 63u;
    return bits == 0 ? value : (value << bits) | (value >> (64u - bits));
}

// Whether target lies upstream of source (is source itself or feeds it): connecting source
// into target would then close a loop, which no walk of the graph could leave.
bool FeedsInto(const Playable& target, const Playable& source, uint32_t depth)
{
    if (&target == &source)
        return true;
    // A chain this deep is reported as a loop, so the connection is refused and the recursion
    // stays bounded.
    if (depth > 4096)
        return true;
    for (uint32_t i = 0; i < source.GetInputCount(); ++i)
    {
        const Playable* input = source.GetInputSource(i);
        if (IsRealPlayable(input) && FeedsInto(target, *input, depth + 1))
            return true;
    }
    return false;
}

// Parents are visited before their inputs, with weights multiplied along the path: an input of
// weight 0.5 below another of 0.5 is reached with 0.25. The product only decides whether the
// visitor is called; the visitor does not receive it.
void Traverse(PlayableTraversal& traversal, Playable& playable, float weight)
{
    if (traversal.allThreadSafe && !playable.IsThreadSafe())
        traversal.allThreadSafe = false;
    if (weight > 0.0f && traversal.visitor != nullptr)
        traversal.visitor(playable, *traversal.frame, traversal.userData);
    for (uint32_t port = 0; port < playable.GetInputCount(); ++port)
    {
        Playable* source = playable.GetInputSource(port);
        const uintptr_t address = IsRealPlayable(source) ? reinterpret_cast<uintptr_t>(source) : 0;
        // The rotation makes the port count: without it, swapping two inputs would give the same
        // hash, and one source on two ports would cancel itself out. An empty port contributes 0.
        // Inputs are hashed even when the walk does not descend into them.
        traversal.hash ^= RotateLeft(uint64_t(address) * kTopologyHashFactor, port + 1);
        if (!IsRealPlayable(source))
            continue;
        const float portWeight = playable.GetInputWeight(port);
        // With descendIntoPlaying a playing source of weight 0 is still walked for the hash and
        // the thread-safety check, but the weight passed down is 0, so the visitor is called
        // neither for it nor for anything below it on this path.
        if ((traversal.descendIntoPlaying && source->GetPlayState() == kPlayStatePlaying) || portWeight > 0.0f)
            Traverse(traversal, *source, portWeight * weight);
    }
}

// The handle as a script's playable value holds it: the record, then the version.
void WriteHandle(uint8_t* value, const PlayableHandle& handle)
{
    const int32_t version = int32_t(handle.version);
    std::memcpy(value, &handle.record, sizeof(handle.record));
    std::memcpy(value + sizeof(handle.record), &version, sizeof(version));
}

// A class instance learns its handle through its "SetHandle" (version, node).
void GiveHandle(ScriptingObjectPtr instance, ScriptingClassPtr klass, const PlayableHandle& handle)
{
    // A class without a two-argument SetHandle is left without the handle. The version goes first
    // here, the reverse of the layout WriteHandle uses.
    ScriptingMethodPtr setHandle = ScriptingClassFindMethod(klass, "SetHandle", 2, 0);
    if (setHandle == nullptr)
        return;
    ScriptingInvocation invocation(instance, setHandle);
    invocation.Arguments().AddInt(int32_t(handle.version));
    invocation.Arguments().AddIntPtr(reinterpret_cast<intptr_t>(handle.record));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
}

Playable::Playable(ScriptingClassPtr managedClass, ScriptingObjectPtr managedInstance, bool isGeneric) : m_IsGeneric(isGeneric)
{
    m_Node = GetPlayablePools().TakeNode(0);
    // The single output exists from the start because SetOutput never adds ports; it only fills
    // those already there.
    m_Node->outputs.push_back(PlayableOutput{nullptr});
    // The engine makes a script playable's instance itself; scripts never construct one.
    const bool made = managedInstance == nullptr && managedClass != nullptr;
    if (made)
        managedInstance = ScriptingObjectNew(managedClass);
    if (managedInstance == nullptr)
        return;
    m_ManagedObject = managedInstance;
    // Taken before GiveHandle runs script code, so the instance is already held when a collection
    // could happen.
    m_GCHandle = ScriptingGCHandleNew(managedInstance);
    if (made)
        GiveHandle(managedInstance, managedClass, GetHandle());
    DirectorManager* director = GetDirectorManager();
    // Without a director this stores -1, and HasCallbacks repeats the lookup only for 0.
    m_CallbacksIndex = director != nullptr ? director->GetScriptCallbacks(ScriptingObjectGetClass(managedInstance)) : -1;
}

Playable::~Playable()
{
    if (m_GCHandle != 0)
        ScriptingGCHandleFree(m_GCHandle);
    if (m_Handle != nullptr)
    {
        // The version must change before the record is returned, or old handles would match the
        // record's next user.
        InvalidateHandle();
        GetPlayablePools().ReturnHandleRecord(m_Handle);
    }
    GetPlayablePools().ReturnNode(m_Node);
}

// Runs the destructor by hand and frees under the director's label, so the playable must have been
// allocated with that label. Nothing may touch it afterwards.
void Playable::Delete()
{
    this->~Playable();
    FreeWithLabel(this, kMemDirector);
}

// An index of 0 means no lookup result is stored. Once a script class was looked up the answer is
// false, even when it has no callbacks and the index is -1.
bool Playable::IsThreadSafe() const
{
    return m_CallbacksIndex == 0;
}

// Resolves a missing index on first use and caches the result. After OnDestroy has dropped the
// instance it returns false, so no further callback runs.
bool Playable::HasCallbacks()
{
    if (m_ManagedObject == nullptr)
        return false;
    if (m_CallbacksIndex == 0)
    {
        DirectorManager* director = GetDirectorManager();
        m_CallbacksIndex = director != nullptr ? director->GetScriptCallbacks(ScriptingObjectGetClass(m_ManagedObject)) : -1;
    }
    return m_CallbacksIndex > 0;
}

// Null both when the class has no callbacks at all and when it lacks just this one, so callers
// need a single test.
ScriptingMethodPtr Playable::ScriptCallback(int32_t slot)
{
    if (!HasCallbacks())
        return nullptr;
    const DirectorScriptCallbacks* callbacks = GetDirectorManager()->GetScriptCallbackEntry(m_CallbacksIndex);
    return callbacks != nullptr ? callbacks->methods[slot] : nullptr;
}

void Playable::PrepareFrame(const DirectorFrameData& frame)
{
    if (ScriptingMethodPtr method = ScriptCallback(kScriptCallbackPrepareFrame))
    {
        PlayableScriptFrameData data = ToScriptFrameData(frame);
        ScriptingInvocation invocation(m_ManagedObject, method);
        invocation.Arguments().AddStruct(&data);
        invocation.Invoke();
    }
}

void Playable::SetDuration(double duration)
{
    m_Duration = duration;
}

double Playable::GetDuration() const
{
    return m_Duration;
}

// The playable's own callback runs first, then the time goes to each real input whatever its
// weight. Scripts get it as a float, which has 24 significant bits: 16777217 arrives as 16777216,
// while the inputs still receive the double. The base stores nothing, hence the 0 from GetTime.
void Playable::SetTime(double time)
{
    if (ScriptingMethodPtr method = ScriptCallback(kScriptCallbackOnSetTime))
    {
        ScriptingInvocation invocation(m_ManagedObject, method);
        invocation.Arguments().AddFloat(float(time));
        invocation.Invoke();
    }
    for (uint32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* source = GetInputSource(i); IsRealPlayable(source))
            source->SetTime(time);
}

double Playable::GetTime() const
{
    return 0.0;
}

void Playable::SetPlayState(uint32_t state)
{
    // Stored before the callback, so a script that reads the state from inside it sees the new
    // one.
    m_PlayState = state;
    if (ScriptingMethodPtr method = ScriptCallback(kScriptCallbackOnSetPlayState))
    {
        ScriptingInvocation invocation(m_ManagedObject, method);
        invocation.Arguments().AddEnum(int32_t(state));
        invocation.Invoke();
    }
    for (uint32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* source = GetInputSource(i); IsRealPlayable(source))
            source->SetPlayState(state);
}

uint32_t Playable::GetPlayState() const
{
    return m_PlayState;
}

// The base does not act on the message; it only hands it upstream. A source reachable by two paths
// is notified twice.
void Playable::Notify(int32_t message, int32_t argument)
{
    for (uint32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* source = GetInputSource(i); IsRealPlayable(source))
            source->Notify(message, argument);
}

// Unlike SetTime, this does not pass the call on to the inputs; the traversal that calls it does
// the walking.
void Playable::ProcessFrame(const DirectorFrameData& frame, ScriptingObjectPtr playerData)
{
    if (ScriptingMethodPtr method = ScriptCallback(kScriptCallbackProcessFrame))
    {
        PlayableScriptFrameData data = ToScriptFrameData(frame);
        ScriptingInvocation invocation(m_ManagedObject, method);
        invocation.Arguments().AddStruct(&data);
        invocation.Arguments().AddObject(playerData);
        invocation.Invoke();
    }
}

// The instance's class wins; without an instance, a generic playable reads as the mixer class if
// that class was found, and otherwise as the plain playable class.
ScriptingClassPtr Playable::GetManagedClass() const
{
    if (m_ManagedObject != nullptr)
        return ScriptingObjectGetClass(m_ManagedObject);
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    return m_IsGeneric && classes.genericMixerPlayable != nullptr ? classes.genericMixerPlayable : classes.playable;
}

// Every playable reads as a plain handle; a script playable also as any base of its class.
bool Playable::IsOfManagedClass(ScriptingClassPtr klass) const
{
    if (klass == nullptr)
        return false;
    const ScriptingClassPtr own = GetManagedClass();
    if (klass == own || klass == GetCommonScriptingClasses().playable)
        return true;
    return m_ManagedObject != nullptr && own != nullptr && ScriptingClassIsSubclassOf(own, klass);
}

void Playable::OnDestroy()
{
    // The callback needs the instance, so it runs before the handle is freed. Zeroing both fields
    // afterwards keeps the destructor from freeing the handle again.
    if (ScriptingMethodPtr method = ScriptCallback(kScriptCallbackOnDestroy))
    {
        ScriptingInvocation invocation(m_ManagedObject, method);
        invocation.Invoke();
    }
    if (m_GCHandle != 0)
        ScriptingGCHandleFree(m_GCHandle);
    m_GCHandle = 0;
    m_ManagedObject = nullptr;
}

// Moves the links into a node of the next size class, or doubles the capacity in place at the
// largest one. Neighbours point to the playable and not to its node, so their links stay valid,
// but references into the old node's arrays do not.
void Playable::GrowNode()
{
    PlayablePools& pools = GetPlayablePools();
    if (m_Node->sizeClass >= kLargestSizeClass)
    {
        m_Node->inputs.reserve(m_Node->inputs.capacity() * 2);
        m_Node->outputs.reserve(m_Node->outputs.capacity() * 2);
        return;
    }
    PlayableNode* larger = pools.TakeNode(m_Node->sizeClass + 1);
    larger->inputs.assign(m_Node->inputs.begin(), m_Node->inputs.end());
    larger->outputs.assign(m_Node->outputs.begin(), m_Node->outputs.end());
    pools.ReturnNode(m_Node);
    m_Node = larger;
}

bool Playable::StoreInput(Playable* source, int32_t port)
{
    dynamic_array<PlayableInput>& inputs = m_Node->inputs;
    if (port == -1)
    {
        // Grows one slot early: with capacity 4 and 3 inputs, 3 + 1 >= 4 already moves to a larger
        // node.
        if (inputs.size() + 1 >= inputs.capacity())
            GrowNode();
        // Goes through m_Node again because GrowNode may have replaced the node that the local
        // reference belongs to.
        m_Node->inputs.push_back(PlayableInput{1.0f, source});
        return true;
    }
    // The negative test comes first, since the cast would turn such a port into a huge index.
    // Replacing the source of an existing port keeps the port's weight, and a null source empties
    // it.
    if (port < 0 || uint32_t(port) >= inputs.size() || inputs[size_t(port)].source == kPlayablePortMarker)
        return false;
    inputs[size_t(port)].source = source;
    return true;
}

bool Playable::SetInput(Playable* source, int32_t port)
{
    return StoreInput(source, port);
}

// Here -1 means port 0, not a new port as in StoreInput. A null target always clears the port,
// which Connect relies on to undo its first half; a real target is refused while another is
// connected.
bool Playable::SetOutput(Playable* target, int32_t port)
{
    if (port == -1)
        port = 0;
    dynamic_array<PlayableOutput>& outputs = m_Node->outputs;
    if (port < 0 || uint32_t(port) >= outputs.size())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayableOutput& output = outputs[size_t(port)];
    if (target != nullptr && IsRealPlayable(output.target))
    {
        ErrorString(FormatString("Cannot connect output %d, it is already connected, the tree topology will be invalid. Disconnect it first", port).c_str());
        return false;
    }
    output.target = target;
    return true;
}

// A target that is not real counts as success and changes nothing. The loop test comes before any
// link is written: if A feeds B, connecting B into A finds A among B's inputs and is refused.
bool Playable::Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    if (!IsRealPlayable(target))
        return true;
    if (IsRealPlayable(source) && FeedsInto(*target, *source, 0))
    {
        ErrorString("Cannot connect the playables: the connection would make a loop in the graph");
        return false;
    }
    if (source != nullptr && !source->SetOutput(target, sourceOutputPort))
        return false;
    if (target->SetInput(source, targetInputPort))
        return true;
    // The input was refused, so the output set above is cleared again and the source is left free
    // to connect elsewhere.
    if (source != nullptr)
        source->SetOutput(nullptr, sourceOutputPort);
    return false;
}

void Playable::Disconnect(Playable* target, int32_t inputPort)
{
    if (target == nullptr)
        return;
    if (inputPort < 0 || uint32_t(inputPort) >= target->GetInputCount())
    {
        ErrorString(FormatString("Attempt to disconnect invalid input (%d)", inputPort).c_str());
        return;
    }
    PlayableInput& input = target->m_Node->inputs[size_t(inputPort)];
    Playable* source = input.source;
    // Only the source is cleared; the port and its weight remain, so the other inputs keep their
    // port numbers.
    input.source = nullptr;
    if (!IsRealPlayable(source))
        return;
    if (source->GetOutputCount() > 0)
        source->m_Node->outputs[0].target = nullptr;
    // Done last, when the target no longer refers to the source. A source without this flag
    // survives and can be connected again.
    if ((source->m_StateFlags & kPlayableDestroyWithOutput) != 0)
        if (DirectorManager* director = GetDirectorManager())
            director->DestroyPlayable(source);
}

// Makes a new script object for the handle, not the playable's own instance. Null when the
// playable is not of the class.
ScriptingObjectPtr Playable::CreateManagedObject(Playable& playable, ScriptingClassPtr klass)
{
    if (klass == nullptr || !playable.IsOfManagedClass(klass))
        return nullptr;
    const PlayableHandle handle = playable.GetHandle();
    if (ScriptingClassIsValueType(klass))
    {
        constexpr size_t kHandleBytes = sizeof(PlayableHandleRecord*) + sizeof(int32_t);
        const int32_t size = ScriptingClassArrayElementSize(klass);
        // The value must hold a pointer and a 32-bit version, 12 bytes on a 64-bit platform. Any
        // bytes beyond those are passed on as zero.
        if (size < int32_t(kHandleBytes))
            return nullptr;
        StackOrTempArray<uint8_t, 256> value{size_t(size)};
        std::memset(value.data(), 0, size_t(size));
        WriteHandle(value.data(), handle);
        return ScriptingBoxValue(klass, value.data());
    }
    ScriptingObjectPtr instance = ScriptingObjectNew(klass);
    if (instance == nullptr)
        return nullptr;
    // Holds the new object while GiveHandle runs script code; the hold is given up on return.
    ScriptingObjectRetain(instance);
    GiveHandle(instance, klass, handle);
    return ScriptingObjectReleaseFloating(instance);
}

uint32_t Playable::GetOutputCount() const
{
    return uint32_t(m_Node->outputs.size());
}

Playable* Playable::GetOutputTarget(uint32_t port) const
{
    return port < m_Node->outputs.size() ? m_Node->outputs[port].target : nullptr;
}

uint32_t Playable::GetNodeSizeClass() const
{
    return m_Node->sizeClass;
}

// The record is taken on the first request, so a playable nobody asks a handle for uses none. The
// pointer is stored before the handle leaves this method.
PlayableHandle Playable::GetHandle()
{
    if (m_Handle == nullptr)
    {
        m_Handle = GetPlayablePools().TakeHandleRecord();
        m_Handle->playable.store(this, std::memory_order_release);
    }
    return PlayableHandle{m_Handle, m_Handle->version.load(std::memory_order_acquire)};
}

// A handle made at version 3 no longer matches once the record says 4. The flag limits this to one
// step per playable, so the destructor can call it again after an earlier invalidation.
void Playable::InvalidateHandle()
{
    if (m_Handle == nullptr || (m_StateFlags & kPlayableHandleInvalidated) != 0)
        return;
    m_StateFlags |= kPlayableHandleInvalidated;
    m_Handle->version.fetch_add(1, std::memory_order_acq_rel);
}

// Resets the hash and the verdict, so one traversal object can be used again. The root's own
// address is not hashed: any root without inputs gives 0.
void TraversePlayables(PlayableTraversal& traversal, Playable& root)
{
    static const DirectorFrameData kNoFrame;
    if (traversal.frame == nullptr)
        traversal.frame = &kNoFrame;
    traversal.hash = 0;
    traversal.allThreadSafe = true;
    Traverse(traversal, root, 1.0f);
}

// Adapts PrepareFrame to the traversal's visitor signature; the user data is not used.
void PrepareFrameVisitor(Playable& playable, const DirectorFrameData& frame, void*)
{
    playable.PrepareFrame(frame);
}
