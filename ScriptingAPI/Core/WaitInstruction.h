// What a coroutine may yield to the engine to wait: the common base and the waits the engine
// recognises by class (end of frame, after the next physics step, a number of seconds). The
// engine reads WaitForSeconds' first float field.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class WaitInstruction : public System::Object
{
    VORNA_CLASS(WaitInstruction, System::Object)
public:
    void Construct() {}
};

class WaitForEndOfFrame final : public WaitInstruction
{
    VORNA_CLASS(WaitForEndOfFrame, WaitInstruction)
};

class WaitForFixedUpdate final : public WaitInstruction
{
    VORNA_CLASS(WaitForFixedUpdate, WaitInstruction)
};

class WaitForSeconds final : public WaitInstruction
{
    VORNA_CLASS(WaitForSeconds, WaitInstruction)
public:
    explicit WaitForSeconds(float seconds) : m_Seconds(seconds) {}
    void Construct(float seconds) { m_Seconds = seconds; }
    float m_Seconds;
};
}
