// VornaEngine.UI.VertexHelper: the vertex and index builder UI geometry is written into before
// it becomes a mesh. One list per vertex attribute (the streams) and one of triangle indices,
// all borrowed from the list pools and given back by ReleaseStreams, so building geometry every
// frame allocates nothing once the pools are warm. Mesh effects exchange its contents as flat
// triangle lists of UIVertex records.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class Mesh;
}

namespace VornaEngine::UI
{
class VertexHelper : public System::Object
{
    VORNA_CLASS(VertexHelper, System::Object)
public:
    template<class T>
    using List = System::Collections::Generic::List<T>;
    // More vertices than a UI mesh holds.
    static constexpr int32_t kVertexLimit = 65000;

    static const Vector4 s_FallbackTangent;
    static const Vector3 s_FallbackNormal;

    // The helper of the mesh's contents (ConstructFromMesh).
    explicit VertexHelper(Mesh* mesh) { ConstructFromMesh(mesh); }

    // Borrows the seven lists.
    void Construct();
    // Borrows them and appends the mesh's positions, colours, both coordinate sets, normals,
    // tangents and the indices of sub-mesh 0.
    void ConstructFromMesh(Mesh* mesh);
    static Managed::Ref<VertexHelper> Make();

    // Empties every stream, keeping capacity.
    void ResetStreams();
    int32_t GetVertexCount() const { return m_PositionStream->GetCount(); }
    int32_t GetIndexCount() const { return m_IndexStream->GetCount(); }
    // An index outside the streams raises ArgumentOutOfRangeException.
    void ReadVertex(UIVertex& vertex, int32_t index);
    void WriteVertex(const UIVertex& vertex, int32_t index);
    // The streams into the cleared mesh; 65000 vertices or more raise ArgumentException and
    // leave it empty.
    void FillMesh(Mesh* mesh);
    // Gives every list back; afterwards every operation raises NullReferenceException.
    void ReleaseStreams();
    bool HasStreams() const { return m_PositionStream != nullptr; }
    void Dispose() { ReleaseStreams(); }

    void PushVertex(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1, const Vector3& normal,
                    const Vector4& tangent);
    // uv1 (0, 0), the fallback normal and tangent.
    void PushVertexSimple(const Vector3& position, const Color32& color, const Vector2& uv0)
    {
        PushVertex(position, color, uv0, Vector2{0.0f, 0.0f}, s_FallbackNormal, s_FallbackTangent);
    }
    void PushVertexRecord(const UIVertex& vertex)
    {
        PushVertex(vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal, vertex.tangent);
    }
    void PushTriangle(int32_t a, int32_t b, int32_t c);
    // The four records (a shorter array raises IndexOutOfRangeException after what it pushed)
    // and the triangles (0, 1, 2), (2, 3, 0) of them.
    void PushQuad(System::Array* vertices);
    void PushQuad(const UIVertex (&vertices)[4]);
    // One vertex per record, indices 0 … n − 1; a null list does nothing.
    void ReplaceFromTriangleList(List<UIVertex>* vertices);
    // One record per index, in index order; a null list does nothing.
    void ExportTriangleList(List<UIVertex>* vertices);

    List<Vector3>& Positions() { return *m_PositionStream; }
    List<Color32>& Colors() { return *m_ColorStream; }
    List<Vector2>& Uv0s() { return *m_Uv0Stream; }
    List<int32_t>& Indices() { return *m_IndexStream; }

    Managed::Ref<List<Vector3>> m_PositionStream;
    Managed::Ref<List<Color32>> m_ColorStream;
    Managed::Ref<List<Vector2>> m_Uv0Stream;
    Managed::Ref<List<Vector2>> m_Uv1Stream;
    Managed::Ref<List<Vector3>> m_NormalStream;
    Managed::Ref<List<Vector4>> m_TangentStream;
    Managed::Ref<List<int32_t>> m_IndexStream;

private:
    void BorrowStreams();
};
}
