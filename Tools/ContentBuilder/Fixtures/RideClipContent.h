// The start scene's animation clip: a legacy, looping clip for an Animation on the ramp that
// turns the ramp lip (a rotation curve on that child path), tunes the lip script's angle on the
// animated object itself (a float curve) and calls "OnLipRaised" once per cycle (an event).
#pragma once

class AnimationClip;
class GameObject;
class GameScript;
class SceneContent;

// The clip's name, curves and event; the float curve names the script asset given.
void FillRideClip(AnimationClip& clip, const GameScript* tuningScript);

// Makes the clip, keeps it with the scene's shared assets and gives the animated object an
// Animation that plays it on load and the script its event calls (LipSignal). Runs before the
// object's hierarchy is placed, so that the components are placed with it.
bool AddRideClip(SceneContent& scene, GameObject& animated);
