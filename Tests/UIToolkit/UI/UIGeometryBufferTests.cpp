/*
 * Takes UIGeometryBuffer through its order of use: fill the vertex, coordinate and colour lists,
 * transform the vertices by a matrix, then append the result to the caller's draw lists. The
 * helpers build a matrix of scale and translation, a quad of four corners and a set of empty draw
 * lists, so the expected numbers can be worked out by hand. The tests cover an empty buffer, the
 * shared normal and tangent, lists of unequal length and appends of many sizes. Logged errors go
 * to one vector shared by the whole file, which a test has to clear before it registers the
 * callback.
 */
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

// This form of the callback gets no pointer of its own, which is why it writes to the vector
// above. Warnings and plain messages are passed over, so a count of one means one error.
void GeometryBufferRecordLog(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_GeometryBufferErrors.push_back(message);
}

// Maps a point p to scale * p + translation, with the translation in the fourth column. The braces
// set the other elements to zero, so there is no rotation, and a scale of 1 with an empty
// translation is the identity.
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
        // The three lists grow together, one entry for each vertex. Appending depends on their
        // equal length.
        buffer->verts->Add(p);
        // Dividing by the quad's size of 20 by 10 brings the coordinates into 0 to 1: the corner
        // (20, 10) gets (1, 1).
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
    // A value that no transform here would give, so the check below can tell an untouched normal
    // from a newly written one, although normals are asked for.
    buffer->transformedNormal = Vector3{7, 7, 7};
    EXPECT_FALSE(buffer->GetHasVertices());
    buffer->TransformVertices(GeometryBufferMatrix(1, {}), true);
    EXPECT_FALSE(buffer->GetHasTransformed());
    EXPECT_EQ(buffer->transformedNormal.x, 7.0f);
    GeometryBufferDrawLists lists;
    buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), lists.n.Get(), lists.t.Get());
    // No size is below zero, so a sum of zero means that each of the five lists is empty.
    EXPECT_EQ(lists.v->size + lists.u->size + lists.c->size + lists.n->size + lists.t->size, 0);
}

TEST(UIGeometryBuffer, TransformsByTheMatrixAndSharesOneUnitNormalAndTangent)
{
    Managed::Ref<UIGeometryBuffer> buffer = GeometryBufferQuad();
    buffer->TransformVertices(GeometryBufferMatrix(2, {5, -3, 1}), true);
    ASSERT_TRUE(buffer->GetHasTransformed());
    // Corner 2 is (20, 10, 0). Scaled by 2 and moved by (5, -3, 1) it becomes (45, 17, 1).
    const Vector3 p = (*buffer->transformedVerts)[2];
    EXPECT_EQ(p.x, 45.0f);
    EXPECT_EQ(p.y, 17.0f);
    EXPECT_EQ(p.z, 1.0f);
    // The length stays 1 although the matrix scales by 2, so the scale does not reach the normal.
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
    // The buffer keeps a single normal, and the append repeats it for each vertex: the last of the
    // four entries reads the same value.
    EXPECT_EQ((*lists.n)[3].z, -1.0f);
    // A second append goes behind the first, 4 + 4 = 8. Null stands for draw lists without normals
    // and tangents, so the normals stay at 4.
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
    // The transform runs while the lists still match. After the removal below, four transformed
    // vertices stand against three coordinates, and the append itself has to notice.
    buffer->TransformVertices(GeometryBufferMatrix(1, {}), false);
    buffer->uvs->Pop();  // stale or missing coordinates must not reach the draw call
    GeometryBufferDrawLists lists;
    s_GeometryBufferErrors.clear();
    RegisterLogMessageCallback(&GeometryBufferRecordLog);
    buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), nullptr, nullptr);
    UnregisterLogMessageCallback(&GeometryBufferRecordLog);
    // The vertex list stays empty too, although its own source was complete: the lengths are
    // compared before anything is copied.
    EXPECT_EQ(lists.v->size, 0);
    EXPECT_EQ(lists.u->size, 0);
    EXPECT_EQ(s_GeometryBufferErrors.size(), 1u);
}

