/*
 * Forwards script calls to the native canvas renderer and converts between a list of whole UI
 * vertices and separate lists per attribute. The stream functions share one path: StreamSize
 * checks a list, BeginFill provides room in its backing array, the caller writes the elements, and
 * FinishFill publishes the new size. The checks come before the first write, so a rejected call
 * leaves the lists as they were.
 */
#include <cstring>
#include <type_traits>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/ScriptBindings/UIScriptBindings.h"

namespace CanvasRendererBindings
{
// The canvas vertex as scripts hold it.
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};
// 12 + 12 + 4 + 8 + 8 + 16 bytes, with no padding. Script arrays are read and written as raw
// UIVertex memory, so a field changed here must change in the script struct too; swapping two
// fields would still pass this size check.
static_assert(sizeof(UIVertex) == 60, "the UI vertex is 60 bytes");

UI::CanvasRenderer& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<UI::CanvasRenderer>(self);
}

void INTERNAL_CALL_SetColor(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    Self(self).SetColor(*color);
}

void INTERNAL_CALL_GetColor(ScriptingObjectPtr self, ColorRGBAf* color)
{
    *color = Self(self).GetColor();
}

void INTERNAL_CALL_EnableRectClipping(ScriptingObjectPtr self, const Rectf* rect)
{
    Self(self).EnableRectClipping(*rect);
}

void DisableRectClipping(ScriptingObjectPtr self)
{
    Self(self).DisableRectClipping();
}

void set_hasPopInstruction(ScriptingObjectPtr self, bool value)
{
    Self(self).SetHasPopInstruction(value);
}

int32_t get_materialCount(ScriptingObjectPtr self)
{
    return Self(self).GetMaterialCount();
}

void set_materialCount(ScriptingObjectPtr self, int32_t count)
{
    Self(self).SetMaterialCount(count);
}

void SetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    // A null material is passed on as null and raises nothing here. The index goes through
    // unchanged, so its range rule belongs to CanvasRenderer.
    Self(self).SetMaterial(UIBindings::NativeArgument<Material>(material), index);
}

void set_popMaterialCount(ScriptingObjectPtr self, int32_t count)
{
    Self(self).SetPopMaterialCount(count);
}

void SetPopMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    Self(self).SetPopMaterial(UIBindings::NativeArgument<Material>(material), index);
}

void SetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    Self(self).SetTexture(UIBindings::NativeArgument<Texture>(texture));
}

void SetAlphaTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    Self(self).SetAlphaTexture(UIBindings::NativeArgument<Texture>(texture));
}

void SetMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    Self(self).SetMesh(UIBindings::NativeArgument<Mesh>(mesh));
}

void Clear(ScriptingObjectPtr self)
{
    Self(self).Clear();
}

bool get_cull(ScriptingObjectPtr self)
{
    return Self(self).GetCull();
}

void set_cull(ScriptingObjectPtr self, bool cull)
{
    Self(self).SetCull(cull);
}

int32_t get_absoluteDepth(ScriptingObjectPtr self)
{
    return Self(self).AbsoluteDepth();
}

bool get_hasMoved(ScriptingObjectPtr self)
{
    return Self(self).HasMoved();
}

// Streams. The lists come untyped from scripts: each must be a list of the record type, and
// every index must reach into every stream, or nothing is written.
template<class T>
int32_t StreamSize(ScriptingObjectPtr list, const char* name)
{
    // A null list gives a null element class and so ends in the same exception as a list of the
    // wrong type.
    const ScriptingClassPtr element = list != nullptr ? ScriptingListGetElementClass(list) : nullptr;
    // Types are told apart by element size: for UIVertex the list must hold 60-byte elements. The
    // raise has to leave the function, because the list is read next.
    if (element == nullptr || ScriptingClassArrayElementSize(element) != int32_t(sizeof(T)))
        RaiseArgumentException("The %s list is missing or holds the wrong type.", name);
    const int32_t size = ScriptingListGetSize(list);
    // A negative size counts as empty, so callers can use the result directly as allocation size
    // and loop bound.
    return size > 0 ? size : 0;
}

