// The managed value types cross into the engine by address and are read there as these
// engine records, so each must have the record's size and field offsets.
#include <cstddef>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "Runtime/ScriptSerialization/ScriptFieldValueTypes.h"
#include "ScriptingAPI/Animation/Keyframe.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

// Compares the two offsets while compiling and adds nothing to the program. The # operators turn
// the arguments into text, so a failure names the managed type and field. The named members must
// be accessible here, so making one private stops the build.
#define VALUE_LAYOUT_FIELD(Managed, managedField, Engine, engineField) \
    static_assert(offsetof(Managed, managedField) == offsetof(Engine, engineField), #Managed "." #managedField " lies where the engine reads it")
// Needed beside the offset checks: a field added at the end moves no other field but changes the
// size, and with it the step between the elements of an array.
#define VALUE_LAYOUT_SIZE(Managed, Engine) static_assert(sizeof(Managed) == sizeof(Engine), #Managed " has the engine record's size")

// All four fields are checked, so a new one on either side fails the size check until the other
// side follows.
VALUE_LAYOUT_SIZE(VornaEngine::Keyframe, Keyframe);
VALUE_LAYOUT_FIELD(VornaEngine::Keyframe, time, Keyframe, time);
VALUE_LAYOUT_FIELD(VornaEngine::Keyframe, value, Keyframe, value);
VALUE_LAYOUT_FIELD(VornaEngine::Keyframe, inSlope, Keyframe, inSlope);
VALUE_LAYOUT_FIELD(VornaEngine::Keyframe, outSlope, Keyframe, outSlope);

VALUE_LAYOUT_SIZE(VornaEngine::Vector2, Vector2f);
VALUE_LAYOUT_FIELD(VornaEngine::Vector2, x, Vector2f, x);
VALUE_LAYOUT_FIELD(VornaEngine::Vector2, y, Vector2f, y);

// The size alone would not notice y and z trading places, since both records would still be
// equally large; the offsets do.
VALUE_LAYOUT_SIZE(VornaEngine::Vector3, Vector3f);
VALUE_LAYOUT_FIELD(VornaEngine::Vector3, x, Vector3f, x);
VALUE_LAYOUT_FIELD(VornaEngine::Vector3, y, Vector3f, y);
VALUE_LAYOUT_FIELD(VornaEngine::Vector3, z, Vector3f, z);

VALUE_LAYOUT_SIZE(VornaEngine::Vector4, Vector4f);
VALUE_LAYOUT_FIELD(VornaEngine::Vector4, x, Vector4f, x);
VALUE_LAYOUT_FIELD(VornaEngine::Vector4, y, Vector4f, y);
VALUE_LAYOUT_FIELD(VornaEngine::Vector4, z, Vector4f, z);
VALUE_LAYOUT_FIELD(VornaEngine::Vector4, w, Vector4f, w);

// Pins w as well as x, y and z, because a record with w in front would have the same size.
VALUE_LAYOUT_SIZE(VornaEngine::Quaternion, Quaternionf);
VALUE_LAYOUT_FIELD(VornaEngine::Quaternion, x, Quaternionf, x);
VALUE_LAYOUT_FIELD(VornaEngine::Quaternion, y, Quaternionf, y);
VALUE_LAYOUT_FIELD(VornaEngine::Quaternion, z, Quaternionf, z);
VALUE_LAYOUT_FIELD(VornaEngine::Quaternion, w, Quaternionf, w);

// Both column-major: element row + column * 4.
VALUE_LAYOUT_SIZE(VornaEngine::Matrix4x4, Matrix4x4f);
// Five of the sixteen elements are enough to fix the order. This one is row 0, column 0: 0 + 0 * 4
// = 0.
VALUE_LAYOUT_FIELD(VornaEngine::Matrix4x4, m00, Matrix4x4f, m_Data[0]);
// Row 3, column 0: 3 + 0 * 4 = 3, the end of the first column.
VALUE_LAYOUT_FIELD(VornaEngine::Matrix4x4, m30, Matrix4x4f, m_Data[3]);
// Row 0, column 1: 0 + 1 * 4 = 4. A row-major matrix would have this element at index 1, so this
// check tells the two orders apart.
VALUE_LAYOUT_FIELD(VornaEngine::Matrix4x4, m01, Matrix4x4f, m_Data[4]);
// Row 0, column 3: 0 + 3 * 4 = 12, the start of the last column.
VALUE_LAYOUT_FIELD(VornaEngine::Matrix4x4, m03, Matrix4x4f, m_Data[12]);
// Row 3, column 3: 3 + 3 * 4 = 15, the last element.
VALUE_LAYOUT_FIELD(VornaEngine::Matrix4x4, m33, Matrix4x4f, m_Data[15]);

VALUE_LAYOUT_SIZE(VornaEngine::Color, ColorRGBAf);
VALUE_LAYOUT_FIELD(VornaEngine::Color, r, ColorRGBAf, r);
VALUE_LAYOUT_FIELD(VornaEngine::Color, g, ColorRGBAf, g);
VALUE_LAYOUT_FIELD(VornaEngine::Color, b, ColorRGBAf, b);
VALUE_LAYOUT_FIELD(VornaEngine::Color, a, ColorRGBAf, a);

// A separate record from Color above, so a change to one does not carry over to the other; only
// the channel order is alike.
VALUE_LAYOUT_SIZE(VornaEngine::Color32, ColorRGBA32);
VALUE_LAYOUT_FIELD(VornaEngine::Color32, r, ColorRGBA32, r);
VALUE_LAYOUT_FIELD(VornaEngine::Color32, g, ColorRGBA32, g);
VALUE_LAYOUT_FIELD(VornaEngine::Color32, b, ColorRGBA32, b);
VALUE_LAYOUT_FIELD(VornaEngine::Color32, a, ColorRGBA32, a);

// The field names differ between the two sides, so the pairs below also record which one answers
// to which.
VALUE_LAYOUT_SIZE(VornaEngine::Bounds, AABB);
VALUE_LAYOUT_FIELD(VornaEngine::Bounds, center, AABB, m_Center);
VALUE_LAYOUT_FIELD(VornaEngine::Bounds, extents, AABB, m_Extent);

VALUE_LAYOUT_SIZE(VornaEngine::Rect, Rectf);
VALUE_LAYOUT_FIELD(VornaEngine::Rect, x, Rectf, x);
VALUE_LAYOUT_FIELD(VornaEngine::Rect, y, Rectf, y);
VALUE_LAYOUT_FIELD(VornaEngine::Rect, width, Rectf, width);
VALUE_LAYOUT_FIELD(VornaEngine::Rect, height, Rectf, height);

// One field on each side, under different names.
VALUE_LAYOUT_SIZE(VornaEngine::LayerMask, ScriptLayerMask);
VALUE_LAYOUT_FIELD(VornaEngine::LayerMask, m_Mask, ScriptLayerMask, m_Bits);

// The size ties the managed touch to the record's 68 bytes. The fields checked are the first, the
// last and three between; two unchecked neighbours of equal size could trade places unnoticed, so
// keep the whole order the same on both sides.
VALUE_LAYOUT_SIZE(VornaEngine::Touch, TouchRecord);
VALUE_LAYOUT_FIELD(VornaEngine::Touch, m_FingerId, TouchRecord, fingerId);
// Lies at 20 in the engine record: 4 bytes of finger id and two positions of 8 bytes each come
// before it.
VALUE_LAYOUT_FIELD(VornaEngine::Touch, m_PositionDelta, TouchRecord, deltaPosition);
VALUE_LAYOUT_FIELD(VornaEngine::Touch, m_Phase, TouchRecord, phase);
VALUE_LAYOUT_FIELD(VornaEngine::Touch, m_Pressure, TouchRecord, pressure);
VALUE_LAYOUT_FIELD(VornaEngine::Touch, m_AzimuthAngle, TouchRecord, azimuthAngle);

#undef VALUE_LAYOUT_FIELD
#undef VALUE_LAYOUT_SIZE
