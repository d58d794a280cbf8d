/*
 * Plays one playable through a graph that lives from Play to Stop. Play builds the graph, gives it
 * a clock and a stage, binds the playable to this player and starts it; after that the director
 * drives it. The stage callback receives the director's entries and walks each entry's graph from
 * its root to run ProcessFrame. The time is kept in the graph, not in the player.
 */
#include "Runtime/Director/DirectorPlayer.h"

#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(DirectorPlayer, s_DirectorPlayerTransfer);

void InitializeDirectorPlayerClass()
{
    RegisterObjectTransferFunctions(DirectorPlayer::kClassID, &s_DirectorPlayerTransfer);
}

void CleanupDirectorPlayerClass()
{
    RegisterObjectTransferFunctions(DirectorPlayer::kClassID, nullptr);
}

void ProcessFrameVisitor(Playable& playable, const DirectorFrameData& frame, void* playerData)
{
    playable.ProcessFrame(frame, static_cast<ScriptingObjectPtr>(playerData));
}
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(DirectorPlayer, &InitializeDirectorPlayerClass, nullptr, &CleanupDirectorPlayerClass)

void InvokeDirectorClassRegistrations()
{
    DirectorPlayer::StaticRegisterClassID();
}

DirectorPlayer::DirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

// Virtual calls in a destructor stay within this class, so a derived player's override of Stop is
// not reached from here.
DirectorPlayer::~DirectorPlayer()
{
    // A player freed without its clean-up (a failed load) still lets go of its graph.
    if (m_Graph != nullptr)
        Stop();
}

void DirectorPlayer::CleanupBeforeDestroy()
{
    if (DirectorManager* director = GetDirectorManager())
        director->OnPlayerDestroyed(*this);
    Stop();
    Super::CleanupBeforeDestroy();
}

void DirectorPlayer::RegisterStageCallbacks(dynamic_array<DirectorStageCallbackRequest>& requests)
{
    // An override that does not call this one gets no ProcessFrame pass unless it requests one
    // itself.
    requests.push_back(DirectorStageCallbackRequest{&DirectorPlayer::ProcessFrameStageCallback, DirectorManager::kDefaultStage});
}

void DirectorPlayer::OnGraphTopologyChanged(const DirectorFrameData&, Playable*, int32_t)
{
}

uint32_t DirectorPlayer::GetClock() const
{
    return kDirectorClockGame;
}

// Without a graph the time is dropped, not kept for the next Play.
void DirectorPlayer::SetTime(double time)
{
    if (m_Graph != nullptr)
        m_Graph->m_FrameData.time = time;
}

double DirectorPlayer::GetTime() const
{
    return m_Graph != nullptr ? m_Graph->m_FrameData.time : 0.0;
}

void DirectorPlayer::Play(Playable* playable, ScriptingObjectPtr userObject)
{
    Stop();
    m_Graph = VORNA_NEW(DirectorGraph, kMemDirector)();
    m_Graph->SetClock(GetClock());
    // Must come before Start, because SetStage leaves a started graph at the stage it has.
    SetStage();
    m_Graph->Bind(playable, this, -1, userObject);
    m_Graph->Start();
}

void DirectorPlayer::Stop()
{
    if (m_Graph == nullptr)
        return;
    DirectorGraph* graph = m_Graph;
    // Cleared before Destroy, so a call back into Stop or GetTime meanwhile finds no graph rather
    // than one being torn down.
    m_Graph = nullptr;
    graph->Destroy();
}

void DirectorPlayer::SetStage()
{
    if (m_Graph != nullptr && !m_Graph->m_Started)
        m_Graph->m_Stage = DirectorManager::kDefaultStage;
}

void DirectorPlayer::ProcessFrameStageCallback(const DirectorStageEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const DirectorStageEntry& entry = entries[i];
        if (entry.player == nullptr)
            continue;
        PlayableTraversal traversal;
        traversal.visitor = &ProcessFrameVisitor;
        traversal.userData = entry.graph->m_PlayerData;
        traversal.frame = &entry.graph->m_FrameData;
        TraversePlayables(traversal, *entry.root);
    }
}
