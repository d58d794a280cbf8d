// VornaEngine.AsyncOperation: the handle of a native background operation that scripts poll or
// yield from a coroutine. Its first field, "ptr", holds the native operation; the engine makes
// the instances it returns without running the constructor, so one made with the managed
// constructor has no operation and its calls raise "GetRef".
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/WaitInstruction.h"

namespace VornaEngine
{
class AsyncOperation : public WaitInstruction
{
    VORNA_CLASS(AsyncOperation, WaitInstruction)
public:
    // Gives up this handle's reference to the native operation.
    void InternalDestroy();
    bool GetIsDone();
    // 0 to 1.
    float GetProgress();
    int32_t GetPriority();
    // A negative priority is logged and stored as 0.
    void SetPriority(int32_t priority);
    bool GetAllowSceneActivation();
    void SetAllowSceneActivation(bool allow);
    // Releases, then always runs the base finaliser; a release failure is thrown again after it.
    void Finalize() override;

    void* m_Ptr;
};
}