// Makes no check itself: the list must have passed StreamSize for the same T, and index must be
// below the size that returned.
template<class T>
const T& StreamAt(ScriptingObjectPtr list, int32_t index)
{
    return *static_cast<const T*>(ScriptingArrayElementPtr(ScriptingListGetItems(list), index, int32_t(sizeof(T))));
}

// Grows the backing array to exactly count when it is too small; the caller then writes the
// elements and FinishFill sets the size and bumps the version.
template<class T>
T* BeginFill(ScriptingObjectPtr list, int32_t count)
{
    ScriptingArrayPtr items = ScriptingListGetItems(list);
    // A large enough array is reused: length 8 with count 6 keeps it, while count 9 replaces it
    // with an array of length 9.
    if (ScriptingArrayLength(items) < count)
    {
        // The old elements are not carried over, so a caller that still needs them must read them
        // before this call.
        items = ScriptingArrayNew(ScriptingListGetElementClass(list), int32_t(sizeof(T)), count);
        ScriptingListSetItems(list, items);
    }
    return count > 0 ? static_cast<T*>(ScriptingArrayElementPtr(items, 0, int32_t(sizeof(T)))) : nullptr;
}

// Needed after an empty fill as well, since this is what sets the list's size to 0.
void FinishFill(ScriptingObjectPtr list, int32_t count)
{
    ScriptingListSetSizeAndBumpVersion(list, count);
}

void SplitUIVertexStreamsInternal(ScriptingObjectPtr vertices, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                  ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals, ScriptingObjectPtr tangents)
{
    const int32_t n = StreamSize<UIVertex>(vertices, "vertices");
    // The sizes of the output lists are ignored; these calls are made for their checks. All run
    // before the first write, so a bad tangents list leaves positions untouched.
    StreamSize<Vector3f>(positions, "positions");
    StreamSize<ColorRGBA32>(colors, "colors");
    StreamSize<Vector2f>(uv0s, "uv0S");
    StreamSize<Vector2f>(uv1s, "uv1S");
    StreamSize<Vector3f>(normals, "normals");
    StreamSize<Vector4f>(tangents, "tangents");
    // Read before any list is replaced: a list given twice would otherwise read its new array.
    dynamic_array<UIVertex> source(kMemTempAlloc);
    source.resize_uninitialized(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        source[i] = StreamAt<UIVertex>(vertices, i);
    // The member pointer picks both the field and the element type: &UIVertex::color makes Field a
    // ColorRGBA32, the type checked for colors above.
    auto fill = [&](auto member, ScriptingObjectPtr list) {
        using Field = std::remove_reference_t<decltype(source[0].*member)>;
        Field* out = BeginFill<Field>(list, n);
        for (int32_t i = 0; i < n; ++i)
            out[i] = source[i].*member;
        FinishFill(list, n);
    };
    // The order matters when one list is passed twice: given as both positions and normals, it
    // ends up holding the normals.
    fill(&UIVertex::position, positions);
    fill(&UIVertex::normal, normals);
    fill(&UIVertex::color, colors);
    fill(&UIVertex::uv0, uv0s);
    fill(&UIVertex::uv1, uv1s);
    fill(&UIVertex::tangent, tangents);
}

void SplitIndiciesStreamsInternal(ScriptingObjectPtr vertices, ScriptingObjectPtr indices)
{
    const int32_t n = StreamSize<UIVertex>(vertices, "vertices");
    StreamSize<int32_t>(indices, "indices");
    // The vertex list supplies only the count. The indices are the plain sequence, so 4 vertices
    // give 0, 1, 2, 3.
    int32_t* out = BeginFill<int32_t>(indices, n);
    for (int32_t i = 0; i < n; ++i)
        out[i] = i;
    FinishFill(indices, n);
}

void CreateUIVertexStreamInternal(ScriptingObjectPtr vertices, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                  ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals, ScriptingObjectPtr tangents,
                                  ScriptingObjectPtr indices)
{
    StreamSize<UIVertex>(vertices, "vertices");
    // Braced initialisers run left to right, so with several bad lists the exception names the
    // first in this order.
    const int32_t streams[6] = {StreamSize<Vector3f>(positions, "positions"), StreamSize<ColorRGBA32>(colors, "colors"),
                                StreamSize<Vector2f>(uv0s, "uv0S"),           StreamSize<Vector2f>(uv1s, "uv1S"),
                                StreamSize<Vector3f>(normals, "normals"),     StreamSize<Vector4f>(tangents, "tangents")};
    const int32_t n = StreamSize<int32_t>(indices, "indices");
    for (int32_t j = 0; j < n; ++j)
    {
        // Each index is tested against all six sizes because StreamAt does not test it. With 4
        // positions but 3 uv1 entries, index 3 raises.
        const int32_t index = StreamAt<int32_t>(indices, j);
        for (int32_t size : streams)
            if (index < 0 || index >= size)
                RaiseArgumentException("Index %d at position %d is outside the vertex streams.", index, j);
    }
    // One output vertex is built per index, so stream entries may repeat: indices 0, 1, 2, 2, 3, 0
    // give six vertices from four entries.
    dynamic_array<UIVertex> built(kMemTempAlloc);
    built.resize_uninitialized(size_t(n));
    for (int32_t j = 0; j < n; ++j)
    {
        const int32_t d = StreamAt<int32_t>(indices, j);
        built[j] = UIVertex{StreamAt<Vector3f>(positions, d), StreamAt<Vector3f>(normals, d), StreamAt<ColorRGBA32>(colors, d),
                            StreamAt<Vector2f>(uv0s, d),      StreamAt<Vector2f>(uv1s, d),    StreamAt<Vector4f>(tangents, d)};
    }
    UIVertex* out = BeginFill<UIVertex>(vertices, n);
    // BeginFill returns null for a count of 0, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (n > 0)
        std::memcpy(out, built.data(), sizeof(UIVertex) * size_t(n));
    FinishFill(vertices, n);
}
} // namespace CanvasRendererBindings

