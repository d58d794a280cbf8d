// The built-in resources as the player maps them hold the deferred light passes' volumes.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Resources/BuiltinResourceManager.h"

namespace
{
class LightVolumeContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartGraphicsOnStartBuild(); }
};
} // namespace

// The deferred light passes' volumes load from the built-in resources: the spheres' faces all
// face outwards and lie outside the unit sphere, so a scaled volume covers the light's range, and
// the pyramid runs from its apex at the origin to its base at z = 1.
TEST_F(LightVolumeContentTest, TheLightVolumesLoadFromTheBuiltInResourcesAroundTheirShapes)
{
    struct Case
    {
        const char* name;
        int32_t triangles;
    };
    for (const Case& c : {Case{"icosahedron.fbx", 20}, Case{"icosphere.fbx", 320}, Case{"pyramid.fbx", 6}})
    {
        Mesh* mesh = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::kClassID, c.name));
        ASSERT_NE(nullptr, mesh) << c.name;
        std::vector<Vector3f> positions(size_t(mesh->GetVertexCount()));
        mesh->GetVertices(positions.data());
        dynamic_array<int32_t> triangles(kMemTempAlloc);
        mesh->GetTriangles(triangles);
        ASSERT_EQ(size_t(c.triangles) * 3, triangles.size()) << c.name;
        const bool pyramid = std::string(c.name) == "pyramid.fbx";
        const Vector3f centre = pyramid ? Vector3f(0.0f, 0.0f, 0.5f) : Vector3f(0.0f, 0.0f, 0.0f);
        float nearest = 1e9f;
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const Vector3f& a = positions[size_t(triangles[i])];
            const Vector3f normal = Normalize(Cross(positions[size_t(triangles[i + 1])] - a, positions[size_t(triangles[i + 2])] - a));
            const float distance = Dot(normal, a - centre);
            EXPECT_GT(distance, 0.0f) << c.name << " triangle " << i / 3 << " faces inwards";
            nearest = std::min(nearest, distance);
        }
        if (!pyramid)
            EXPECT_GE(nearest, 0.9999f) << c.name;
        else
        {
            float minZ = 1e9f, maxZ = -1e9f, maxX = 0.0f;
            for (const Vector3f& p : positions)
            {
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
                maxX = std::max(maxX, std::fabs(p.x));
            }
            EXPECT_FLOAT_EQ(0.0f, minZ);
            EXPECT_FLOAT_EQ(1.0f, maxZ);
            EXPECT_FLOAT_EQ(1.0f, maxX);
        }
    }
}
