/*
 * Assembles scene pieces from code and records each one in a list that the owner passed in: game
 * objects in one, shaders, materials, textures and meshes in the other. A scene grows from shader
 * to material to mesh renderer, because a material is made for an existing shader and a renderer
 * keeps the instance IDs of its mesh and material. Nothing here destroys what it makes; the owner
 * walks the two lists, as ForwardLoopTarget::DestroySceneAndStop does.
 */
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

#include <cstring>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace forwardlooptest
{
namespace
{
// Blend factors and comparison of the pass state values.
constexpr float kBlendOne = 1.0f;
constexpr float kBlendZero = 0.0f;
constexpr float kBlendDstColor = 2.0f;
constexpr float kBlendSrcAlpha = 5.0f;
constexpr float kBlendOneMinusSrcAlpha = 10.0f;
constexpr float kCompareLessEqual = 4.0f;
constexpr float kCompareAlways = 8.0f;

// The first variant carries an empty keyword set; a second one is added only when keyedCode is
// given, and then keywords must be given too. Both texts are measured with strlen, so they must
// end in a null. The variants share one drawTimeIds list, which belongs to the pass.
Lumisyn::Program* MakeStageProgram(int32_t stage, const char* code, dynamic_array<int32_t>* drawTimeIds,
                                   const char* keyedCode = nullptr, const char* keywords = nullptr)
{
    Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(2, stage);
    program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(4, code, std::strlen(code), drawTimeIds, ShaderKeywordSet()));
    if (keyedCode != nullptr)
    {
        ShaderKeywordSet set;
        ShaderKeywordSetFromString(keywords, set);
        program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(4, keyedCode, std::strlen(keyedCode), drawTimeIds, set));
    }
    return program;
}
} // namespace

// Works from the inside out: programs go into a pass state, passes into the sub-shader, that into
// the runtime shader, and the shader adopts the result last. Pass order in the vector is kept, so
// GetPass(1) is the second description.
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
        // alphaBlend wins over multiply here and over additive below. With it, red at alpha 0.5
        // over black gives 0.5 red, read back as 128.
        state.values[Lumisyn::kStateSrcBlend].value =
            description.alphaBlend ? kBlendSrcAlpha : (description.multiply ? kBlendDstColor : kBlendOne);
        // With no flag set the pair is One Zero, which overwrites the target. Additive gives One
        // One, so 64 red added to pure green leaves both.
        state.values[Lumisyn::kStateDstBlend].value =
            description.alphaBlend ? kBlendOneMinusSrcAlpha : (description.additive ? kBlendOne : kBlendZero);
        // Alpha is never blended: even a transparent pass stores its own alpha in the target.
        state.values[Lumisyn::kStateSrcBlendAlpha].value = kBlendOne;
        state.values[Lumisyn::kStateDstBlendAlpha].value = kBlendZero;
        state.values[Lumisyn::kStateColorMask].value = 15.0f;
        // Only alphaBlend and fullScreen switch depth writes off. An additive or multiply pass
        // still writes depth unless the caller changes the state afterwards.
        state.values[Lumisyn::kStateDepthWrite].value = description.alphaBlend || description.fullScreen ? 0.0f : 1.0f;
        // Less-or-equal rather than less lets a second pass over the same quad draw at the depth
        // the first one wrote.
        state.values[Lumisyn::kStateDepthTest].value = description.fullScreen ? kCompareAlways : kCompareLessEqual;
        state.values[Lumisyn::kStateCull].value = 0.0f;
        state.lightMode = description.lightMode;
        // The device's combined program sits in the vertex stage beside an empty fragment entry.
        Lumisyn::Program* vertex = MakeStageProgram(Lumisyn::kProgramStageVertex, description.source, &pass->drawTimePropertyIds,
                                                     description.keyedSource, description.keywords);
        // Empty text of length 0 and no keyed variant, even when the pass has one: keywords choose
        // between texts in the vertex stage alone.
        Lumisyn::Program* fragment = MakeStageProgram(Lumisyn::kProgramStageFragment, "", &pass->drawTimePropertyIds);
        state.AddProgram(Lumisyn::kProgramStageVertex, vertex);
        state.AddProgram(Lumisyn::kProgramStageFragment, fragment);
        // Released only after both programs are in the state, which keeps them from here on.
        vertex->Release(kMemShader);
        fragment->Release(kMemShader);
        subShader->AddPass(pass);
    }
    // Zero counts as an explicit queue; only a negative value leaves the default alone.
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
    // The local pointer is written again below, so this relies on the shader keeping this very
    // object and not a copy.
    shader->AdoptParsedRuntimeShader(runtime);
    shader->PostLoad();
    if (queue >= 0)
        runtime->renderQueue = queue;
    return *shader;
}

