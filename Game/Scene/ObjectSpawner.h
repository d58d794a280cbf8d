// ObjectSpawner: the scatter brush. A paint tries its count of placements around a raycast hit:
// a working brush object above the surface is offset at random within the scatter reach and
// probes straight down the hit normal; a hit within the slope limit gets a random prefab, leaned
// between the up direction and the surface normal by the tilt, scaled, turned and lifted at
// random, and kept under a container child of the object that was painted.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace System
{
class Array;
}

class ObjectSpawner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ObjectSpawner, VornaEngine::GameBehaviour)
public:
    static constexpr float kProbeLength = 2.5f;

    void Construct();
    void Awake();
    void PaintAt(const VornaEngine::RaycastHit& hit);
    // One placement at the hit itself (no brush, no offset).
    void PlaceAt(const VornaEngine::RaycastHit& hit);
    void AddScale(VornaEngine::GameObject* object);

    // --- Clamping setters ---
    void set_Count(int32_t value);
    void set_Interval(float value);
    void set_Radius(float value);
    void set_ScaleRange(const VornaEngine::Vector4& value);
    int32_t get_Count() const { return count; }
    float get_Interval() const { return interval; }
    float get_Radius() const { return radius; }
    VornaEngine::Vector4 get_ScaleRange() const { return scaleRange; }

    // --- Fields, in declaration order ---
    Managed::Ref<System::Array> prefabs;
    int32_t count;
    float interval;
    float radius;
    float scatter;
    float tilt;
    float maxAngle;
    bool useSlope;
    bool invertLimit;
    bool useCustomUp;
    VornaEngine::Vector3 customUp;
    bool alignToObjectUp;
    VornaEngine::Vector4 scaleRange;
    float lift;
    float turnPercent;
    VornaEngine::Vector3 scaleAdd;
    // Working state.
    Managed::Ref<VornaEngine::GameObject> brush;
    Managed::Ref<VornaEngine::Transform> container;
    Managed::Ref<VornaEngine::GameObject> lastPlaced;
    VornaEngine::RaycastHit probeHit;
    float lastAngle;

private:
    // The container child of the painted object, made when it has none.
    void FindContainer(const VornaEngine::RaycastHit& hit);
    float SurfaceAngle(const VornaEngine::Vector3& normal) const;
    bool Accepts(float angle) const;
    // The placement at the point and normal; false when the copy is no game object.
    bool Place(const VornaEngine::Vector3& point, const VornaEngine::Vector3& normal);
};
