/*
 * Keeps the stack of nested GUI clip rectangles for one event pass and translates the pointer into
 * the innermost clip's local space. BeginOnGUI saves the absolute pointer and pushes a base
 * record, Push and Pop nest clips, and EndOnGUI removes the base and gives the event its absolute
 * pointer back. Each change of stack or matrix goes through Apply, which recomputes the event's
 * pointer values and the visible rectangle and, on repaint alone, loads the device matrices. The
 * GUI matrix and its inverse are kept as a pair: the inverse serves the pointer, the matrix serves
 * drawing.
 */
#include "Runtime/IMGUI/GUIClipState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/Logging.h"

namespace guiclipstate
{
// Local coordinates under the base record equal absolute ones.
const GUIClipRecord kBaseRecord = {Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f),
                                   Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), Vector2f(10000.0f, 10000.0f),
                                   Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f)};

// A point mapped through the inverse matrix, in the record's local space.
Vector2f LocalOf(const GUIClipRecord& record, const Vector2f& mapped)
{
    // For the base record the -10000 origin and the 10000 scroll cancel: 50 - 10000 + 10000 = 50.
    return Vector2f(mapped.x - record.scrollOffset.x - record.physicalRect.x, mapped.y - record.scrollOffset.y - record.physicalRect.y);
}

// The target the GUI draws into: the active render texture, else the screen.
void GetTargetSize(float& width, float& height)
{
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = float(active->GetWidth());
        height = float(active->GetHeight());
        return;
    }
    // With no screen manager the size is zero, which LoadDeviceState turns into a zero scale
    // instead of dividing by it.
    const ScreenManager* screen = GetScreenManagerInstance();
    width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
    height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
}
}

Vector2f GUIClipTransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    // A point whose w is almost zero has no usable projection; it maps to the origin instead of to
    // huge or infinite coordinates.
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f((m[0] * p.x + m[4] * p.y + m[12]) / w, (m[1] * p.x + m[5] * p.y + m[13]) / w);
}

Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& r)
{
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f m;
    // Maps the rectangle onto 0.0625 to 0.9375, leaving a sixteenth on either side. For x = 100
    // and width 200 the scale is 0.004375 and the offset 0.0625 - 0.4375 = -0.375, so 100 gives
    // 0.0625 and 300 gives 0.9375.
    m[0] = r.width > 0.0f ? 0.875f / r.width : infinity;
    m[5] = r.height > 0.0f ? 0.875f / r.height : infinity;
    m[12] = 0.0625f - r.x * m[0];
    m[13] = 0.0625f - r.y * m[5];
    m[10] = 0.0f;
    m[14] = 1.0f;
    m[15] = 1.0f;
    return m;
}

void LoadGUIClipRect(const Rectf& rect)
{
    if (GfxDevice* device = CurrentGfxDeviceUnchecked())
        device->GetBuiltinParamValues().matrices[kShaderMatGUIClipTexture] = CalculateGUIClipTextureMatrix(rect);
}

