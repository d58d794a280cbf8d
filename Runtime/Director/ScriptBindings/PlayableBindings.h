// The internal calls of the scripts' playable handles: the handle's own calls
// (VornaEngine.Experimental.Director.Playable), making a generic mixer, and the casts,
// destruction and connections of VornaEngine.Experimental.Director.Playables.
#pragma once

void RegisterPlayableBindings();
void RegisterGenericMixerPlayableBindings();
void RegisterPlayablesBindings();
