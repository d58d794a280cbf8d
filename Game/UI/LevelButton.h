// LevelButton: a button of the level menu. Its completion mark shows when the cloud preference
// named after the button's object reads 1; a click selects the level of the button's name (a
// name of no level keeps the selection) and loads the game scene as the music fades.
// The training's lessons count only in turn (a lesson's challenge of the training level is judged
// once every one before it is kept), so a lesson's button whose earlier lessons are not all kept is
// locked: greyed with its collider off, its lock shown and its click refused; the lesson right
// after the last kept one also says on the row's hint which lesson comes first.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}
namespace VornaEngine
{
class Behaviour;
}

class LevelButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelButton, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnClick();
    // The lesson to pass before the named button's lesson counts (the first of the training
    // level's earlier challenges not kept); 0 for an open lesson or a button of no lesson.
    static int32_t LessonFirst(System::String* buttonName);

    Managed::Ref<VornaEngine::Behaviour> completionMark;
    int32_t lessonFirst = 0;

private:
    void Lock(int32_t lesson);
};
