// VornaEngine.CanvasRenderer: one UI element's geometry, colour, materials and clipping as the
// canvas batches them, and the conversion between a list of UI vertices and separate streams.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class Material;
class Mesh;
class Texture;

class CanvasRenderer : public Component
{
    VORNA_CLASS(CanvasRenderer, Component)
public:
    template<class T>
    using List = System::Collections::Generic::List<T>;

    void SetColor(const Color& color);
    Color GetColor();
    void EnableRectClipping(const Rect& rect);
    void DisableRectClipping();
    void SetHasPopInstruction(bool pop);
    int32_t GetMaterialCount();
    void SetMaterialCount(int32_t count);
    // An index at or past the count logs an error and changes nothing.
    void SetMaterial(Material* material, int32_t index);
    void SetPopMaterialCount(int32_t count);
    void SetPopMaterial(Material* material, int32_t index);
    void SetTexture(Texture* texture);
    void SetAlphaTexture(Texture* texture);
    void SetMesh(Mesh* mesh);
    // No mesh, white, no materials, no textures.
    void Clear();
    bool GetCull();
    void SetCull(bool cull);
    int32_t GetAbsoluteDepth();
    bool GetHasMoved();
    // At least one slot (the count written back), the material in slot 0, the main texture.
    void SetMaterialAndTexture(Material* material, Texture* texture);

    // Null lists and indices outside the streams raise ArgumentException and write nothing.
    static void SplitUIVertexStreams(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                     List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals, List<Vector4>* tangents,
                                     List<int32_t>* indices);
    static void CreateUIVertexStreamForward(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                            List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                            List<Vector4>* tangents, List<int32_t>* indices);
};
}
