// The clip stack and GUI matrix of one display's GUI state: groups, scroll views and windows push
// rectangles; the current event's mouse position is kept in the top record's local space, and a
// repaint loads the viewport, projection and clip-texture matrix that make drawing land inside
// the record and fade out at its edges (the GUI shaders sample the clip texture; no scissor).
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

struct InputEvent;

struct GUIClipRecord
{
    // The clipped rectangle in absolute GUI coordinates (before the matrix).
    Rectf physicalRect;
    // As pushed, in the parent's local coordinates.
    Rectf screenRect;
    // Local origin from the physical corner; absorbs what clipping takes off the left and top.
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    void BeginOnGUI(InputEvent& event);
    void EndOnGUI(InputEvent& event);
    // An exception ended the pass: the stack empties, the event stays as it is.
    void EndThroughException() { m_Stack.clear(); }
    void Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    // Refuses (with an error) a matrix that cannot be inverted.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    // An absolute position in the top record's local space; (0, 0) with an empty stack.
    Vector2f Unclip(const Vector2f& absolute) const;

    size_t GetCount() const { return m_Stack.size(); }
    const GUIClipRecord& GetTop() const { return m_Stack.back(); }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    // All bits set (-1) when the pointer is inside the visible area, else 0.
    int32_t GetMouseInsideClip() const { return m_MouseInsideClip; }
    bool IsMouseInsideClip() const { return m_MouseInsideClip != 0; }

    // Points per pixel of the owner state (1 on this platform).
    float m_PixelsPerPoint = 1.0f;

private:
    void Apply(InputEvent& event, const GUIClipRecord& record);
    void CalculateMouseValues(InputEvent& event);
    void LoadDeviceState(const GUIClipRecord& record);

    dynamic_array<GUIClipRecord> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    int32_t m_MouseInsideClip = 0;
};

// x' = (m0 x + m4 y + m12) / w, y' = (m1 x + m5 y + m13) / w with w = m3 x + m7 y + m15;
// (0, 0) when |w| <= 1e-7.
Vector2f GUIClipTransformPoint(const Matrix4x4f& matrix, const Vector2f& point);
// The clip-texture matrix of the device for a rectangle in local GUI coordinates: the rectangle
// lands on texels 0.0625 ... 0.9375 of the clip texture, the rest on its transparent border.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect);
void LoadGUIClipRect(const Rectf& rect);
