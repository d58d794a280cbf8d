/*
 * Feeds the pointer events of one frame from real touches, or from the left mouse button where
 * touch input is not supported. PreFrameUpdate keeps the last two mouse samples, which here serve
 * only WantsActivation, so it has to run before that question is asked. RunFrame then picks one of
 * the two sources afresh on each call, and both go through the pointer handling of the base class.
 * The block at the end describes the class, its fields and its methods to the managed runtime.
 */
#include "ScriptingAPI/UI/Events/TouchInputModule.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/PointerDevices.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void TouchInputModule::PreFrameUpdate()
{
    // The old sample is saved before the new one overwrites it; in the other order the movement
    // seen by WantsActivation would be zero on every frame.
    m_PrevMousePosition = m_CurMousePosition;
    const Vector3 mouse = Input::GetMousePosition();
    m_CurMousePosition = Vector2{mouse.x, mouse.y};
}

bool TouchInputModule::UsesMouseAsTouch()
{
    return !PointerDevices::IsTouchSupported();
}

bool TouchInputModule::IsUsableHere()
{
    // The force flag makes the module usable without touch support, and RunFrame then takes the
    // mouse path.
    return m_ForceActivation || PointerDevices::IsTouchSupported();
}

bool TouchInputModule::WantsActivation()
{
    // A refusal by the base class wins even over the force flag.
    if (!PointerInputModuleBase::WantsActivation())
        return false;
    if (m_ForceActivation)
        return true;
    if (UsesMouseAsTouch())
    {
        // The squared length is enough, since only zero or not zero matters: a move from (100, 50)
        // to (103, 46) gives 9 + 16 = 25, so the module asks to be activated.
        const Vector2 moved = m_CurMousePosition - m_PrevMousePosition;
        return Input::GetMouseButtonDown(0) || moved.x * moved.x + moved.y * moved.y > 0.0f;
    }
    return Input::GetTouchCount() > 0;
}

void TouchInputModule::RunFrame()
{
    if (UsesMouseAsTouch())
        EmulateTouchWithMouse();
    else
        HandleTouches();
}

void TouchInputModule::EmulateTouchWithMouse()
{
    MouseButtonFrame& frame = *ReadMouseState(0)->GetSlot(kPointerLeft)->m_ButtonFrame;
    PointerEventRecord* record = frame.m_ButtonRecord.Get();
    // The travel up to the press point is not part of the gesture, so the drag handling below
    // starts from no movement.
    if (frame.WasPressed())
        record->m_MoveDelta = Vector2{0.0f, 0.0f};
    HandleTouchPress(record, frame.WasPressed(), frame.WasReleased());
    // The tap's exit went to the entered object's exit receiver: the chain is left.
    if (frame.WasReleased())
        record->m_HoverChain->Clear();
    // With the button up there is no finger on the screen. Leaving here also keeps the move step
    // from filling the hover chain again after a release has cleared it.
    if (!Input::GetMouseButton(0))
        return;
    HandlePointerMove(record);
    HandlePointerDrag(record);
}

core::string TouchInputModule::DebugText()
{
    core::string text = UsesMouseAsTouch() ? Texts::kTouchesFromMouse : Texts::kTouchesFromDevice;
    text += "\n";
    if (UsesMouseAsTouch())
    {
        // Without a record for the left button the text ends after its heading line.
        if (PointerEventRecord* record = LastPointerRecord(kMouseLeftKey))
            text += record->DebugText();
        return text;
    }
    // Each record gets its own heading made of the label and its key, so key 2 prints as "Pointer
    // 2".
    for (int32_t i = 0; i < m_PointerRecords->GetCount(); ++i)
    {
        PointerEventRecord& record = *(*m_PointerRecords)[i];
        text += Texts::kPointerLabel;
        text += std::to_string(record.m_PointerKey).c_str();
        text += "\n";
        text += record.DebugText();
        text += "\n";
    }
    return text;
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(TouchInputModule, "VornaEngine.UI", "TouchInputModule", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kTouchInputModuleMenu);
    c.Attribute<System::ObsoleteAttribute>(Texts::kTouchInputModuleObsolete);
    VORNA_FIELD(m_PrevMousePosition);
    VORNA_FIELD(m_CurMousePosition);
    // Data saved under the older field name still loads into this field.
    VORNA_FIELD(m_ForceActivation).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_AllowActivationOnStandalone");
    VORNA_NAMED_METHOD("get_forceModuleActive", GetForceModuleActive);
    VORNA_NAMED_METHOD("set_forceModuleActive", SetForceModuleActive);
    // The obsolete property shares its accessors with forceModuleActive, so both names read and
    // write the same flag.
    VORNA_NAMED_METHOD("get_allowActivationOnStandalone", GetForceModuleActive).Attribute<System::ObsoleteAttribute>(Texts::kStandaloneActivationObsolete);
    VORNA_NAMED_METHOD("set_allowActivationOnStandalone", SetForceModuleActive).Attribute<System::ObsoleteAttribute>(Texts::kStandaloneActivationObsolete);
    VORNA_METHOD(PreFrameUpdate).Override();
    VORNA_METHOD(UsesMouseAsTouch);
    VORNA_METHOD(IsUsableHere).Override();
    VORNA_METHOD(WantsActivation).Override();
    VORNA_METHOD(RunFrame).Override();
    VORNA_METHOD(OnModuleDeactivated).Override();
    VORNA_METHOD(EmulateTouchWithMouse);
    VORNA_METHOD(HandleTouches);
VORNA_CLASS_END
