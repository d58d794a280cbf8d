// Game objects, widgets and cameras a widget test makes, destroyed at its end. A widget is
// brought up as the engine would: added (Awake, OnEnable), then Start.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

class UIToolkitScene : public testing::Test
{
protected:
    void TearDown() override;

    Managed::Ref<VornaEngine::GameObject> MakeObject(const char* name, VornaEngine::GameObject* parent = nullptr);
    // The panel the parentless widgets of a test are drawn by: an object at the origin.
    UIPanel& ScenePanel();
    // A started panel on the object.
    Managed::Ref<UIPanel> AddPanel(VornaEngine::GameObject* object);
    // A started widget of the size, at the local position, under the parent (without one, under
    // the scene panel).
    Managed::Ref<UIWidget> MakeWidget(const char* name, int32_t width, int32_t height, VornaEngine::GameObject* parent = nullptr,
                                      VornaEngine::Vector3 position = {});
    // Orthographic of size 1 (perspective when asked) at (0, 0, -10), drawing every layer.
    Managed::Ref<VornaEngine::Camera> MakeCamera(const char* name, bool orthographic);
    // Every made widget's Update in the order given, then the next frame.
    void UpdateFrame(std::initializer_list<UIWidget*> widgets);

    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
    Managed::Ref<UIPanel> m_ScenePanel;
};

class TimeManager;

// A scene run by the engine's player loop: a time manager in the context on a test clock that
// starts at startTime seconds and moves a 60th of a second a Frame, with the engine's frame count.
class UIToolkitPlayerLoopScene : public UIToolkitScene
{
protected:
    explicit UIToolkitPlayerLoopScene(double startTime) : m_StartTime(startTime) {}
    void SetUp() override;
    void TearDown() override;
    void Frame();

    TimeManager* m_Time = nullptr;

private:
    static inline double s_Now = 0.0;
    double m_StartTime;
};
