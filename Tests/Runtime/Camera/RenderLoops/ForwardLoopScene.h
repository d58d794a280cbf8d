// Scenes made in code for the render-loop tests and benchmarks: shaders built from one GLSL text
// per pass, materials, textures, quads of mesh renderers and orthographic cameras.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

class Light;
class Mesh;

namespace forwardlooptest
{
using Pixel = std::array<uint8_t, 4>;

// "r g b", for failure messages.
inline std::string Describe(const Pixel& pixel)
{
    return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
}

// Texture times tint, no lighting.
inline const char kUnlitSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_UV_VERTEX,
        "precision highp float;\nuniform sampler2D _MainTex;\nuniform vec4 _Color;\nin vec2 uv;\nout vec4 color;\n"
        "void main() { color = texture(_MainTex, uv) * _Color; }\n");

struct PassDescription
{
    const char* source;
    int32_t lightMode;
    bool alphaBlend;
    // A second variant chosen when every one of the blank-separated keywords is on.
    const char* keyedSource = nullptr;
    const char* keywords = nullptr;
    // Full-screen passes: every fragment passes the depth test and none writes depth; additive
    // ones add their colour (One One) instead.
    bool fullScreen = false;
    bool additive = false;
    // Multiplies the target by its colour (DstColor Zero).
    bool multiply = false;
};

// Shaders, materials, textures, quads and cameras made in code, destroyed by the owner of the lists.
class ForwardLoopScene
{
public:
    ForwardLoopScene(std::vector<GameObject*>& objects, std::vector<Object*>& assets) : m_Objects(objects), m_Assets(assets) {}

    // A shader of one sub-shader with the passes; queue -1 keeps the default (2000).
    Shader& NewShader(const std::vector<PassDescription>& passes, int32_t queue = -1);
    Material& NewMaterial(Shader& shader, Texture2D* texture, const Vector4f& color);
    // width x height texels, nearest filtering, clamped; texels rows bottom first.
    Texture2D& NewTexture(int32_t width, int32_t height, const std::vector<Pixel>& texels);
    // A quad in the xy plane from (x0, y0) to (x1, y1) at depth z, uv 0..1, facing -z.
    Mesh& NewQuadMesh(float x0, float y0, float x1, float y1, float z);
    // That quad drawn by a mesh renderer of a new game object.
    MeshRenderer& NewQuad(Material& material, float x0, float y0, float x1, float y1, float z);
    // An axis-aligned cube of half-size `half` around `centre`, drawn by a mesh renderer.
    MeshRenderer& NewCube(Material& material, const Vector3f& centre, float half);
    // An orthographic camera at the origin looking down +z over (-1, -1) .. (1, 1), clearing to
    // black, into the render texture (0: the back buffer).
    Camera& NewCamera(int32_t targetInstanceID);
    // A light of the type and range on a game object of its own at the position; the caller sets
    // the rest and refreshes its data.
    Light& NewLight(int32_t type, const Vector3f& position, float range);

private:
    MeshRenderer& NewMeshRenderer(Material& material, Mesh& mesh, const char* name);
    std::vector<GameObject*>& m_Objects;
    std::vector<Object*>& m_Assets;
};
} // namespace forwardlooptest
