// VornaEngine.AudioClip: an engine audio clip as scripts see it. A clip fed by script keeps a
// sample reader and a position setter, which the engine reaches through two entry points.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Audio/SingleArray.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class AudioClip : public Object
{
    VORNA_CLASS(AudioClip, Object)
public:
    // VornaEngine.AudioClip/SampleReaderCallback: fills a block of samples.
    class SampleReaderCallback : public System::MulticastDelegate
    {
        VORNA_CLASS(SampleReaderCallback, System::MulticastDelegate)
    };
    // VornaEngine.AudioClip/PositionSetCallback: told the new read position in samples.
    class PositionSetCallback : public System::MulticastDelegate
    {
        VORNA_CLASS(PositionSetCallback, System::MulticastDelegate)
    };

    // Called by the engine when the sound needs samples / is repositioned; nothing without a delegate.
    void InvokePCMReaderCallback_Internal(SingleArray* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);

    Managed::Ref<SampleReaderCallback> m_SampleReader;
    Managed::Ref<PositionSetCallback> m_PositionSetter;
};
}
