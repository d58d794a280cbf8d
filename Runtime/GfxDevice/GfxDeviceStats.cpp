/*
 * Computes the derived budget, frame timing and batch counts of a device's statistics. BeginFrame
 * and EndFrame work as a pair, since the end subtracts the start time the beginning stored.
 * Batches only add to the counters, which grow until Reset or CopyCountersFrom replaces them.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// A negative p3 to p6 keeps the stored value, and the budget uses that value. The defaults give 64
// * 64 * (4 + 1 * (4 + 4)) = 49152, or 0xC000; the sixth parameter counts as at least 1.
void GfxDeviceStats::SetBudgetParameters(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6)
{
    m_BudgetParameters[0] = p1;
    m_BudgetParameters[1] = p2;
    if (p4 >= 0)
        m_BudgetParameters[2] = p4;
    if (p3 >= 0)
        m_BudgetParameters[3] = p3;
    if (p5 >= 0)
        m_BudgetParameters[4] = p5;
    if (p6 >= 0)
        m_BudgetParameters[5] = p6;
    // 32-bit wrap-around as the stored value has always had it.
    const uint32_t sum = uint32_t(m_BudgetParameters[2]) +
                         uint32_t(std::max(m_BudgetParameters[5], 1)) *
                             (uint32_t(m_BudgetParameters[3]) + uint32_t(m_BudgetParameters[4]));
    m_Budget = int32_t(uint32_t(p1) * uint32_t(p2) * sum);
}

void GfxDeviceStats::BeginFrame(double now)
{
    m_InsideFrame = true;
    m_FrameStartTime = now;
}

void GfxDeviceStats::EndFrame(double now)
{
    m_InsideFrame = false;
    // Subtracted as doubles and narrowed afterwards, so a short frame keeps its precision when the
    // clock value is large.
    m_AccumulatedFrameTime += float(now - m_FrameStartTime);
}

// The frame start and inside-frame flag stay, so restoring counters mid-frame does not disturb
// EndFrame.
void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    m_Counters = other.m_Counters;
    m_AccumulatedFrameTime = other.m_AccumulatedFrameTime;
    m_AccumulatedSecondaryTime = other.m_AccumulatedSecondaryTime;
}

int32_t GfxDeviceStats::PrimitiveCountFromIndices(int32_t topology, int32_t indexCount)
{
    switch (topology)
    {
        case kPrimitiveTriangles:
        // Quads arrive as triangle indices: one quad has 6 and counts as 2.
        case kPrimitiveQuads: return indexCount / 3;
        case kPrimitiveTriangleStrip: return indexCount - 2;
        case kPrimitiveLines: return indexCount / 2;
        case kPrimitiveLineStrip: return indexCount - 1;
        default: return indexCount;
    }
}

void GfxDeviceStats::AddDynamicBatch(int32_t meshes, int32_t topology, int32_t indexCount, int32_t vertices, uint64_t ticks)
{
    m_Counters.batchingTicks += ticks;
    m_Counters.batches += 1;
    m_Counters.batchedMeshes += meshes;
    m_Counters.batchedPrimitives += PrimitiveCountFromIndices(topology, indexCount);
    m_Counters.batchedVertices += vertices;
}
