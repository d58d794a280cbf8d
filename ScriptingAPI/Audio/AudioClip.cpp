#include "ScriptingAPI/Audio/AudioClip.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

namespace VornaEngine
{
void AudioClip::InvokePCMReaderCallback_Internal(SingleArray* data)
{
    if (!m_SampleReader)
        return;
    void* arguments[] = {data}; // references pass themselves, values their address
    m_SampleReader->Invoke(arguments);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    if (!m_PositionSetter)
        return;
    void* arguments[] = {&position};
    m_PositionSetter->Invoke(arguments);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AudioClip::SampleReaderCallback, "VornaEngine", "SampleReaderCallback",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::AudioClip);
    c.AbstractMethod<void(VornaEngine::SingleArray*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AudioClip::PositionSetCallback, "VornaEngine", "PositionSetCallback",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::AudioClip);
    c.AbstractMethod<void(int32_t)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AudioClip, "VornaEngine", "AudioClip", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("sampleReader", m_SampleReader);
    VORNA_NAMED_FIELD("positionSetter", m_PositionSetter);
    VORNA_METHOD(InvokePCMReaderCallback_Internal);
    VORNA_METHOD(InvokePCMSetPositionCallback_Internal);
VORNA_CLASS_END
