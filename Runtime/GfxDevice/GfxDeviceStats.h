// Per-frame rendering counters of a device, with a saved copy so that a caller can measure
// a section of the frame and put the counters back.
#pragma once

#include <cstdint>

struct GfxDeviceStatsCounters
{
    int32_t renderTargetChanges = 0;
    int32_t batches = 0;
    int32_t batchedMeshes = 0;
    int32_t batchedPrimitives = 0;
    int32_t batchedVertices = 0;
    int32_t addedBatches = 0;
    uint64_t batchingTicks = 0;
    // Kept by the back ends.
    int32_t drawCalls = 0;
    int32_t drawPrimitives = 0;
    int32_t drawVertices = 0;
    int32_t setPassCalls = 0;
    // Frame-buffer regions copied into render textures.
    int32_t frameBufferGrabs = 0;
    // Meshes the device skinned this frame and their vertices.
    int32_t skinningCalls = 0;
    int32_t skinnedVertices = 0;
    // Caster draws the shadow maps asked for.
    int32_t shadowCasters = 0;
};

class GfxDeviceStats
{
public:
    GfxDeviceStats() = default;
    virtual ~GfxDeviceStats() = default;

    // Stores p1 and p2; p4, p3 and p5 replace the third, fourth and fifth parameter (note the
    // crossed order) and p6 the sixth, each only when not negative; then derives the budget.
    virtual void SetBudgetParameters(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6);

    // Clears the counters, not the budget and not the timing.
    void Reset() { m_Counters = GfxDeviceStatsCounters(); }
    void BeginFrame(double now);
    void EndFrame(double now);
    // Counters and accumulated times only.
    void CopyCountersFrom(const GfxDeviceStats& other);

    // One dynamic batch of `indexCount` indices of the topology (quads already as 6 per 4).
    void AddDynamicBatch(int32_t meshes, int32_t topology, int32_t indexCount, int32_t vertices, uint64_t ticks);
    static int32_t PrimitiveCountFromIndices(int32_t topology, int32_t indexCount);

    GfxDeviceStatsCounters& Counters() { return m_Counters; }
    const GfxDeviceStatsCounters& Counters() const { return m_Counters; }
    int32_t GetBudgetParameter(int32_t index) const { return m_BudgetParameters[index]; }
    int32_t GetBudget() const { return m_Budget; }
    double GetFrameStartTime() const { return m_FrameStartTime; }
    float GetAccumulatedFrameTime() const { return m_AccumulatedFrameTime; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Bytes of the created render textures: not a per-frame counter, so Reset keeps it.
    void AddRenderTextureBytes(int64_t bytes) { m_RenderTextureBytes += bytes; }
    int64_t GetRenderTextureBytes() const { return m_RenderTextureBytes; }

private:
    GfxDeviceStatsCounters m_Counters;
    int32_t m_BudgetParameters[6] = {64, 64, 4, 4, 4, 0};
    int32_t m_Budget = 0xC000;
    double m_FrameStartTime = 0.0;
    float m_AccumulatedFrameTime = 0.0f;
    float m_AccumulatedSecondaryTime = 0.0f;
    bool m_InsideFrame = false;
    int64_t m_RenderTextureBytes = 0;
};
