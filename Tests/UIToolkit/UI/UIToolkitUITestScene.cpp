/*
 * Makes the objects, panels, widgets and cameras of a test and clears them away again; the derived
 * scene also runs the engine's player loop on a clock it moves itself. Objects from MakeObject are
 * listed in m_Objects, which the tear-down walks backwards before it sweeps up roots and panels
 * that widgets made. It then puts back the shared state of the test environment, which would
 * otherwise reach the next test.
 */
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/UIToolkit/UI/UIToolkitSpriteFixtures.h"
#include "UIToolkit/UI/UIRoot.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

using VornaEngine::Vector3;
using SceneGameObject = VornaEngine::GameObject;

// Objects the test has already destroyed fail the OperatorBool check and are skipped.
void UIToolkitScene::TearDown()
{
    // Children first, so a parent's destruction never destroys a listed object twice.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (VornaEngine::Object::OperatorBool(it->Get()))
            VornaEngine::Object::DestroyImmediate(it->Get(), false);
    m_Objects.clear();
    m_ScenePanel = nullptr;
    // What the widgets made for themselves (roots, cameras and panels of new UI hierarchies).
    for (UIRoot::List* roots = &UIRoot::GetList(); roots->size > 0;)
        VornaEngine::Object::DestroyImmediate((*roots)[roots->size - 1]->GetGameObject().Get(), false);
    // Roots go first, as destroying one takes the panels below it along. Both loops read the size
    // anew each pass and rely on destruction taking the entry off its list.
    for (UIPanel::List* panels = &UIPanel::GetAllPanels(); panels->size > 0;)
        VornaEngine::Object::DestroyImmediate((*panels)[panels->size - 1]->GetGameObject().Get(), false);
    // Released after the objects, so no widget is left that still uses a fixture's material or
    // sprite.
    UIToolkitSpriteFixtures::ReleaseSpriteFixtures();
    UIToolkitUITest::ClearTestClock();
    UIToolkitUITest::SetLinearColorSpace(false);
    UIToolkitUITest::SetScreenSize(UIToolkitUITest::kScreenWidth, UIToolkitUITest::kScreenHeight);
    // The next test starts on a frame number this one has not used.
    UIToolkitUITest::NextFrame();
}

Managed::Ref<SceneGameObject> UIToolkitScene::MakeObject(const char* name, SceneGameObject* parent)
{
    Managed::Ref<SceneGameObject> object = Managed::New<SceneGameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    // A parent made here is listed before its children, which gives the tear-down its
    // children-first order.
    m_Objects.push_back(object);
    return object;
}

Managed::Ref<UIPanel> UIToolkitScene::AddPanel(SceneGameObject* object)
{
    Managed::Ref<UIPanel> panel = object->AddComponentOfType<UIPanel>();
    panel->Start();
    return panel;
}

UIPanel& UIToolkitScene::ScenePanel()
{
    // Made on first use, so a test that parents its own widgets gets no extra panel.
    if (!m_ScenePanel)
        m_ScenePanel = AddPanel(MakeObject("scene panel").Get());
    return *m_ScenePanel;
}

Managed::Ref<UIWidget> UIToolkitScene::MakeWidget(const char* name, int32_t width, int32_t height, SceneGameObject* parent, Vector3 position)
{
    Managed::Ref<SceneGameObject> object = MakeObject(name, parent != nullptr ? parent : ScenePanel().GetGameObject().Get());
    object->GetTransform()->SetLocalPosition(position);
    Managed::Ref<UIWidget> widget = object->AddComponentOfType<UIWidget>();
    // The size is set before Start, so Start already sees the final dimensions.
    widget->SetDimensions(width, height);
    widget->Start();
    return widget;
}

Managed::Ref<VornaEngine::Camera> UIToolkitScene::MakeCamera(const char* name, bool orthographic)
{
    Managed::Ref<SceneGameObject> object = MakeObject(name);
    object->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, -10.0f});
    Managed::Ref<VornaEngine::Camera> camera = object->AddComponentOfType<VornaEngine::Camera>();
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(1.0f);
    return camera;
}

void UIToolkitScene::UpdateFrame(std::initializer_list<UIWidget*> widgets)
{
    for (UIWidget* widget : widgets)
        widget->Update();
    UIToolkitUITest::NextFrame();
}

void UIToolkitPlayerLoopScene::SetUp()
{
    // s_Now is static because the clock is a lambda without captures, which cannot reach a member.
    // It is set before the time manager is installed, so the manager never sees the real clock.
    s_Now = m_StartTime;
    SetPlatformClock([] { return s_Now; });
    m_Time = InstallTimeManagerForTests();
    UIToolkitUITest::UseEngineFrameCount(true);
}

void UIToolkitPlayerLoopScene::TearDown()
{
    // Objects go while the time manager still exists, since their scripts may read the time as
    // they are destroyed. The frame count then leaves the engine's function before the manager
    // behind it is deleted.
    UIToolkitScene::TearDown();
    UIToolkitUITest::UseEngineFrameCount(false);
    SetManagerInContext(kTimeManagerSlot, nullptr);
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
    SetPlatformClock(nullptr);
}

void UIToolkitPlayerLoopScene::Frame()
{
    // The clock moves before the loop runs, so the loop sees the new time: 60 calls from 10.0 end
    // at about 11.0.
    s_Now += 1.0 / 60.0;
    PlayerLoop(false);
}
