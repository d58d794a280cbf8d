/*
 * Extrudes a 2D outline into a mesh with a front face, a back face and side walls, and can line
 * the same outline with box colliders. Rebuild is the main path: it refreshes the outline's
 * extents, which the thickness and flare functions read, then builds a collider mesh and a render
 * mesh and swaps them into the components. Both builders append front, back and side rings in that
 * order, and positions, texture coordinates and normals must all keep it because they are matched
 * by index. BuildBoxColliders is a separate path that does not use the meshes.
 */
#include "Game/World/Geometry/ProceduralMeshBuilder.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/World/Geometry/EarClipTriangulator.h"
#include "Game/World/Geometry/StripTriangulator.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::BoxCollider;
using VornaEngine::GameObject;
using VornaEngine::Mesh;
using VornaEngine::MeshCollider;
using VornaEngine::MeshFilter;
using VornaEngine::Quaternion;
using VornaEngine::Random;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using Managed::Ref;

namespace
{
// What one build collects before it becomes a mesh.
struct BuilderMeshData
{
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Vector3> normals;
    std::vector<int32_t> frontFace;
    std::vector<int32_t> backAndSides;
};

template<class T>
Ref<System::Array> BuilderArrayOf(const std::vector<T>& values)
{
    Ref<System::Array> array = System::Array::NewOf<T>(int64_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->At<T>(int32_t(i)) = values[i];
    return array;
}

float BuilderClamp01(float u)
{
    // NaN (an empty ramp span hit exactly) counts as 0 like any value below the range.
    return u > 0.0f ? (u < 1.0f ? u : 1.0f) : 0.0f;
}

float BuilderLerp(float a, float b, float u)
{
    return a + (b - a) * BuilderClamp01(u);
}

float BuilderSmooth(float u)
{
    // Smoothstep: 0.25 gives 0.15625, and the slope is zero at 0 and 1, so a ramp built on it
    // leaves and reaches its levels without a kink.
    return u * u * (3.0f - 2.0f * u);
}

Vector3 BuilderEdgeNormal(const Vector2& edge)
{
    return Vector3::NormalizeVector(Vector3{edge.y, -edge.x, 0.0f});
}

// The quad from the previous point's second copies to point j's first copies between two side
// rings starting at ringA and ringB.
void AppendBuilderQuad(std::vector<int32_t>& indices, int32_t ringA, int32_t ringB, int32_t previous, int32_t j, bool reversed)
{
    // Each outline point has two copies per ring: the first ends the edge before it, the second
    // starts the edge after it. For n = 4 and rings at 8 and 16, the closing quad with previous 3
    // and j 0 uses vertices 15, 23, 8 and 16.
    const int32_t a = ringA + 2 * previous + 1;
    const int32_t b = ringB + 2 * previous + 1;
    const int32_t c = ringA + 2 * j;
    const int32_t e = ringB + 2 * j;
    if (reversed)
        indices.insert(indices.end(), {a, c, b, c, e, b});
    else
        indices.insert(indices.end(), {a, b, c, c, b, e});
}

Ref<Mesh> BuilderMeshFrom(const BuilderMeshData& data)
{
    Ref<Mesh> mesh = Mesh::Create();
    // Sub-mesh 1 holds the front face alone and sub-mesh 0 the back and sides, so the two groups
    // can take different materials. Both exist even when one has no triangles.
    mesh->SetSubMeshCount(2);
    mesh->SetVertices(BuilderArrayOf(data.positions).Get());
    if (!data.uvs.empty())
        mesh->SetUV(BuilderArrayOf(data.uvs).Get());
    mesh->SetTrianglesOf(BuilderArrayOf(data.frontFace).Get(), 1);
    mesh->SetTrianglesOf(BuilderArrayOf(data.backAndSides).Get(), 0);
    if (!data.normals.empty())
        mesh->SetNormals(BuilderArrayOf(data.normals).Get());
    return mesh;
}
}

void ProceduralMeshBuilder::Construct()
{
    OutlinePoints = Managed::New<PointList>();
    SparePoints = Managed::New<PointList>();
    SparePoints->Reserve(10);
    SmoothingAngle = 35.0f;
    SpareValueA = 0.2f;
    SpareValueB = 0.7f;
    BuildFront = true;
    BuildBack = false;
    BuildSides = true;
    StartThickness = 2.0f;
    // Zero switches the middle level off; ThicknessAt then uses only the start and end levels.
    MiddleThickness = 0.0f;
    StartPercent = 0.0f;
    MiddlePercent = 50.0f;
    EndPercent = 100.0f;
    EndThickness = 2.0f;
    Depth = 0.0f;
    MinX = MaxX = MaxY = 0.0f;
    UseStripTriangulation = false;
    Rough = false;
    Preset = 0;
    FrontOffset = 0.3f;
    RoughInset = 1.0f;
    RoughAmount = 1.0f;
    BaseFlare = false;
    BaseFlareFactor = 0.3f;
    ThicknessBias = 0.0f;
    ColliderExtraThickness = 0.0f;
    FrontUvScale = BackUvScale = SideUvScale = Vector2{0.25f, 0.25f};
    FlagHolderA = Managed::New<BuilderFlagHolder>();
    FlagHolderA->Construct();
    FlagHolderB = Managed::New<BuilderFlagHolder>();
    FlagHolderB->Construct();
    EditMode = 0;
}

void ProceduralMeshBuilder::Rebuild()
{
    // ThicknessAt and BaseFlareAt read MinX, MaxX and MaxY, so these must be current before either
    // mesh is built. Both updates start from point 0, so the outline must not be empty.
    UpdateXRange();
    UpdateMaxY();
    const Vector2 unit{1.0f, 1.0f};
    Ref<MeshCollider> collider = GetComponent<MeshCollider>();
    Ref<Mesh> previous = collider->GetSharedMesh();
    // Every build creates a new mesh, so the one being replaced is destroyed here instead of being
    // left behind.
    if (VornaEngine::Object::OperatorBool(previous.Get()))
        VornaEngine::Object::DestroyImmediateDefault(previous.Get());
    // The collider shape ignores Rough and carries neither texture coordinates nor normals, which
    // leaves the unit scales without effect. ColliderExtraThickness applies to this mesh alone.
    collider->SetSharedMesh(BuildMesh(true, BuildFront, BuildBack, BuildSides, true, true, Depth, unit, unit, unit).Get());
    Ref<Mesh> render = Rough ? BuildRoughMesh(BuildFront, BuildBack, BuildSides, true, true, Depth, FrontUvScale, BackUvScale, SideUvScale)
                             : BuildMesh(false, BuildFront, BuildBack, BuildSides, true, true, Depth, FrontUvScale, BackUvScale, SideUvScale);
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    previous = filter->GetSharedMesh();
    if (VornaEngine::Object::OperatorBool(previous.Get()))
        VornaEngine::Object::DestroyImmediateDefault(previous.Get());
    filter->SetSharedMesh(render.Get());
}

float ProceduralMeshBuilder::ThicknessAt(float x)
{
    const float range = MaxX - MinX;
    const float t = range != 0.0f ? (x - MinX) / range : 0.0f;
    const float s = StartPercent / 100.0f;
    const float m = MiddlePercent / 100.0f;
    const float e = EndPercent / 100.0f;
    float thickness;
    // The flat ends are tested first, so the ramps see only t between s and e. With levels 2, 4
    // and 2 at 0, 50 and 100 percent, t = 0.25 gives a ramp parameter of 0.5 and a thickness of 3,
    // before the bias.
    if (t < s)
        thickness = StartThickness;
    else if (t > e)
        thickness = EndThickness;
    else if (t < m && MiddleThickness != 0.0f)
        thickness = BuilderLerp(StartThickness, MiddleThickness, BuilderSmooth((t - s) / (m - s)));
    else if (MiddleThickness != 0.0f)
        thickness = BuilderLerp(MiddleThickness, EndThickness, BuilderSmooth((t - m) / (e - m)));
    else
        // The ramp parameter of the stored levels: (e − s)/t, not (t − s)/(e − s).
        thickness = BuilderLerp(StartThickness, EndThickness, BuilderSmooth((e - s) / t));
    return thickness + ThicknessBias;
}

float ProceduralMeshBuilder::BaseFlareAt(float y)
{
    if (!BaseFlare)
        return 0.0f;
    // The flare grows with the square of the distance below MaxY: at 10 below with factor 0.3, v
    // is 3 and the flare 9 * 0.125 = 1.125. The lower bound matters because squaring would turn a
    // negative v into a flare.
    const float v = std::max(0.0f, (MaxY - y) * BaseFlareFactor);
    return v * v * 0.125f;
}

void ProceduralMeshBuilder::UpdateXRange()
{
    MinX = MaxX = (*OutlinePoints)[0].x;
    for (const Vector2& point : *OutlinePoints)
    {
        if (point.x < MinX)
            MinX = point.x;
        if (point.x > MaxX)
            MaxX = point.x;
    }
}

void ProceduralMeshBuilder::UpdateMaxY()
{
    MaxY = (*OutlinePoints)[0].y;
    for (const Vector2& point : *OutlinePoints)
        if (point.y > MaxY)
            MaxY = point.y;
}

void ProceduralMeshBuilder::ApplyPreset()
{
    struct BuilderPreset
    {
        float frontOffset;
        float roughInset;
        float roughAmount;
    };
    static const BuilderPreset kPresets[] = {{0.2f, 0.2f, 0.1f}, {0.2f, 0.3f, 1.0f}, {0.2f, 0.5f, 0.2f},
                                             {0.3f, 0.5f, 1.0f}, {0.4f, 0.75f, 0.2f}, {0.5f, 0.75f, 2.0f}};
    // Values outside 1 to 6 keep the current settings. Preset 4 reads row 3 and sets 0.3, 0.5 and
    // 1.0; the meshes change only at the next rebuild.
    if (Preset < 1 || Preset > 6)
        return;
    const BuilderPreset& preset = kPresets[Preset - 1];
    FrontOffset = preset.frontOffset;
    RoughInset = preset.roughInset;
    RoughAmount = preset.roughAmount;
}

// Makes point first the new start while keeping the cyclic order, so shape and winding stay: A, B,
// C, D with first = 2 becomes C, D, A, B. What moves is the point where the side texture's running
// length starts. first must lie between 0 and the count.
void ProceduralMeshBuilder::RotatePoints(int32_t first)
{
    Ref<PointList> rotated = Managed::New<PointList>();
    const int32_t n = OutlinePoints->GetCount();
    for (int32_t i = first; i < n; ++i)
        rotated->Add((*OutlinePoints)[i]);
    for (int32_t i = 0; i < first; ++i)
        rotated->Add((*OutlinePoints)[i]);
    OutlinePoints = rotated;
}

bool ProceduralMeshBuilder::HasMesh()
{
    return VornaEngine::Object::OperatorBool(GetComponent<MeshFilter>()->GetSharedMesh().Get());
}

Ref<ProceduralMeshBuilder::IndexList> ProceduralMeshBuilder::FrontTriangles(bool& reversed)
{
    // The strip path never sets the flag, so its side walls keep the default winding and normals.
    reversed = false;
    if (UseStripTriangulation)
        return StripTriangulator::Triangulate(OutlinePoints.Get());
    Ref<IndexList> triangles = Managed::New<IndexList>();
    // A polygon it cannot finish leaves the triangles found so far; the build goes on with them.
    EarClipTriangulator::Triangulate(OutlinePoints.Get(), triangles.Get(), reversed);
    return triangles;
}

// The front lies towards negative z, and only it gets FrontOffset. With the default settings it
// sits at -(2 + 0.3) = -2.3 while the back sits at 2, both before the depth is subtracted.
float ProceduralMeshBuilder::FrontZ(const Vector2& p, float extra)
{
    return -(ThicknessAt(p.x) + extra + FrontOffset + BaseFlareAt(p.y));
}

float ProceduralMeshBuilder::BackZ(const Vector2& p, float extra)
{
    return ThicknessAt(p.x) + extra + BaseFlareAt(p.y);
}

ProceduralMeshBuilder::CornerNormals ProceduralMeshBuilder::CornerAt(int32_t k)
{
    const int32_t n = OutlinePoints->GetCount();
    const Vector2 p = (*OutlinePoints)[k];
    const Vector2 previous = (*OutlinePoints)[k == 0 ? n - 1 : k - 1];
    const Vector2 next = (*OutlinePoints)[k == n - 1 ? 0 : k + 1];
    CornerNormals corner;
    // Both edges are taken against the direction of travel, so for a clockwise outline the normals
    // point outward. At corner (0, 0) of the square (0, 0), (0, 1), (1, 1), (1, 0), before is (0,
    // -1, 0) and after is (-1, 0, 0).
    corner.before = BuilderEdgeNormal(Vector2::NormalizeVector(previous - p));
    corner.after = BuilderEdgeNormal(Vector2::NormalizeVector(p - next));
    corner.sum = Vector3::NormalizeVector(corner.before + corner.after);
    return corner;
}

void ProceduralMeshBuilder::AppendCornerNormals(std::vector<Vector3>& normals, int32_t k, bool reversed, float smoothing)
{
    CornerNormals corner = CornerAt(k);
    if (reversed)
        corner = {-corner.before, -corner.after, -corner.sum};
    // smoothing is a cosine, so a greater dot product means a flatter corner. At the default 35
    // degrees the limit is about 0.819: a square's corner gives 0 and stays sharp, while a turn of
    // 15 degrees gives 0.966 and shares one normal.
    const bool smooth = Vector3::Dot(corner.before, corner.after) > smoothing;
    normals.push_back(smooth ? corner.sum : corner.before);
    normals.push_back(smooth ? corner.sum : corner.after);
}

namespace
{
// The per-build values both mesh builders share: the outline, its running lengths and the
// reversed flag of its front triangulation.
struct BuilderOutline
{
    std::vector<Vector2> points;
    // Distance along the outline from point 0 to each point; perimeter adds the closing edge. A
    // unit square gives 0, 1, 2, 3 and a perimeter of 4.
    std::vector<float> runningLength;
    float perimeter = 0.0f;
};

BuilderOutline BuilderOutlineOf(System::Collections::Generic::List<Vector2>& list)
{
    BuilderOutline outline;
    outline.points.assign(list.begin(), list.end());
    const size_t n = outline.points.size();
    outline.runningLength.resize(n, 0.0f);
    for (size_t k = 1; k < n; ++k)
        outline.runningLength[k] = outline.runningLength[k - 1] + (outline.points[k] - outline.points[k - 1]).GetMagnitude();
    outline.perimeter = n == 0 ? 0.0f : outline.runningLength[n - 1] + (outline.points[0] - outline.points[n - 1]).GetMagnitude();
    return outline;
}

// The v coordinate of point k's first or second copy on a side ring.
float BuilderSideV(const BuilderOutline& outline, size_t k, bool firstCopy, float scale)
{
    // Point 0's first copy ends the closing edge, so it takes the full perimeter; with 0 the
    // texture would run back over the whole outline on that last quad. For a unit square at scale
    // 0.25 the quad goes from 0.075 to 0.1.
    const float length = firstCopy && k == 0 ? outline.perimeter : outline.runningLength[k];
    return scale * length / 10.0f;
}

// Point k's two copies on a side ring: the same u, each copy's own v.
void AppendBuilderSideUvs(BuilderMeshData& data, const BuilderOutline& outline, size_t k, float u, float vScale)
{
    data.uvs.push_back(Vector2{u, BuilderSideV(outline, k, true, vScale)});
    data.uvs.push_back(Vector2{u, BuilderSideV(outline, k, false, vScale)});
}

void AppendBuilderFaceUvs(BuilderMeshData& data, const BuilderOutline& outline, bool front, bool back, const Vector2& uvFront,
                          const Vector2& uvBack)
{
    if (front)
        for (const Vector2& p : outline.points)
            data.uvs.push_back(Vector2{uvFront.x * p.x, uvFront.y * p.y});
    if (back)
        // The point turned by −90° about z is (y, −x).
        for (const Vector2& p : outline.points)
            data.uvs.push_back(Vector2{uvBack.y * -p.x, uvBack.x * p.y});
}

// The side quads of every point j, band after band for each j: each band joins the ring at its
// start to the ring 2n further on.
void AppendBuilderSideQuads(std::vector<int32_t>& indices, std::initializer_list<int32_t> bandStarts, int32_t n, bool reversed)
{
    // Point 0 is joined to point n - 1, which closes the wall. A ring holds 2n vertices, so start
    // + 2 * n is the ring after it.
    for (int32_t j = 0; j < n; ++j)
        for (int32_t start : bandStarts)
            AppendBuilderQuad(indices, start, start + 2 * n, j == 0 ? n - 1 : j - 1, j, reversed);
}

// The front face takes the outline's triangles as they are; the back face, whose points start at
// o, takes them in reverse winding.
void AppendBuilderFaceTriangles(BuilderMeshData& data, ProceduralMeshBuilder::IndexList& triangles, int32_t o, bool front, bool back)
{
    if (front)
        data.frontFace.assign(triangles.begin(), triangles.end());
    // Swapping the first and last corner turns the face round: with o = 4 the triangle 0, 1, 2
    // becomes 6, 5, 4. The loop bound drops an incomplete last triple.
    if (back)
        for (int32_t t = 0; t + 2 < triangles.GetCount(); t += 3)
            data.backAndSides.insert(data.backAndSides.end(), {o + triangles[t + 2], o + triangles[t + 1], o + triangles[t]});
}

void AppendBuilderFaceNormals(BuilderMeshData& data, size_t n, bool front, bool back)
{
    if (front)
        data.normals.insert(data.normals.end(), n, Vector3{0.0f, 0.0f, -1.0f});
    if (back)
        data.normals.insert(data.normals.end(), n, Vector3{0.0f, 0.0f, 1.0f});
}
}

Ref<Mesh> ProceduralMeshBuilder::BuildMesh(bool collider, bool front, bool back, bool sides, bool normals, bool uvs, float depth,
                                           const Vector2& uvFront, const Vector2& uvBack, const Vector2& uvSide)
{
    BuilderMeshData data;
    const int32_t n = OutlinePoints->GetCount();
    // Fewer than two points give an empty mesh, not null.
    if (n < 2)
        return BuilderMeshFrom(data);
    const BuilderOutline outline = BuilderOutlineOf(*OutlinePoints);
    const float extra = collider ? ColliderExtraThickness : 0.0f;
    auto at = [&](const Vector2& p, float z) { return Vector3{p.x, p.y, z - depth}; };

    if (front)
        for (const Vector2& p : outline.points)
            data.positions.push_back(at(p, FrontZ(p, extra)));
    // o is n with a front face and 0 without. With n = 4 and all parts on, the front takes
    // vertices 0 to 3, the back 4 to 7 and the two side rings 8 to 15 and 16 to 23.
    const int32_t o = int32_t(data.positions.size());
    if (back)
        for (const Vector2& p : outline.points)
            data.positions.push_back(at(p, BackZ(p, extra)));
    const int32_t s = int32_t(data.positions.size());
    if (sides)
    {
        // The sides get their own vertices, two per point and ring, so their normals and texture
        // coordinates can differ from the faces' and between adjoining edges.
        for (const Vector2& p : outline.points)
            data.positions.insert(data.positions.end(), 2, at(p, FrontZ(p, extra)));
        for (const Vector2& p : outline.points)
            data.positions.insert(data.positions.end(), 2, at(p, BackZ(p, extra)));
    }

    if (uvs && !collider)
    {
        AppendBuilderFaceUvs(data, outline, front, back, uvFront, uvBack);
        if (sides)
            for (float sign : {1.0f, -1.0f})
                for (size_t k = 0; k < outline.points.size(); ++k)
                {
                    const Vector2& p = outline.points[k];
                    // The two rings lie on either side of u = 0.5, so a thicker wall spans more
                    // texture. Thickness 2 at scale 0.25 gives 0.55 and 0.45; FrontOffset has no
                    // part in it.
                    const float u = 0.5f + sign * uvSide.x * (ThicknessAt(p.x) + BaseFlareAt(p.y)) / 10.0f;
                    AppendBuilderSideUvs(data, outline, k, u, uvSide.y);
                }
    }

    bool reversed = false;
    // The triangulation runs even when neither face is wanted, because the side quads and normals
    // need its reversed flag.
    Ref<IndexList> triangles = FrontTriangles(reversed);
    AppendBuilderFaceTriangles(data, *triangles, o, front, back);
    if (sides)
        AppendBuilderSideQuads(data.backAndSides, {s}, n, reversed);

    if (normals && !collider)
    {
        AppendBuilderFaceNormals(data, size_t(n), front, back);
        if (sides)
        {
            const float smoothing = std::cos(SmoothingAngle * 0.017453292f);
            for (int ring = 0; ring < 2; ++ring)
                for (int32_t k = 0; k < n; ++k)
                    AppendCornerNormals(data.normals, k, reversed, smoothing);
        }
    }
    Ref<Mesh> mesh = BuilderMeshFrom(data);
    mesh->RecalculateBounds();
    return mesh;
}

Ref<Mesh> ProceduralMeshBuilder::BuildRoughMesh(bool front, bool back, bool sides, bool normals, bool uvs, float depth,
                                                const Vector2& uvFront, const Vector2& uvBack, const Vector2& uvSide)
{
    BuilderMeshData data;
    const int32_t n = OutlinePoints->GetCount();
    if (n < 2)
        return BuilderMeshFrom(data);
    const BuilderOutline outline = BuilderOutlineOf(*OutlinePoints);
    auto at = [&](const Vector2& p, float z) { return Vector3{p.x, p.y, z - depth}; };
    // Every pass starts the generator at seed 1, so each sees the same draw for the same point.
    auto draws = [&](float upper) {
        Random::InitState(1);
        std::vector<float> values;
        for (int32_t k = 0; k < n; ++k)
            values.push_back(Random::Range(0.0f, upper));
        return values;
    };
    auto roughFront = [&](int32_t k, float r) {
        const Vector2& p = outline.points[size_t(k)];
        const Vector3 a = CornerAt(k).sum;
        // The shift is RoughInset / (2 * (r + 1)) against the corner's bisector: with RoughInset
        // 1, r = 0 moves the point by 0.5 and r = 1 by 0.25. A RoughInset of 0 makes the divisor
        // infinite and the shift zero.
        const float inset = (r + 1.0f) * (2.0f / RoughInset);
        const Vector2 moved{p.x - a.x / inset, p.y - a.y / inset};
        return at(moved, -(ThicknessAt(p.x) + FrontOffset + r / 10.0f + BaseFlareAt(p.y)));
    };

    if (front)
    {
        const std::vector<float> r = draws(RoughAmount);
        for (int32_t k = 0; k < n; ++k)
            data.positions.push_back(roughFront(k, r[size_t(k)]));
    }
    const int32_t o = int32_t(data.positions.size());
    if (back)
        for (const Vector2& p : outline.points)
            data.positions.push_back(at(p, ThicknessAt(p.x) + BaseFlareAt(p.y)));
    const int32_t s = int32_t(data.positions.size());
    if (sides)
    {
        // The same seed and limit repeat the front face's draws, so ring 0 falls exactly on that
        // face's edge and leaves no gap.
        std::vector<float> r = draws(RoughAmount);
        for (int32_t k = 0; k < n; ++k)
            data.positions.insert(data.positions.end(), 2, roughFront(k, r[size_t(k)]));
        // Rings 1 and 2 share their positions: ring 1 ends the bevel that starts at ring 0, and
        // ring 2 starts the wall that runs to ring 3. Doubling them gives bevel and wall separate
        // normals and texture coordinates.
        for (int ring = 1; ring <= 3; ++ring)
        {
            r = draws(RoughAmount);
            const float sign = ring == 3 ? 1.0f : -1.0f;
            for (int32_t k = 0; k < n; ++k)
            {
                const Vector2& p = outline.points[size_t(k)];
                data.positions.insert(data.positions.end(), 2, at(p, sign * (r[size_t(k)] / 10.0f + ThicknessAt(p.x) + BaseFlareAt(p.y))));
            }
        }
    }

    if (uvs)
    {
        AppendBuilderFaceUvs(data, outline, front, back, uvFront, uvBack);
        if (sides)
            for (int ring = 0; ring < 4; ++ring)
            {
                // The smaller limit stands in for the r / 10 used in the positions, and reseeding
                // keeps the draws in step with them. Rings 0 and 1 never read r, so it stays empty
                // for them.
                const std::vector<float> r = ring >= 2 ? draws(RoughAmount / 10.0f) : std::vector<float>();
                for (size_t k = 0; k < outline.points.size(); ++k)
                {
                    const Vector2& p = outline.points[k];
                    float u = ring == 0 ? uvSide.x * 0.02f : 0.0f;
                    if (ring >= 2)
                        u = 0.5f + (ring == 2 ? 1.0f : -1.0f) * uvSide.x * (r[k] + BaseFlareAt(p.y) + ThicknessAt(p.x)) / 10.0f;
                    AppendBuilderSideUvs(data, outline, k, u, uvSide.y);
                }
            }
    }

    bool reversed = false;
    Ref<IndexList> triangles = FrontTriangles(reversed);
    AppendBuilderFaceTriangles(data, *triangles, o, front, back);
    // Two bands, ring 0 to 1 and ring 2 to 3. No band joins rings 1 and 2, which coincide.
    if (sides)
        AppendBuilderSideQuads(data.backAndSides, {s, s + 4 * n}, n, reversed);

    if (normals)
    {
        AppendBuilderFaceNormals(data, size_t(n), front, back);
        if (sides)
        {
            const float smoothing = std::cos(SmoothingAngle * 0.017453292f);
            for (int ring = 0; ring < 4; ++ring)
                for (int32_t k = 0; k < n; ++k)
                {
                    if (ring >= 2)
                    {
                        AppendCornerNormals(data.normals, k, reversed, smoothing);
                        continue;
                    }
                    // The bevel's normal leans towards the front: a corner normal of (1, 0, 0)
                    // becomes about (0.894, 0, -0.447). Both copies of a point share it, so
                    // SmoothingAngle affects only the wall rings.
                    Vector3 bevel = Vector3::NormalizeVector(CornerAt(k).sum + Vector3{0.0f, 0.0f, -0.5f});
                    if (reversed)
                        bevel = -bevel;
                    data.normals.insert(data.normals.end(), 2, bevel);
                }
        }
    }
    Ref<Mesh> mesh = BuilderMeshFrom(data);
    mesh->Optimize();
    mesh->RecalculateBounds();
    return mesh;
}

void ProceduralMeshBuilder::BuildBoxColliders()
{
    // Only this builder's own container is replaced: a scene-wide search by name would take
    // another builder's boxes.
    Ref<System::String> rootName = System::String::New(GameNames::World::kSegmentColliderRoot);
    Ref<Transform> own = GetTransform();
    // Counting down keeps the remaining indices valid if a child leaves the list. The loop runs
    // before the new container is attached, so it cannot match that one.
    for (int32_t i = own->GetChildCount(); i-- > 0;)
    {
        Ref<GameObject> child = own->GetChild(i)->GetGameObject();
        if (System::String::ToUTF8(child->GetName().Get()) == GameNames::World::kSegmentColliderRoot)
            VornaEngine::Object::DestroyWithoutDelay(child.Get());
    }
    Ref<GameObject> root = Managed::New<GameObject>();
    root->ConstructNamed(rootName.Get());
    // AddSegmentCollider parents its boxes to ColliderRoot, so this must be set before the first
    // call.
    ColliderRoot = root;
    root->GetTransform()->SetParentWithDefaults(own.Get());
    const int32_t n = OutlinePoints->GetCount();
    if (n < 2)
        return;
    for (int32_t i = 0; i + 1 < n; ++i)
        AddSegmentCollider((*OutlinePoints)[i], (*OutlinePoints)[i + 1]);
    AddSegmentCollider((*OutlinePoints)[n - 1], (*OutlinePoints)[0]);
}

void ProceduralMeshBuilder::AddSegmentCollider(const Vector2& a, const Vector2& b)
{
    Ref<Transform> own = GetTransform();
    const Vector3 along = Vector2::ToVector3(b - a);
    // The sign comes from the x direction, as a positive turn about z takes +y towards -x. With
    // the up axis along +y, a segment running along +x gets -90 and one along -x gets +90.
    float angle = Vector3::AngleBetween(along, own->GetUpAxis());
    if (!(Vector3::Dot(along, Vector3{-1.0f, 0.0f, 0.0f}) > 0.0f))
        angle = -angle;
    const float length = (b - a).GetMagnitude();
    const Vector3 origin = own->GetPosition();
    const Vector3 centre{(a.x + b.x) * 0.5f + origin.x, (a.y + b.y) * 0.5f + origin.y, origin.z - Depth};

    Ref<GameObject> segment = Managed::New<GameObject>();
    segment->ConstructNamed(System::String::New(GameNames::World::kSegmentCollider).Get());
    Ref<BoxCollider> box = segment->AddComponentOfType<BoxCollider>();
    Ref<Transform> transform = segment->GetTransform();
    transform->SetPosition(centre);
    transform->SetRotation(Quaternion::EulerFromAngles(0.0f, 0.0f, angle));
    transform->SetParentWithDefaults(ColliderRoot->GetTransform().Get());
    const Vector3 size{0.5f, length, StartThickness};
    box->SetSize(size);
    // Half the width as offset puts one long face on the segment and the body to the right of the
    // way from a to b, which is the inner side of a clockwise outline. In local z the box reaches
    // from 0 to StartThickness.
    box->SetCenter(Vector3{0.25f, 0.0f, size.z * 0.5f});
    segment->SetLayer(kSegmentLayer);
}

VORNA_CLASS_BEGIN(BuilderFlagHolder, "", "BuilderFlagHolder", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(Enabled).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ProceduralMeshBuilder, "", "ProceduralMeshBuilder", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Mesh/Polygon");
    // Rebuild and HasMesh use the filter, and Rebuild the collider, without a null check, so these
    // components must be present.
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.MeshFilter", "VornaEngine.MeshCollider", "VornaEngine.MeshRenderer");
    VORNA_FIELD(OutlinePoints).Public();
    VORNA_FIELD(SparePoints).Public();
    VORNA_FIELD(SmoothingAngle).Public();
    VORNA_FIELD(SpareValueA).Public();
    VORNA_FIELD(SpareValueB).Public();
    VORNA_FIELD(BuildFront).Public();
    VORNA_FIELD(BuildBack).Public();
    VORNA_FIELD(BuildSides).Public();
    VORNA_FIELD(StartThickness).Public();
    VORNA_FIELD(MiddleThickness).Public();
    VORNA_FIELD(StartPercent).Public();
    VORNA_FIELD(MiddlePercent).Public();
    VORNA_FIELD(EndPercent).Public();
    VORNA_FIELD(EndThickness).Public();
    VORNA_FIELD(Depth).Public();
    VORNA_FIELD(MinX).Public();
    VORNA_FIELD(MaxX).Public();
    VORNA_FIELD(MaxY).Public();
    VORNA_FIELD(UseStripTriangulation).Public();
    VORNA_FIELD(Rough).Public();
    VORNA_FIELD(Preset).Public();
    VORNA_FIELD(FrontOffset).Public();
    VORNA_FIELD(RoughInset).Public();
    VORNA_FIELD(RoughAmount).Public();
    VORNA_FIELD(BaseFlare).Public();
    VORNA_FIELD(BaseFlareFactor).Public();
    VORNA_FIELD(ThicknessBias).Public();
    VORNA_FIELD(ColliderExtraThickness).Public();
    VORNA_FIELD(FrontUvScale).Public();
    VORNA_FIELD(BackUvScale).Public();
    VORNA_FIELD(SideUvScale).Public();
    VORNA_FIELD(FlagHolderA).Public();
    VORNA_FIELD(FlagHolderB).Public();
    VORNA_FIELD(ColliderRoot).Public();
    VORNA_FIELD(EditMode).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Rebuild);
    VORNA_METHOD(ThicknessAt);
    VORNA_METHOD(BaseFlareAt);
    VORNA_METHOD(UpdateXRange);
    VORNA_METHOD(UpdateMaxY);
    VORNA_METHOD(ApplyPreset);
    VORNA_METHOD(RotatePoints);
    VORNA_METHOD(HasMesh);
    VORNA_METHOD(SetEditMode);
    VORNA_METHOD(DrawEditGizmo);
    VORNA_METHOD(BuildBoxColliders);
    VORNA_METHOD(AddSegmentCollider);
VORNA_CLASS_END
