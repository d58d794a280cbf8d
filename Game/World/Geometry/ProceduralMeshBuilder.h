// ProceduralMeshBuilder: turns a closed 2D outline (local x/y) into an extruded world piece. The
// front face, an optional back face and side strips, each side point carrying two vertices so
// corners are hard or smooth; the half-thickness follows a start/middle/end profile along x and
// an optional flare towards the base. Rebuild writes a smooth collider mesh (no UVs or normals)
// into the sibling mesh collider and the render mesh (optionally the rough variant, jittered
// with the fixed seed 1, so the same outline always gives the same shape) into the mesh filter;
// BuildBoxColliders covers the outline with a row of layer-13 boxes instead. The component owns
// the meshes it assigns: each replaced one is destroyed at once.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class GameObject;
class Mesh;
}

// One switch the builder carries for its authoring tools (true by default).
class BuilderFlagHolder : public System::Object
{
    VORNA_CLASS(BuilderFlagHolder, System::Object)
public:
    void Construct() { Enabled = true; }
    bool Enabled;
};

class ProceduralMeshBuilder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ProceduralMeshBuilder, VornaEngine::GameBehaviour)
public:
    using PointList = System::Collections::Generic::List<VornaEngine::Vector2>;
    using IndexList = System::Collections::Generic::List<int32_t>;
    static constexpr int32_t kSegmentLayer = 13;

    void Construct();

    void Rebuild();
    Managed::Ref<VornaEngine::Mesh> BuildMesh(bool collider, bool front, bool back, bool sides, bool normals, bool uvs, float depth,
                                              const VornaEngine::Vector2& uvFront, const VornaEngine::Vector2& uvBack,
                                              const VornaEngine::Vector2& uvSide);
    Managed::Ref<VornaEngine::Mesh> BuildRoughMesh(bool front, bool back, bool sides, bool normals, bool uvs, float depth,
                                                   const VornaEngine::Vector2& uvFront, const VornaEngine::Vector2& uvBack,
                                                   const VornaEngine::Vector2& uvSide);
    // The half-thickness at x, bias included; an outline without x extent reads as t = 0.
    float ThicknessAt(float x);
    float BaseFlareAt(float y);
    void UpdateXRange();
    void UpdateMaxY();
    void ApplyPreset();
    void RotatePoints(int32_t first);
    bool HasMesh();
    void SetEditMode(int32_t mode) { EditMode = mode; }
    // Marks the pointer for edit modes 6 (yellow), 3 (blue) and 1 (red); other modes draw nothing.
    void DrawEditGizmo();
    void BuildBoxColliders();
    void AddSegmentCollider(const VornaEngine::Vector2& a, const VornaEngine::Vector2& b);

    // --- Fields, in declaration order ---
    Managed::Ref<PointList> OutlinePoints;
    Managed::Ref<PointList> SparePoints;
    float SmoothingAngle;
    float SpareValueA;
    float SpareValueB;
    bool BuildFront;
    bool BuildBack;
    bool BuildSides;
    float StartThickness;
    float MiddleThickness;
    float StartPercent;
    float MiddlePercent;
    float EndPercent;
    float EndThickness;
    float Depth;
    float MinX;
    float MaxX;
    float MaxY;
    bool UseStripTriangulation;
    bool Rough;
    int32_t Preset;
    float FrontOffset;
    float RoughInset;
    float RoughAmount;
    bool BaseFlare;
    float BaseFlareFactor;
    float ThicknessBias;
    float ColliderExtraThickness;
    VornaEngine::Vector2 FrontUvScale;
    VornaEngine::Vector2 BackUvScale;
    VornaEngine::Vector2 SideUvScale;
    Managed::Ref<BuilderFlagHolder> FlagHolderA;
    Managed::Ref<BuilderFlagHolder> FlagHolderB;
    Managed::Ref<VornaEngine::GameObject> ColliderRoot;
    int32_t EditMode;

private:
    // The front-face triangles of the outline and whether the ear clipper walked it reversed.
    Managed::Ref<IndexList> FrontTriangles(bool& reversed);
    // Front depth (negative z) and back depth of a point, before the −depth shift.
    float FrontZ(const VornaEngine::Vector2& p, float extra);
    float BackZ(const VornaEngine::Vector2& p, float extra);
    // The outward edge normals either side of point k and their normalized sum.
    struct CornerNormals
    {
        VornaEngine::Vector3 before;
        VornaEngine::Vector3 after;
        VornaEngine::Vector3 sum;
    };
    CornerNormals CornerAt(int32_t k);
    // A side ring's two normals at point k: the corner's sum where its edges meet within the
    // smoothing angle (given as its cosine), each edge's own otherwise.
    void AppendCornerNormals(std::vector<VornaEngine::Vector3>& normals, int32_t k, bool reversed, float smoothing);
};
