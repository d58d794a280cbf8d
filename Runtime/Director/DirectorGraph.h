// What a playing director player plays: the roots bound to it (each with its player, output
// port and last topology hash), the graph's time and frame data, the user object handed to
// every ProcessFrame, the stage the graph is prepared at and the clock that advances it.
#pragma once

#include <cstdint>

#include "Runtime/Director/PlayableTypes.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class DirectorPlayer;
class Playable;

enum DirectorClock : uint32_t
{
    kDirectorClockGame = 1,
    kDirectorClockUnscaled = 2,
    // Never registered: the time changes only when set.
    kDirectorClockManual = 3,
};

class DirectorGraph
{
public:
    DirectorGraph();
    ~DirectorGraph();
    DirectorGraph(const DirectorGraph&) = delete;
    DirectorGraph& operator=(const DirectorGraph&) = delete;

    // Binds the playable as a root playing into the player; port −1 is its last output port.
    void Bind(Playable* playable, DirectorPlayer* player, int32_t port, ScriptingObjectPtr userObject);
    void Start();
    void StopGraph();
    // Stops it; the manager frees it when it takes the removal (at once when not registered).
    void Destroy();
    void SetClock(uint32_t clock);
    void AdvanceTime(double deltaTime);
    // Drops the root at index (its stage entries are the manager's).
    void RemoveRoot(size_t index);

    uint32_t m_Clock = kDirectorClockGame;
    dynamic_array<DirectorPlayer*> m_Players{kMemDirector};
    dynamic_array<Playable*> m_Playables{kMemDirector};
    dynamic_array<uint64_t> m_Hashes{kMemDirector};
    dynamic_array<int32_t> m_Ports{kMemDirector};
    DirectorFrameData m_FrameData;
    ScriptingObjectPtr m_PlayerData = nullptr;
    uint32_t m_Stage = 2;
    bool m_Started = false;
    bool m_Destroyed = false;
    // Set while the manager has it in its lists or queues, and while a removal is queued.
    bool m_Registered = false;
    bool m_RemovalQueued = false;
    ScriptingGCHandle m_PlayerDataHandle = 0;
};