GUIClipState::GUIClipState() : m_Stack(kMemUtility)
{
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    // Both absolute positions must be saved before Apply, which overwrites the event's position
    // and, except for scrolls, its delta.
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    m_Stack.push_back(guiclipstate::kBaseRecord);
    Apply(event, m_Stack.back());
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // A balanced pass ends with just the base record. Ignored and used events skip the check, but
    // their record is still popped below.
    if (event.type != kInputEventIgnore && event.type != kInputEventUsed)
    {
        if (m_Stack.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        if (m_Stack.size() > 1)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Stack.empty())
        m_Stack.pop_back();
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

void GUIClipState::Push(InputEvent& event, const Rectf& rect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
                        bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipRecord top = m_Stack.back();
    const Rectf& parent = top.physicalRect;
    Vector2f scroll = scrollOffset;
    // The rectangle arrives in the parent's local space; adding the parent's origin and scroll
    // takes it to the space clips are compared in.
    float left = rect.x + parent.x + top.scrollOffset.x;
    float upper = rect.y + parent.y + top.scrollOffset.y;
    // What clipping takes off the left and top moves the local origin instead of the rectangle.
    if (left < parent.x)
    {
        // With a parent at 100 and no scroll, a 50-wide rectangle at -20 starts at 80. It is moved
        // to 100 with scroll -20, so the visible edge reads as local 100 + 20 - 100 = 20, and the
        // width becomes 130 - 100 = 30.
        scroll.x += left - parent.x;
        left = parent.x;
    }
    if (upper < parent.y)
    {
        scroll.y += upper - parent.y;
        upper = parent.y;
    }
    const float right = std::min(top.scrollOffset.x + parent.x + rect.x + rect.width, parent.x + parent.width);
    const float bottom = std::min(top.scrollOffset.y + parent.y + rect.y + rect.height, parent.y + parent.height);
    // A rectangle wholly outside its parent gets size zero, never a negative one.
    float width = std::max(left, right) - left;
    float height = std::max(upper, bottom) - upper;

    GUIClipRecord record;
    record.screenRect = rect;
    if (!resetOffset)
    {
        record.physicalRect = Rectf(left, upper, width, height);
        record.scrollOffset = scroll;
        record.globalScrollOffset = top.globalScrollOffset + scroll;
        record.renderOffset = top.renderOffset + renderOffset;
    }
    else
    {
        // Undoes the matrix scale: a scale of 2 gives about 0.5. The small term keeps a zero scale
        // from dividing by zero.
        const float sx = 1.0f / (m_Matrix[0] + 0.000001f);
        const float sy = 1.0f / (m_Matrix[5] + 0.000001f);
        // Shrinks about the centre: at 0.5 a width of 100 moves left by 25 and becomes 50, so the
        // middle stays put.
        left += width * (1.0f - sx) * 0.5f;
        upper += height * (1.0f - sy) * 0.5f;
        width *= sx;
        height *= sy;
        // Replaces the scroll worked out above with the matrix translation, brought to the same
        // scale.
        scroll = Vector2f(sx * m_Matrix[12], sy * m_Matrix[13]);
        record.physicalRect = Rectf(left, upper, width, height);
        record.scrollOffset = scroll;
        record.globalScrollOffset = top.globalScrollOffset + scroll;
        record.renderOffset = Vector2f(left + scroll.x + renderOffset.x, upper + scroll.y + renderOffset.y);
    }
    m_Stack.push_back(record);
    // The record has to be on the stack by now, because Apply's pointer calculation reads the top
    // of the stack, not its argument.
    Apply(event, m_Stack.back());
}

void GUIClipState::Pop(InputEvent& event)
{
    // The base record may not be popped here; EndOnGUI removes it.
    if (m_Stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event, m_Stack.back());
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!matrix.Invert(inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    // Stored only after the inversion succeeded, so a rejected matrix leaves the old pair in
    // force.
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(event, m_Stack.back());
}

Vector2f GUIClipState::Unclip(const Vector2f& absolute) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipRecord& top = m_Stack.back();
    return guiclipstate::LocalOf(top, GUIClipTransformPoint(m_InverseMatrix, absolute));
}

// Every pass begins here, and every push and pop: the pointer is mapped once for its local
// position and the inside test, which read the same point.
void GUIClipState::CalculateMouseValues(InputEvent& event)
{
    if (m_Stack.empty())
        return;
    const GUIClipRecord& top = m_Stack.back();
    const Vector2f mapped = GUIClipTransformPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    event.mousePosition = guiclipstate::LocalOf(top, mapped);
    m_MouseInsideClip = top.physicalRect.Contains(mapped.x, mapped.y) ? -1 : 0;
    // A scroll keeps the delta the platform gave it.
    if (event.type != kInputEventScrollWheel)
        event.delta = event.mousePosition - guiclipstate::LocalOf(top, GUIClipTransformPoint(m_InverseMatrix, m_AbsoluteLastMousePosition));
}

void GUIClipState::Apply(InputEvent& event, const GUIClipRecord& record)
{
    CalculateMouseValues(event);
    // In local coordinates the visible area starts at minus the scroll, so a scroll of -20 puts
    // its left edge at 20.
    m_VisibleRect = Rectf(-record.scrollOffset.x, -record.scrollOffset.y, record.physicalRect.width, record.physicalRect.height);
    if (event.type == kInputEventRepaint)
        LoadDeviceState(record);
}

// Viewport, projection, view and clip-texture matrix, in that order.
void GUIClipState::LoadDeviceState(const GUIClipRecord& record)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    float targetWidth = 0.0f, targetHeight = 0.0f;
    guiclipstate::GetTargetSize(targetWidth, targetHeight);
    const float w = std::max(record.physicalRect.width, 0.0f);
    const float h = std::max(record.physicalRect.height, 0.0f);
    // The clip's share of the target: 400 of 800 gives 0.5.
    const Vector3f s(targetWidth > 0.0f ? w / targetWidth : 0.0f, targetHeight > 0.0f ? h / targetHeight : 0.0f, 1.0f);

    const Vector2f origin = GUIClipTransformPoint(
        m_Matrix, Vector2f(record.physicalRect.x - record.renderOffset.x, record.physicalRect.y - record.renderOffset.y));
    Matrix4x4f trs;
    trs.SetScale(s);
    trs[12] = s.x * origin.x;
    trs[13] = s.y * origin.y;
    Matrix4x4f m2 = trs;
    m2.Multiply(m_Matrix);

    // The viewport spans the whole target; position and clipping come from the matrices below.
    device->SetViewport(GfxRectInt{0, 0, int32_t(targetWidth), int32_t(targetHeight)});
    Vector2f c = GUIClipTransformPoint(m_Matrix, Vector2f(-record.scrollOffset.x, -record.scrollOffset.y));
    c = Vector2f(c.x * s.x, c.y * s.y);
    const float p = m_PixelsPerPoint;
    Matrix4x4f projection;
    // The larger y is passed ahead of c.y so that y grows downwards, as in the GUI rectangles.
    projection.SetOrtho(c.x, c.x + record.physicalRect.width / p, c.y + record.physicalRect.height / p, c.y, -1.0f, 100.0f);
    projection.Multiply(m2);
    const RenderSurfaceBase* color = device->GetBoundColorSurface(0);
    // Adjusts the projection in place, so it must run before the matrix is handed to the device.
    // No bound colour surface counts as the back buffer.
    ApplyHalfTexelOffset(*device, false, color == nullptr || color->isBackBuffer != 0, projection);
    device->SetProjectionMatrix(projection);
    // The GUI matrix is already multiplied into the projection through m2; a view matrix would
    // apply on top of it.
    device->SetViewMatrix(Matrix4x4f::identity);
    // Relies on Apply having refreshed m_VisibleRect before calling here.
    LoadGUIClipRect(m_VisibleRect);
}
