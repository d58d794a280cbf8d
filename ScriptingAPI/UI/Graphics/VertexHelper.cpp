/*
 * Collects UI vertices and triangle indices in parallel lists and hands them to a mesh or to a
 * flat triangle list. Geometry enters vertex by vertex through PushVertex, which the quad methods
 * also end in, or in bulk from a mesh or a record list. One index addresses the same vertex in the
 * six attribute lists, and the length of the position list stands for the vertex count. The lists
 * must be borrowed before the first push, and their contents must be taken out with FillMesh or
 * ExportTriangleList before ReleaseStreams.
 */
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"

namespace VornaEngine::UI
{
// With the normal below, cross(normal, tangent) is (0, -1, 0); the w of -1 flips it, so the
// bitangent points along +y.
const Vector4 VertexHelper::s_FallbackTangent = {1.0f, 0.0f, 0.0f, -1.0f};
const Vector3 VertexHelper::s_FallbackNormal = {0.0f, 0.0f, -1.0f};

namespace
{
// A null array counts as empty, so an attribute the mesh lacks leaves its stream shorter than the
// positions.
template<class T>
void AppendArray(System::Collections::Generic::List<T>& list, System::Array* values)
{
    const int32_t count = values != nullptr ? values->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
        list.Add(values->At<T>(i));
}

// Takes the reference itself, so the member is nulled along with the release; HasStreams tests for
// that null.
template<class T>
void GiveBack(Managed::Ref<System::Collections::Generic::List<T>>& list)
{
    ListPoolCache<T>::Release(list.Get());
    list = nullptr;
}
}

// Overwrites the references without returning what they held, so it must not run again before
// ReleaseStreams. Nothing is cleared here: the code relies on the pool handing out empty lists.
void VertexHelper::BorrowStreams()
{
    m_PositionStream = ListPoolCache<Vector3>::Get();
    m_ColorStream = ListPoolCache<Color32>::Get();
    m_Uv0Stream = ListPoolCache<Vector2>::Get();
    m_Uv1Stream = ListPoolCache<Vector2>::Get();
    m_NormalStream = ListPoolCache<Vector3>::Get();
    m_TangentStream = ListPoolCache<Vector4>::Get();
    m_IndexStream = ListPoolCache<int32_t>::Get();
}

void VertexHelper::Construct()
{
    BorrowStreams();
}

void VertexHelper::ConstructFromMesh(Mesh* mesh)
{
    BorrowStreams();
    if (mesh == nullptr)
        Managed::ThrowNullReference();
    AppendArray(*m_PositionStream, mesh->GetVertices().Get());
    AppendArray(*m_ColorStream, mesh->GetColors32().Get());
    AppendArray(*m_Uv0Stream, mesh->GetUV().Get());
    AppendArray(*m_Uv1Stream, mesh->GetUV2().Get());
    AppendArray(*m_NormalStream, mesh->GetNormals().Get());
    AppendArray(*m_TangentStream, mesh->GetTangents().Get());
    // The indices are copied without an offset, which is right only because the mesh's vertices
    // start at 0 in the fresh streams.
    AppendArray(*m_IndexStream, mesh->GetIndices(0).Get());
}

Managed::Ref<VertexHelper> VertexHelper::Make()
{
    return Managed::New<VertexHelper>();
}

// The indices go together with the vertices; triangles left behind would point at vertices that no
// longer exist.
void VertexHelper::ResetStreams()
{
    m_PositionStream->Clear();
    m_ColorStream->Clear();
    m_Uv0Stream->Clear();
    m_Uv1Stream->Clear();
    m_NormalStream->Clear();
    m_TangentStream->Clear();
    m_IndexStream->Clear();
}

// The position is read first, so with streams of equal length a bad index raises before the record
// is changed.
void VertexHelper::ReadVertex(UIVertex& vertex, int32_t index)
{
    vertex.position = (*m_PositionStream)[index];
    vertex.color = (*m_ColorStream)[index];
    vertex.uv0 = (*m_Uv0Stream)[index];
    vertex.uv1 = (*m_Uv1Stream)[index];
    vertex.normal = (*m_NormalStream)[index];
    vertex.tangent = (*m_TangentStream)[index];
}

// Replaces an existing vertex and cannot append one; every triangle that uses the index takes on
// the new values.
void VertexHelper::WriteVertex(const UIVertex& vertex, int32_t index)
{
    (*m_PositionStream)[index] = vertex.position;
    (*m_ColorStream)[index] = vertex.color;
    (*m_Uv0Stream)[index] = vertex.uv0;
    (*m_Uv1Stream)[index] = vertex.uv1;
    (*m_NormalStream)[index] = vertex.normal;
    (*m_TangentStream)[index] = vertex.tangent;
}

void VertexHelper::FillMesh(Mesh* mesh)
{
    if (mesh == nullptr)
        Managed::ThrowNullReference();
    // Clearing comes before the limit check, so a refused helper does not leave the mesh showing
    // its previous geometry.
    mesh->Clear(true);
    // The limit itself is refused: 64999 vertices is the largest count that passes.
    if (GetVertexCount() >= kVertexLimit)
        Managed::Raise<System::ArgumentException>(Texts::kTooManyVertices);
    // Positions go in first and triangles last, because the indices refer to vertices the mesh
    // must already hold.
    mesh->SetVerticesList(m_PositionStream.Get());
    mesh->SetColors32List(m_ColorStream.Get());
    mesh->SetUVList(0, m_Uv0Stream.Get());
    mesh->SetUVList(1, m_Uv1Stream.Get());
    mesh->SetNormalsList(m_NormalStream.Get());
    mesh->SetTangentsList(m_TangentStream.Get());
    mesh->SetTrianglesList(m_IndexStream.Get(), 0);
    // Vertices written to the cleared mesh have measured its bounds, and the triangles their
    // sub-mesh's; none, or a refused write (which the recalculation reports), leave them to measure.
    const int32_t count = GetVertexCount();
    if (count == 0 || mesh->GetVertexCount() != count)
        mesh->RecalculateBounds();
}

void VertexHelper::ReleaseStreams()
{
    GiveBack(m_PositionStream);
    GiveBack(m_ColorStream);
    GiveBack(m_Uv0Stream);
    GiveBack(m_Uv1Stream);
    GiveBack(m_NormalStream);
    GiveBack(m_TangentStream);
    GiveBack(m_IndexStream);
}

// Adds exactly one entry to each attribute stream, which keeps their lengths in step. The new
// vertex's index is the vertex count from before the call.
void VertexHelper::PushVertex(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1, const Vector3& normal,
                              const Vector4& tangent)
{
    m_PositionStream->Add(position);
    m_ColorStream->Add(color);
    m_Uv0Stream->Add(uv0);
    m_Uv1Stream->Add(uv1);
    m_NormalStream->Add(normal);
    m_TangentStream->Add(tangent);
}

// The indices are absolute and are not checked against the vertex count, so a caller adding to
// existing geometry must add its own start offset.
void VertexHelper::PushTriangle(int32_t a, int32_t b, int32_t c)
{
    m_IndexStream->Add(a);
    m_IndexStream->Add(b);
    m_IndexStream->Add(c);
}

void VertexHelper::PushQuad(System::Array* vertices)
{
    if (vertices == nullptr)
        Managed::ThrowNullReference();
    // Taken before the pushes, since each of them raises the count.
    const int32_t start = GetVertexCount();
    // Only the first four elements are read; further ones are ignored.
    for (int32_t i = 0; i < 4; ++i)
        PushVertexRecord(vertices->At<UIVertex>(i));
    // With 8 vertices already present the triangles are (8, 9, 10) and (10, 11, 8). They share the
    // diagonal 8 to 10, so the corners must come in order around the outline.
    PushTriangle(start, start + 1, start + 2);
    PushTriangle(start + 2, start + 3, start);
}

// The parameter type fixes the length at four, so this overload needs neither the null check nor a
// bounds check.
void VertexHelper::PushQuad(const UIVertex (&vertices)[4])
{
    const int32_t start = GetVertexCount();
    for (const UIVertex& vertex : vertices)
        PushVertexRecord(vertex);
    PushTriangle(start, start + 1, start + 2);
    PushTriangle(start + 2, start + 3, start);
}

// Each three consecutive records form a triangle and no vertex is shared, so a quad that was
// exported and read back has 6 vertices instead of 4.
void VertexHelper::ReplaceFromTriangleList(List<UIVertex>* vertices)
{
    if (vertices != nullptr)
        CanvasRenderer::SplitUIVertexStreams(vertices, m_PositionStream.Get(), m_ColorStream.Get(), m_Uv0Stream.Get(), m_Uv1Stream.Get(),
                                             m_NormalStream.Get(), m_TangentStream.Get(), m_IndexStream.Get());
}

// A shared vertex is written once per use: a quad with indices 0, 1, 2, 2, 3, 0 gives 6 records,
// with vertices 0 and 2 appearing twice.
void VertexHelper::ExportTriangleList(List<UIVertex>* vertices)
{
    if (vertices != nullptr)
        CanvasRenderer::CreateUIVertexStreamForward(vertices, m_PositionStream.Get(), m_ColorStream.Get(), m_Uv0Stream.Get(),
                                                    m_Uv1Stream.Get(), m_NormalStream.Get(), m_TangentStream.Get(), m_IndexStream.Get());
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(VertexHelper, "VornaEngine.UI", "VertexHelper", GetUIAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_FIELD(m_PositionStream);
    VORNA_FIELD(m_ColorStream);
    VORNA_FIELD(m_Uv0Stream);
    VORNA_FIELD(m_Uv1Stream);
    VORNA_FIELD(m_NormalStream);
    VORNA_FIELD(m_TangentStream);
    VORNA_FIELD(m_IndexStream);
    VORNA_CONSTRUCTOR(Construct);
    // The second constructor, which takes the mesh to copy from.
    c.Constructor<&Self::ConstructFromMesh>();
    VORNA_METHOD(ResetStreams);
    VORNA_NAMED_METHOD("get_vertexCount", GetVertexCount);
    VORNA_METHOD(ReadVertex);
    VORNA_METHOD(WriteVertex);
    VORNA_METHOD(FillMesh);
    VORNA_METHOD(ReleaseStreams);
    VORNA_METHOD(Dispose);
    VORNA_METHOD(PushVertex);
    // The two C++ methods with their own names are registered as further overloads of the managed
    // PushVertex.
    VORNA_NAMED_METHOD("PushVertex", PushVertexSimple);
    VORNA_NAMED_METHOD("PushVertex", PushVertexRecord);
    VORNA_METHOD(PushTriangle);
    // PushQuad is overloaded, so the cast picks the managed array version; the fixed-size one is
    // for C++ callers only.
    c.Method<static_cast<void (Self::*)(System::Array*)>(&Self::PushQuad)>("PushQuad");
    VORNA_METHOD(ReplaceFromTriangleList);
    VORNA_METHOD(ExportTriangleList);
VORNA_CLASS_END
