// Engine side of VornaEngine.AudioListener's and VornaEngine.AudioSource's internal calls, each a
// group of the build's internal-call list.
#pragma once

void RegisterAudioListenerBindings();
void RegisterAudioSourceBindings();
