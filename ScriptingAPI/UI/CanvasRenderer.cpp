/*
 * Drives one UI element's renderer through engine internal calls: macros produce the simple
 * properties and the material slots, while colours and rectangles go by address through separate
 * calls. SetMaterialAndTexture is built from the other methods, in an order that matters. The
 * static stream methods hand managed lists to the engine as plain objects, either splitting UI
 * vertices into separate streams or joining streams into vertices. Nothing is cached here, so the
 * engine holds all the state.
 */
#include "ScriptingAPI/UI/CanvasRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
#define CANVASRENDERER_GETTER(Type, Member, Name)                                                             \
    Type CanvasRenderer::Member()                                                                             \
    {                                                                                                         \
        static Managed::InternalCall<Type(CanvasRenderer*)> s_Call("VornaEngine.CanvasRenderer::" Name "()"); \
        return s_Call(this);                                                                                  \
    }
// Type may also be an object pointer: Texture* goes with "VornaEngine.Texture" and gives
// "VornaEngine.CanvasRenderer::SetTexture(VornaEngine.Texture)". The two are matched by hand, as
// the compiler cannot compare a C++ type with a string.
#define CANVASRENDERER_SETTER(Type, Member, Name, ManagedType)                                                                   \
    void CanvasRenderer::Member(Type value)                                                                                      \
    {                                                                                                                            \
        static Managed::InternalCall<void(CanvasRenderer*, Type)> s_Call("VornaEngine.CanvasRenderer::" Name "(" ManagedType ")"); \
        s_Call(this, value);                                                                                                     \
    }
// Serves the normal and the pop materials, which take the same pair of arguments. The parameter
// list in the signature has no space after the comma, as in the other lookup strings here.
#define CANVASRENDERER_SLOT(Member, Name)                                                                      \
    void CanvasRenderer::Member(Material* material, int32_t index)                                             \
    {                                                                                                          \
        static Managed::InternalCall<void(CanvasRenderer*, Material*, int32_t)> s_Call(                        \
            "VornaEngine.CanvasRenderer::" Name "(VornaEngine.Material,System.Int32)");                        \
        s_Call(this, material, index);                                                                         \
    }

// Names starting with set_ or get_ bind to managed property accessors, the others to ordinary
// managed methods such as SetMesh, so the prefix cannot be added or dropped at will.
CANVASRENDERER_SETTER(bool, SetHasPopInstruction, "set_hasPopInstruction", "System.Boolean")
CANVASRENDERER_GETTER(int32_t, GetMaterialCount, "get_materialCount")
CANVASRENDERER_SETTER(int32_t, SetMaterialCount, "set_materialCount", "System.Int32")
CANVASRENDERER_SLOT(SetMaterial, "SetMaterial")
CANVASRENDERER_SETTER(int32_t, SetPopMaterialCount, "set_popMaterialCount", "System.Int32")
CANVASRENDERER_SLOT(SetPopMaterial, "SetPopMaterial")
CANVASRENDERER_SETTER(Texture*, SetTexture, "SetTexture", "VornaEngine.Texture")
CANVASRENDERER_SETTER(Texture*, SetAlphaTexture, "SetAlphaTexture", "VornaEngine.Texture")
CANVASRENDERER_SETTER(Mesh*, SetMesh, "SetMesh", "VornaEngine.Mesh")
CANVASRENDERER_GETTER(bool, GetCull, "get_cull")
CANVASRENDERER_SETTER(bool, SetCull, "set_cull", "System.Boolean")
CANVASRENDERER_GETTER(int32_t, GetAbsoluteDepth, "get_absoluteDepth")
CANVASRENDERER_GETTER(bool, GetHasMoved, "get_hasMoved")
#undef CANVASRENDERER_GETTER
#undef CANVASRENDERER_SETTER
#undef CANVASRENDERER_SLOT

void CanvasRenderer::SetColor(const Color& color)
{
    // Here the renderer is listed in the signature as an explicit first parameter, unlike in the
    // property calls, and the colour goes by address to match Color&.
    static Managed::InternalCall<void(CanvasRenderer*, const Color*)> s_Call(
        "VornaEngine.CanvasRenderer::INTERNAL_CALL_SetColor(VornaEngine.CanvasRenderer,VornaEngine.Color&)");
    s_Call(this, &color);
}

Color CanvasRenderer::GetColor()
{
    static Managed::InternalCall<void(CanvasRenderer*, Color*)> s_Call(
        "VornaEngine.CanvasRenderer::INTERNAL_CALL_GetColor(VornaEngine.CanvasRenderer,VornaEngine.Color&)");
    // The engine returns the colour by writing through the pointer, so the local is zeroed first
    // and has a defined value before the call.
    Color color{};
    s_Call(this, &color);
    return color;
}

