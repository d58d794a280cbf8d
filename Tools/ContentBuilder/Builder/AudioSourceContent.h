// The audio sources the builder gives scripts to play: each waits, silent, until a script plays it.
#pragma once

class AudioClip;
class AudioSource;
class GameObject;

// A source on the object that does not play on waking, with the clip (or none, for a script to
// set). It is added while its object is switched off: a source wakes playing by default, and one
// without its clip yet logs a warning as it tries. Switching the object off and on again disables
// and enables what it already holds, so add it before the object's scripts.
AudioSource* AddWaitingAudioSource(GameObject& object, AudioClip* clip);
