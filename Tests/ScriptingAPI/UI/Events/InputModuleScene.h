// The input modules' tests: an event system with a module and a scripted raycaster whose hits the
// test sets, fingers fed through the touch source, the mouse, keys and joystick axes through the
// engine's input manager, and the pointing devices answered through the framework's seam. The
// receivers log to the framework tests' log as "object:kind": a button-like one (pointer,
// selection and navigation kinds; a click logs its series), a drag surface and a drop target.
#pragma once

#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerDevices.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

namespace UIFrameworkTests
{
class TapTarget : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TapTarget, VornaEngine::GameBehaviour)
public:
    void HandlePointerEnter(VornaEngine::UI::PointerEventRecord* data) { Record("enter", data); }
    void HandlePointerExit(VornaEngine::UI::PointerEventRecord* data) { Record("exit", data); }
    void HandlePress(VornaEngine::UI::PointerEventRecord* data) { Record("press", data); }
    void HandleRelease(VornaEngine::UI::PointerEventRecord* data) { Record("release", data); }
    void HandleClick(VornaEngine::UI::PointerEventRecord* data);
    void HandleScroll(VornaEngine::UI::PointerEventRecord* data) { Record("scroll", data); }
    void HandleSelect(VornaEngine::UI::SelectionEventData* data) { Record("select", data); }
    void HandleDeselect(VornaEngine::UI::SelectionEventData* data) { Record("deselect", data); }
    void HandleSelectionUpdate(VornaEngine::UI::SelectionEventData* data) { Record("update", data); }
    void HandleMove(VornaEngine::UI::MoveEventData* data);
    void HandleSubmit(VornaEngine::UI::SelectionEventData* data) { Record("submit", data); }
    void HandleCancel(VornaEngine::UI::SelectionEventData* data) { Record("cancel", data); }
    void Record(const char* kind, VornaEngine::UI::SelectionEventData* data);
};

class DragSurface : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DragSurface, VornaEngine::GameBehaviour)
public:
    void HandleDragPrepare(VornaEngine::UI::PointerEventRecord*) { Record("prepare"); }
    void HandleDragStart(VornaEngine::UI::PointerEventRecord*) { Record("drag start"); }
    void HandleDrag(VornaEngine::UI::PointerEventRecord*) { Record("drag"); }
    void HandleDragEnd(VornaEngine::UI::PointerEventRecord*) { Record("drag end"); }
    void Record(const char* kind);
};

class DropTarget : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DropTarget, VornaEngine::GameBehaviour)
public:
    void HandleDrop(VornaEngine::UI::PointerEventRecord* data);
};

// A finger of this frame: phase 0 began, 1 moved, 2 stationary, 3 ended; type 1 is skipped.
struct Finger
{
    int32_t id;
    int32_t phase;
    float x;
    float y;
    int32_t type = 0;
    int32_t tapCount = 1;
};
}

class InputModuleScene : public UIFrameworkScene
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An event system with a standalone module (or none) and a scripted raycaster.
    Managed::Ref<VornaEngine::UI::EventSystem> MakeEventSystem(bool standalone = true);
    // The fingers the next frames report.
    void SetFingers(const std::vector<UIFrameworkTests::Finger>& fingers);
    // The raycaster's hit objects, nearest first.
    void HitOnly(std::vector<VornaEngine::GameObject*> objects);
    void SetDevices(bool mousePresent, bool touchSupported);
    InputManager& Input() { return *TryGetInputManager(); }

    Managed::Ref<UIFrameworkTests::ScriptedRaycaster> m_Raycaster;
    Managed::Ref<VornaEngine::UI::EventSystem> m_System;
};
