/*
 * Gives the control tests their common ground: SetUp makes one canvas, and a control created
 * without a parent hangs under it. A test makes an event system only when it needs selection, and
 * pointer records made afterwards belong to that system. The recorder classes are registered here
 * so that their methods can be bound to events by name. TearDown undoes what a test changed before
 * the base scene goes.
 */
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Time.h"

// CallbackTo looks a recorder's method up by its name and dereferences the result at once, so a
// method needs its entry here before a test can name it.
VORNA_CLASS_BEGIN(UIFrameworkTests::ControlEventRecorder, "UIFrameworkTests", "ControlEventRecorder", UIFrameworkTests::UIFrameworkTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Called);
    VORNA_METHOD(Flag);
    VORNA_METHOD(Number);
    VORNA_METHOD(Pair);
    VORNA_METHOD(CalledAndSwitchOff);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIFrameworkTests::ValueRecorder, "UIFrameworkTests", "ValueRecorder", UIFrameworkTests::UIFrameworkTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Text);
    VORNA_METHOD(Index);
    VORNA_METHOD(Shout);
VORNA_CLASS_END

void ControlScene::SetUp()
{
    UIFrameworkScene::SetUp();
    m_Canvas = MakeCanvas("canvas");
}

void ControlScene::TearDown()
{
    // The time scale is static and outlives the scene, so a test that paused the game would
    // otherwise pause the next one.
    VornaEngine::Time::SetTimeScale(1.0f);
    m_System = nullptr;
    m_Canvas = nullptr;
    UIFrameworkScene::TearDown();
}

VornaEngine::GameObject* ControlScene::Canvas()
{
    return m_Canvas->GetGameObject().Get();
}

Managed::Ref<VornaEngine::UI::EventSystem> ControlScene::MakeEventSystem()
{
    m_System = MakeObject("events")->AddComponentOfType<VornaEngine::UI::EventSystem>();
    return m_System;
}

Managed::Ref<VornaEngine::UI::PointerEventRecord> ControlScene::Pointer(int32_t button)
{
    // Without a preceding MakeEventSystem, m_System is null and the record is made for no event
    // system.
    Managed::Ref<VornaEngine::UI::PointerEventRecord> record = VornaEngine::UI::PointerEventRecord::Make(m_System.Get());
    record->SetPointerButton(VornaEngine::UI::PointerButton(button));
    return record;
}

VornaEngine::Color ControlScene::Shown(VornaEngine::UI::Selectable& control)
{
    return control.GetGraphicTarget()->GetOwnCanvasRenderer()->GetColor();
}

Managed::Ref<UIFrameworkTests::ControlEventRecorder> ControlScene::Recorder()
{
    return Managed::New<UIFrameworkTests::ControlEventRecorder>();
}

::testing::AssertionResult NearColor(const VornaEngine::Color& expected, const VornaEngine::Color& actual)
{
    const float e[4] = {expected.r, expected.g, expected.b, expected.a}, a[4] = {actual.r, actual.g, actual.b, actual.a};
    // One channel off by more than 0.00001 fails the comparison, and the message then lists all
    // four.
    for (int32_t i = 0; i < 4; ++i)
        if (std::fabs(e[i] - a[i]) > 1e-5f)
            return ::testing::AssertionFailure() << "expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3] << "), shown ("
                                                 << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << ")";
    return ::testing::AssertionSuccess();
}
