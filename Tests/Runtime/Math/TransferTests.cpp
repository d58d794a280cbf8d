/*
 * Pins down the serialized form of the math value types: field names, type names, versions and
 * byte order. Record runs a value through RecordingTransfer and compares the resulting lines with
 * literal lists, so renaming or reordering a field fails here. The matrix and packed colour tests
 * also write bytes with one transfer and read them back with the other. Both directions go through
 * the type's single Transfer method.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Tests/Runtime/Math/TestTransfers.h"

namespace
{
// Takes the value by copy because Transfer needs a modifiable object, which lets the tests pass
// temporaries. The root field is named "v", hence the first line of the expected lists.
template<class T>
std::vector<std::string> Record(T value)
{
    RecordingTransfer recorder;
    recorder.Transfer(value, "v");
    return recorder.fields;
}

using Fields = std::vector<std::string>;

TEST(ValueTypeTransfer, FieldNamesAndTypesInOrder)
{
    EXPECT_EQ(Record(Vector2f()), (Fields{"v:Vector2f", "  x:float", "  y:float"}));
    EXPECT_EQ(Record(Vector3f()), (Fields{"v:Vector3f", "  x:float", "  y:float", "  z:float"}));
    EXPECT_EQ(Record(Vector4f()), (Fields{"v:Vector4f", "  x:float", "  y:float", "  z:float", "  w:float"}));
    EXPECT_EQ(Record(Quaternionf()), (Fields{"v:Quaternionf", "  x:float", "  y:float", "  z:float", "  w:float"}));
    EXPECT_EQ(Record(Rectf()), (Fields{"v:Rectf v=2", "  x:float", "  y:float", "  width:float", "  height:float"}));
    EXPECT_EQ(Record(ColorRGBAf()), (Fields{"v:ColorRGBA", "  r:float", "  g:float", "  b:float", "  a:float"}));
    // Shares its type name with ColorRGBAf; the version and the single packed field tell the two
    // apart.
    EXPECT_EQ(Record(ColorRGBA32()), (Fields{"v:ColorRGBA v=2", "  rgba:unsigned int flags=1"}));
    EXPECT_EQ(Record(AABB()), (Fields{"v:AABB", "  m_Center:Vector3f", "    x:float", "    y:float", "    z:float",
                                      "  m_Extent:Vector3f", "    x:float", "    y:float", "    z:float"}));
}

TEST(ValueTypeTransfer, MatrixIsWrittenRowByRow)
{
    Fields fields = Record(Matrix4x4f());
    // One line for the matrix and 16 for its elements; an assertion, because fixed indices are
    // read next.
    ASSERT_EQ(fields.size(), 17u);
    EXPECT_EQ(fields[0], "v:Matrix4x4f");
    EXPECT_EQ(fields[1], "  e00:float");
    EXPECT_EQ(fields[2], "  e01:float");
    // Row r, column c is entry 1 + 4r + c, so e10 is at 5 and e33 at 16.
    EXPECT_EQ(fields[5], "  e10:float");
    EXPECT_EQ(fields[16], "  e33:float");

    float data[16];
    for (int i = 0; i < 16; ++i)
        data[i] = static_cast<float>(i);
    Matrix4x4f m(data);
    BinaryWriteTestTransfer writer;
    m.Transfer(writer);
    // The elements are stored by column but written by row: output i comes from (i % 4) * 4 + i /
    // 4, so i = 6 takes element 9.
    const int order[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; ++i)
    {
        float f;
        std::memcpy(&f, writer.bytes.data() + 4 * i, 4);
        EXPECT_EQ(f, static_cast<float>(order[i]));
    }
    Matrix4x4f back;
    BinaryReadTestTransfer reader(writer.bytes);
    back.Transfer(reader);
    EXPECT_EQ(0, std::memcmp(back.GetPtr(), m.GetPtr(), 64));
}

TEST(ValueTypeTransfer, PackedColourKeepsItsByteOrder)
{
    ColorRGBA32 c(1, 2, 3, 4);
    BinaryWriteTestTransfer writer;
    c.Transfer(writer);
    // The colour travels as one unsigned int, yet its bytes must come out in the constructor's
    // order.
    EXPECT_EQ(writer.bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
    ColorRGBA32 back;
    BinaryReadTestTransfer reader(writer.bytes);
    back.Transfer(reader);
    EXPECT_EQ(back, c);
}
}
