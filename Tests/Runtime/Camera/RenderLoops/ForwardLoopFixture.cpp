#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Tests/EngineClassesForTests.h"

namespace forwardlooptest
{
namespace
{
class ForwardLoopEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ForwardLoopEnvironment);

// Blend factors and comparison of the pass state values.
constexpr float kBlendOne = 1.0f;
constexpr float kBlendZero = 0.0f;
constexpr float kBlendSrcAlpha = 5.0f;
constexpr float kBlendOneMinusSrcAlpha = 10.0f;
constexpr float kCompareLessEqual = 4.0f;

Lumisyn::Program* MakeStageProgram(int32_t stage, const char* code, dynamic_array<int32_t>* drawTimeIds)
{
    Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(1, stage);
    program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(4, code, std::strlen(code), drawTimeIds, ShaderKeywordSet()));
    return program;
}
} // namespace

void ForwardLoopGLESTest::SetUp()
{
    GLESContextTest::SetUp();
    m_OwnsJobs = !IsMainJobSystemCreated();
    if (m_OwnsJobs)
        CreateMainJobSystem();
    m_OwnsMap = GetNativeTextureMap() == nullptr;
    if (m_OwnsMap)
        CreateNativeTextureMap();
    InstallGLESTextureCodec();
    m_Previous = CurrentGfxDeviceUnchecked();
    m_Device = glestest::CreateDevice(kGfxRendererOpenGLES3x, 3);
    ASSERT_NE(nullptr, m_Device);
    InstallGfxDevice(m_Device);
    ShaderPropertySheet::CreateShared();
    InstallRenderTextureCameraWiring();
    InstallForwardRenderLoop();
    CreateRenderManager();
    m_Target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Target->Reset();
    m_Target->SetWidth(64);
    m_Target->SetHeight(64);
    m_Target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

void ForwardLoopGLESTest::TearDown()
{
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    for (GameObject* gameObject : m_Objects)
        if (Camera* camera = gameObject->QueryComponent<Camera>())
            camera->SetTargetTexture(0);
    for (GameObject* gameObject : m_Objects)
        DestroyObjectHighLevel(gameObject);
    RendererScene::ForEachDirty(true);
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
        DestroySingleObject(*it);
    DestroySingleObject(m_Target);
    GetRenderManager().SetCurrentCamera(nullptr);
    UninstallForwardRenderLoop();
    RemoveRenderTextureCameraWiring();
    DestroyGlobalShaderProperties();
    InstallGfxDevice(m_Previous);
    GfxDevice* device = m_Device;
    glestest::DestroyDevice(device);
    UninstallGLESTextureCodec();
    if (m_OwnsMap)
        DestroyNativeTextureMap();
    if (m_OwnsJobs)
        DestroyMainJobSystem();
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

Shader& ForwardLoopScene::NewShader(const std::vector<PassDescription>& passes, int32_t queue)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(shader);
    Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    Lumisyn::SubShader* subShader = VORNA_NEW(Lumisyn::SubShader, kMemShader)();
    for (const PassDescription& description : passes)
    {
        Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
        Lumisyn::PassState& state = pass->state;
        state.values[Lumisyn::kStateSrcBlend].value = description.alphaBlend ? kBlendSrcAlpha : kBlendOne;
        state.values[Lumisyn::kStateDstBlend].value = description.alphaBlend ? kBlendOneMinusSrcAlpha : kBlendZero;
        state.values[Lumisyn::kStateSrcBlendAlpha].value = kBlendOne;
        state.values[Lumisyn::kStateDstBlendAlpha].value = kBlendZero;
        state.values[Lumisyn::kStateColorMask].value = 15.0f;
        state.values[Lumisyn::kStateDepthWrite].value = description.alphaBlend ? 0.0f : 1.0f;
        state.values[Lumisyn::kStateDepthTest].value = kCompareLessEqual;
        state.values[Lumisyn::kStateCull].value = 0.0f;
        state.lightMode = description.lightMode;
        // The device's combined program sits in the vertex stage beside an empty fragment entry.
        Lumisyn::Program* vertex = MakeStageProgram(Lumisyn::kProgramStageVertex, description.source, &pass->drawTimePropertyIds);
        Lumisyn::Program* fragment = MakeStageProgram(Lumisyn::kProgramStageFragment, "", &pass->drawTimePropertyIds);
        state.AddProgram(Lumisyn::kProgramStageVertex, vertex);
        state.AddProgram(Lumisyn::kProgramStageFragment, fragment);
        vertex->Release(kMemShader);
        fragment->Release(kMemShader);
        subShader->AddPass(pass);
    }
    if (queue >= 0)
        subShader->renderQueue = queue;
    runtime->AddSubShader(subShader);
    // The properties the passes read: a white texture and a white tint by default.
    auto* defaults = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    TexturePropertyDescription white;
    white.dimension = kTexDim2D;
    white.defaultTextureName = "white";
    defaults->AddTexture(ShaderPropertyName::Find("_MainTex"), &white);
    defaults->SetVector(ShaderPropertyName::Find("_Color"), Vector4f(1, 1, 1, 1));
    runtime->SetDefaults(defaults);
    shader->AdoptParsedRuntimeShader(runtime);
    shader->PostLoad();
    if (queue >= 0)
        runtime->renderQueue = queue;
    return *shader;
}

Material& ForwardLoopScene::NewMaterial(Shader& shader, Texture2D* texture, const Vector4f& color)
{
    Material* material = Material::NewForShader(&shader, 0);
    m_Assets.push_back(material);
    material->SetTexture(ShaderPropertyName::Find("_MainTex"), texture != nullptr ? texture->GetInstanceID() : 0);
    material->SetColor(ShaderPropertyName::Find("_Color"), color);
    return *material;
}

Texture2D& ForwardLoopScene::NewTexture(int32_t width, int32_t height, const std::vector<Pixel>& texels)
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(texture);
    texture->Reset();
    EXPECT_TRUE(texture->Allocate(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const Pixel& p = texels[size_t(y * width + x)];
            texture->SetPixel(0, x, y, ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f));
        }
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    texture->Apply(false, false);
    return *texture;
}

