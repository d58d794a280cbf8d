// Cameras drawing through the forward loop on the GLES device: a 64 x 64 target texture, shaders
// built in code from one GLSL text per pass, materials, textures and quads of mesh renderers.
#pragma once

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Player/RenderTextureCameraWiring.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace forwardlooptest
{
// Tests build their scene through the New helpers, which forward to the scene object. Things a
// test creates itself belong in the object or asset list, as teardown destroys what these lists
// hold.
class ForwardLoopGLESTest : public GLESContextTest, protected ForwardLoopTarget
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Passes keep the order of the descriptions: the second one is pass 1 of subshader 0, where a
    // test can still change its blend or depth state before drawing.
    Shader& NewShader(const std::vector<PassDescription>& passes, int32_t queue = -1) { return m_Scene.NewShader(passes, queue); }
    // The texture may be null for shaders that don't sample one.
    Material& NewMaterial(Shader& shader, Texture2D* texture, const Vector4f& color)
    {
        return m_Scene.NewMaterial(shader, texture, color);
    }
    // Takes one texel per pixel, so a 1 x 1 texture needs a list of one.
    Texture2D& NewTexture(int32_t width, int32_t height, const std::vector<Pixel>& texels)
    {
        return m_Scene.NewTexture(width, height, texels);
    }
    // The first two pairs are opposite corners in x and y, and z is the shared depth. Corners (-1,
    // -1) and (1, 1) at z = 5 fill the view of the camera made here. The returned renderer may be
    // given another mesh or transform.
    MeshRenderer& NewQuad(Material& material, float x0, float y0, float x1, float y1, float z)
    {
        return m_Scene.NewQuad(material, x0, y0, x1, y1, z);
    }
    MeshRenderer& NewCube(Material& material, const Vector3f& centre, float half) { return m_Scene.NewCube(material, centre, half); }
    // Needs the target, so call it only once SetUp has run.
    Camera& NewCamera() { return m_Scene.NewCamera(m_Target->GetInstanceID()); }

    // Both lists are declared before the scene because members are initialised in declaration
    // order and the scene is constructed from them.
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
};

// With quality settings of its own (the pixel light count) and lights made in code.
class ForwardLightsGLESTest : public ForwardLoopGLESTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Intensity is fixed at 1, so the colour alone sets the brightness passed to the light.
    Light& AddLight(int32_t type, const Vector3f& position, const ColorRGBAf& color, float range = 10.0f);
    Light& AddPointLight(const Vector3f& position, const ColorRGBAf& color) { return AddLight(kLightPoint, position, color); }
    // Call it before rendering. With two point lights on a base and an additive pass, a count of 0
    // gives one draw and a count of 2 gives three.
    void SetPixelLightCount(int32_t count);
    // Every level's shadows (0 .. 2), shadow distance and cascade count.
    void SetShadowQuality(int32_t shadows, float distance, int32_t cascades);

    // Owned by the fixture and valid only between SetUp and TearDown.
    QualitySettings* m_Quality = nullptr;
    // Borrowed, not owned: it is kept only to be put back.
    Object* m_PreviousQuality = nullptr;
};
} // namespace forwardlooptest
