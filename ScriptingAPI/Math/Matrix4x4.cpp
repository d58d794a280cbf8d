/*
 * Does 4x4 matrix arithmetic on one flat array of floats and registers the type with the managed
 * runtime. The products and the point and direction transforms read elements directly at indices
 * fixed by the code, while GetColumn and SetRow go through the range-checked GetByIndex and
 * SetByIndex. Inverse, transpose and TRS composition hand their arguments to named internal calls
 * through CallForRecord. Equality and hashing are built from whole columns, so they follow the
 * rules of Vector4.
 */
#include "ScriptingAPI/Math/Matrix4x4.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"

namespace VornaEngine
{
Matrix4x4 Matrix4x4::GetIdentity()
{
    // The ones land on elements 0, 5, 10 and 15, which is row + column * 4 with row equal to
    // column.
    return Matrix4x4{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

float Matrix4x4::GetByIndex(int32_t index) const
{
    // Has to come before the read: Elements() is a bare pointer to m00 and carries no length of
    // its own.
    if (index < 0 || index > 15)
        Managed::Raise<System::IndexOutOfRangeException>("Invalid Matrix4x4 index: the index must be 0 to 15.");
    return Elements()[index];
}

void Matrix4x4::SetByIndex(int32_t index, float value)
{
    if (index < 0 || index > 15)
        Managed::Raise<System::IndexOutOfRangeException>("Invalid Matrix4x4 index: the index must be 0 to 15.");
    Elements()[index] = value;
}

Vector4 Matrix4x4::GetColumn(int32_t column) const
{
    // Column 2 reads elements 8 to 11. There is no separate test of the column: column 4 asks for
    // element 16 and GetByIndex raises.
    return Vector4{GetByIndex(column * 4), GetByIndex(column * 4 + 1), GetByIndex(column * 4 + 2), GetByIndex(column * 4 + 3)};
}

void Matrix4x4::SetRow(int32_t row, const Vector4& v)
{
    // Neighbours in a row are four elements apart, so row 1 is written to elements 1, 5, 9 and 13.
    SetByIndex(row, v.x);
    SetByIndex(row + 4, v.y);
    SetByIndex(row + 8, v.z);
    SetByIndex(row + 12, v.w);
}

Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& a, const Matrix4x4& b)
{
    const float* x = a.Elements();
    const float* y = b.Elements();
    // A separate local, so a and b stay intact while the sums are formed and either may be the
    // matrix the caller assigns the product to.
    Matrix4x4 result;
    // Each element is row r of a times column c of b. For r = 1, c = 2 element 9 becomes x[1]*y[8]
    // + x[5]*y[9] + x[9]*y[10] + x[13]*y[11]. The brackets fix the order of the additions;
    // regrouping them can change the last bits of the result.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c)
            result.Elements()[r + c * 4] = ((x[r] * y[c * 4] + x[r + 4] * y[1 + c * 4]) + x[r + 8] * y[2 + c * 4]) + x[r + 12] * y[3 + c * 4];
    return result;
}

Vector4 Matrix4x4::MultiplyVector4(const Matrix4x4& matrix, const Vector4& v)
{
    const float* m = matrix.Elements();
    Vector4 result;
    // v.w weights the translation column: with w = 1 the translation is added in full, with w = 0
    // it drops out.
    for (int32_t r = 0; r < 4; ++r)
        result.SetByIndex(r, ((m[r] * v.x + m[r + 4] * v.y) + m[r + 8] * v.z) + m[r + 12] * v.w);
    return result;
}

Vector3 Matrix4x4::TransformPointAffine(const Matrix4x4& matrix, const Vector3& p)
{
    const float* m = matrix.Elements();
    // Takes p as having w = 1, hence elements 12, 13 and 14 are added unscaled. The bottom row is
    // not read, so this agrees with the full product only where that row gives w = 1.
    return Vector3{((m[0] * p.x + m[4] * p.y) + m[8] * p.z) + m[12], ((m[1] * p.x + m[5] * p.y) + m[9] * p.z) + m[13],
                   ((m[2] * p.x + m[6] * p.y) + m[10] * p.z) + m[14]};
}

Vector3 Matrix4x4::TransformPointProjective(const Matrix4x4& m, const Vector3& p)
{
    // The affine part supplies the first three rows; only the bottom row is left to compute here.
    // With an affine result of (2, 4, 6) and w = 2, k is 0.5 and the point is (1, 2, 3).
    const Vector3 affine = TransformPointAffine(m, p);
    const float w = ((m.m30 * p.x + m.m31 * p.y) + m.m32 * p.z) + m.m33;
    const float k = 1.0f / w;
    return Vector3{affine.x * k, affine.y * k, affine.z * k};
}

Vector3 Matrix4x4::TransformDirection3x3(const Matrix4x4& matrix, const Vector3& d)
{
    const float* m = matrix.Elements();
    Vector3 result;
    // Leaves out elements 12 to 14, so translation has no effect on a direction. The result is not
    // normalised: a matrix that scales by 2 doubles the length.
    for (int32_t r = 0; r < 3; ++r)
        result.SetByIndex(r, (m[r] * d.x + m[r + 4] * d.y) + m[r + 8] * d.z);
    return result;
}

Matrix4x4 Matrix4x4::InverseOf(const Matrix4x4& m)
{
    // The string names the managed signature and has to agree with the C++ one in types and order.
    // Being a function-local static, the call object is built once, on first use.
    static Managed::InternalCall<void(Matrix4x4*, Matrix4x4*)> s_Call(
        "VornaEngine.Matrix4x4::INTERNAL_CALL_Inverse(VornaEngine.Matrix4x4&,VornaEngine.Matrix4x4&)");
    // Only the input is passed; the last pointer of the signature is the result that CallForRecord
    // returns.
    return CallForRecord<Matrix4x4>(s_Call, m);
}

Matrix4x4 Matrix4x4::TransposeOf(const Matrix4x4& m)
{
    static Managed::InternalCall<void(Matrix4x4*, Matrix4x4*)> s_Call(
        "VornaEngine.Matrix4x4::INTERNAL_CALL_Transpose(VornaEngine.Matrix4x4&,VornaEngine.Matrix4x4&)");
    return CallForRecord<Matrix4x4>(s_Call, m);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    static Managed::InternalCall<void(Vector3*, Quaternion*, Vector3*, Matrix4x4*)> s_Call(
        "VornaEngine.Matrix4x4::INTERNAL_CALL_TRS(VornaEngine.Vector3&,VornaEngine.Quaternion&,VornaEngine.Vector3&,VornaEngine.Matrix4x4&)");
    // Position, rotation and scale go in the order of the signature. Position and scale are both
    // Vector3, so swapping them would still compile.
    return CallForRecord<Matrix4x4>(s_Call, position, rotation, scale);
}

// The new matrix is complete before it is assigned, and the assignment replaces all sixteen
// elements; nothing of the old value is mixed in.
void Matrix4x4::SetTRSInPlace(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    *this = TRS(position, rotation, scale);
}

bool Matrix4x4::EqualsObject(System::Object* other) const
{
    // Compares class objects by address, so only a boxed Matrix4x4 gets past. The null test must
    // stay first because GetClass is called through the pointer, and both tests must precede the
    // unboxing.
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Matrix4x4>::Get())
        return false;
    const Matrix4x4& o = Managed::UnboxAs<Matrix4x4>(other);
    // Vector4::EqualsObject takes an object, so each column of the other matrix is boxed for it.
    // The loop stops at the first column that differs.
    for (int32_t c = 0; c < 4; ++c)
        if (!GetColumn(c).EqualsObject(Managed::Box(o.GetColumn(c)).Get()))
            return false;
    return true;
}

int32_t Matrix4x4::HashValue() const
{
    // The columns are shifted by different amounts before being combined, so exchanging two of
    // them generally changes the hash.
    return GetColumn(0).HashValue() ^ (GetColumn(1).HashValue() << 2) ^ (GetColumn(2).HashValue() >> 2) ^
           (GetColumn(3).HashValue() >> 1);
}

Managed::Ref<System::String> Matrix4x4::FormatElements() const
{
    Managed::Ref<System::Array> arguments = System::Array::New(System::Object::StaticClass(), 16);
    // Turns storage order into reading order: i / 4 is the row and i % 4 the column. For i = 6
    // that is row 1, column 2, element 9 (m12). Copying elements straight through would print the
    // transpose.
    for (int32_t i = 0; i < 16; ++i)
        arguments->SetRef(i, Managed::Box(Elements()[(i % 4) * 4 + i / 4]).Get());
    // One line per row with tabs between columns, five decimals each, and a line break after the
    // last row too. The placeholders 0 to 15 need exactly the sixteen arguments filled above.
    return FormatHelper::FormatString(System::String::New("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                                          "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n")
                                          .Get(),
                                      arguments.Get());
}
}

// Fields are listed in the order the struct declares them, column by column.
VORNA_VALUE_TYPE_BEGIN(VornaEngine::Matrix4x4, "VornaEngine", "Matrix4x4", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m00).Public();
    VORNA_FIELD(m10).Public();
    VORNA_FIELD(m20).Public();
    VORNA_FIELD(m30).Public();
    VORNA_FIELD(m01).Public();
    VORNA_FIELD(m11).Public();
    VORNA_FIELD(m21).Public();
    VORNA_FIELD(m31).Public();
    VORNA_FIELD(m02).Public();
    VORNA_FIELD(m12).Public();
    VORNA_FIELD(m22).Public();
    VORNA_FIELD(m32).Public();
    VORNA_FIELD(m03).Public();
    VORNA_FIELD(m13).Public();
    VORNA_FIELD(m23).Public();
    VORNA_FIELD(m33).Public();
    VORNA_METHOD(InverseOf);
    VORNA_METHOD(TransposeOf);
    VORNA_METHOD(TRS);
    // The managed names differ from the C++ ones here, so these overrides are registered under
    // explicit names.
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatElements).Override();
VORNA_CLASS_END
