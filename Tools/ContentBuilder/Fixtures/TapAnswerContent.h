// A tap answer of the start scene: an event trigger on an object whose click entry calls the
// UIAnswer sample script beside it, which prints "UIAnswer '<object>': <text>" once per click.
#pragma once

class GameObject;
class SceneContent;

bool AddTapAnswer(SceneContent& scene, GameObject& object, const char* text);
