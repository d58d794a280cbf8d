/*
 * Feeds scripted fingers, devices and raycast hits to the input modules and logs what their
 * receivers are sent. A test sets fingers and hits, steps a frame, and the module's events reach
 * the receivers, whose handlers append "object:kind" lines to the shared log. The finger list and
 * its touch source are static and outlive each fixture, and the input manager is shared too, so
 * set-up and tear-down both reset them. MakeEventSystem has to run before HitOnly, which writes to
 * the raycaster it creates.
 */
#include "Tests/ScriptedTouchesForTests.h"
#include "Tests/ScriptingAPI/UI/Events/InputModuleScene.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"

namespace UIFrameworkTests
{
namespace
{
// The touch source below is built on this very vector. Tests change its contents, and it is
// declared first so that it exists when the source is constructed.
std::vector<Finger> s_Fingers;

ScriptedTouchesForTests<Finger> s_Source{s_Fingers};

// Log lines name the game object and not the component, so two receivers on one object share the
// same prefix.
std::string NameOf(VornaEngine::Component* component)
{
    return System::String::ToUTF8(component->GetGameObject()->GetName().Get());
}
}

// The data is not looked at. Taking the base type lets both pointer and selection handlers pass
// through here.
void TapTarget::Record(const char* kind, VornaEngine::UI::SelectionEventData*)
{
    Log().push_back(NameOf(this) + ":" + kind);
}

void TapTarget::HandleClick(VornaEngine::UI::PointerEventRecord* data)
{
    Log().push_back(NameOf(this) + ":click " + std::to_string(data->GetClickSeries()));
}

// The direction is logged as its enum number; a move to the right reads "button:move 2".
void TapTarget::HandleMove(VornaEngine::UI::MoveEventData* data)
{
    Log().push_back(NameOf(this) + ":move " + std::to_string(int32_t(data->m_MoveDirection)));
}

void DragSurface::Record(const char* kind)
{
    Log().push_back(NameOf(this) + ":" + kind);
}

void DropTarget::HandleDrop(VornaEngine::UI::PointerEventRecord*)
{
    Log().push_back(NameOf(this) + ":drop");
}
}

using namespace UIFrameworkTests;
using namespace VornaEngine::UI;

// The interfaces listed decide which events this class can receive. No drag or drop kind is among
// them, so a drag begun on a tap target goes on up to a drag surface among its ancestors.
VORNA_CLASS_BEGIN(TapTarget, "UIFrameworkTests", "TapTarget", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(PointerEnterReceiver);
    VORNA_IMPLEMENTS(PointerExitReceiver);
    VORNA_IMPLEMENTS(PressReceiver);
    VORNA_IMPLEMENTS(ReleaseReceiver);
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(ScrollReceiver);
    VORNA_IMPLEMENTS(SelectReceiver);
    VORNA_IMPLEMENTS(DeselectReceiver);
    VORNA_IMPLEMENTS(SelectionUpdateReceiver);
    VORNA_IMPLEMENTS(MoveReceiver);
    VORNA_IMPLEMENTS(SubmitReceiver);
    VORNA_IMPLEMENTS(CancelReceiver);
    VORNA_METHOD(HandlePointerEnter);
    VORNA_METHOD(HandlePointerExit);
    VORNA_METHOD(HandlePress);
    VORNA_METHOD(HandleRelease);
    VORNA_METHOD(HandleClick);
    VORNA_METHOD(HandleScroll);
    VORNA_METHOD(HandleSelect);
    VORNA_METHOD(HandleDeselect);
    VORNA_METHOD(HandleSelectionUpdate);
    VORNA_METHOD(HandleMove);
    VORNA_METHOD(HandleSubmit);
    VORNA_METHOD(HandleCancel);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DragSurface, "UIFrameworkTests", "DragSurface", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(DragPrepareReceiver);
    // Press and click are absent here, so a surface alone logs only its drag.
    VORNA_IMPLEMENTS(DragStartReceiver);
    VORNA_IMPLEMENTS(DragReceiver);
    VORNA_IMPLEMENTS(DragEndReceiver);
    VORNA_METHOD(HandleDragPrepare);
    VORNA_METHOD(HandleDragStart);
    VORNA_METHOD(HandleDrag);
    VORNA_METHOD(HandleDragEnd);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DropTarget, "UIFrameworkTests", "DropTarget", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(DropReceiver);
    VORNA_METHOD(HandleDrop);
VORNA_CLASS_END

void InputModuleScene::SetUp()
{
    UIFrameworkScene::SetUp();
    s_Fingers.clear();
    // The source stays installed until TearDown takes it out again, so every frame of the test
    // reads its touches from the finger list.
    SetTouchInputSource(&s_Source);
    // The starting point is a touch device without a mouse. Tests that need other devices call
    // SetDevices again.
    SetDevices(false, true);
    Input().ResetInputAxes();
    Input().SetMousePosition(Vector2f(0.0f, 0.0f));
}

void InputModuleScene::TearDown()
{
    // The references are let go before the base class tears down, so that the fixture holds no
    // component of the scene by then.
    m_System = nullptr;
    m_Raycaster = nullptr;
    UIFrameworkScene::TearDown();
    s_Fingers.clear();
    SetTouchInputSource(nullptr);
    PointerDevices::SetAnswers(nullptr);
    // The default axes again (a test may have tuned them) and nothing pressed.
    InputManager::MakeDefaultAxes(Input().GetAxes());
    // The hashes are computed from the axis names, so they are refreshed after the axes have been
    // replaced.
    Input().UpdateAxisNameHashes();
    Input().ResetInputAxes();
    Input().SetMousePosition(Vector2f(0.0f, 0.0f));
}

Managed::Ref<EventSystem> InputModuleScene::MakeEventSystem(bool standalone)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("events");
    m_System = object->AddComponentOfType<EventSystem>();
    if (standalone)
        object->AddComponentOfType<StandaloneInputModule>();
    m_Raycaster = MakeObject("caster")->AddComponentOfType<ScriptedRaycaster>();
    return m_System;
}

void InputModuleScene::SetFingers(const std::vector<Finger>& fingers)
{
    // Assigning keeps the vector that the touch source was built on. The fingers stay reported in
    // every later frame until the list is set again.
    s_Fingers = fingers;
}

void InputModuleScene::HitOnly(std::vector<VornaEngine::GameObject*> objects)
{
    m_Raycaster->hits.clear();
    // The index serves as the distance: the first object is at 0, the second at 1, so the order of
    // the argument is the order of the hits.
    for (size_t i = 0; i < objects.size(); ++i)
        m_Raycaster->hits.push_back({objects[i], float(i)});
}

void InputModuleScene::SetDevices(bool mousePresent, bool touchSupported)
{
    const PointerDeviceAnswers answers{mousePresent, touchSupported};
    PointerDevices::SetAnswers(&answers);
}
