// The start scene's sphere prop as the player loads it (a suite with its own build and engine):
// its mesh was stored at level 1 and decodes to the builder's source within level 1's steps,
// and the prop's renderer draws the loaded mesh. The skinned lip bar loads with its two bones
// (the ramp and the lip the ride clip turns), its bind poses, its blend shape and weight.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include <cmath>
#include <vector>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tools/ContentBuilder/Fixtures/LipBarContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"

namespace
{
class MeshContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartOnFirstScene(); }

    template<class T>
    static T* FindNamed(const char* name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(T::kClassID, objects, false);
        for (Object* object : objects)
            if (std::string(object->GetName()) == name)
                return static_cast<T*>(object);
        return nullptr;
    }

    static std::vector<float> Channel(const Mesh& mesh, int32_t channel, uint8_t dimension)
    {
        std::vector<float> values(size_t(mesh.GetVertexCount()) * dimension);
        mesh.GetChannelAsFloats(channel, values.data(), dimension);
        return values;
    }
};

// Half a quantisation step of `bits` over `range`.
float HalfStep(float range, int32_t bits)
{
    return range / float((1u << bits) - 1u) * 0.5f + 1e-6f;
}

void ExpectWithinStep(const std::vector<float>& expected, const std::vector<float>& actual, float tolerance, const char* what,
                      size_t stride = 1, size_t components = 1)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); i += stride)
        for (size_t k = 0; k < components; ++k)
            ASSERT_NEAR(expected[i + k], actual[i + k], tolerance) << what << " " << i + k;
}
}

TEST_F(MeshContentTest, TheLoadedSphereMatchesTheBuildersSourceWithinLevelOneSteps)
{
    Mesh* loaded = FindNamed<Mesh>(kSpherePropName);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(kSpherePropCompression, loaded->GetMeshCompression());
    Mesh* source = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    BuildSpherePropMesh(*source);

    ASSERT_EQ(source->GetVertexCount(), loaded->GetVertexCount());
    EXPECT_EQ(source->GetChannelMask(), loaded->GetChannelMask());
    EXPECT_TRUE(std::equal(source->GetIndexBuffer().begin(), source->GetIndexBuffer().end(), loaded->GetIndexBuffer().begin(),
                           loaded->GetIndexBuffer().end()));
    // Level 1: positions 20 bits, normals and tangents 8, coordinates 16 (widened), colours 8.
    ExpectWithinStep(Channel(*source, kVertexChannelPosition, 3), Channel(*loaded, kVertexChannelPosition, 3),
                     HalfStep(2.0f * kSpherePropRadius, 20), "positions");
    // Where z is 0 the quantised (x, y) may leave the unit circle and is normalised back: one step.
    ExpectWithinStep(Channel(*source, kVertexChannelNormal, 3), Channel(*loaded, kVertexChannelNormal, 3), 2.0f * HalfStep(2.0f, 8),
                     "normal x, y", 3, 2);
    ExpectWithinStep(Channel(*source, kVertexChannelTangent, 4), Channel(*loaded, kVertexChannelTangent, 4), 2.0f * HalfStep(2.0f, 8),
                     "tangent x, y", 4, 2);
    ExpectWithinStep(Channel(*source, kVertexChannelTexCoord0, 2), Channel(*loaded, kVertexChannelTexCoord0, 2), HalfStep(1.0f, 16),
                     "coordinates");
    std::vector<ColorRGBA32> before(source->GetVertexCount()), after(loaded->GetVertexCount());
    source->GetColors32(before.data());
    loaded->GetColors32(after.data());
    for (size_t v = 0; v < before.size(); ++v)
        ASSERT_NEAR(before[v].g, after[v].g, 1.0f) << v;
    // Normals decode to unit length, the z sign kept.
    const std::vector<float> normals = Channel(*loaded, kVertexChannelNormal, 3);
    const std::vector<float> expected = Channel(*source, kVertexChannelNormal, 3);
    for (size_t i = 0; i < normals.size(); i += 3)
    {
        EXPECT_NEAR(1.0f, std::sqrt(normals[i] * normals[i] + normals[i + 1] * normals[i + 1] + normals[i + 2] * normals[i + 2]), 1e-4f);
        if (std::fabs(expected[i + 2]) > 0.2f)
        {
            EXPECT_EQ(expected[i + 2] > 0.0f, normals[i + 2] > 0.0f) << i;
        }
    }
    DestroySingleObject(source);

    GameObject* prop = FindNamed<GameObject>(kSpherePropName);
    ASSERT_NE(nullptr, prop);
    MeshRenderer* renderer = prop->QueryComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(loaded, renderer->GetCachedMesh());
}

TEST_F(MeshContentTest, TheLipBarLoadsSkinnedByTheRampAndItsLip)
{
    GameObject* bar = FindNamed<GameObject>(kLipBarName);
    ASSERT_NE(nullptr, bar);
    auto* renderer = bar->QueryComponent<SkinnedMeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    Mesh* mesh = renderer->GetCachedMesh();
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(kLipBarVertexCount, mesh->GetVertexCount());
    EXPECT_EQ(2u, mesh->GetBindPose().size());
    EXPECT_EQ(kLipBarVertexCount, mesh->GetSkin().size());
    ASSERT_EQ(1u, renderer->GetBlendShapeChannelCount());
    EXPECT_EQ(std::string(kLipBarShapeName), std::string(mesh->GetBlendShapeData().channels[0].name.c_str()));
    EXPECT_EQ(50.0f, renderer->GetBlendShapeWeight(0));
    ASSERT_EQ(2u, renderer->GetBones().size());
    Transform* lower = renderer->GetBones()[0].Get();
    Transform* upper = renderer->GetBones()[1].Get();
    ASSERT_NE(nullptr, lower);
    ASSERT_NE(nullptr, upper);
    EXPECT_EQ(std::string("Ramp"), std::string(lower->GetGameObject().GetName()));
    EXPECT_EQ(std::string("Ramp Lip"), std::string(upper->GetGameObject().GetName()));
    EXPECT_EQ(lower, upper->GetParent());
}
