// A sheet of cloth drawn through the forward loop on llvmpipe: held along its near edge and lying
// flat (edge-on to the camera) it shows nothing; after the frames' cloth passes, steps and
// uploads it hangs down in front of the camera, and a sphere collider in its way keeps every
// particle out. The frames are written as PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/UnlitColorSource.h"

namespace
{
using namespace forwardlooptest;

// Prepares the classes and the physics module once for the executable. The drawing, scene manager
// and physics classes are all registered before the single call that starts them. The module is
// installed after that and removed before the classes are cleaned up.
class ClothGLESEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterDrawingClassesForTests();
        InvokeSceneManagerClassRegistrations();
        InvokePhysicsClassRegistrations();
        StartRegisteredClassesForTests();
        SetPhysicsModule(&m_Module);
    }
    void TearDown() override
    {
        SetPhysicsModule(nullptr);
        CleanupAllClasses();
    }

private:
    PhysicsModule m_Module;
};

// Registration happens while statics are initialised, before the tests run, and GoogleTest takes
// ownership of the environment and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ClothGLESEnvironment);

const Pixel kClothRed = {255, 0, 0, 255};
const Pixel kBackground = {0, 0, 0, 255};
// Nine vertices along a side make eight squares, each 0.125 units wide on a sheet of size 1.
constexpr uint32_t kSide = 9;
constexpr float kSheet = 1.0f;

// Draws a sheet of cloth with a real GLES context and judges it by the pixels read back and by the
// simulated vertices. NewSheet builds the renderer, NewCloth attaches the cloth, and ClothFrames
// advances it without drawing. A camera has to render the sheet before ClothFrames, since the
// cloth pass takes only visible renderers, and again afterwards to show the result. The fixture
// holds its own physics manager and puts it in the context for as long as a test runs.
class ClothGLESTest : public GLESContextTest, protected ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        StartForwardLoop();
        SetManagerInContext(kPhysicsManagerSlot, &m_Manager);
    }
    void TearDown() override
    {
        // The record goes while its renderer still exists, then the cloth scene, and the objects
        // and assets last.
        m_Cloth.reset();
        ReleaseClothScene();
        // The manager is a member of the fixture, so the context must forget it before the fixture
        // is destroyed.
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
        DestroySceneAndStop(m_Objects, m_Assets);
    }

    // A sheet lying flat at height 0.6, its held edge at depth 5, reaching to depth 6.
    SkinnedMeshRenderer& NewSheet()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(mesh);
        std::vector<Vector3f> positions;
        // Columns 0 to 8 run from x = -0.5 to 0.5 and rows 0 to 8 from z = 5 to 6, so the first
        // nine vertices are the edge nearest the camera.
        for (uint32_t row = 0; row < kSide; ++row)
            for (uint32_t column = 0; column < kSide; ++column)
                positions.push_back(
                    Vector3f(-0.5f + kSheet * float(column) / float(kSide - 1), 0.6f, 5.0f + kSheet * float(row) / float(kSide - 1)));
        std::vector<int32_t> triangles;
        for (uint32_t row = 0; row + 1 < kSide; ++row)
            for (uint32_t column = 0; column + 1 < kSide; ++column)
            {
                const int32_t a = int32_t(row * kSide + column), b = a + 1, c = a + int32_t(kSide), d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        const std::vector<Vector3f> normals(positions.size(), Vector3f(0, 1, 0));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, 0, true);
        mesh->RecalculateBounds();

        Shader& shader = m_Scene.NewShader({{kUnlitColorSource, Lumisyn::kLightModeAlways, false}});
        Material& material = m_Scene.NewMaterial(shader, nullptr, Vector4f(1, 0, 0, 1));
        GameObject* gameObject = CreateGameObject("cloth sheet");
        m_Objects.push_back(gameObject);
        auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*gameObject, SkinnedMeshRenderer::kClassID));
        renderer.SetSharedMesh(mesh);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, material.GetInstanceID());
        return renderer;
    }

    // The held row fixed, the rest free.
    Cloth& NewCloth(SkinnedMeshRenderer& renderer, SphereCollider* sphere)
    {
        m_Cloth = std::make_unique<Cloth>(renderer.GetGameObject());
        // Initialised twice on purpose: this call yields the particle count for the coefficient
        // array, and the one at the end builds the cloth with the coefficients, colliders and
        // stiffness set in between.
        m_Cloth->Initialize();
        dynamic_array<ClothConstrainCoefficients> coefficients(kMemTempAlloc);
        coefficients.resize(m_Cloth->GetParticleCount(), ClothConstrainCoefficients());
        // Only the first row is changed; the other particles keep the default coefficients, which
        // leave them free to fall.
        for (uint32_t i = 0; i < kSide; ++i)
            coefficients[i].maxDistance = 0.0f;
        m_Cloth->SetCoefficients(coefficients);
        if (sphere != nullptr)
        {
            dynamic_array<ClothSphereColliderPair> pairs(kMemTempAlloc);
            // With the second collider left empty the pair is a single sphere and not a capsule.
            pairs.push_back(ClothSphereColliderPair{PPtr<SphereCollider>(sphere), PPtr<SphereCollider>()});
            m_Cloth->SetSphereColliders(pairs);
        }
        m_Cloth->SetDamping(0.1f);
        m_Cloth->SetBendingStiffness(0.5f);
        m_Cloth->Initialize();
        return *m_Cloth;
    }

    // The frames' cloth work as the late-frame hook runs it, at 30 frames a second.
    void ClothFrames(int32_t count)
    {
        dynamic_array<SkinnedMeshRenderer*> processed(kMemTempAlloc);
        for (int32_t i = 0; i < count; ++i)
        {
            processed.clear();
            // Skinning, stepping and uploading must run in this order, so that each upload carries
            // the step just taken.
            SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kSkinPassCloth, &processed);
            m_Manager.SimulateClothScene(1.0f / 30.0f);
            SkinnedMeshRenderer::UploadClothVertices(processed);
        }
    }

    // Maps -1 to 1 in the world onto pixels 0 to 64, with 0 landing on 32 and -0.3 on 22 (22.4
    // rounded down). The same formula serves both axes.
    static int32_t ToPixel(float world) { return int32_t(std::floor((world + 1.0f) * 32.0f)); }

    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    // Built from the two lists above, so it has to be declared after them: members are initialised
    // in order of declaration.
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
    PhysicsManager m_Manager{kMemManager, kCreateObjectDefault};
    std::unique_ptr<Cloth> m_Cloth;
};

