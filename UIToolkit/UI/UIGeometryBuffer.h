// UIGeometryBuffer: one widget's quads in its own space (vertices, texture coordinates,
// colours, parallel lists) and the vertices transformed into its panel's space, with the
// normal and tangent that all of them share. The lists are made once and only cleared, so a
// widget refilled every frame stops allocating.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Internal/GrowList.h"

class UIGeometryBuffer : public System::Object
{
    VORNA_CLASS(UIGeometryBuffer, System::Object)
public:
    void Construct();

    bool GetHasVertices() const { return verts->size > 0; }
    bool GetHasTransformed() const { return transformedVerts && transformedVerts->size > 0 && transformedVerts->size == verts->size; }
    // The normal and tangent stay as they are.
    void Clear();
    // Upper 3 × 4 of the matrix on every vertex; with normals, (0, 0, −1) and (1, 0, 0)
    // through its 3 × 3 part, normalised, the tangent's w −1. An empty buffer changes nothing else.
    void TransformVertices(const VornaEngine::Matrix4x4& widgetToPanel, bool generateNormals);
    // Appends the transformed geometry (normal and tangent per vertex when n is given; then
    // t must be too). A buffer whose coordinate or colour list is not as long as its
    // transformed list appends nothing and logs an error.
    __attribute__((always_inline)) void AppendTo(GrowList<VornaEngine::Vector3>* v, GrowList<VornaEngine::Vector2>* u,
                                                 GrowList<VornaEngine::Color32>* c, GrowList<VornaEngine::Vector3>* n,
                                                 GrowList<VornaEngine::Vector4>* t)
    {
        // The usual append, a panel batching its widgets: no normals and the lists as long as
        // each other with their slots in their arrays. It copies the slots in the caller, without calls;
        // anything else goes through AppendAnyTo.
        GrowList<VornaEngine::Vector3>* from = transformedVerts.Get();
        GrowList<VornaEngine::Vector2>* fromUV = uvs.Get();
        GrowList<VornaEngine::Color32>* fromColor = cols.Get();
        if (n == nullptr && from != nullptr && fromUV != nullptr && fromColor != nullptr && v != nullptr && u != nullptr && c != nullptr)
        {
            const int32_t count = from->size;
            if (count > 0 && fromUV->size == count && fromColor->size == count && from->HoldsSlots(count) && fromUV->HoldsSlots(count) &&
                fromColor->HoldsSlots(count) && v != from && u != fromUV && c != fromColor)
            {
                v->AddFirstSlotsOf(*from, count);
                u->AddFirstSlotsOf(*fromUV, count);
                c->AddFirstSlotsOf(*fromColor, count);
                return;
            }
        }
        AppendAnyTo(v, u, c, n, t);
    }

    // Warm what batching the buffer reads, for a pass that looks ahead: the heads of its lists,
    // then (once those have arrived) their arrays' heads and first slots. A prefetch changes no
    // result.
    __attribute__((always_inline)) void PrefetchLists() const
    {
        __builtin_prefetch(verts.Get());
        __builtin_prefetch(uvs.Get());
        __builtin_prefetch(cols.Get());
        __builtin_prefetch(transformedVerts.Get());
    }
    __attribute__((always_inline)) void PrefetchSlots() const
    {
        PrefetchFirstSlots(transformedVerts.Get());
        PrefetchFirstSlots(uvs.Get());
        PrefetchFirstSlots(cols.Get());
    }

    Managed::Ref<GrowList<VornaEngine::Vector3>> verts;
    Managed::Ref<GrowList<VornaEngine::Vector2>> uvs;
    Managed::Ref<GrowList<VornaEngine::Color32>> cols;
    Managed::Ref<GrowList<VornaEngine::Vector3>> transformedVerts;
    VornaEngine::Vector3 transformedNormal;
    VornaEngine::Vector4 transformedTangent;

private:
    template<class T>
    __attribute__((always_inline)) static void PrefetchFirstSlots(const GrowList<T>* list)
    {
        if (list == nullptr)
            return;
        if (const System::Array* array = list->buffer.Get())
        {
            __builtin_prefetch(array);
            __builtin_prefetch(reinterpret_cast<const char*>(array) + 64);
        }
    }
    void AppendAnyTo(GrowList<VornaEngine::Vector3>* v, GrowList<VornaEngine::Vector2>* u, GrowList<VornaEngine::Color32>* c,
                     GrowList<VornaEngine::Vector3>* n, GrowList<VornaEngine::Vector4>* t);
};
