// A node of a playable graph: weighted input ports with source playables, output ports with
// targets, time, duration and play state passed on to the inputs, the script callbacks of a
// script-defined playable, the handle scripts hold it by, and the traversal the director
// prepares graphs, runs their frames and hashes their topology with.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "Runtime/Director/PlayablePools.h"
#include "Runtime/Director/PlayableTypes.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AnimationPlayable;

class Playable
{
public:
    // With an instance the playable holds it; with only a class it makes one of it; either way
    // the class's callbacks are looked up. With neither it has no managed side.
    Playable(ScriptingClassPtr managedClass, ScriptingObjectPtr managedInstance, bool isGeneric);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Only an engine playable without a managed class is safe to prepare on a job thread.
    virtual bool IsThreadSafe() const;
    virtual void PrepareFrame(const DirectorFrameData& frame);
    virtual void SetDuration(double duration);
    virtual double GetDuration() const;
    // The script's OnSetTime, then every input's.
    virtual void SetTime(double time);
    virtual double GetTime() const;
    virtual void SetPlayState(uint32_t state);
    virtual uint32_t GetPlayState() const;
    virtual void Notify(int32_t message, int32_t argument);
    virtual void ProcessFrame(const DirectorFrameData& frame, ScriptingObjectPtr playerData);
    // The managed instance's class, else the common "GenericMixerPlayable" class for a generic
    // playable and the common "Playable" class for others.
    virtual ScriptingClassPtr GetManagedClass() const;
    // Its managed class, the common "Playable" class, or a base class of its managed instance.
    virtual bool IsOfManagedClass(ScriptingClassPtr klass) const;
    // The script's OnDestroy; lets go of the managed instance.
    virtual void OnDestroy();
    // port −1 appends an input of weight 1; an existing port takes the source unless it holds
    // the marker.
    virtual bool SetInput(Playable* source, int32_t port);
    virtual bool SetOutput(Playable* target, int32_t port);
    // Runs the destructor and frees the playable's memory (its class knows the label).
    virtual void Delete();
    // Animation walks stop at playables that are none.
    virtual AnimationPlayable* AsAnimationPlayable() { return nullptr; }

    static bool Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void Disconnect(Playable* target, int32_t inputPort);
    // A negative weight or a missing port is ignored.
    static void SetInputWeight(Playable& playable, int32_t port, float weight);
    // −1 for a missing port.
    static float GetInputWeight(const Playable& playable, int32_t port);
    // An instance of the class holding the playable's handle, when the playable is of that
    // class: a value type gets the handle's fields directly, a class through "SetHandle".
    static ScriptingObjectPtr CreateManagedObject(Playable& playable, ScriptingClassPtr klass);

    uint32_t GetInputCount() const;
    uint32_t GetOutputCount() const;
    Playable* GetInputSource(uint32_t port) const;
    float GetInputWeight(uint32_t port) const;
    Playable* GetOutputTarget(uint32_t port) const;
    uint32_t GetNodeSizeClass() const;

    PlayableHandle GetHandle();
    // Called once the playable is destroyed from scripts: every handle to it is invalid.
    void InvalidateHandle();

    ScriptingObjectPtr GetManagedObject() const { return m_ManagedObject; }
    bool IsGeneric() const { return m_IsGeneric; }
    uint8_t GetLocks() const { return m_Locks; }
    void SetLocks(uint8_t locks) { m_Locks = locks; }
    uint16_t GetStateFlags() const { return m_StateFlags; }
    void SetStateFlags(uint16_t flags) { m_StateFlags = flags; }
    int16_t GetCallbacksIndex() const { return m_CallbacksIndex; }

protected:
    // Stores the source at the port (appending for −1); the node grows first when needed.
    bool StoreInput(Playable* source, int32_t port);
    bool HasCallbacks();
    // The script callback at slot (DirectorScriptCallbacks order), null without one.
    ScriptingMethodPtr ScriptCallback(int32_t slot);

    double m_Duration = 0.0;
    uint32_t m_PlayState = kPlayStatePlaying;

private:
    void GrowNode();

    ScriptingObjectPtr m_ManagedObject = nullptr;
    PlayableNode* m_Node = nullptr;
    bool m_IsGeneric;
    PlayableHandleRecord* m_Handle = nullptr;
    int16_t m_CallbacksIndex = 0;
    ScriptingGCHandle m_GCHandle = 0;
    uint8_t m_Locks = 0;
    uint16_t m_StateFlags = 0;
};

// The port accessors run for every input of every playable each frame: inline.
inline uint32_t Playable::GetInputCount() const
{
    return uint32_t(m_Node->inputs.size());
}

inline Playable* Playable::GetInputSource(uint32_t port) const
{
    return port < m_Node->inputs.size() ? m_Node->inputs[port].source : nullptr;
}

inline float Playable::GetInputWeight(uint32_t port) const
{
    return port < m_Node->inputs.size() ? m_Node->inputs[port].weight : -1.0f;
}

inline void Playable::SetInputWeight(Playable& playable, int32_t port, float weight)
{
    if (weight < 0.0f || port < 0 || uint32_t(port) >= playable.GetInputCount())
        return;
    playable.m_Node->inputs[size_t(port)].weight = weight;
}

inline float Playable::GetInputWeight(const Playable& playable, int32_t port)
{
    if (port < 0 || uint32_t(port) >= playable.GetInputCount())
        return -1.0f;
    return playable.m_Node->inputs[size_t(port)].weight;
}

// The visitor of a traversal is called on every playable reached with weight above 0.
using PlayableVisitor = void (*)(Playable& playable, const DirectorFrameData& frame, void* userData);

struct PlayableTraversal
{
    PlayableVisitor visitor = nullptr;
    void* userData = nullptr;
    // Playing sources are visited whatever their port's weight.
    bool descendIntoPlaying = false;
    const DirectorFrameData* frame = nullptr;
    // Filled by the walk: the topology hash and whether every playable reached is thread-safe.
    uint64_t hash = 0;
    bool allThreadSafe = true;
};

void TraversePlayables(PlayableTraversal& traversal, Playable& root);
// The director's preparation of one playable (Playable::PrepareFrame).
void PrepareFrameVisitor(Playable& playable, const DirectorFrameData& frame, void* userData);

// A playable of the director's label (its Delete frees it), made with the constructor's arguments.
template<class T, class... Arguments>
T* NewPlayable(Arguments&&... arguments)
{
    return new (AllocateWithLabel(sizeof(T), kMemDirector, int32_t(alignof(T) > 16 ? alignof(T) : 16), __FILE__, __LINE__))
        T(std::forward<Arguments>(arguments)...);
}
