// The start scene's Animator: "Animated Marker" with a child "Marker", played by an
// AnimatorController of two states, "Rest" (the default, the marker at rest) and "Slide" (a
// looping generic clip raising the marker from 0 to 1 every second), with the AnimatorSample
// script that plays "Slide" by its hash and prints where the marker is. The marker is a small
// cube in the start camera's view, so the frames show it rise.
#pragma once

#include <vector>

#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AnimationClip;
class Animator;
class AnimatorController;
class GameObject;
class SceneContent;

bool AddAnimatedMarker(SceneContent& scene);

// Adds an Animator and the content script of that class to the object; null, with an error naming
// what the object is ("the <what>'s Animator or script"), when either cannot be added.
Animator* AddAnimatorWithScript(SceneContent& scene, GameObject& object, ScriptingClassPtr script, const char* what);

// A controller of the name with one layer, "Base Layer", whose state machine holds the states,
// playing the clips, added to the scene's shared assets; null when it cannot be built or added.
AnimatorController* AddBaseLayerController(SceneContent& scene, const char* name, std::vector<Kinetra::StateDescription> states,
                                           const std::vector<AnimationClip*>& clips);
