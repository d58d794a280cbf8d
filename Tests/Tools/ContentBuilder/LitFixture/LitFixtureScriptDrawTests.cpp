// Scripts drawing into the lit fixture's frames on GLES: Graphics.DrawMesh queues a mesh that the
// frame's cameras draw once (and only the named camera when one is given), a post-render listener
// draws a GL quad over the left half inside the camera's render, Graphics.DrawTexture draws there
// too, and the camera given a target
// texture renders into it, where ReadPixels finds its background and the lit cube.
#include <cmath>
#include <cstdio>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/InternalDrawTextureArguments.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace LitFixtureScripts
{
VORNA_DECLARE_ASSEMBLY(LitFixtureScriptAssembly)
VORNA_ASSEMBLY(LitFixtureScriptAssembly, "LitFixtureScripts.dll")

// A script's post-render listener: inside a pushed and popped matrix, GL's orthographic space,
// the material's first pass and a quad over the left half of the screen.
class OverlayListener : public System::Object
{
    VORNA_CLASS(OverlayListener, System::Object)
public:
    static inline Managed::Ref<VornaEngine::Material> s_Material;
    static inline int32_t s_Calls = 0;

    static void DrawLeftHalf(VornaEngine::Camera*)
    {
        using VornaEngine::GL;
        ++s_Calls;
        GL::PushMatrix();
        GL::LoadOrtho();
        // The pass takes the view-projection of the orthographic space it is set in.
        if (s_Material->SetPass(0))
        {
            GL::BeginPrimitives(GL::kQuads);
            GL::TexCoord2(0.25f, 0.25f);
            GL::Vertex3(0.0f, 0.0f, 0.0f);
            GL::Vertex3(0.0f, 1.0f, 0.0f);
            GL::Vertex3(0.5f, 1.0f, 0.0f);
            GL::Vertex3(0.5f, 0.0f, 0.0f);
            GL::End();
        }
        GL::PopMatrix();
    }
};

// A listener drawing the script texture with Graphics.DrawTexture over the right half of the
// screen in GUI pixel space (y down), white, without borders or material.
class TextureListener : public System::Object
{
    VORNA_CLASS(TextureListener, System::Object)
public:
    static inline Managed::Ref<VornaEngine::Texture> s_Texture;

    static void DrawRightHalf(VornaEngine::Camera*)
    {
        using namespace VornaEngine;
        const float size = float(litfixture::kScreenSize);
        Matrix4x4 pixels{};
        pixels.m00 = 2.0f / size;
        pixels.m11 = -2.0f / size;
        pixels.m22 = -1.0f;
        pixels.m03 = -1.0f;
        pixels.m13 = 1.0f;
        pixels.m33 = 1.0f;
        GL::PushMatrix();
        GL::LoadIdentity();
        GL::LoadProjectionMatrix(pixels);
        InternalDrawTextureArguments arguments = {};
        arguments.screenRect = Rect{size * 0.5f, 0.0f, size * 0.5f, size};
        arguments.texture = s_Texture;
        arguments.sourceRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
        arguments.color = Color32{255, 255, 255, 255};
        Graphics::DrawTexture(arguments);
        GL::PopMatrix();
    }
};
}

