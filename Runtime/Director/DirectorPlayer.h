// A behaviour that plays a playable graph: one DirectorGraph while playing, advanced and
// prepared by the director. It registers stage callbacks with the director (plain players run
// the graph's ProcessFrame at stage 2); the Animator derives from it and runs its update from
// its own callbacks. Stored as its Behaviour base only; the class has no create function of
// its own.
#pragma once

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Director/DirectorManager.h"

class DirectorGraph;

class DirectorPlayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(DirectorPlayer, Behaviour, 320)
public:
    DirectorPlayer(MemoryLabel label, ObjectCreationMode mode);
    ~DirectorPlayer() override;

    // The director forgets the player, then the graph goes.
    void CleanupBeforeDestroy() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Operations director players add, in table order.
    virtual void RegisterStageCallbacks(dynamic_array<DirectorStageCallbackRequest>& requests);
    virtual void OnGraphTopologyChanged(const DirectorFrameData& frame, Playable* root, int32_t port);
    virtual void OnGraphReserved() {}
    virtual uint32_t GetClock() const;
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Stops what plays, then plays the playable through a new graph.
    virtual void Play(Playable* playable, ScriptingObjectPtr userObject);
    virtual void Stop();
    // The stage a new graph is prepared at (2).
    virtual void SetStage();

    DirectorGraph* GetGraph() const { return m_Graph; }

    // Each entry's graph from its root: ProcessFrame with the frame data and the player data
    // through inputs of weight above 0.
    static void ProcessFrameStageCallback(const DirectorStageEntry* entries, size_t count);

protected:
    DirectorGraph* m_Graph = nullptr;
};

void InvokeDirectorClassRegistrations();
