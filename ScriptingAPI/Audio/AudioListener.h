// VornaEngine.AudioListener: the scene's ears; scripts set the global listener volume.
#pragma once

#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
class AudioListener : public Behaviour
{
    VORNA_CLASS(AudioListener, Behaviour)
public:
    static void SetVolume(float volume);
};
}
