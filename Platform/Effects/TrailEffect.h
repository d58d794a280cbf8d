// TrailEffect: a trail of the effects kit. While emitting it drops a point wherever its object has
// moved far enough since the last one; points live `pointLifetime` seconds and at most
// `maxPoints` are kept (the oldest go first). Every frame the living points become a strip mesh
// of two vertices per point, across the world up axis, drawn by the object's mesh renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

// The kit's assembly, "EffectsKit.dll".
VORNA_DECLARE_ASSEMBLY(GetEffectsKitAssembly)

namespace VornaEngine
{
class Mesh;
}

class TrailEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TrailEffect, VornaEngine::GameBehaviour)
public:
    struct TrailPoint
    {
        VornaEngine::Vector3 position;
        float born;
    };

    void Construct();
    // Adds the mesh filter and renderer the strip needs when the object has none.
    void Awake();
    void LateUpdate();
    // Drops every point and sets the emit flag.
    void ClearAndRestart(bool emitNow);
    int32_t GetPointCount() const { return static_cast<int32_t>(points.size()); }
    const std::vector<TrailPoint>& GetPoints() const { return points; }

    bool emit;
    float pointLifetime;
    int32_t maxPoints;
    float width;
    float minPointDistance;
    Managed::Ref<VornaEngine::Mesh> stripMesh;

private:
    void DropExpired(float now);
    void RebuildStrip();

    std::vector<TrailPoint> points;
};
