// The clip stack and GUI matrix: records and local mouse values after pushes, pops and matrix
// changes, the refusals with their messages, and the clip-texture matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

namespace
{
// Fills in just the type and position. The tests that check a delta set it on the returned event
// before BeginOnGUI.
InputEvent MouseAt(float x, float y, int32_t type = kInputEventMouseDown)
{
    InputEvent event(0);
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// A GUI matrix that doubles and moves by (10, 20).
Matrix4x4f ScaleTwiceMovedBy10And20()
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    // Elements 12 and 13 hold the x and y translation of the column-major matrix. A point (50,
    // 100) goes to (2 * 50 + 10, 2 * 100 + 20) = (110, 220), and the inverse mapping subtracts
    // first and then halves.
    matrix[12] = 10.0f;
    matrix[13] = 20.0f;
    return matrix;
}

TEST(GUIClipState, TheBaseRecordLeavesAbsoluteCoordinatesAndAHugeVisibleRect)
{
    GUIClipState clip;
    InputEvent event = MouseAt(12.0f, 34.0f);
    event.delta = Vector2f(2.0f, 3.0f);
    clip.BeginOnGUI(event);
    EXPECT_EQ(1u, clip.GetCount());
    EXPECT_EQ(Vector2f(12.0f, 34.0f), event.mousePosition);
    EXPECT_EQ(Vector2f(2.0f, 3.0f), event.delta);
    // The base record spans -10000 to 30000 on both axes, so ordinary window coordinates are never
    // cut by it.
    EXPECT_EQ(Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), clip.GetVisibleRect());
    // The inside test answers -1 for inside and 0 for outside, here and in the tables below.
    EXPECT_EQ(-1, clip.GetMouseInsideClip());
}

// One push and the state it must leave. The rect is given in the enclosing group's local space,
// while the physical rect is in absolute coordinates after clipping to the group.
struct PushCase
{
    const char* name;
    Rectf rect;
    Rectf physical;
    // Zero or negative: the width cut off at the left and the height cut off at the top. Cuts at
    // the right and bottom do not show here.
    Vector2f scroll;
    Vector2f localMouse;
    int32_t inside;
};

// Pushed inside a group at (100, 100, 50, 50), pointer at (110, 120).
const PushCase kPushCases[] = {
    {"inside", Rectf(5, 10, 20, 20), Rectf(105, 110, 20, 20), Vector2f(0, 0), Vector2f(5, 10), -1},
    {"cut on the right and bottom", Rectf(40, 40, 30, 30), Rectf(140, 140, 10, 10), Vector2f(0, 0), Vector2f(-30, -20), 0},
    {"left and top move the scroll", Rectf(-10, -5, 30, 30), Rectf(100, 100, 20, 25), Vector2f(-10, -5), Vector2f(20, 25), -1},
    {"entirely left", Rectf(-80, 0, 20, 20), Rectf(100, 100, 0, 20), Vector2f(-80, 0), Vector2f(90, 20), 0},
};

