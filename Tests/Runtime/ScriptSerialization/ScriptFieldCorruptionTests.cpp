// Damaged data: stored counts that the bytes left cannot hold, arrays of elements that store
// nothing, objects the runtime cannot create, and gradients with too few keys.
#include <gtest/gtest.h>

#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"
#include "Tests/ScriptingAPI/UI/ScriptFieldRoundTrip.h"

using namespace ScriptFieldTests;

namespace
{
// Fragment of the logged message that the first test counts. A rewording of that message makes the
// count drop to zero even when the read still refuses the data.
constexpr const char* kCorrupted = "is corrupted";

// A fresh chain holder writes only zeros, which read the same in either byte order; its
// m_Values count sits at byte 12.
std::vector<uint8_t> ChainBytesWithValuesCount(bool bigEndian, int32_t count)
{
    // The edit works on real written bytes, so the rest of the stream keeps its layout. On a
    // little-endian host 0x7FFFFFFF goes in as FF FF FF 7F, or as 7F FF FF FF for the swapped
    // form.
    Managed::Ref<ChainHolder> holder = NewScriptObject<ChainHolder>();
    std::vector<uint8_t> bytes = WriteScriptFields(holder.Get(), &ChainHolder::StaticClass());
    const uint32_t stored = bigEndian ? SwapEndianBytes(uint32_t(count)) : uint32_t(count);
    std::memcpy(bytes.data() + 12, &stored, 4);
    return bytes;
}
}

// Kind 0 is the native read, kind 1 the byte-swapped read and kind 2 the read through a type tree.
// A huge count has to end the same way in all three: flag set, one message logged, and an empty
// array in the field.
TEST(ScriptFieldCorruption, CountsTheDataCannotHoldAreRefusedInEveryReadKind)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::vector<uint8_t> bytes = ChainBytesWithValuesCount(kind == 1, 0x7FFFFFFF);
        Managed::Ref<ChainHolder> target = NewScriptObject<ChainHolder>();
        // Declared inside the loop so that the expected count of one is per read and does not add
        // up over the kinds.
        ScriptFieldLog log;
        bool corrupted = false;
        if (kind == 0)
            ReadScriptFields(target.Get(), &ChainHolder::StaticClass(), bytes, 0, &corrupted);
        else if (kind == 1)
            ReadSwappedScriptFields(target.Get(), &ChainHolder::StaticClass(), bytes, 0, &corrupted);
        else
        {
            TypeTree tree;
            // The tree is built from a second holder, so the target is touched by the read alone.
            Managed::Ref<ChainHolder> shape = NewScriptObject<ChainHolder>();
            UIFrameworkTests::BuildFieldTree(tree, shape.Get(), &ChainHolder::StaticClass());
            corrupted = UIFrameworkTests::ReadFields(tree, bytes, target.Get(), &ChainHolder::StaticClass());
        }
        EXPECT_TRUE(corrupted) << kind;
        EXPECT_EQ(log.Count(kCorrupted), 1) << kind;
        // A refused count gives an array of length 0, not null. The assertion also guards the
        // dereference after it.
        ASSERT_NE(target->m_Values.Get(), nullptr) << kind;
        EXPECT_EQ(target->m_Values->GetLength(), 0) << kind;
    }
}

// The stream is a count of 50 and the integer 7, eight bytes in all. Only four bytes follow the
// count, so a check that asked for one byte per element would refuse valid data.
TEST(ScriptFieldCorruption, ArraysOfElementsThatStoreNothingAreNotRefused)
{
    for (bool bigEndian : {false, true})
    {
        ByteBuilder bytes(bigEndian);
        bytes.Value(int32_t(50)).Value(int32_t(7));
        Managed::Ref<WithEmpties> target = NewScriptObject<WithEmpties>();
        // Starts as true so that the expectation below also proves that the read writes the flag.
        bool corrupted = true;
        if (bigEndian)
            ReadSwappedScriptFields(target.Get(), &WithEmpties::StaticClass(), bytes.Bytes(), 0, &corrupted);
        else
            ReadScriptFields(target.Get(), &WithEmpties::StaticClass(), bytes.Bytes(), 0, &corrupted);
        EXPECT_FALSE(corrupted);
        ASSERT_NE(target->m_Empties.Get(), nullptr);
        EXPECT_EQ(target->m_Empties->GetLength(), 50);
        // Reading 7 here shows that the fifty elements took no bytes from the stream.
        EXPECT_EQ(target->m_After, 7);
    }
}

