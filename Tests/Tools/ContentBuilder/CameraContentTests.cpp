// The start scene's main camera as the player loads it (a suite with its own build and engine):
// tagged MainCamera with the lit fixture's settings, found as the main camera, listed by the
// render manager and rendered by the player loop's camera step.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"

namespace
{
std::vector<Camera*> s_ContentRendered;
void RecordContentCameraRender(Camera* camera)
{
    s_ContentRendered.push_back(camera);
}

class CameraContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        BuiltContentTest::SetUpTestSuite();
        if (!s_EngineStarted)
            return;
        // Cameras render with the global pass context that graphics start makes in the player.
        ShaderPropertySheet::CreateShared();
        LoadFirstScene();
    }
    static void TearDownTestSuite()
    {
        DestroyGlobalShaderProperties();
        BuiltContentTest::TearDownTestSuite();
    }
};
}

TEST_F(CameraContentTest, TheStartSceneHasAListedMainCamera)
{
    Camera* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    GameObject& gameObject = camera->GetGameObject();
    EXPECT_STREQ(kMainCameraName, gameObject.GetName());
    EXPECT_EQ(kMainCameraTagValue, gameObject.GetTag());
    EXPECT_TRUE(camera->GetEnabled());
    // The fixture's eye: looking at the origin, where the fixture cube is.
    EXPECT_EQ(kLitFixtureFieldOfView, camera->GetFieldOfView());
    EXPECT_EQ(kLitFixtureNearPlane, camera->GetNearClipPlane());
    EXPECT_EQ(kLitFixtureFarPlane, camera->GetFarClipPlane());
    EXPECT_EQ(kLitFixtureBackground, camera->GetBackgroundColor());
    EXPECT_EQ(uint32_t(Camera::kClearSkybox), camera->GetClearFlags());
    Transform& transform = *gameObject.GetTransform<Transform>();
    EXPECT_EQ(kLitFixtureCameraPosition, transform.GetPosition());
    const Vector3f forward = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    const Vector3f toOrigin = Normalize(-kLitFixtureCameraPosition);
    EXPECT_NEAR(1.0f, Dot(forward, toOrigin), 1e-5f);
    EXPECT_TRUE(camera->IsValidToRender());

    const RenderManager::CameraList& listed = GetRenderManager().GetOnscreenCameras();
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(camera->GetInstanceID(), listed[0]);

    s_ContentRendered.clear();
    GetEngineCallbackRegistry().beforeCameraRender.Register(&RecordContentCameraRender);
    GetPlayerLoopRenderSteps().RenderCameras(0);
    GetEngineCallbackRegistry().beforeCameraRender.Unregister(&RecordContentCameraRender);
    EXPECT_EQ(std::vector<Camera*>{camera}, s_ContentRendered);
    EXPECT_EQ(camera, GetRenderManager().GetCurrentCamera());
}
