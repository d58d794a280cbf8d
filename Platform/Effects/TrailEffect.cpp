/*
 * Draws a ribbon behind a moving object from a list of timed world positions. Each LateUpdate may
 * add a point, then drops old ones, then rebuilds the whole mesh from what is left. Awake supplies
 * the mesh and the components that show it. Turning emit off only stops new points, so the
 * existing ribbon still ages away.
 */
#include "Platform/Effects/TrailEffect.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"

VORNA_ASSEMBLY(GetEffectsKitAssembly, "EffectsKit.dll")

using VornaEngine::Vector3;

void TrailEffect::Construct()
{
    emit = true;
    pointLifetime = 1.0f;
    maxPoints = 16;
    width = 0.2f;
    minPointDistance = 0.1f;
}

void TrailEffect::Awake()
{
    Managed::Ref<VornaEngine::GameObject> object = GetGameObject();
    Managed::Ref<VornaEngine::MeshFilter> filter = object->GetComponent<VornaEngine::MeshFilter>();
    if (!VornaEngine::Object::OperatorBool(filter.Get()))
        filter = object->AddComponentOfType<VornaEngine::MeshFilter>();
    if (!VornaEngine::Object::OperatorBool(object->GetComponent<VornaEngine::MeshRenderer>().Get()))
        object->AddComponentOfType<VornaEngine::MeshRenderer>();
    stripMesh = VornaEngine::Mesh::Create();
    stripMesh->MarkDynamic();
    filter->SetSharedMesh(stripMesh.Get());
}

void TrailEffect::ClearAndRestart(bool emitNow)
{
    points.clear();
    emit = emitNow;
    RebuildStrip();
}

void TrailEffect::DropExpired(float now)
{
    size_t expired = 0;
    // Points are appended in time order, so the oldest are in front and the scan can stop at the
    // first one still alive.
    while (expired < points.size() && now - points[expired].born >= pointLifetime)
        ++expired;
    const size_t keep = maxPoints > 0 ? static_cast<size_t>(maxPoints) : 0;
    // The cap also removes from the front: with 20 points, 1 expired and a limit of 16, expired
    // becomes 4. A limit of zero or less keeps none.
    if (points.size() - expired > keep)
        expired = points.size() - keep;
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(expired));
}

void TrailEffect::LateUpdate()
{
    const float now = VornaEngine::Time::GetTime();
    if (emit)
    {
        const Vector3 position = GetTransform()->GetPosition();
        // Spacing is measured from the last stored point, so an object at rest adds none while
        // that point lives.
        if (points.empty() || Vector3::DistanceBetween(points.back().position, position) >= minPointDistance)
            points.push_back(TrailPoint{position, now});
    }
    // Trimming after the append makes the limit cover the new point too.
    DropExpired(now);
    RebuildStrip();
}

void TrailEffect::RebuildStrip()
{
    VornaEngine::Mesh* mesh = stripMesh.Get();
    // ClearAndRestart can come before Awake has made the mesh; the points are then cleared and
    // nothing is built.
    if (!VornaEngine::Object::OperatorBool(mesh))
        return;
    mesh->Clear();
    const int32_t count = GetPointCount();
    // One point spans no segment, so the mesh stays empty after the Clear above.
    if (count < 2)
        return;
    VornaEngine::Transform& own = *GetTransform();
    Managed::Ref<System::Array> vertices = System::Array::NewOf<Vector3>(2 * count);
    const Vector3 half{0.0f, 0.5f * width, 0.0f};
    for (int32_t i = 0; i < count; ++i)
    {
        // Points are kept in world space but the mesh is in the object's local space; converting
        // them anew every frame keeps the ribbon in place while the object moves on. The width
        // runs along world y, 0.1 to each side at the default 0.2.
        vertices->At<Vector3>(2 * i) = own.InverseTransformPoint(points[static_cast<size_t>(i)].position - half);
        vertices->At<Vector3>(2 * i + 1) = own.InverseTransformPoint(points[static_cast<size_t>(i)].position + half);
    }
    Managed::Ref<System::Array> triangles = System::Array::NewOf<int32_t>(6 * (count - 1));
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        // Point i owns vertices 2i (lower) and 2i + 1 (upper). Segment 0 gives triangles 0, 1, 2
        // and 1, 3, 2, both wound the same way so that they face the same side.
        const int32_t corners[] = {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2};
        for (int32_t k = 0; k < 6; ++k)
            triangles->At<int32_t>(6 * i + k) = corners[k];
    }
    // Vertices go in first because the triangle indices refer to them.
    mesh->SetVertices(vertices.Get());
    mesh->SetTriangles(triangles.Get());
}

VORNA_CLASS_BEGIN(TrailEffect, "EffectsKit", "TrailEffect", GetEffectsKitAssembly, Managed::kClassPublic)
    VORNA_FIELD(emit).Public();
    VORNA_FIELD(pointLifetime).Public();
    VORNA_FIELD(maxPoints).Public();
    VORNA_FIELD(width).Public();
    VORNA_FIELD(minPointDistance).Public();
    VORNA_FIELD(stripMesh);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(ClearAndRestart);
    VORNA_METHOD(GetPointCount);
VORNA_CLASS_END