VORNA_CLASS_BEGIN(LitFixtureScripts::TextureListener, "LitFixtureScripts", "TextureListener", LitFixtureScripts::LitFixtureScriptAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(DrawRightHalf);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(LitFixtureScripts::OverlayListener, "LitFixtureScripts", "OverlayListener", LitFixtureScripts::LitFixtureScriptAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(DrawLeftHalf);
VORNA_CLASS_END

namespace
{
using namespace litfixturetest;
using ManagedCamera = VornaEngine::Camera;

// The background where no cube is drawn.
const Rgba kBackground = {49, 77, 121, 0};
// The lit top face's texel (0, 0) as the golden table has it.
const int32_t kTopFaceX = 27, kTopFaceY = 36;
// Texel (0, 0) of the front face of a cube moved to x = -1.2, left of the fixture's.
const int32_t kMovedFrontX = 7, kMovedFrontY = 23;

VornaEngine::Matrix4x4 Translation(float x)
{
    VornaEngine::Matrix4x4 matrix{};
    matrix.m00 = matrix.m11 = matrix.m22 = matrix.m33 = 1.0f;
    matrix.m03 = x;
    return matrix;
}

Managed::Ref<VornaEngine::Mesh> FixtureCubeMesh()
{
    using namespace VornaEngine;
    Managed::Ref<GameObject> cube = GameObject::Find(System::String::New(kLitFixtureCubeName).Get());
    return cube->GetComponent<MeshFilter>()->GetSharedMesh();
}

Managed::Ref<ManagedCamera> FixtureCamera()
{
    return ManagedCamera::GetMain();
}

Managed::Ref<ManagedCamera::CameraEventDelegate> PostRenderListener(const Managed::Class& listener, const char* method)
{
    return Managed::Cast<ManagedCamera::CameraEventDelegate>(
        System::MulticastDelegate::Create(ManagedCamera::CameraEventDelegate::StaticClass(), nullptr, *listener.FindMethod(method)).Get());
}

class LitFixtureScriptDraw : public LitFixtureDraw
{
protected:
    Rgba FrameAndRead(int32_t x, int32_t y)
    {
        s_Player->RunFrame();
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(s_Player->ReadBackBuffer(pixels));
        return pixels.empty() ? Rgba{-1, -1, -1, -1} : PixelAt(pixels, x, y);
    }
};
}

// A queued mesh is drawn by the frame's camera and gone the frame after; queued for the camera
// it is drawn by that camera too.
TEST_F(LitFixtureScriptDraw, DrawMeshQueuesTheCubeForThisFrameOnly)
{
    using VornaEngine::Graphics;
    Managed::Ref<VornaEngine::Material> painted = MakeScriptTexturedMaterial();
    Managed::Ref<VornaEngine::Mesh> mesh = FixtureCubeMesh();
    ASSERT_TRUE(Matches(kBackground, FrameAndRead(kMovedFrontX, kMovedFrontY), 0));

    Graphics::DrawMeshOnLayer(mesh.Get(), Translation(-1.2f), painted.Get(), 0);
    EXPECT_TRUE(Matches(ScriptTexel(0, 0), FrameAndRead(kMovedFrontX, kMovedFrontY), 0));
    EXPECT_TRUE(Matches(kBackground, FrameAndRead(kMovedFrontX, kMovedFrontY), 0));

    Graphics::DrawMesh(mesh.Get(), Translation(-1.2f), painted.Get(), 0, FixtureCamera().Get(), 0, nullptr, 0, false, nullptr, false);
    EXPECT_TRUE(Matches(ScriptTexel(0, 0), FrameAndRead(kMovedFrontX, kMovedFrontY), 0));
    EXPECT_TRUE(Matches(kBackground, FrameAndRead(kMovedFrontX, kMovedFrontY), 0));
    // A layer the camera does not cull in is not drawn.
    FixtureCamera()->SetCullingMask(~(1 << 5));
    Graphics::DrawMeshOnLayer(mesh.Get(), Translation(-1.2f), painted.Get(), 5);
    const Rgba culled = FrameAndRead(kMovedFrontX, kMovedFrontY);
    FixtureCamera()->SetCullingMask(-1);
    EXPECT_TRUE(Matches(kBackground, culled, 0));
}

// What DrawMesh's arguments make of the queued renderer: the sub-mesh, layer and shadow flags, the
// probe anchor with reflection-probe usage 3, light-probe usage 1 and a copy of the block.
TEST_F(LitFixtureScriptDraw, DrawMeshArgumentsReachTheQueuedRenderer)
{
    using namespace VornaEngine;
    Managed::Ref<MaterialPropertyBlock> block = Managed::New<MaterialPropertyBlock>();
    block->Construct();
    const ShaderPropertyName tint("_Tint");
    block->SetVector(tint.id, Vector4{0.25f, 0.5f, 0.75f, 1.0f});
    Managed::Ref<GameObject> cube = GameObject::Find(System::String::New(kLitFixtureCubeName).Get());
    Managed::Ref<Transform> anchor = cube->GetTransform();
    Graphics::DrawMesh(FixtureCubeMesh().Get(), Translation(-1.2f), nullptr, 40, nullptr, 3, block.Get(), 2, false, anchor.Get(), true);
    Graphics::DrawMeshWithShadowFlags(FixtureCubeMesh().Get(), Translation(1.2f), nullptr, 6, nullptr, 0, nullptr, false, true, false);
    IntermediateRendererList& queued = GetSceneIntermediateRenderers();
    ASSERT_EQ(2u, queued.GetCount());
    const IntermediateRenderer& withAll = queued.GetRenderer(0);
    const uint32_t flags = withAll.m_RenderData.GetFlags();
    EXPECT_EQ(0u, withAll.GetLayer());
    EXPECT_EQ(0, withAll.GetSubsetIndex(0));
    EXPECT_EQ(0, withAll.GetMaterialID(0));
    EXPECT_EQ(2u, (flags & kRendererShadowCastingMask) >> kRendererShadowCastingShift);
    EXPECT_EQ(0u, flags & kRendererReceiveShadows);
    EXPECT_EQ(3u, (flags & kRendererReflectionProbeUsageMask) >> kRendererReflectionProbeUsageShift);
    EXPECT_EQ(1u, withAll.m_RenderData.GetLightProbeUsage());
    const auto* blockSheet = static_cast<const ShaderPropertySheet*>(block->GetNativeSheet());
    ASSERT_NE(nullptr, withAll.GetOwnProperties());
    EXPECT_NE(blockSheet, withAll.GetOwnProperties());
    EXPECT_EQ(blockSheet->GetHash(), withAll.GetOwnProperties()->GetHash());
    const IntermediateRenderer& plain = queued.GetRenderer(1);
    EXPECT_EQ(6u, plain.GetLayer());
    EXPECT_EQ(0u, plain.m_RenderData.GetFlags() & (kRendererShadowCastingMask | kRendererReflectionProbeUsageMask |
                                                     kRendererLightProbeUsageMask));
    EXPECT_NE(0u, plain.m_RenderData.GetFlags() & kRendererReceiveShadows);
    EXPECT_EQ(nullptr, plain.GetOwnProperties());
    queued.Clear();
}

// The listener draws after the scene, over it: the left half is the quad's texel, the right half
// keeps the background and the cube.
TEST_F(LitFixtureScriptDraw, APostRenderListenerDrawsAGLQuadOverTheLeftHalf)
{
    using LitFixtureScripts::OverlayListener;
    OverlayListener::s_Material = MakeScriptTexturedMaterial();
    OverlayListener::s_Calls = 0;
    ManagedCamera::s_PostRenderDelegate = PostRenderListener(OverlayListener::StaticClass(), "DrawLeftHalf");
    s_Player->RunFrame();
    std::vector<uint8_t> pixels;
    const bool read = s_Player->ReadBackBuffer(pixels);
    ManagedCamera::s_PostRenderDelegate = nullptr;
    OverlayListener::s_Material = nullptr;
    ASSERT_TRUE(read);
    EXPECT_EQ(1, OverlayListener::s_Calls);
    for (const int32_t y : {2, 32, 61})
    {
        EXPECT_TRUE(Matches(ScriptTexel(0, 0), PixelAt(pixels, 2, y), 0)) << y;
        EXPECT_TRUE(Matches(ScriptTexel(0, 0), PixelAt(pixels, 29, y), 0)) << y;
        EXPECT_TRUE(Matches(kBackground, PixelAt(pixels, 60, y), 0)) << y;
    }
    // The cube's right half is still the scene's.
    EXPECT_TRUE(Matches({41, 208, 42, 255}, PixelAt(pixels, 36, 36), 1));
}

// Graphics.DrawTexture draws at once in the current matrices: the texture's four texels fill the
// right half, texture x to the right and y up.
TEST_F(LitFixtureScriptDraw, DrawTextureFromAListenerFillsTheRectangleWithTheTexture)
{
    using LitFixtureScripts::TextureListener;
    TextureListener::s_Texture = MakeScriptTexturedMaterial()->GetMainTexture();
    ManagedCamera::s_PostRenderDelegate = PostRenderListener(TextureListener::StaticClass(), "DrawRightHalf");
    s_Player->RunFrame();
    std::vector<uint8_t> pixels;
    const bool read = s_Player->ReadBackBuffer(pixels);
    ManagedCamera::s_PostRenderDelegate = nullptr;
    TextureListener::s_Texture = nullptr;
    ASSERT_TRUE(read);
    EXPECT_TRUE(Matches(ScriptTexel(0, 0), PixelAt(pixels, 40, 16), 0));
    EXPECT_TRUE(Matches(ScriptTexel(1, 0), PixelAt(pixels, 56, 16), 0));
    EXPECT_TRUE(Matches(ScriptTexel(0, 1), PixelAt(pixels, 40, 48), 0));
    EXPECT_TRUE(Matches(ScriptTexel(1, 1), PixelAt(pixels, 56, 48), 0));
    EXPECT_TRUE(Matches(kBackground, PixelAt(pixels, 4, 4), 0));
}

// The camera renders into its target texture; ReadPixels from it finds the background and the
// lit top face where the screen had them.
TEST_F(LitFixtureScriptDraw, ACameraWithATargetTextureRendersIntoIt)
{
    using namespace VornaEngine;
    Managed::Ref<RenderTexture> target = Managed::New<RenderTexture>();
    target->ConstructWithDepth(kScreenSize, kScreenSize, 24);
    Managed::Ref<ManagedCamera> camera = FixtureCamera();
    camera->SetTargetTexture(target.Get());
    camera->Render();
    RenderTexture::SetActive(target.Get());
    Managed::Ref<Texture2D> readBack = Managed::New<Texture2D>();
    readBack->ConstructWithFormat(kScreenSize, kScreenSize, Texture2D::kDefaultFormat, false);
    readBack->ReadPixels(Rect{0.0f, 0.0f, float(kScreenSize), float(kScreenSize)}, 0, 0);
    RenderTexture::SetActive(nullptr);
    camera->SetTargetTexture(nullptr);
    target->Release();
    const auto byte = [](float channel) { return int32_t(std::lround(channel * 255.0f)); };
    const auto pixel = [&](int32_t x, int32_t y) {
        const Color c = readBack->GetPixel(x, y);
        return Rgba{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    };
    EXPECT_TRUE(Matches(kBackground, pixel(4, 4), 0));
    EXPECT_TRUE(Matches(kBackground, pixel(60, 60), 0));
    EXPECT_TRUE(Matches({207, 42, 42, 255}, pixel(kTopFaceX, kTopFaceY), 1));
}

// A script's primitives come with their built-in mesh, their collider fitted to it and the
// default material on the "Standard" shader; the cube made left of the fixture's is drawn there.
// Colliders added to a primitive fit its renderer's bounds.
TEST_F(LitFixtureScriptDraw, ACreatedPrimitiveHasItsMeshColliderAndMaterialAndTheCubeIsDrawn)
{
    namespace VE = VornaEngine;
    ASSERT_TRUE(Matches(kBackground, FrameAndRead(kMovedFrontX, kMovedFrontY), 0));
    Managed::Ref<VE::GameObject> cube = VE::GameObject::CreatePrimitive(VornaEngine::kPrimitiveCube);
    ASSERT_TRUE(cube);
    Managed::Ref<VE::Mesh> mesh = cube->GetComponent<VE::MeshFilter>()->GetSharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ("Cube", System::String::ToUTF8(mesh->GetName().Get()));
    EXPECT_EQ(24, mesh->GetVertexCount());
    const VE::Vector3 size = cube->GetComponent<VE::BoxCollider>()->GetSize();
    EXPECT_NEAR(1.0f, size.x, 1e-5f);
    EXPECT_NEAR(1.0f, size.y, 1e-5f);
    EXPECT_NEAR(1.0f, size.z, 1e-5f);
    Managed::Ref<VE::MeshRenderer> renderer = cube->GetComponent<VE::MeshRenderer>();
    Managed::Ref<VE::Material> material = renderer->GetSharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetCachedPtr(), Material::GetDefaultStandardMaterial());
    EXPECT_EQ("Standard", System::String::ToUTF8(material->GetShader()->GetName().Get()));
    // Lit white, the front face covers the background; painted with the script's texture, it
    // shows its texels where the fixture's cube moved there shows them.
    cube->GetTransform()->SetPosition(VE::Vector3{-1.2f, 0.0f, 0.0f});
    const Rgba lit = FrameAndRead(kMovedFrontX, kMovedFrontY);
    EXPECT_FALSE(Matches(kBackground, lit, 8));
    EXPECT_TRUE(lit.r == lit.g && lit.g == lit.b) << "white lit by the white light: " << lit.r << " " << lit.g << " " << lit.b;
    renderer->SetSharedMaterial(MakeScriptTexturedMaterial().Get());
    const Rgba drawn = FrameAndRead(kMovedFrontX, kMovedFrontY);
    EXPECT_TRUE(Matches(ScriptTexel(0, 0), drawn, 0)) << "the cube's front face";

    Managed::Ref<VE::GameObject> capsule = VE::GameObject::CreatePrimitive(VornaEngine::kPrimitiveCapsule);
    ASSERT_TRUE(capsule);
    EXPECT_EQ("Capsule", System::String::ToUTF8(capsule->GetComponent<VE::MeshFilter>()->GetSharedMesh()->GetName().Get()));
    EXPECT_EQ(2.0f, capsule->GetComponent<VE::CapsuleCollider>()->GetHeight());
    // Colliders added later fit the capsule's renderer: its bounds are 1 x 2 x 1.
    capsule->GetTransform()->SetPosition(VE::Vector3{0.0f, 3.0f, 0.0f});
    Managed::Ref<VE::BoxCollider> box = capsule->AddComponentOfType<VE::BoxCollider>();
    Managed::Ref<VE::SphereCollider> sphere = capsule->AddComponentOfType<VE::SphereCollider>();
    EXPECT_NEAR(2.0f, box->GetSize().y, 1e-5f);
    EXPECT_NEAR(1.0f, box->GetSize().x, 1e-5f);
    EXPECT_NEAR(1.0f, sphere->GetRadius(), 1e-5f);
    EXPECT_NEAR(0.0f, sphere->GetCenter().y, 1e-5f);
    VE::Object::DestroyImmediateDefault(capsule.Get());
    VE::Object::DestroyImmediateDefault(cube.Get());
    EXPECT_TRUE(Matches(kBackground, FrameAndRead(kMovedFrontX, kMovedFrontY), 0));
}

// A super-sized shot renders the cameras once per tile, each shifted by a sub-pixel: the tile
// with no shift (the last of each 2 x 2 block) is the frame as drawn, and along the cube's edges
// the blocks' samples differ.
TEST_F(LitFixtureScriptDraw, ASuperSizedShotRendersTheCamerasOncePerSubPixelTile)
{
    s_Player->RunFrame();
    std::vector<uint8_t> frame;
    ASSERT_TRUE(s_Player->ReadBackBuffer(frame));
    const std::string path = std::string(GetPersistentDataPath().c_str()) + "/supersized-shot.png";
    std::remove(path.c_str());
    RequestScreenshot("supersized-shot.png", 2);
    s_Player->RunFrame();
    WaitForScreenshotWriter();
    int32_t width = 0, height = 0;
    bool alpha = true;
    std::vector<uint8_t> shot;
    ASSERT_TRUE(DecodePNG(path, width, height, alpha, shot)) << path;
    std::remove(path.c_str());
    ASSERT_EQ(2 * kScreenSize, width);
    ASSERT_EQ(2 * kScreenSize, height);
    // The stored picture's rows run from the top, the read frame's from the bottom.
    auto sample = [&](int32_t x, int32_t y) { return shot.data() + (size_t(height - 1 - y) * width + x) * 4; };
    int32_t unshiftedMismatches = 0, blocksWithEdges = 0;
    for (int32_t y = 0; y < kScreenSize; ++y)
        for (int32_t x = 0; x < kScreenSize; ++x)
        {
            const Rgba drawn = PixelAt(frame, x, y);
            const uint8_t* unshifted = sample(2 * x + 1, 2 * y + 1);
            if (!Matches({drawn.r, drawn.g, drawn.b, 255}, {unshifted[0], unshifted[1], unshifted[2], 255}, 1))
                ++unshiftedMismatches;
            const uint8_t* first = sample(2 * x, 2 * y);
            if (std::abs(first[0] - unshifted[0]) + std::abs(first[1] - unshifted[1]) + std::abs(first[2] - unshifted[2]) > 24)
                ++blocksWithEdges;
        }
    EXPECT_EQ(0, unshiftedMismatches);
    EXPECT_GT(blocksWithEdges, 0) << "every tile read the same frame";
}
