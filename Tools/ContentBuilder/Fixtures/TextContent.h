// The start scene's texts, both in the built-in font: a sign in the world (a TextMesh with its
// mesh renderer and the SignText script) and a title on the screen (a GUIText the main camera's
// GUILayer draws).
#pragma once

#include "Runtime/Math/Vector3.h"

class SceneContent;

bool AddTextObjects(SceneContent& scene);

constexpr const char* kSignName = "Sign";
constexpr const char* kSignText = "Vorna";
inline constexpr Vector3f kSignPosition{12.0f, 4.0f, 0.0f};
constexpr const char* kTitleName = "Title";
constexpr const char* kTitleText = "Vorna BMX";
// A viewport point: the upper middle of the screen.
inline constexpr Vector3f kTitlePosition{0.5f, 0.9f, 0.0f};
