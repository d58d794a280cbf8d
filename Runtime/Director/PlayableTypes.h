// The plain records of playable graphs: ports, the frame data a director graph hands every
// playable, play states, locks and the handle records scripts hold playables by.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/TaggedPointer.h"

class Playable;

// A port connected to something that is not a playable (the director player a root plays
// into): an output holding it counts as free, an input holding it cannot be replaced.
inline Playable* const kPlayablePortMarker = reinterpret_cast<Playable*>(uintptr_t(2));

inline bool IsRealPlayable(const Playable* playable)
{
    return playable != nullptr && playable != kPlayablePortMarker;
}

struct PlayableInput
{
    float weight;
    Playable* source;
};

struct PlayableOutput
{
    Playable* target;
};

enum PlayState : uint32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};

// What scripts may not do to a playable.
enum PlayableLocks : uint8_t
{
    kPlayableLockInputs = 1,
    kPlayableLockWeights = 2,
    kPlayableLockDestroy = 4,
};

enum PlayableStateFlags : uint16_t
{
    kPlayableDestructionInProgress = 1,
    // Destroyed together with its output when disconnected from it.
    kPlayableDestroyWithOutput = 2,
    // Its handles were made invalid (a script destroyed it).
    kPlayableHandleInvalidated = 4,
};

enum DirectorFrameFlags : uint32_t
{
    kDirectorFrameTopologyChanged = 1,
};

struct DirectorFrameData
{
    uint32_t frameID = 0;
    double time = 0.0;
    double previousTime = 0.0;
    // The engine's frame count at the last time step.
    uint32_t engineFrame = 0;
    bool threadSafe = true;
    uint32_t flags = 0;
};

enum : uint32_t
{
    // Records made on demand and those made when the director starts.
    kPlayableHandleVersionOnDemand = 10,
    kPlayableHandleVersionAtStart = 11,
};

// Pooled; a script's handle names a record and the version it was given. Destroying a playable
// from scripts moves the version on, so every handle to it becomes invalid at once.
struct PlayableHandleRecord : AtomicStackNode
{
    std::atomic<uint32_t> version{kPlayableHandleVersionOnDemand};
    std::atomic<Playable*> playable{nullptr};
};

struct PlayableHandle
{
    PlayableHandleRecord* record = nullptr;
    uint32_t version = 0;

    bool IsValid() const { return record != nullptr && record->version.load(std::memory_order_acquire) == version; }
    // The playable of a valid handle, else null.
    Playable* Get() const { return IsValid() ? record->playable.load(std::memory_order_acquire) : nullptr; }
};
