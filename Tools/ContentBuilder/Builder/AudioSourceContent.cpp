/*
 * Adds an audio source to an object while it is switched off, then puts the object's own active
 * state back.
 */
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"

AudioSource* AddWaitingAudioSource(GameObject& object, AudioClip* clip)
{
    const bool active = object.IsSelfActive();
    object.SetActive(false);
    auto* source = static_cast<AudioSource*>(AddComponentByClassID(object, AudioSource::kClassID));
    if (source != nullptr)
    {
        source->SetPlayOnAwake(false);
        source->SetAudioClip(clip);
    }
    // An object that arrived inactive stays inactive.
    object.SetActive(active);
    return source;
}