void RegisterCanvasRendererBindings()
{
#define CANVASRENDERER_BINDING(name) \
    RegisterInternalCall("VornaEngine.CanvasRenderer::" #name, reinterpret_cast<const void*>(&CanvasRendererBindings::name))
    CANVASRENDERER_BINDING(INTERNAL_CALL_SetColor);
    CANVASRENDERER_BINDING(INTERNAL_CALL_GetColor);
    CANVASRENDERER_BINDING(INTERNAL_CALL_EnableRectClipping);
    CANVASRENDERER_BINDING(DisableRectClipping);
    CANVASRENDERER_BINDING(set_hasPopInstruction);
    CANVASRENDERER_BINDING(get_materialCount);
    CANVASRENDERER_BINDING(set_materialCount);
    CANVASRENDERER_BINDING(SetMaterial);
    CANVASRENDERER_BINDING(set_popMaterialCount);
    CANVASRENDERER_BINDING(SetPopMaterial);
    CANVASRENDERER_BINDING(SetTexture);
    CANVASRENDERER_BINDING(SetAlphaTexture);
    CANVASRENDERER_BINDING(SetMesh);
    CANVASRENDERER_BINDING(Clear);
    CANVASRENDERER_BINDING(get_cull);
    CANVASRENDERER_BINDING(set_cull);
    CANVASRENDERER_BINDING(get_absoluteDepth);
    CANVASRENDERER_BINDING(get_hasMoved);
    CANVASRENDERER_BINDING(SplitUIVertexStreamsInternal);
    CANVASRENDERER_BINDING(SplitIndiciesStreamsInternal);
    CANVASRENDERER_BINDING(CreateUIVertexStreamInternal);
#undef CANVASRENDERER_BINDING
}
