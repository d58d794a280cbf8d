// A script component's audio filter: the DSP the audio module makes for a class with
// "OnAudioFilterRead" and its bypass, which follows whether the behaviour is enabled. Without the
// audio module there is no filter.
#pragma once

class GameBehaviour;
namespace FMOD
{
class DSP;
}

// The filter DSP, made on first use while the game object is active; null for a class without the method.
FMOD::DSP* GetOrCreateAudioFilterDSP(GameBehaviour& behaviour);
// The filter DSP if it exists.
FMOD::DSP* GetAudioFilterDSP(const GameBehaviour& behaviour);
void SetAudioFilterBypass(GameBehaviour& behaviour, bool bypass);
// Gives the filter back to the audio module.
void ReleaseAudioFilter(GameBehaviour& behaviour);