TEST(GUIClipState, PushClipsToTheParentAndMovesClippedLeftAndTopIntoTheScroll)
{
    for (const PushCase& c : kPushCases)
    {
        GUIClipState clip;
        InputEvent event = MouseAt(110.0f, 120.0f);
        clip.BeginOnGUI(event);
        clip.Push(event, Rectf(100, 100, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
        // Third case: the rect starts at absolute (90, 95), so the group cuts 10 off the left and
        // 5 off the top. That leaves (100, 100, 20, 25) with scroll (-10, -5). The local pointer
        // is pointer minus physical origin minus scroll: (110 - 100 + 10, 120 - 100 + 5) = (20,
        // 25), the same as if nothing had been cut.
        clip.Push(event, c.rect, Vector2f(0, 0), Vector2f(0, 0), false);
        const GUIClipRecord& top = clip.GetTop();
        EXPECT_EQ(c.physical, top.physicalRect) << c.name;
        // The screen rect keeps the pushed values unclipped and relative to the parent.
        EXPECT_EQ(c.rect, top.screenRect) << c.name;
        EXPECT_EQ(c.scroll, top.scrollOffset) << c.name;
        EXPECT_EQ(c.localMouse, event.mousePosition) << c.name;
        // The entirely left case ends with a physical width of 0, and such a rect contains no
        // pointer.
        EXPECT_EQ(c.inside, clip.GetMouseInsideClip()) << c.name;
        // The visible rect is the physical rect seen in local coordinates, so its origin is the
        // negated scroll. In the third case it is (10, 5, 20, 25): the first 10 units across and 5
        // down are hidden.
        EXPECT_EQ(Rectf(-c.scroll.x, -c.scroll.y, c.physical.width, c.physical.height), clip.GetVisibleRect()) << c.name;
    }
}

TEST(GUIClipState, PopRestoresTheParentAndTheEndRestoresTheAbsoluteEvent)
{
    GUILogCapture log;
    GUIClipState clip;
    InputEvent event = MouseAt(30.0f, 40.0f, kInputEventMouseDrag);
    event.delta = Vector2f(1.0f, 1.0f);
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(10, 10, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(Vector2f(20.0f, 30.0f), event.mousePosition);
    // The delta is recomputed in local space (a pure translation keeps it).
    EXPECT_EQ(Vector2f(1.0f, 1.0f), event.delta);
    clip.Pop(event);
    EXPECT_EQ(Vector2f(30.0f, 40.0f), event.mousePosition);
    // Just the base record is left now. Pop refuses to remove it, logs one message and keeps the
    // count at 1; the base record goes away in EndOnGUI.
    clip.Pop(event);
    EXPECT_EQ(1, log.Count("Invalid GUIClip stack popping"));
    EXPECT_EQ(1u, clip.GetCount());
    clip.EndOnGUI(event);
    EXPECT_EQ(0u, clip.GetCount());
    EXPECT_EQ(Vector2f(30.0f, 40.0f), event.mousePosition);
    // The refused pop is the one message: an end with nothing but the base record on the stack is
    // silent.
    EXPECT_TRUE(log.Messages().size() == 1);
}

TEST(GUIClipState, UnbalancedPassesAreReportedUnlessTheEventIsUsedOrIgnored)
{
    struct Case
    {
        // Records pushed beyond the base one and not popped; -1 means that the base record itself
        // is gone before the end.
        int32_t pushes;
        int32_t type;
        const char* message;
    };
    const Case cases[] = {
        {1, kInputEventRepaint, "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"},
        {-1, kInputEventRepaint, "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)"},
        {1, kInputEventUsed, nullptr},
        {1, kInputEventIgnore, nullptr},
        {0, kInputEventRepaint, nullptr},
    };
    for (const Case& c : cases)
    {
        GUILogCapture log;
        GUIClipState clip;
        InputEvent event = MouseAt(0.0f, 0.0f, kInputEventLayout);
        clip.BeginOnGUI(event);
        for (int32_t i = 0; i < c.pushes; ++i)
            clip.Push(event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        // Pop would refuse to take the last record, so the empty stack is reached through
        // EndThroughException.
        if (c.pushes < 0)
            clip.EndThroughException();
        // The type changes after the pushes because the one the event has at EndOnGUI decides
        // whether an imbalance is reported.
        event.type = c.type;
        clip.EndOnGUI(event);
        EXPECT_EQ(c.message != nullptr ? 1u : 0u, log.Messages().size()) << c.pushes << " " << c.type;
        if (c.message != nullptr && !log.Messages().empty())
        {
            EXPECT_EQ(c.message, log.Messages()[0]);
        }
        // An unbalanced push drops only the top record.
        EXPECT_EQ(c.pushes > 0 ? size_t(c.pushes) : 0u, clip.GetCount());
    }
}

TEST(GUIClipState, PushingAnEmptyStackIsRefused)
{
    GUILogCapture log;
    GUIClipState clip;
    InputEvent event = MouseAt(0.0f, 0.0f);
    // Without BeginOnGUI there is no base record to clip against, so the push adds nothing.
    clip.Push(event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(1, log.Count("GUIClip pushing empty stack not allowed."));
    EXPECT_EQ(0u, clip.GetCount());
    // With no record to read, Unclip answers the origin and not the point it was given.
    EXPECT_EQ(Vector2f(0.0f, 0.0f), clip.Unclip(Vector2f(5.0f, 5.0f)));
}

TEST(GUIClipState, ASingularMatrixIsRefusedAndTheOldOneStays)
{
    GUILogCapture log;
    GUIClipState clip;
    InputEvent event = MouseAt(40.0f, 60.0f);
    clip.BeginOnGUI(event);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    clip.SetMatrix(event, scale);
    EXPECT_EQ(Vector2f(20.0f, 30.0f), event.mousePosition);
    Matrix4x4f flat;
    // X and Y are left at 1, so the matrix looks harmless in 2D, but the zero on Z makes the
    // determinant 0 and there is no inverse to map the pointer with.
    flat.SetScale(Vector3f(1.0f, 1.0f, 0.0f));
    clip.SetMatrix(event, flat);
    EXPECT_EQ(1, log.Count("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?"));
    EXPECT_EQ(2.0f, clip.GetMatrix()[0]);
    EXPECT_EQ(Vector2f(20.0f, 30.0f), event.mousePosition);
}

TEST(GUIClipState, AScrollKeepsItsDeltaWhileOtherEventsGetALocalOne)
{
    for (int32_t type : {int32_t(kInputEventScrollWheel), int32_t(kInputEventMouseDrag)})
    {
        GUIClipState clip;
        InputEvent event = MouseAt(40.0f, 60.0f, type);
        event.delta = Vector2f(0.0f, 3.0f);
        clip.BeginOnGUI(event);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
        clip.SetMatrix(event, scale);
        // A drag delta is a distance and is halved with the coordinates, 3 to 1.5. A scroll delta
        // is an amount of scrolling and keeps its 3 under any matrix.
        EXPECT_EQ(type == kInputEventScrollWheel ? Vector2f(0.0f, 3.0f) : Vector2f(0.0f, 1.5f), event.delta) << type;
    }
}

// Under a scale and a translation the pointer's local position, its delta and the inside test all
// read the pointer mapped through the inverse matrix (pointers inside and right of the record).
TEST(GUIClipState, TheLocalPointerItsDeltaAndTheInsideTestReadTheMappedPointer)
{
    struct Case
    {
        Vector2f pointer;
        Vector2f localMouse;
        int32_t inside;
    };
    // First pointer: ((110 - 10) / 2, (220 - 20) / 2) = (50, 100), which lies in the record (40,
    // 90, 20, 20) at local (10, 10). Second: (170 - 10) / 2 = 80 is right of the record's edge at
    // 60, so the local x is 40 and the test answers 0.
    const Case cases[] = {{Vector2f(110.0f, 220.0f), Vector2f(10.0f, 10.0f), -1}, {Vector2f(170.0f, 220.0f), Vector2f(40.0f, 10.0f), 0}};
    for (const Case& c : cases)
    {
        GUIClipState clip;
        InputEvent event = MouseAt(c.pointer.x, c.pointer.y, kInputEventMouseDrag);
        event.delta = Vector2f(4.0f, 6.0f);
        clip.BeginOnGUI(event);
        clip.SetMatrix(event, ScaleTwiceMovedBy10And20());
        clip.Push(event, Rectf(40, 90, 20, 20), Vector2f(0, 0), Vector2f(0, 0), false);
        // Records live in the space before the matrix, so the pushed rect is stored unscaled.
        EXPECT_EQ(Rectf(40, 90, 20, 20), clip.GetTop().physicalRect) << c.pointer.x;
        EXPECT_EQ(c.localMouse, event.mousePosition) << c.pointer.x;
        // The delta is a difference of two mapped points, so the translation cancels out and just
        // the halving of (4, 6) remains.
        EXPECT_EQ(Vector2f(2.0f, 3.0f), event.delta) << c.pointer.x;
        EXPECT_EQ(c.inside, clip.GetMouseInsideClip()) << c.pointer.x;
    }
}

TEST(GUIClipState, ResetOffsetUndoesTheMatrixScaleAndTranslation)
{
    GUIClipState clip;
    InputEvent event = MouseAt(0.0f, 0.0f);
    clip.BeginOnGUI(event);
    clip.SetMatrix(event, ScaleTwiceMovedBy10And20());
    clip.Push(event, Rectf(0, 0, 100, 50), Vector2f(0, 0), Vector2f(1, 2), true);
    const GUIClipRecord& top = clip.GetTop();
    // The small term has to be repeated here: EXPECT_FLOAT_EQ accepts four float steps, and a
    // plain 0.5 would put the expected width further off than that.
    const float sx = 1.0f / (2.0f + 0.000001f);
    EXPECT_FLOAT_EQ(100.0f * sx, top.physicalRect.width);
    EXPECT_FLOAT_EQ(50.0f * sx, top.physicalRect.height);
    // The rect shrinks around its centre: about 50 of the 100 units remain, with half of the rest,
    // about 25, on the left.
    EXPECT_FLOAT_EQ(100.0f * (1.0f - sx) * 0.5f, top.physicalRect.x);
    EXPECT_FLOAT_EQ(sx * 10.0f, top.scrollOffset.x);
    EXPECT_FLOAT_EQ(sx * 20.0f, top.scrollOffset.y);
    // The render offset adds up position, scroll and the passed offset: about 25 + 5 + 1 = 31.
    EXPECT_FLOAT_EQ(top.physicalRect.x + top.scrollOffset.x + 1.0f, top.renderOffset.x);
}

TEST(GUIClipState, TheClipTextureMatrixPutsTheRectOnTheOpaqueTexels)
{
    const Matrix4x4f m = CalculateGUIClipTextureMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    // Reads just the scales and the translation. For this rect the x scale is 0.875 / 100 =
    // 0.00875 and the offset 0.0625 - 10 * 0.00875 = -0.025, so x = 110 gives 0.9375. The rect
    // thus covers 1/16 to 15/16 of the texture and leaves a border around it.
    auto map = [&m](float x, float y) { return Vector2f(m[0] * x + m[12], m[5] * y + m[13]); };
    EXPECT_FLOAT_EQ(0.0625f, map(10.0f, 20.0f).x);
    EXPECT_FLOAT_EQ(0.0625f, map(10.0f, 20.0f).y);
    EXPECT_FLOAT_EQ(0.9375f, map(110.0f, 70.0f).x);
    EXPECT_FLOAT_EQ(0.9375f, map(110.0f, 70.0f).y);
    // A z scale of 0 with a z translation of 1 gives z = 1 for whatever depth comes in.
    EXPECT_EQ(0.0f, m[10]);
    EXPECT_EQ(1.0f, m[14]);
    // A height of -1 gives an infinite scale just as a width of 0 does: a negative size counts as
    // empty and does not mirror the mapping.
    const Matrix4x4f empty = CalculateGUIClipTextureMatrix(Rectf(0.0f, 0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(std::isinf(empty[0]) && std::isinf(empty[5]));
}

TEST(GUIClipState, PointsWithAVanishingWAreMappedToTheOrigin)
{
    Matrix4x4f m;
    // With the rest of the identity in place, w comes out as 0 for any point in the plane. The
    // divide by w is then skipped for a fixed answer, so no infinity reaches the caller.
    m[15] = 0.0f;
    EXPECT_EQ(Vector2f(0.0f, 0.0f), GUIClipTransformPoint(m, Vector2f(3.0f, 4.0f)));
    Matrix4x4f translate;
    translate[12] = 5.0f;
    EXPECT_EQ(Vector2f(8.0f, 4.0f), GUIClipTransformPoint(translate, Vector2f(3.0f, 4.0f)));
}
}