void CanvasRenderer::EnableRectClipping(const Rect& rect)
{
    // Follows the same pattern as SetColor: explicit renderer, then the rectangle by address to
    // match Rect&.
    static Managed::InternalCall<void(CanvasRenderer*, const Rect*)> s_Call(
        "VornaEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping(VornaEngine.CanvasRenderer,VornaEngine.Rect&)");
    s_Call(this, &rect);
}

void CanvasRenderer::DisableRectClipping()
{
    static Managed::InternalCall<void(CanvasRenderer*)> s_Call("VornaEngine.CanvasRenderer::DisableRectClipping()");
    s_Call(this);
}

void CanvasRenderer::Clear()
{
    static Managed::InternalCall<void(CanvasRenderer*)> s_Call("VornaEngine.CanvasRenderer::Clear()");
    s_Call(this);
}

void CanvasRenderer::SetMaterialAndTexture(Material* material, Texture* texture)
{
    // Existing slots are kept and at least one is ensured: a count of 0 becomes 1, and 3 stays 3.
    // Materials in slots 1 and up are not assigned by this method.
    const int32_t count = GetMaterialCount();
    SetMaterialCount(count > 1 ? count : 1);
    // Has to follow the count: with no slots, index 0 would be at the count and the material would
    // be refused.
    SetMaterial(material, 0);
    // Sets the main texture only; the alpha texture has its own setter and is not touched.
    SetTexture(texture);
}

void CanvasRenderer::SplitUIVertexStreams(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                          List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals, List<Vector4>* tangents,
                                          List<int32_t>* indices)
{
    using Object = System::Object;
    // The engine takes every list as System.Object, so element types are not checked at compile
    // time and position alone tells the lists apart. Swapping uv0s with uv1s, or even with colors,
    // would still compile.
    static Managed::InternalCall<void(Object*, Object*, Object*, Object*, Object*, Object*, Object*)> s_Streams(
        "VornaEngine.CanvasRenderer::SplitUIVertexStreamsInternal(System.Object,System.Object,System.Object,System.Object,"
        "System.Object,System.Object,System.Object)");
    // The method name is part of the lookup string, so its spelling must stay exactly as it is.
    static Managed::InternalCall<void(Object*, Object*)> s_Indices(
        "VornaEngine.CanvasRenderer::SplitIndiciesStreamsInternal(System.Object,System.Object)");
    // Splitting takes two calls over the same vertex list, first the seven-list stream call and
    // then the indices. If the first throws, the second does not run.
    s_Streams(vertices, positions, colors, uv0s, uv1s, normals, tangents);
    s_Indices(vertices, indices);
}

void CanvasRenderer::CreateUIVertexStreamForward(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                                 List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                                 List<Vector4>* tangents, List<int32_t>* indices)
{
    using Object = System::Object;
    // The opposite conversion needs a single call, with the indices as the eighth argument. The
    // lists are again told apart by position only, in the same order as in the split.
    static Managed::InternalCall<void(Object*, Object*, Object*, Object*, Object*, Object*, Object*, Object*)> s_Call(
        "VornaEngine.CanvasRenderer::CreateUIVertexStreamInternal(System.Object,System.Object,System.Object,System.Object,"
        "System.Object,System.Object,System.Object,System.Object)");
    s_Call(vertices, positions, colors, uv0s, uv1s, normals, tangents, indices);
}
}

VORNA_CLASS_BEGIN(VornaEngine::CanvasRenderer, "VornaEngine", "CanvasRenderer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(SetColor);
    VORNA_METHOD(GetColor);
    VORNA_METHOD(EnableRectClipping);
    VORNA_METHOD(DisableRectClipping);
    VORNA_NAMED_METHOD("set_hasPopInstruction", SetHasPopInstruction);
    VORNA_NAMED_METHOD("get_materialCount", GetMaterialCount);
    VORNA_NAMED_METHOD("set_materialCount", SetMaterialCount);
    VORNA_METHOD(SetMaterial);
    VORNA_NAMED_METHOD("set_popMaterialCount", SetPopMaterialCount);
    VORNA_METHOD(SetPopMaterial);
    VORNA_METHOD(SetTexture);
    VORNA_METHOD(SetAlphaTexture);
    VORNA_METHOD(SetMesh);
    VORNA_METHOD(Clear);
    VORNA_NAMED_METHOD("get_cull", GetCull);
    VORNA_NAMED_METHOD("set_cull", SetCull);
    VORNA_NAMED_METHOD("get_absoluteDepth", GetAbsoluteDepth);
    VORNA_NAMED_METHOD("get_hasMoved", GetHasMoved);
    // These last three have no engine call under their own names: the first combines four renderer
    // methods, and the two stream methods forward to calls whose names end in Internal.
    VORNA_METHOD(SetMaterialAndTexture);
    VORNA_METHOD(SplitUIVertexStreams);
    VORNA_METHOD(CreateUIVertexStreamForward);
VORNA_CLASS_END