// A null texture is stored as instance ID 0 instead of leaving the property unset.
Material& ForwardLoopScene::NewMaterial(Shader& shader, Texture2D* texture, const Vector4f& color)
{
    Material* material = Material::NewForShader(&shader, 0);
    m_Assets.push_back(material);
    material->SetTexture(ShaderPropertyName::Find("_MainTex"), texture != nullptr ? texture->GetInstanceID() : 0);
    material->SetColor(ShaderPropertyName::Find("_Color"), color);
    return *material;
}

// texels must hold at least width * height entries; the size is not checked.
Texture2D& ForwardLoopScene::NewTexture(int32_t width, int32_t height, const std::vector<Pixel>& texels)
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(texture);
    texture->Reset();
    texture->Allocate(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Row by row: in a texture 4 wide, texel (1, 2) is entry 2 * 4 + 1 = 9.
            const Pixel& p = texels[size_t(y * width + x)];
            texture->SetPixel(0, x, y, ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f));
        }
    // Nearest filtering keeps texels flat, so 4 texels across 64 pixels give exact blocks of 16;
    // blending between neighbours would break an exact comparison.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    texture->Apply(false, false);
    return *texture;
}

Mesh& ForwardLoopScene::NewQuadMesh(float x0, float y0, float x1, float y1, float z)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(mesh);
    // Corners run along x first, then y, and the uvs follow the same order: corner 3 is (x1, y1)
    // with uv (1, 1).
    const Vector3f corners[4] = {Vector3f(x0, y0, z), Vector3f(x1, y0, z), Vector3f(x0, y1, z), Vector3f(x1, y1, z)};
    const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
    mesh->SetVertices(corners, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    // The triangles share the diagonal from corner 1 to corner 2, and both are wound so that their
    // edge cross product points along -z, like the normals.
    meshtest::SetTriangles(*mesh, {0, 2, 1, 1, 2, 3});
    return *mesh;
}

MeshRenderer& ForwardLoopScene::NewQuad(Material& material, float x0, float y0, float x1, float y1, float z)
{
    return NewMeshRenderer(material, NewQuadMesh(x0, y0, x1, y1, z), "quad");
}

// Sets positions and triangles but no normals or uvs, so it suits shaders that read only the
// position.
MeshRenderer& ForwardLoopScene::NewCube(Material& material, const Vector3f& centre, float half)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(mesh);
    // Corner i sits at +half on the axes of its bits (x 1, y 2, z 4).
    Vector3f corners[8];
    // Corner 5 is binary 101: +half in x, -half in y, +half in z.
    for (int32_t i = 0; i < 8; ++i)
        corners[i] = centre + Vector3f((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
    mesh->SetVertices(corners, 8);
    // Two triangles per face in the order -z, +z, -y, +y, -x, +x, each wound so that its edge
    // cross product points outwards.
    meshtest::SetTriangles(*mesh, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return NewMeshRenderer(material, *mesh, "cube");
}

MeshRenderer& ForwardLoopScene::NewMeshRenderer(Material& material, Mesh& mesh, const char* name)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    renderer.SetSharedMesh(mesh.GetInstanceID());
    // The slot count comes first, so that slot 0 exists when the material is put in it.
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
    // The view is 2 units high, so on a 64 x 64 target one unit is 32 pixels and an edge at -0.5
    // falls at pixel 16.
    camera.SetOrthographicSize(1.0f);
    camera.SetTargetTexture(targetInstanceID);
    return camera;
}

Light& ForwardLoopScene::NewLight(int32_t type, const Vector3f& position, float range)
{
    GameObject* lamp = CreateGameObject("Lamp");
    m_Objects.push_back(lamp);
    lamp->GetTransform<Transform>()->SetPosition(position);
    Light& light = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
    // Type and range are written straight into the data, which is why the caller still has to
    // refresh it.
    SharedLightData& data = light.GetWritableLightData();
    data.m_Type = type;
    data.m_Range = range;
    return light;
}

} // namespace forwardlooptest
