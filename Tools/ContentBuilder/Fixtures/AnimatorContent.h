// The start scene's Animator: "Animated Marker" with a child "Marker", played by an
// AnimatorController of two states, "Rest" (the default, the marker at rest) and "Slide" (a
// looping generic clip raising the marker from 0 to 1 every second), with the AnimatorSample
// script that plays "Slide" by its hash and prints where the marker is. The marker is a small
// cube in the start camera's view, so the frames show it rise.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class Animator;
class GameObject;
class SceneContent;

bool AddAnimatedMarker(SceneContent& scene);

// Adds an Animator and the content script of that class to the object; null, with an error naming
// what the object is ("the <what>'s Animator or script"), when either cannot be added.
Animator* AddAnimatorWithScript(SceneContent& scene, GameObject& object, ScriptingClassPtr script, const char* what);
