// The start scene's Animator: "Animated Marker" with a child "Marker", played by an
// AnimatorController of two states, "Rest" (the default, the marker at rest) and "Slide" (a
// generic clip raising the marker from 0 to 1 in a second), with the AnimatorSample script that
// plays "Slide" by its hash and prints where the marker is.
#pragma once

class SceneContent;

bool AddAnimatedMarker(SceneContent& scene);
