#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"
#include "UIToolkit/UI/UIGeometryBuffer.h"

using VornaEngine::Color32;
using VornaEngine::Matrix4x4;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
std::vector<std::string> s_GeometryBufferErrors;

void GeometryBufferRecordLog(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_GeometryBufferErrors.push_back(message);
}

Matrix4x4 GeometryBufferMatrix(float scale, Vector3 translation)
{
    Matrix4x4 m{};
    m.m00 = m.m11 = m.m22 = scale;
    m.m33 = 1.0f;
    m.m03 = translation.x;
    m.m13 = translation.y;
    m.m23 = translation.z;
    return m;
}

// A quad in local space with its coordinates and colours.
Managed::Ref<UIGeometryBuffer> GeometryBufferQuad()
{
    Managed::Ref<UIGeometryBuffer> buffer = Managed::New<UIGeometryBuffer>();
    buffer->Construct();
    const Vector3 corners[] = {{0, 0, 0}, {0, 10, 0}, {20, 10, 0}, {20, 0, 0}};
    for (const Vector3& p : corners)
    {
        buffer->verts->Add(p);
        buffer->uvs->Add(Vector2{p.x / 20, p.y / 10});
        buffer->cols->Add(Color32{255, 128, 0, 255});
    }
    return buffer;
}

struct GeometryBufferDrawLists
{
    Managed::Ref<GrowList<Vector3>> v = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<Vector2>> u = Managed::New<GrowList<Vector2>>();
    Managed::Ref<GrowList<Color32>> c = Managed::New<GrowList<Color32>>();
    Managed::Ref<GrowList<Vector3>> n = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<Vector4>> t = Managed::New<GrowList<Vector4>>();
};
}

TEST(UIGeometryBuffer, AnEmptyBufferTransformsAndAppendsNothing)
{
    Managed::Ref<UIGeometryBuffer> buffer = Managed::New<UIGeometryBuffer>();
    buffer->Construct();
    buffer->transformedNormal = Vector3{7, 7, 7};
    EXPECT_FALSE(buffer->GetHasVertices());
    buffer->TransformVertices(GeometryBufferMatrix(1, {}), true);
    EXPECT_FALSE(buffer->GetHasTransformed());
    EXPECT_EQ(buffer->transformedNormal.x, 7.0f);
    GeometryBufferDrawLists lists;
    buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), lists.n.Get(), lists.t.Get());
    EXPECT_EQ(lists.v->size + lists.u->size + lists.c->size + lists.n->size + lists.t->size, 0);
}

TEST(UIGeometryBuffer, TransformsByTheMatrixAndSharesOneUnitNormalAndTangent)
{
    Managed::Ref<UIGeometryBuffer> buffer = GeometryBufferQuad();
    buffer->TransformVertices(GeometryBufferMatrix(2, {5, -3, 1}), true);
    ASSERT_TRUE(buffer->GetHasTransformed());
    const Vector3 p = (*buffer->transformedVerts)[2];
    EXPECT_EQ(p.x, 45.0f);
    EXPECT_EQ(p.y, 17.0f);
    EXPECT_EQ(p.z, 1.0f);
    EXPECT_EQ(buffer->transformedNormal.z, -1.0f);
    EXPECT_EQ(buffer->transformedTangent.x, 1.0f);
    EXPECT_EQ(buffer->transformedTangent.w, -1.0f);

    GeometryBufferDrawLists lists;
    buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), lists.n.Get(), lists.t.Get());
    EXPECT_EQ(lists.v->size, 4);
    EXPECT_EQ(lists.u->size, 4);
    EXPECT_EQ(lists.c->size, 4);
    EXPECT_EQ(lists.n->size, 4);
    EXPECT_EQ(lists.t->size, 4);
    EXPECT_EQ((*lists.n)[3].z, -1.0f);
    buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), nullptr, nullptr);
    EXPECT_EQ(lists.v->size, 8);
    EXPECT_EQ(lists.n->size, 4);

    // Without normals the old ones stay; a clear leaves nothing transformed.
    buffer->transformedNormal = Vector3{0, 1, 0};
    buffer->TransformVertices(GeometryBufferMatrix(1, {}), false);
    EXPECT_EQ(buffer->transformedNormal.y, 1.0f);
    buffer->Clear();
    EXPECT_FALSE(buffer->GetHasTransformed());
}

TEST(UIGeometryBuffer, UnequalListsAppendNothingAndLogOneError)
{
    Managed::Ref<UIGeometryBuffer> buffer = GeometryBufferQuad();
    buffer->TransformVertices(GeometryBufferMatrix(1, {}), false);
    buffer->uvs->Pop();  // stale or missing coordinates must not reach the draw call
    GeometryBufferDrawLists lists;
    s_GeometryBufferErrors.clear();
    RegisterLogMessageCallback(&GeometryBufferRecordLog);
    buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), nullptr, nullptr);
    UnregisterLogMessageCallback(&GeometryBufferRecordLog);
    EXPECT_EQ(lists.v->size, 0);
    EXPECT_EQ(lists.u->size, 0);
    EXPECT_EQ(s_GeometryBufferErrors.size(), 1u);
}
