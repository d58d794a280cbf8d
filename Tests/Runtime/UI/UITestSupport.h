// What the canvas tests share: the classes brought up once, a fixture with a recording device
// (so textures have device ids), a tag manager with two sorting layers, a second display of
// 1136 x 640, game objects made and destroyed for the test, meshes with sub-meshes and a log
// capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

class Camera;
class Material;
class Mesh;
class Texture2D;

// Counts the size notifications its game object receives.
class DimensionsJournal : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(DimensionsJournal, Vorna::Component, 321)
public:
    DimensionsJournal(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    int32_t m_Count = 0;
};

enum : int32_t
{
    kUITestDisplay = 1,
    kUITestDisplayWidth = 1136,
    kUITestDisplayHeight = 640,
    kUITestFrontLayerID = 77,
};

class UITest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A game object with a rect transform and a canvas in the given mode, under parent.
    UI::Canvas& MakeCanvas(const char* name, Transform* parent, CanvasRenderMode mode);
    // A game object with a rect transform and a canvas renderer, under parent.
    UI::CanvasRenderer& MakeElement(const char* name, Transform* parent);
    GameObject& MakeGameObject(const char* name, Transform* parent);
    Camera& MakeCamera(const char* name);
    // Sub-mesh k has k + 1 triangles over its own k + 3 vertices.
    Mesh& MakeMesh(uint32_t subMeshes);
    Material& MakeMaterial();
    Texture2D& MakeTexture(int32_t format);
    RecordingGfxDevice& Device() { return m_Device; }

    std::vector<std::string> m_Log;

private:
    static void OnLog(const void* self, const char* message, const char*, LogType, bool);
    RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    std::vector<Object*> m_Previous;
    std::vector<int32_t> m_GameObjects;
    std::vector<Object*> m_Objects;
    bool (*m_PreviousDisplaySize)(int32_t, int32_t&, int32_t&) = nullptr;
};

inline Transform& TransformOf(const Vorna::Component& component)
{
    return *component.GetGameObject().GetTransform();
}

inline UI::RectTransform& RectOf(const Vorna::Component& component)
{
    return static_cast<UI::RectTransform&>(TransformOf(component));
}

inline void ExpectVectorNearForUI(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
