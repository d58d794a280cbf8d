/*
 * Keeps the switch in one atomic, so threads set and read it without a lock; relaxed order
 * publishes nothing else.
 */
#include "Runtime/Mesh/SkinningSettings.h"

#include <atomic>

namespace skinningsettings
{
std::atomic<bool> s_GpuSkinning{false};
}

void SetGpuSkinningEnabled(bool enabled)
{
    skinningsettings::s_GpuSkinning.store(enabled, std::memory_order_relaxed);
}

bool IsGpuSkinningEnabled()
{
    return skinningsettings::s_GpuSkinning.load(std::memory_order_relaxed);
}
