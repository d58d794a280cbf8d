// A source mesh (a track, rail or ramp piece modelled along one axis) bent along the cubic Bézier
// spline of the builder's child nodes, repeated end to end within the 16-bit vertex limit and
// optionally dropped onto the ground below, into a visible and a collision mesh of the builder's
// own; with the node editing the authoring tools call (create, insert, remove, close, open).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
}
namespace VornaEngine
{
class Mesh;
}
class SplineMeshNode;

class SplineMeshBuilder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SplineMeshBuilder, VornaEngine::GameBehaviour)
public:
    // Indices stay 16-bit: the copies of a piece hold at most this many vertices.
    static constexpr int32_t kMaxRepeatedVertices = 65000;
    static constexpr int32_t kGeneratedHideFlags = 61;
    static constexpr int32_t kBuiltLayer = 13;

    void Construct();
    void Awake() { SetUp(); }

    // Curve operations over the nodes' positions and handles.
    static VornaEngine::Vector3 CubicBezier(const VornaEngine::Vector3& p0, const VornaEngine::Vector3& p1, const VornaEngine::Vector3& p2,
                                            const VornaEngine::Vector3& p3, float t);
    static float BezierLength(const VornaEngine::Vector3& p0, const VornaEngine::Vector3& p1, const VornaEngine::Vector3& p2,
                              const VornaEngine::Vector3& p3);
    static float SegmentLength(SplineMeshNode* a, SplineMeshNode* b);
    // The entry of a node array (null for an empty slot).
    static SplineMeshNode* NodeAt(System::Array& nodes, int32_t index);
    // The segment's point at t, moved x along its side and y along its up.
    static VornaEngine::Vector3 PointOnSegment(SplineMeshNode* a, SplineMeshNode* b, float t, float x, float y);

    virtual void RepeatMesh(VornaEngine::Mesh* target, VornaEngine::Mesh* source, int32_t count);
    virtual void RebuildFromSource();
    virtual void DeformAlongSpline(VornaEngine::Mesh* target, VornaEngine::Mesh* source);
    virtual void ConformToGround(VornaEngine::Mesh* target, VornaEngine::Mesh* source, int32_t layer, float rayLength, float offset);
    virtual void ResetNodes();
    virtual void CreateNodes(int32_t count);
    virtual Managed::Ref<SplineMeshNode> InsertNodeNearest(float x, float y, float z);
    virtual Managed::Ref<SplineMeshNode> InsertNodeAtRay(const VornaEngine::Ray& ray);
    virtual Managed::Ref<SplineMeshNode> InsertNodeAfter(int32_t index, float x, float y);
    virtual void RemoveDeadNodes();
    virtual void RemoveNodeAt(int32_t index);
    virtual void CloseLoop();
    virtual void OpenLoop();
    virtual void SetUp();
    virtual void RestoreSourceMeshes();
    virtual void Refresh() { Rebuild(true); }
    virtual void RefreshFromEditor() { Rebuild(true); }
    virtual void Rebuild(bool reassignCollider);

    Managed::Ref<System::Array> nodes;
    bool keepTagAndLayer;
    Managed::Ref<VornaEngine::Mesh> sourceMesh;
    Managed::Ref<VornaEngine::Mesh> generatedMesh;
    Managed::Ref<VornaEngine::Mesh> sourceColliderMesh;
    Managed::Ref<VornaEngine::Mesh> generatedColliderMesh;
    int32_t repeatCount;
    float repeatSpacing;
    bool conformToGround;
    float groundRayLength;
    int32_t groundLayer;
    float groundOffset;
    bool useArcLength;
    bool closedLoop;
    bool closedLoopApplied;
    int32_t lengthAxis;
    VornaEngine::Vector3 repeatAxis;

private:
    Managed::Ref<SplineMeshNode> MakeNode(int32_t number, const VornaEngine::Vector3& localPosition);
    // The repeat, deform and conform steps of one generated mesh.
    void Shape(VornaEngine::Mesh& generated, VornaEngine::Mesh& source);
};
