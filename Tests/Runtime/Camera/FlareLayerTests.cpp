// Flare layers keep their camera in the flare manager; records are reused and every camera's
// visibility array matches the record count. The render-path material: too few passes refused
// with the required count, a cached material given the new shader.
#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/FlareLayer.h"
#include "Runtime/Camera/Lighting/FlareManager.h"
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
class FlareLayerTest : public CameraTest
{
};

TEST_F(FlareLayerTest, EnablingAddsTheCameraWithOneValuePerRecord)
{
    // The manager outlives a single test, so counts are compared with values read from it here and
    // not with fixed numbers.
    FlareManager& manager = GetFlareManager();
    // Both records exist before the camera is added, so its visibility array has to be sized from
    // what is already there.
    const int32_t first = manager.AddFlare();
    const int32_t second = manager.AddFlare();
    Camera& camera = MakeCamera("flares");
    // Taken after the camera is made but before its layer: it is the layer that adds the camera to
    // the manager.
    const size_t cameras = manager.GetCameraCount();
    auto* layer = static_cast<FlareLayer*>(AddComponentByClassID(camera.GetGameObject(), FlareLayer::kClassID));
    ASSERT_NE(nullptr, manager.GetVisibility(camera));
    EXPECT_EQ(manager.GetFlares().size(), manager.GetVisibility(camera)->size());
    for (float value : *manager.GetVisibility(camera))
        EXPECT_EQ(0.0f, value);
    // Several rounds show that switching on again adds the camera exactly once and leaves no entry
    // behind.
    for (int round = 0; round < 3; ++round)
    {
        layer->SetEnabled(false);
        EXPECT_EQ(nullptr, manager.GetVisibility(camera));
        EXPECT_EQ(cameras, manager.GetCameraCount());
        layer->SetEnabled(true);
        EXPECT_EQ(cameras + 1, manager.GetCameraCount());
    }

    // A deleted record is reused; a new one grows every camera's array. Records freed by an
    // earlier run are taken first, so that the next one is appended.
    for (size_t i = 0; i < manager.GetFlares().size(); ++i)
        if (!manager.GetFlares()[i].used)
            manager.AddFlare();
    // Every record is in use at this point, so freeing one leaves exactly one to reuse, and the
    // add after that has to append.
    const size_t records = manager.GetFlares().size();
    manager.DeleteFlare(first);
    EXPECT_EQ(first, manager.AddFlare());
    EXPECT_EQ(records, manager.GetFlares().size());
    const int32_t third = manager.AddFlare();
    // A handle is the record's index, so the appended record's handle equals the old count.
    EXPECT_EQ(int32_t(records), third);
    EXPECT_EQ(records + 1, manager.GetVisibility(camera)->size());
    manager.UpdateFlare(third, 5, Vector3f(1, 2, 3), true, ColorRGBAf(1, 0, 0, 1), 4, 0x10, 0.5f, 2.0f);
    EXPECT_TRUE(manager.GetFlares()[size_t(third)].directional);
    EXPECT_EQ(2.0f, manager.GetFlares()[size_t(third)].fadeSpeed);
    for (int32_t handle : {second, third})
        manager.DeleteFlare(handle);
    // Destroying the game object with the layer still enabled has to take the camera out of the
    // manager too.
    DestroyLast();
    EXPECT_EQ(cameras, manager.GetCameraCount());
}

// Builds a shader with one sub-shader and the given number of empty passes, without parsing any
// source. The caller destroys the shader.
Shader* ShaderWithPasses(int passes)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    auto* subShader = VORNA_NEW(Lumisyn::SubShader, kMemShader)();
    for (int i = 0; i < passes; ++i)
        subShader->AddPass(VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal));
    runtime->AddSubShader(subShader);
    shader->AdoptParsedRuntimeShader(runtime);
    return shader;
}

TEST(RenderPathMaterial, PassCountsAndShaderChanges)
{
    Shader* two = ShaderWithPasses(2);
    Shader* three = ShaderWithPasses(3);
    Material* slot = nullptr;
    {
        // The capture ends with this block, so only the message of the refused call is counted.
        LogCapture log;
        EXPECT_EQ(nullptr, ValidateMaterialPass(two, slot, 3, kHideFlagsFailedToLoad));
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("This custom render path shader needs to have at least 3 passes.", log.messages[0]);
    }
    // A refusal must not leave a half-made material in the caller's slot.
    EXPECT_EQ(nullptr, slot);
    EXPECT_EQ(nullptr, ValidateMaterialPass(nullptr, slot, 1, kHideFlagsFailedToLoad));

    // Exactly the required number of passes is enough. The new material is also stored in the
    // slot, which is how the next call finds it.
    Material* made = ValidateMaterialPass(two, slot, 2, kHideFlagsFailedToLoad);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, slot);
    EXPECT_EQ(two, made->GetShader());
    EXPECT_EQ(uint32_t(kHideFlagsFailedToLoad), made->GetHideFlags());
    // The slot is already filled, so the same material is returned and only its shader changes.
    EXPECT_EQ(made, ValidateMaterialPass(three, slot, 3, kHideFlagsFailedToLoad));
    EXPECT_EQ(three, made->GetShader());
    // The material goes first, while the shader it refers to still exists.
    DestroySingleObject(made);
    DestroySingleObject(two);
    DestroySingleObject(three);
}
}
