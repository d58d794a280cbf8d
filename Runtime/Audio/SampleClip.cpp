/*
 * Answers load-state queries and drops the clip's sound handle on request; a clip leaves its
 * modified-clip list before the base class cleans up.
 */
#include "Runtime/Audio/SampleClip.h"

#include "Runtime/Audio/AudioManager.h"

IMPLEMENT_OBJECT_CLASS(SampleClip, nullptr, nullptr, nullptr)

bool IsAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    // With no manager the answer is false: a missing manager does not count as disabled audio.
    return manager && manager->m_DisableAudio;
}

SampleClip::SampleClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

SampleClip::~SampleClip() = default;

void SampleClip::CleanupBeforeDestroy()
{
    m_ModifiedClipLink.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

SoundHandle::LoadState SampleClip::GetLoadState() const
{
    if (IsAudioDisabled() || !m_Sound.IsValid())
        return SoundHandle::kLoadStateNone;
    return m_Sound.GetLoadState();
}

void SampleClip::ReleaseSoundHandleIfSame(const SoundHandle& handle)
{
    if (m_Sound.SharesDataWith(handle))
        m_Sound.Release();
}