TEST(ScriptFieldCorruption, ObjectsTheRuntimeCannotCreateStillConsumeTheirData)
{
    Managed::Class& uncreatable = Uncreatable::StaticClass();
    // Kept so that it can be put back at the end. The constructor has to stay cleared through the
    // final write as well, since that write is checked for defaults without an object.
    auto* const construct = uncreatable.m_Construct;
    uncreatable.m_Construct = nullptr;

    ByteBuilder bytes;
    // Two integers for m_Inner, the count 2 of m_Inners, then two integers for each of its
    // elements. The 7 added next belongs to m_After.
    bytes.Value(int32_t(1)).Value(int32_t(2)).Value(int32_t(2)).Value(int32_t(3)).Value(int32_t(4)).Value(int32_t(5)).Value(int32_t(6));
    bytes.Value(int32_t(7));
    Managed::Ref<WithUncreatable> target = NewScriptObject<WithUncreatable>();
    bool corrupted = true;
    // The result is the number of bytes consumed, here all eight integers. A skipped object that
    // left its data unread would shift m_After.
    EXPECT_EQ(ReadScriptFields(target.Get(), &WithUncreatable::StaticClass(), bytes.Bytes(), 0, &corrupted), bytes.Bytes().size());
    EXPECT_FALSE(corrupted);
    EXPECT_EQ(target->m_Inner.Get(), nullptr);
    EXPECT_EQ(target->m_After, 7);
    ASSERT_NE(target->m_Inners.Get(), nullptr);
    // The array itself is created with its stored length, although its elements cannot be.
    EXPECT_EQ(target->m_Inners->GetLength(), 2);

    // Written, the stand-ins give the defaults, so the stream keeps its shape.
    target->m_Inners = nullptr;
    ByteBuilder expected;
    // Two zeros for the null m_Inner, count 0 for the null array, then m_After.
    expected.Value(int32_t(0)).Value(int32_t(0)).Value(int32_t(0)).Value(int32_t(7));
    EXPECT_EQ(WriteScriptFields(target.Get(), &WithUncreatable::StaticClass()), expected.Bytes());

    uncreatable.m_Construct = construct;
}

TEST(ScriptFieldCorruption, GradientsWithTooFewKeysAreRepairedInEveryReadKind)
{
    // Builds a gradient with one colour key and one alpha key. All sixteen times are zero, so the
    // time 65535 expected for key 1 can come only from the repair.
    const auto bytesOf = [](bool bigEndian) {
        ByteBuilder e(bigEndian);
        e.Raw({10, 20, 30, 40});
        for (int i = 0; i < 7; ++i)
            e.Raw({0, 0, 0, 0});
        for (int i = 0; i < 16; ++i)
            e.Value(uint16_t(0));
        e.Value(uint8_t(1)).Value(uint8_t(1)).Align();
        return e.Bytes();
    };
    for (int kind = 0; kind < 3; ++kind)
    {
        Managed::Ref<GradientHolder> target = NewScriptObject<GradientHolder>();
        if (kind == 0)
            ReadScriptFields(target.Get(), &GradientHolder::StaticClass(), bytesOf(false));
        else if (kind == 1)
            ReadSwappedScriptFields(target.Get(), &GradientHolder::StaticClass(), bytesOf(true));
        else
        {
            TypeTree tree;
            // No object is passed here: the tree is built from the class alone.
            UIFrameworkTests::BuildFieldTree(tree, nullptr, &GradientHolder::StaticClass());
            UIFrameworkTests::ReadFields(tree, bytesOf(false), target.Get(), &GradientHolder::StaticClass());
        }
        ASSERT_NE(target->m_Gradient.Get(), nullptr) << kind;
        const ::Gradient& gradient = GradientRecord(*target->m_Gradient);
        EXPECT_EQ(gradient.GetNumColorKeys(), 2) << kind;
        EXPECT_EQ(gradient.GetNumAlphaKeys(), 2) << kind;
        EXPECT_EQ(gradient.GetColorTime(1), 65535) << kind;
    }
}
