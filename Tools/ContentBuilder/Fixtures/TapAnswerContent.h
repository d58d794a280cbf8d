// The start scene's tap answers: the UIAnswer sample script on an object, which prints
// "UIAnswer '<object>': <text>" once per call of the stored call that names it, and an event
// trigger whose click entry makes that call.
#pragma once

#include "ScriptingAPI/Events/StoredCalls.h"

class GameObject;
class SceneContent;

// The answer on the object and a stored call of it with the text; null when it cannot be added.
Managed::Ref<VornaEngine::Events::StoredCall> AddAnswerCall(SceneContent& scene, GameObject& object, const char* text);
bool AddTapAnswer(SceneContent& scene, GameObject& object, const char* text);