MeshRenderer& ForwardLoopScene::NewQuad(Material& material, float x0, float y0, float x1, float y1, float z)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(mesh);
    const Vector3f corners[4] = {Vector3f(x0, y0, z), Vector3f(x1, y0, z), Vector3f(x0, y1, z), Vector3f(x1, y1, z)};
    const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
    mesh->SetVertices(corners, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    meshtest::SetTriangles(*mesh, {0, 2, 1, 1, 2, 3});
    GameObject* gameObject = CreateGameObject("quad");
    m_Objects.push_back(gameObject);
    auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    renderer.SetSharedMesh(mesh->GetInstanceID());
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, material.GetInstanceID());
    return renderer;
}

Camera& ForwardLoopScene::NewCamera(int32_t targetInstanceID)
{
    GameObject* gameObject = CreateGameObject("Camera");
    m_Objects.push_back(gameObject);
    Camera& camera = *static_cast<Camera*>(AddComponentByClassID(*gameObject, Camera::kClassID));
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetTargetTexture(targetInstanceID);
    return camera;
}

void ForwardLoopGLESTest::RenderCamera(Camera& camera)
{
    RendererScene::ForEachDirty(true);
    ASSERT_TRUE(camera.Cull());
    ASSERT_TRUE(camera.Render());
}

std::vector<Pixel> ForwardLoopGLESTest::ReadBack()
{
    std::vector<Pixel> pixels(64 * 64);
    const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(m_Target->GetMainTextureID());
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            pixels[size_t(y * 64 + x)] = glestest::ReadTexel(name, kTexDim2D, -1, x, y);
    return pixels;
}
} // namespace forwardlooptest
