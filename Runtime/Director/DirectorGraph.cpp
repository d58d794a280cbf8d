/*
 * Keeps the bound roots in parallel arrays and takes the graph through started, registered and
 * destroyed. Roots are bound before Start, because the manager builds its stage entries from the
 * arrays when it takes the graph in. Stopping a registered graph only queues its removal, so the
 * object can outlive Destroy until that queue is processed.
 */
#include "Runtime/Director/DirectorGraph.h"

#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

DirectorGraph::DirectorGraph()
{
    if (DirectorManager* director = GetDirectorManager())
        director->OnGraphCreated(*this);
}

DirectorGraph::~DirectorGraph()
{
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    if (DirectorManager* director = GetDirectorManager())
        director->OnGraphFreed(*this);
}

void DirectorGraph::Bind(Playable* playable, DirectorPlayer* player, int32_t port, ScriptingObjectPtr userObject)
{
    if (playable == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    Playable::Connect(playable, kPlayablePortMarker, port, -1);
    m_Players.push_back(player);
    // The count is read after Connect: with three outputs by then, port -1 is stored as 2.
    m_Ports.push_back(port == -1 ? int32_t(playable->GetOutputCount()) - 1 : port);
    m_Playables.push_back(playable);
    m_FrameData.frameID = 0;
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    // The graph has one handle, so the user object of the latest Bind counts, and a null one
    // clears it.
    m_PlayerDataHandle = userObject != nullptr ? ScriptingGCHandleNew(userObject) : 0;
    PlayableTraversal traversal;
    traversal.visitor = &PrepareFrameVisitor;
    traversal.descendIntoPlaying = true;
    traversal.frame = &m_FrameData;
    TraversePlayables(traversal, *playable);
    m_FrameData.threadSafe = traversal.allThreadSafe;
    // This hash is the baseline for PrepareEntry; without it the first prepared frame would report
    // a topology change.
    m_Hashes.push_back(traversal.hash);
}

void DirectorGraph::Start()
{
    if (m_Started)
        return;
    m_PlayerData = m_PlayerDataHandle != 0 ? ScriptingGCHandleGetTarget(m_PlayerDataHandle) : nullptr;
    if (m_Clock != kDirectorClockManual)
        if (DirectorManager* director = GetDirectorManager())
            director->AddGraph(*this);
    m_Started = true;
}

void DirectorGraph::StopGraph()
{
    if (!m_Started)
        return;
    m_Started = false;
    DirectorManager* director = GetDirectorManager();
    if (director != nullptr && m_Registered)
        director->QueueGraphRemoval(*this);
}

void DirectorGraph::Destroy()
{
    // Set before StopGraph, since RemoveGraph reads it to decide whether to delete the graph.
    m_Destroyed = true;
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    // The destructor frees a nonzero handle, so leaving the old value would free it twice.
    m_PlayerDataHandle = 0;
    m_PlayerData = nullptr;
    StopGraph();
    // A graph the manager does not hold goes at once; else when the manager takes its removal.
    if (!m_Registered && !m_RemovalQueued)
        VORNA_DELETE(this, kMemDirector);
}

void DirectorGraph::SetClock(uint32_t clock)
{
    if (clock == kDirectorClockManual && m_Registered)
        if (DirectorManager* director = GetDirectorManager())
            director->RemoveGraph(*this);
    m_Clock = clock;
}

void DirectorGraph::AdvanceTime(double deltaTime)
{
    // Clearing the flags here makes a topology change last until the next advance.
    m_FrameData.flags = 0;
    m_FrameData.engineFrame = uint32_t(GetTimeManager().GetFrameCount());
    m_FrameData.previousTime = m_FrameData.time;
    m_FrameData.frameID += 1;
    m_FrameData.time += deltaTime;
}

void DirectorGraph::RemoveRoot(size_t index)
{
    if (index >= m_Playables.size())
        return;
    // All four arrays lose the same index and keep their order, since index j must name one root
    // in each of them.
    m_Players.erase(m_Players.begin() + index, m_Players.begin() + index + 1);
    m_Playables.erase(m_Playables.begin() + index, m_Playables.begin() + index + 1);
    m_Hashes.erase(m_Hashes.begin() + index, m_Hashes.begin() + index + 1);
    m_Ports.erase(m_Ports.begin() + index, m_Ports.begin() + index + 1);
}
