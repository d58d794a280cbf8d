// A skinned bar drawn by a camera through the forward loop on llvmpipe: turning its upper bone
// by 90 degrees moves the upper arm's pixels onto the turned arm, and a blend-shape weight at
// the shape's full weight moves the bar's edge by the shape's delta.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace forwardlooptest
{
namespace
{
// One colour, positions only.
const char kSkinnedBarSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform vec4 _Color;\nout vec4 color;\nvoid main() { color = _Color; }\n"
    "#endif\n";

const Pixel kBarGreen = {0, 255, 0, 255};
const Pixel kBarBackground = {0, 0, 0, 255};

class SkinnedMeshGLESTest : public ForwardLoopGLESTest
{
protected:
    // A bar 0.2 wide from y = -0.8 to 0.8 at depth 5: the lower arm on the lower bone, the upper
    // arm on the upper bone, both bones at the origin (identity bind poses). The shape moves the
    // lower arm's right edge by +0.25 in x.
    SkinnedMeshRenderer& NewBar()
    {
        Shader& shader = NewShader({{kSkinnedBarSource, Lumisyn::kLightModeAlways, false}});
        Material& material = NewMaterial(shader, nullptr, Vector4f(0, 1, 0, 1));
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(mesh);
        const Vector3f positions[8] = {{-0.1f, -0.8f, 5}, {0.1f, -0.8f, 5}, {-0.1f, 0, 5}, {0.1f, 0, 5},
                                       {-0.1f, 0, 5},     {0.1f, 0, 5},     {-0.1f, 0.8f, 5}, {0.1f, 0.8f, 5}};
        mesh->SetVertices(positions, 8);
        meshtest::SetTriangles(*mesh, {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7});
        BoneInfluence influences[8];
        for (int32_t v = 0; v < 8; ++v)
            influences[v] = BoneInfluence{{1, 0, 0, 0}, {v < 4 ? 0 : 1, 0, 0, 0}};
        mesh->SetBoneWeights(influences, 8);
        const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
        mesh->SetBindPose(poses, 2);
        BlendShapeData shapes;
        for (uint32_t v : {1u, 3u})
        {
            BlendShapeVertex delta;
            delta.vertex = Vector3f(0.25f, 0, 0);
            delta.index = v;
            shapes.vertices.push_back(delta);
        }
        shapes.shapes.push_back(MeshBlendShape{0, 2, false, false});
        MeshBlendShapeChannel channel;
        channel.name = "widen";
        channel.frameCount = 1;
        shapes.channels.push_back(channel);
        shapes.fullWeights.push_back(100.0f);
        mesh->SetBlendShapeData(shapes);

        GameObject* gameObject = CreateGameObject("skinned bar");
        m_Objects.push_back(gameObject);
        auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*gameObject, SkinnedMeshRenderer::kClassID));
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        for (const char* name : {"lower", "upper"})
        {
            // Destroyed with the bar, its parent.
            GameObject* bone = CreateGameObject(name);
            bone->GetTransform<Transform>()->SetParent(gameObject->GetTransform<Transform>(), false);
            bones.push_back(PPtr<Transform>(bone->GetTransform<Transform>()));
        }
        renderer.SetBones(bones);
        renderer.SetSharedMesh(mesh);
        renderer.SetQuality(1);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, material.GetInstanceID());
        return renderer;
    }

    // Pixel column or row of a world coordinate over the camera's -1 .. 1.
    static int32_t ToPixel(float world) { return int32_t(std::floor((world + 1.0f) * 32.0f)); }
};

TEST_F(SkinnedMeshGLESTest, TurningTheUpperBoneMovesTheUpperArm)
{
    SkinnedMeshRenderer& bar = NewBar();
    Camera& camera = NewCamera();
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBack();
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(0.5f))) << "the upper arm in its bind pose";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "left of the joint";

    // A quarter turn about z carries the upper arm from +y to -x.
    bar.GetBones()[1].Get()->SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, 1.57079633f)));
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    pixels = ReadBack();
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0), ToPixel(0.5f))) << "where the upper arm was";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "the turned arm";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.75f), ToPixel(0))) << "the turned arm's end";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm stays";
}

TEST_F(SkinnedMeshGLESTest, AFullShapeWeightMovesTheEdgeByTheDelta)
{
    SkinnedMeshRenderer& bar = NewBar();
    Camera& camera = NewCamera();
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBack();
    const int32_t row = ToPixel(-0.5f);
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.05f), row));
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.2f), row));
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.4f), row));

    bar.SetBlendShapeWeight(0, 100.0f);
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    pixels = ReadBack();
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.2f), row)) << "inside the moved edge";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.33f), row)) << "just inside 0.35";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.4f), row)) << "beyond the moved edge";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.2f), ToPixel(0.5f))) << "the upper arm has no shape";
}
} // namespace
} // namespace forwardlooptest
