// The start scene's Animator: "Animated Marker" with a child "Marker", played by an
// AnimatorController of two states, "Rest" (the default, the marker at rest) and "Slide" (a
// looping generic clip raising the marker from 0 to 1 every second), with the AnimatorSample
// script that plays "Slide" by its hash and prints where the marker is. The marker is a small
// cube in the start camera's view, so the frames show it rise.
#pragma once

class SceneContent;

bool AddAnimatedMarker(SceneContent& scene);