// Every list reaches the draw lists in order, whatever the widget's vertex count and whatever
// room the draw lists have left (none, part of a quad, plenty), and a buffer appended to its own
// lists copies what it held before the append.
TEST(UIGeometryBuffer, AppendsEveryListInOrderWhateverTheCountAndTheRoomLeft)
{
    struct Case
    {
        int32_t vertices;
        int32_t alreadyThere;
    };
    const Case cases[] = {{4, 0}, {4, 30}, {4, 32}, {6, 29}, {36, 0}, {36, 10}, {64, 32}};
    for (const Case& c : cases)
    {
        Managed::Ref<UIGeometryBuffer> buffer = Managed::New<UIGeometryBuffer>();
        buffer->Construct();
        for (int32_t i = 0; i < c.vertices; ++i)
        {
            // Each vertex gets values of its own, with y twice x, so a vertex out of order or a
            // swapped axis shows up.
            buffer->verts->Add(Vector3{float(i), float(2 * i), 0.0f});
            // Sixty-fourths are exact in a float, which lets the checks below compare without a
            // tolerance.
            buffer->uvs->Add(Vector2{float(i) / 64.0f, 1.0f - float(i) / 64.0f});
            // The index goes up to 63 at most, so 3 * i reaches 189 and 255 - i falls to 192, and
            // both fit a byte.
            buffer->cols->Add(Color32{uint8_t(i), uint8_t(255 - i), uint8_t(3 * i), 255});
        }
        // Gives x = 2i + 1 and y = 2 * 2i - 1 = 4i - 1: vertex 3 goes from (3, 6) to (7, 11).
        buffer->TransformVertices(GeometryBufferMatrix(2, {1, -1, 0}), false);
        GeometryBufferDrawLists lists;
        for (int32_t i = 0; i < c.alreadyThere; ++i)
        {
            // An x of -1 cannot come from the widget, whose transformed x is at least 1, so an old
            // entry that was overwritten is noticed.
            lists.v->Add(Vector3{-1.0f, -1.0f, -1.0f});
            lists.u->Add(Vector2{-1.0f, -1.0f});
            lists.c->Add(Color32{1, 2, 3, 4});
        }
        // Tangents are passed without normals here, and the check below expects that none are
        // written.
        buffer->AppendTo(lists.v.Get(), lists.u.Get(), lists.c.Get(), nullptr, lists.t.Get());
        // Ends the test on a wrong size, because the loop below uses the length of the vertex list
        // to index the others.
        ASSERT_EQ(lists.v->size, c.alreadyThere + c.vertices) << c.vertices << " after " << c.alreadyThere;
        ASSERT_EQ(lists.u->size, lists.v->size);
        ASSERT_EQ(lists.c->size, lists.v->size);
        EXPECT_EQ(lists.t->size, 0);
        for (int32_t i = 0; i < lists.v->size; ++i)
        {
            const bool old = i < c.alreadyThere;
            // The index within the widget's own vertices. It is negative for the old slots, where
            // the checks do not use it.
            const int32_t k = i - c.alreadyThere;
            EXPECT_EQ((*lists.v)[i].x, old ? -1.0f : 2.0f * float(k) + 1.0f) << c.vertices << " after " << c.alreadyThere << ", slot " << i;
            EXPECT_EQ((*lists.v)[i].y, old ? -1.0f : 4.0f * float(k) - 1.0f) << c.vertices << " after " << c.alreadyThere << ", slot " << i;
            EXPECT_EQ((*lists.u)[i].x, old ? -1.0f : float(k) / 64.0f) << c.vertices << " after " << c.alreadyThere << ", slot " << i;
            EXPECT_EQ((*lists.c)[i].g, old ? 2 : 255 - k) << c.vertices << " after " << c.alreadyThere << ", slot " << i;
        }
    }

    Managed::Ref<UIGeometryBuffer> buffer = GeometryBufferQuad();
    buffer->TransformVertices(GeometryBufferMatrix(1, {}), false);
    // Source and target are the same lists here. The number of entries to copy has to be fixed
    // before the lists grow, and the entries have to survive a move of the storage: four become
    // eight.
    buffer->AppendTo(buffer->transformedVerts.Get(), buffer->uvs.Get(), buffer->cols.Get(), nullptr, nullptr);
    ASSERT_EQ(buffer->transformedVerts->size, 8);
    ASSERT_EQ(buffer->uvs->size, 8);
    ASSERT_EQ(buffer->cols->size, 8);
    for (int32_t i = 0; i < 4; ++i)
    {
        // Slot i + 4 has to repeat slot i, so the second half equals the first.
        EXPECT_EQ((*buffer->transformedVerts)[i + 4].x, (*buffer->transformedVerts)[i].x);
        EXPECT_EQ((*buffer->transformedVerts)[i + 4].y, (*buffer->transformedVerts)[i].y);
        EXPECT_EQ((*buffer->uvs)[i + 4].x, (*buffer->uvs)[i].x);
        EXPECT_EQ((*buffer->uvs)[i + 4].y, (*buffer->uvs)[i].y);
    }
}