TEST_F(ClothGLESTest, AHeldSheetFallsAndHangsInFrontOfTheCamera)
{
    SkinnedMeshRenderer& sheet = NewSheet();
    NewCloth(sheet, nullptr);
    ASSERT_NE(nullptr, m_Cloth->GetPxCloth());
    Camera& camera = m_Scene.NewCamera(m_Target->GetInstanceID());
    // The first frame shows the sheet before the cloth has moved it: edge-on, no area.
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBackFrame("ClothSheetHeldFlat");
    // Both points lie where the sheet will hang later, so background here shows that the red found
    // after the simulation comes from the cloth's motion.
    EXPECT_EQ(kBackground, At(pixels, ToPixel(0.0f), ToPixel(0.0f)));
    EXPECT_EQ(kBackground, At(pixels, ToPixel(0.0f), ToPixel(-0.3f)));

    // Sixty frames at 30 a second give the sheet two seconds to swing down and settle.
    ClothFrames(60);
    RenderCamera(camera);
    pixels = ReadBackFrame("ClothSheetHanging");
    // A sheet one unit long held at 0.6 reaches down to about -0.4. The four heights lie within
    // that span, and -0.6 below is clear of it even with some stretch.
    for (float y : {0.5f, 0.2f, -0.1f, -0.3f})
        EXPECT_EQ(kClothRed, At(pixels, ToPixel(0.0f), ToPixel(y))) << "hanging at " << y;
    EXPECT_EQ(kBackground, At(pixels, ToPixel(0.0f), ToPixel(-0.6f))) << "below the sheet";
    // The sheet is 0.5 wide on either side of the middle, so 0.7 is past its edge.
    EXPECT_EQ(kBackground, At(pixels, ToPixel(0.7f), ToPixel(0.2f))) << "beside the sheet";
    EXPECT_EQ(kBackground, At(pixels, ToPixel(0.0f), ToPixel(0.8f))) << "above the held edge";
}

TEST_F(ClothGLESTest, ASphereColliderInItsWayKeepsEveryParticleOut)
{
    SkinnedMeshRenderer& sheet = NewSheet();
    // A ball below the held edge's middle, in the sheet's way as it swings down.
    GameObject* ball = CreateGameObject("ball");
    m_Objects.push_back(ball);
    // With radius 0.3 the ball reaches up to 0.4, under the sheet's 0.6, and covers depths 5.0 to
    // 5.6. The flat sheet starts clear of it and meets it only when falling.
    ball->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 0.1f, 5.3f));
    auto& sphere = *static_cast<SphereCollider*>(AddComponentByClassID(*ball, SphereCollider::kClassID));
    sphere.SetRadius(0.3f);
    NewCloth(sheet, &sphere);
    Camera& camera = m_Scene.NewCamera(m_Target->GetInstanceID());
    // Only a sheet some camera sees is skinned into its cloth.
    RenderCamera(camera);
    ClothFrames(60);
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBackFrame("ClothSheetOverSphere");
    // The height 0.45 lies between the ball's top at 0.4 and the held edge at 0.6, where the sheet
    // has to pass on its way over.
    EXPECT_EQ(kClothRed, At(pixels, ToPixel(0.0f), ToPixel(0.45f)));
    const dynamic_array<Vector3f>& vertices = m_Cloth->GetVertices();
    // The sheet's game object is never moved, so the vertices can be compared directly with the
    // ball's world position. Every vertex is checked, with a thousandth of a unit allowed for the
    // solver.
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_GE(Magnitude(vertices[i] - Vector3f(0.0f, 0.1f, 5.3f)), 0.3f - 1e-3f) << i;
}
}
