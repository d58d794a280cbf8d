// Small meshes sharing a pass drawn as one dynamic batch on llvmpipe read back like the same
// meshes drawn one by one: twenty rotated, scaled cubes lit by their world-space normals.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>

#include "Runtime/Math/Quaternion.h"

namespace forwardlooptest
{
namespace
{
// Colour from the world-space normal, so a batch's vertices must carry transformed normals.
const char kNormalColorSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nuniform mat4 glstate_matrix_mvp;\nuniform mat4 vorna_ObjectToWorld;\n"
    "out vec3 normal;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; normal = mat3(vorna_ObjectToWorld) * in_NORMAL0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform vec4 _Color;\nin vec3 normal;\nout vec4 color;\n"
    "void main() { color = vec4(abs(normalize(normal)), 1.0) * _Color; }\n"
    "#endif\n";

// A unit cube centred on the origin: four vertices and two triangles per face.
void MakeCube(Mesh& mesh)
{
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    std::vector<Vector3f> positions, normals;
    std::vector<int32_t> indices;
    indices.reserve(36);
    for (int32_t axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
        {
            const Vector3f n = axes[axis] * side;
            const Vector3f u = axes[(axis + 1) % 3] * 0.5f;
            const Vector3f v = axes[(axis + 2) % 3] * 0.5f;
            const int32_t base = int32_t(positions.size());
            for (const Vector3f& corner : {n * 0.5f - u - v, n * 0.5f + u - v, n * 0.5f - u + v, n * 0.5f + u + v})
            {
                positions.push_back(corner);
                normals.push_back(n);
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetTrianglesChecked(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, true);
}

class DynamicBatchingGLESTest : public ForwardLoopGLESTest
{
protected:
    // 5 x 4 cubes over the view, each turned and sized its own way.
    void MakeCubes(Material& material)
    {
        for (int32_t i = 0; i < 20; ++i)
        {
            MeshRenderer& renderer = NewQuad(material, 0, 0, 0, 0, 0);
            Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            m_Assets.push_back(mesh);
            MakeCube(*mesh);
            renderer.SetSharedMesh(mesh->GetInstanceID());
            Transform& transform = *renderer.GetTransform();
            transform.SetPosition(Vector3f(-0.8f + 0.4f * float(i % 5), -0.75f + 0.5f * float(i / 5), 5.0f));
            transform.SetLocalRotation(EulerToQuaternion(Vector3f(0.3f * float(i), 0.5f + 0.2f * float(i), 0.1f * float(i))));
            transform.SetLocalScale(Vector3f(0.2f, 0.2f + 0.01f * float(i), 0.2f));
        }
    }
};

TEST_F(DynamicBatchingGLESTest, TwentyBatchedCubesReadBackLikeTheCubesDrawnOneByOne)
{
    Shader& shader = NewShader({{kNormalColorSource, Lumisyn::kLightModeAlways, false}});
    Material& material = NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    MakeCubes(material);
    Camera& camera = NewCamera();

    const GfxDeviceStatsCounters before = m_Device->GetStats().Counters();
    RenderCamera(camera);
    const GfxDeviceStatsCounters batched = m_Device->GetStats().Counters();
    const std::vector<Pixel> batchedPixels = ReadBack();
    EXPECT_EQ(1, batched.drawCalls - before.drawCalls);
    EXPECT_EQ(20, batched.batchedMeshes - before.batchedMeshes);
    EXPECT_EQ(480, batched.batchedVertices - before.batchedVertices);
    EXPECT_EQ(240, batched.batchedPrimitives - before.batchedPrimitives);

    shader.GetRuntimeShader()->disableBatching = Lumisyn::kDisableBatchingAlways;
    RenderCamera(camera);
    EXPECT_EQ(20, m_Device->GetStats().Counters().drawCalls - batched.drawCalls);
    EXPECT_EQ(batched.batchedMeshes, m_Device->GetStats().Counters().batchedMeshes);
    const std::vector<Pixel> single = ReadBack();

    int32_t covered = 0, differing = 0;
    for (size_t p = 0; p < single.size(); ++p)
    {
        covered += single[p] != Pixel{0, 0, 0, 255};
        bool near = true;
        for (int32_t c = 0; c < 4; ++c)
            near &= std::abs(int32_t(single[p][c]) - int32_t(batchedPixels[p][c])) <= 2;
        differing += !near;
    }
    // The cubes cover a good part of the view, and the two renderings agree on it.
    EXPECT_GT(covered, 400);
    EXPECT_EQ(0, differing);
}
} // namespace
} // namespace forwardlooptest
