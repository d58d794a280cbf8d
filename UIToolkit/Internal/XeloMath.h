// XeloMath: the toolkit's stateless numeric helpers: index and angle wrapping, hexadecimal
// and packed colours, pixel and texture-coordinate rectangles, frame-rate independent
// springs stepped in whole milliseconds, hit distances, pivots and the DPI correction.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/UI/UIWidgetPivot.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
class Camera;
class Transform;
}
class UIAnchoredRect;
class UIWidget;

class XeloMath : public System::Object
{
    VORNA_CLASS(XeloMath, System::Object)
public:
    // Unclamped; inline, as every anchored edge takes one.
    static float Lerp(float from, float to, float factor) { return from * (1.0f - factor) + to * factor; }
    static int32_t ClampIndex(int32_t value, int32_t max);
    // Into 0..max − 1; max ≤ 0 gives 0.
    static int32_t WrapIndex(int32_t value, int32_t max);
    // Into −180..180, both ends kept as they are.
    static float WrapAngle(float angle);
    static float Wrap01(float value);
    // Any character that is no hexadecimal digit gives 15.
    static int32_t HexDigitValue(char16_t c);
    static char16_t HexDigitChar(int32_t value);
    // Upper-case, zero-padded to 2, 6 and 8 digits (the low 8, 24 and 32 bits).
    static Managed::Ref<System::String> ToHex2(int32_t value);
    static Managed::Ref<System::String> ToHex6(int32_t value);
    static Managed::Ref<System::String> ToHex8(int32_t value);
    // 0xRRGGBBAA; each rounded channel is clamped to 0..255 so none spills into its neighbour.
    static int32_t PackColor(const VornaEngine::Color& color);
    static VornaEngine::Color ColorFromPackedInt(int32_t value);
    static VornaEngine::Color ColorFromHex(uint32_t value);
    // The lowest bitCount bits, highest first, a space before bits 24, 16 and 8.
    static Managed::Ref<System::String> BitString(int32_t value, int32_t bitCount);

    // Pixel rows count from the top of the texture, texture coordinates from the bottom.
    static VornaEngine::Rect PixelRectToUV(const VornaEngine::Rect& rect, int32_t width, int32_t height);
    static VornaEngine::Rect UVToPixelRect(const VornaEngine::Rect& rect, int32_t width, int32_t height, bool round);
    static VornaEngine::Rect RoundRect(const VornaEngine::Rect& rect);
    static VornaEngine::Rect SnapUVToPixels(const VornaEngine::Rect& rect, int32_t width, int32_t height);
    // The offset that moves the rectangle into the area (an area too small grows on both sides).
    static VornaEngine::Vector2 ConstrainRect(VornaEngine::Vector2 rectMin, VornaEngine::Vector2 rectMax, VornaEngine::Vector2 areaMin,
                                              VornaEngine::Vector2 areaMax);

    // Springs step once per whole millisecond of at most one second.
    static float SpringFactor(float strength, float deltaTime);
    static float SpringApproach(float from, float to, float strength, float deltaTime);
    static VornaEngine::Vector2 SpringApproachVector2(const VornaEngine::Vector2& from, const VornaEngine::Vector2& to, float strength,
                                                      float deltaTime);
    static VornaEngine::Vector3 SpringApproachVector3(const VornaEngine::Vector3& from, const VornaEngine::Vector3& to, float strength,
                                                      float deltaTime);
    static VornaEngine::Quaternion SpringApproachQuaternion(const VornaEngine::Quaternion& from, const VornaEngine::Quaternion& to,
                                                            float strength, float deltaTime);
    // Damps velocity in place and returns the distance travelled × 0.06. A strength of 0 or
    // less moves nothing (velocity kept); above 1000 acts as 1000.
    static VornaEngine::Vector3 SpringDamping(VornaEngine::Vector3& velocity, float strength, float deltaTime);
    static VornaEngine::Vector2 SpringDampingVector2(VornaEngine::Vector2& velocity, float strength, float deltaTime);
    static float RotateTowards(float from, float to, float maxAngle);

    static float DistancePointToSegment(VornaEngine::Vector2 point, VornaEngine::Vector2 start, VornaEngine::Vector2 end);
    // Four screen points in corner order (an array of Vector2); 0 inside. Fewer than four raise
    // IndexOutOfRangeException.
    static float DistanceToRectangle(System::Array* points, VornaEngine::Vector2 point);

