// VornaEngine.Coroutine: the handle of a running native coroutine, made by the engine when a
// coroutine starts. Its first field, "ptr", holds the native coroutine (zero when none).
#pragma once

#include "ScriptingAPI/Core/WaitInstruction.h"

namespace VornaEngine
{
class Coroutine final : public WaitInstruction
{
    VORNA_CLASS(Coroutine, WaitInstruction)
public:
    // Gives up the managed side's hold on the native coroutine.
    void ReleaseCoroutine();
    // Releases, then always runs the base finaliser; a release failure is thrown again after it.
    void Finalize() override;
    void* m_Ptr;
};
}
