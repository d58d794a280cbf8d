/*
 * Builds two kinds of mesh in code, a sphere computed ring by ring and a flat rectangle, and
 * stores them as shared assets. The sphere also gets a game object whose filter and renderer refer
 * to the mesh and material by instance ID. The material is looked up by name, so it has to exist
 * before the sphere prop is added.
 */
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"

#include <cmath>
#include <vector>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/MaterialContent.h"

namespace meshcontent
{
constexpr int32_t kRings = 24;
constexpr int32_t kSegments = 32;
constexpr float kPi = 3.14159265f;
} // namespace meshcontent

Material* FindFirstMaterial()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(Material::kClassID, materials, true);
    for (Object* material : materials)
        if (core::string(material->GetName()) == kFirstMaterialName)
            return static_cast<Material*>(material);
    return nullptr;
}

// Lays out a grid of (24 + 1) * (32 + 1) = 825 vertices, then joins neighbours into 24 * 32 * 2 =
// 1536 triangles. The last column repeats the first one's positions so that u can reach 1 at the
// seam instead of jumping back to 0.
void BuildSpherePropMesh(Mesh& mesh)
{
    using namespace meshcontent;
    std::vector<Vector3f> positions, normals;
    std::vector<float> tangents, uv;
    std::vector<ColorRGBA32> colors;
    for (int32_t ring = 0; ring <= kRings; ++ring)
    {
        const float v = float(ring) / float(kRings);
        const float polar = v * kPi;
        for (int32_t segment = 0; segment <= kSegments; ++segment)
        {
            const float u = float(segment) / float(kSegments);
            const float azimuth = u * 2.0f * kPi;
            // Unit length by construction, so scaling it by the radius gives the position. Ring 0
            // is the pole at +y and ring 24 the one at -y; ring 12, segment 0 points along +x.
            const Vector3f normal(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            normals.push_back(normal);
            positions.push_back(normal * kSpherePropRadius);
            // The direction of growing u, which stays unit length even at the poles. The -1 makes
            // cross(normal, tangent) * w point toward growing texture v: for normal +x and tangent
            // +z it gives +y.
            tangents.insert(tangents.end(), {-std::sin(azimuth), 0.0f, std::cos(azimuth), -1.0f});
            uv.insert(uv.end(), {u, 1.0f - v});
            colors.emplace_back(uint8_t(255.0f * u), uint8_t(255.0f * v), 160, 255);
        }
    }
    std::vector<int32_t> triangles;
    for (int32_t ring = 0; ring < kRings; ++ring)
        for (int32_t segment = 0; segment < kSegments; ++segment)
        {
            // A row holds 33 vertices, so b lies directly below a: ring 0, segment 0 gives a = 0,
            // b = 33 and the triangles (0, 1, 33) and (1, 34, 33). At each pole one triangle of
            // every cell collapses, because a whole row shares that point.
            const int32_t a = ring * (kSegments + 1) + segment;
            const int32_t b = a + kSegments + 1;
            triangles.insert(triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    // Counts vertices, not floats: the tangent array holds four floats for each and the UV array
    // two.
    const uint32_t count = uint32_t(positions.size());
    mesh.SetName(kSpherePropName);
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetTangents(tangents.data(), count);
    mesh.SetUVs(0, uv.data(), 2, count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true);
    mesh.RecalculateBounds();
    mesh.SetMeshCompression(kSpherePropCompression);
}

bool AddSphereProp(SceneContent& scene)
{
    Mesh& mesh = ProduceContentObject<Mesh>();
    BuildSpherePropMesh(mesh);
    GameObject& gameObject = scene.CreateGameObject(kSpherePropName, nullptr, kSpherePropPosition);
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(gameObject, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(gameObject, MeshRenderer::kClassID));
    Material* material = FindFirstMaterial();
    // Checked before anything is stored, so a failure here adds neither the mesh nor the object to
    // the scene.
    if (filter == nullptr || renderer == nullptr || material == nullptr)
    {
        ErrorString("The sphere prop could not be made.");
        return false;
    }
    filter->SetSharedMesh(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material->GetInstanceID());
    return scene.AddSharedAsset(mesh) && scene.AddHierarchy(gameObject);
}

Mesh* AddQuadMesh(SceneContent& scene, const char* name, float halfWidth, float halfHeight)
{
    Mesh& mesh = ProduceContentObject<Mesh>();
    mesh.SetName(name);
    // Corners run lower left, upper left, upper right, lower right, and the UVs follow the same
    // order. Both triangles share the diagonal from corner 0 to corner 2.
    const Vector3f positions[4] = {Vector3f(-halfWidth, -halfHeight, 0.0f), Vector3f(-halfWidth, halfHeight, 0.0f),
                                   Vector3f(halfWidth, halfHeight, 0.0f), Vector3f(halfWidth, -halfHeight, 0.0f)};
    const float uv[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    const int32_t triangles[6] = {0, 1, 2, 2, 3, 0};
    mesh.SetVertices(positions, 4);
    mesh.SetUVs(0, uv, 2, 4);
    mesh.SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
    mesh.RecalculateBounds();
    return scene.AddSharedAsset(mesh) ? &mesh : nullptr;
}
