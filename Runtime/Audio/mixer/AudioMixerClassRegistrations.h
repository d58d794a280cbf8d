// The mixer classes are not among the player's classes: no data of the player holds a mixer, so
// only a caller that makes mixers itself registers them, before the classes are set up.
#pragma once

void RegisterAudioMixerClasses();
