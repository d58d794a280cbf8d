/*
 * Holds a widget's quads while they move from its own space into its panel's batch. After
 * Construct makes the four lists, a widget fills verts, uvs and cols, TransformVertices rewrites
 * transformedVerts from verts, and AppendTo copies the result out, through AppendAnyTo when its
 * inline path does not apply. The transform therefore has to run after the fill and before the
 * append.
 */
#include "UIToolkit/UI/UIGeometryBuffer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"

using VornaEngine::Matrix4x4;
using VornaEngine::Vector3;

void UIGeometryBuffer::Construct()
{
    verts = Managed::New<GrowList<Vector3>>();
    uvs = Managed::New<GrowList<VornaEngine::Vector2>>();
    cols = Managed::New<GrowList<VornaEngine::Color32>>();
    transformedVerts = Managed::New<GrowList<Vector3>>();
}

void UIGeometryBuffer::Clear()
{
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    transformedVerts->Clear();
}

void UIGeometryBuffer::TransformVertices(const Matrix4x4& m, bool generateNormals)
{
    const int32_t count = verts->size;
    // Cleared ahead of the count check, so an emptied buffer also loses the vertices of its
    // previous transform.
    transformedVerts->Clear();
    if (count < 1)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3 p = (*verts)[i];
        transformedVerts->Add(Vector3{m.m00 * p.x + m.m01 * p.y + m.m02 * p.z + m.m03, m.m10 * p.x + m.m11 * p.y + m.m12 * p.z + m.m13,
                                      m.m20 * p.x + m.m21 * p.y + m.m22 * p.z + m.m23});
    }
    if (!generateNormals)
        return;
    // (0, 0, −1) through the 3 × 3 part is just its negated third column, and (1, 0, 0) is its
    // first, so no full multiplication is needed.
    transformedNormal = Vector3{-m.m02, -m.m12, -m.m22}.GetNormalized();
    const Vector3 tangent = Vector3{m.m00, m.m10, m.m20}.GetNormalized();
    transformedTangent = VornaEngine::Vector4{tangent.x, tangent.y, tangent.z, -1.0f};
}

void UIGeometryBuffer::AppendAnyTo(GrowList<Vector3>* v, GrowList<VornaEngine::Vector2>* u, GrowList<VornaEngine::Color32>* c,
                                   GrowList<Vector3>* n, GrowList<VornaEngine::Vector4>* t)
{
    // Tested before the lengths, so a buffer not yet transformed is skipped without logging an
    // error.
    if (!transformedVerts || transformedVerts->size < 1)
        return;
    const int32_t count = transformedVerts->size;
    if (uvs->size != count || cols->size != count)
    {
        VornaEngine::Debug::LogErrorMessage(
            System::String::New("UIGeometryBuffer: texture coordinates or colours do not match the vertices; the widget is left out.").Get());
        return;
    }
    // Raised before the first copy, so a missing target never leaves the other lists partly
    // extended.
    if (v == nullptr || u == nullptr || c == nullptr || (n != nullptr && t == nullptr))
        Managed::Raise<System::NullReferenceException>();
    // With every slot read in range and no list appended to itself, whole runs are copied.
    if (transformedVerts->HoldsSlots(count) && uvs->HoldsSlots(count) && cols->HoldsSlots(count) &&
        v != transformedVerts.Get() && u != uvs.Get() && c != cols.Get())
    {
        v->AddFirstSlotsOf(*transformedVerts, count);
        u->AddFirstSlotsOf(*uvs, count);
        c->AddFirstSlotsOf(*cols, count);
    }
    else
    {
        // count was taken before the loop, so a list appended to itself gains its old length once
        // instead of growing without end.
        for (int32_t i = 0; i < count; ++i)
        {
            v->Add((*transformedVerts)[i]);
            u->Add((*uvs)[i]);
            c->Add((*cols)[i]);
        }
    }
    if (n == nullptr)
        return;
    // All vertices share one normal and tangent; they are repeated to keep n and t parallel to v.
    for (int32_t i = 0; i < count; ++i)
    {
        n->Add(transformedNormal);
        t->Add(transformedTangent);
    }
}

VORNA_CLASS_BEGIN(UIGeometryBuffer, "", "UIGeometryBuffer", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(verts).Public();
    VORNA_FIELD(uvs).Public();
    VORNA_FIELD(cols).Public();
    VORNA_FIELD(transformedVerts).Public();
    VORNA_FIELD(transformedNormal).Public();
    VORNA_FIELD(transformedTangent).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_hasVertices", GetHasVertices);
    VORNA_NAMED_METHOD("get_hasTransformed", GetHasTransformed);
    VORNA_METHOD(Clear);
    VORNA_METHOD(TransformVertices);
    VORNA_METHOD(AppendTo);
VORNA_CLASS_END