    // Inline for the per-frame widget paths.
    static VornaEngine::Vector2 GetPivotOffset(UIWidgetPivot pivot)
    {
        const int32_t value = static_cast<int32_t>(pivot);
        if (value < 0 || value > 8)
            return VornaEngine::Vector2{0.0f, 0.0f};
        return VornaEngine::Vector2{0.5f * static_cast<float>(value % 3), 1.0f - 0.5f * static_cast<float>(value / 3)};
    }
    static UIWidgetPivot GetPivot(VornaEngine::Vector2 offset);

    // The four world points through the camera to screen points, then as above.
    static float DistanceToRectangleThroughCamera(System::Array* worldPoints, VornaEngine::Vector2 point, VornaEngine::Camera* camera);

    // The height corrected to 96 DPI, made even upward.
    static int32_t AdjustByDpi(float height);

    // --- Moving and resizing widgets (whole pixels, anchors kept consistent) ---
    static void MoveRect(UIAnchoredRect* rect, float x, float y);
    static void MoveWidget(UIWidget* widget, float x, float y);
    // Drags the handle at the pivot by (x, y) in the parent's space; the Center handle reads
    // (x, y) as the wanted size instead.
    static void ResizeWidgetByHandle(UIWidget* widget, UIWidgetPivot handle, float x, float y, int32_t minWidth, int32_t minHeight,
                                     int32_t maxWidth, int32_t maxHeight);
    static void ResizeWidgetByHandleDefault(UIWidget* widget, UIWidgetPivot handle, float x, float y)
    {
        ResizeWidgetByHandle(widget, handle, x, y, 2, 2, 100000, 100000);
    }
    // Moves the edges by the deltas in the widget's own space within the size limits.
    static void ResizeWidgetLimited(UIWidget* widget, float left, float bottom, float right, float top, int32_t minWidth,
                                    int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
    static void ResizeWidget(UIWidget* widget, float left, float bottom, float right, float top)
    {
        ResizeWidgetLimited(widget, left, bottom, right, top, 2, 2, 100000, 100000);
    }
    static void ResizeWidgetWithMinimum(UIWidget* widget, float left, float bottom, float right, float top, int32_t minWidth,
                                        int32_t minHeight)
    {
        ResizeWidgetLimited(widget, left, bottom, right, top, minWidth, minHeight, 100000, 100000);
    }

    // --- Bounds of widget hierarchies ---
    // World box over the enabled widgets at and below the transform.
    static VornaEngine::Bounds AbsoluteWidgetBounds(VornaEngine::Transform* transform);
    static VornaEngine::Bounds RelativeWidgetBounds(VornaEngine::Transform* transform);
    static VornaEngine::Bounds RelativeWidgetBoundsConsidering(VornaEngine::Transform* transform, bool considerInactive);
    static VornaEngine::Bounds RelativeWidgetBoundsOf(VornaEngine::Transform* relativeTo, VornaEngine::Transform* content);
    // In relativeTo's space; the zero box at the origin when nothing contributes.
    static VornaEngine::Bounds RelativeWidgetBoundsFull(VornaEngine::Transform* relativeTo, VornaEngine::Transform* content,
                                                        bool considerInactive, bool considerChildren);

    // --- Screen, world and local space through the camera of a layer ---
    static VornaEngine::Vector2 ScreenToPixels(VornaEngine::Vector2 position, VornaEngine::Transform* relativeTo);
    static VornaEngine::Vector2 ScreenToLocalPixels(VornaEngine::Vector2 position, VornaEngine::Transform* relativeTo);
    static VornaEngine::Vector3 WorldToLocalPoint(VornaEngine::Vector3 worldPosition, VornaEngine::Camera* worldCamera,
                                                  VornaEngine::Camera* uiCamera, VornaEngine::Transform* relativeTo);
    static void PlaceOverlay(VornaEngine::Transform* transform, VornaEngine::Vector3 worldPosition, VornaEngine::Camera* worldCamera,
                             VornaEngine::Camera* uiCamera);
    // The UI camera of the transform's layer; nothing without one.
    static void PlaceOverlayThroughLayer(VornaEngine::Transform* transform, VornaEngine::Vector3 worldPosition,
                                         VornaEngine::Camera* worldCamera);
    // Over the target, through the cameras of both layers.
    static void PlaceOverlayOverTarget(VornaEngine::Transform* transform, VornaEngine::Transform* target);

private:
    static void AccumulateWidgetBounds(VornaEngine::Transform* node, bool considerInactive, bool isRoot, const VornaEngine::Matrix4x4& matrix,
                                       VornaEngine::Vector3& min, VornaEngine::Vector3& max, bool& found, bool considerChildren);
    static Managed::Ref<VornaEngine::Camera> CameraForPixels(VornaEngine::Transform* relativeTo);
    static int32_t SpringSteps(float deltaTime);
    static float DampingScale(float strength, int32_t steps, float& total);
};
