// An animation module stand-in that keeps what bindings register with it: every (class,
// handler index) pair in order and the handler registered last, until it is unregistered. It
// knows no animator.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Misc/ModuleInterfaces.h"

class RecordingAnimationModule : public IAnimation
{
public:
    bool GetSkeletonBoneIndices(Object&, const uint32_t*, int32_t, uint16_t*) override { return false; }
    JobFence* GetPoseFence(Object&) override { return nullptr; }
    void RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler) override
    {
        registered.push_back({classID, handlerIndex});
        current = handler;
    }
    void UnregisterBindingHandler(int32_t, const IAnimationBinding* handler) override
    {
        if (handler == current)
            current = nullptr;
    }
    std::vector<std::pair<int32_t, int32_t>> registered;
    IAnimationBinding* current = nullptr;
};
