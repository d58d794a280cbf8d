// The stored form of the input manager through the real transfer kinds.
#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"

namespace
{
// An axis as stored, with its buttons as free text.
struct StoredAxis
{
    // The defaults pair a key name that resolves with one that does not, so each converted axis
    // covers both outcomes.
    core::string name = "Stored";
    core::string negative = "left";
    core::string positive = "no such key";
    float gravity = 2.0f;
    // The element type gets the same name that the manager's own type tree uses for its axes.
    static const char* GetTypeString() { return "InputAxis"; }
    // The order of these calls is the stored layout. A plain binary read has no names to go by, so
    // order, types and alignment must match what InputManager reads, the same order the type tree
    // test lists.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        core::string empty;
        float dead = 0.25f, sensitivity = 4.0f;
        bool snap = true, invert = false;
        int32_t type = 0, axis = 0, joyNum = 3;
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(empty, "descriptiveName");
        transfer.Transfer(empty, "descriptiveNegativeName");
        transfer.Transfer(negative, "negativeButton");
        transfer.Transfer(positive, "positiveButton");
        transfer.Transfer(empty, "altNegativeButton");
        transfer.Transfer(empty, "altPositiveButton");
        transfer.Transfer(gravity, "gravity");
        transfer.Transfer(dead, "dead");
        transfer.Transfer(sensitivity, "sensitivity");
        transfer.Transfer(snap, "snap");
        transfer.Transfer(invert, "invert");
        // The two bools take one byte each, so padding is needed before the 32-bit integers that
        // follow.
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(axis, "axis");
        transfer.Transfer(joyNum, "joyNum");
    }
};

// Writes the same two axes under a chosen version, so that a difference after reading comes from
// the version alone.
template<int kVersion>
struct StoredInputManager
{
    std::vector<StoredAxis> axes = std::vector<StoredAxis>(2);
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 1 is expressed by setting none.
        if (kVersion > 1)
            transfer.SetVersion(kVersion);
        transfer.Transfer(axes, "m_Axes");
    }
};

class InputManagerTransfer : public testing::Test
{
protected:
    InputManager m_Input{kMemManager, kCreateObjectDefault};

    // Builds a type tree that describes the stored layout, writes the object to memory, then lets
    // the manager read those bytes with the tree as guide. The manager is not reset in between, so
    // repeated calls show what a read does to axes already there.
    template<class Stored>
    void ConvertInto(Stored& stored)
    {
        TypeTree tree(kMemTypeTree);
        TypeTreeBuildTransfer build(tree, 0);
        build.TransferRoot(stored, "InputManager");
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer write(0);
        write.GetWriter().InitWrite(sink);
        write.TransferRoot(stored, "InputManager");
        // Writing has to be completed before the byte count is used below, as the writer may still
        // hold buffered data.
        write.GetWriter().CompleteWriting();

        MemoryCacheReader source(bytes);
        ConvertingReadTransfer read;
        read.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
        read.GetReader().InitRead(source, 0, bytes.size());
        m_Input.TransferSafeRead(read);
    }
};
}

TEST_F(InputManagerTransfer, BinaryRoundTripKeepsEveryStoredField)
{
    // Entry 3 is the key version of Fire2. Fields not changed here, such as its positive button,
    // check that defaults are stored as well.
    InputAxis& axis = m_Input.GetAxes()[3];
    axis.m_Name = "Brake";
    axis.m_DescriptiveName = "brake";
    // The last valid code is a good probe because buttons are stored as names: it has to survive
    // the way to text and back.
    axis.m_NegativeButton = 569;
    axis.m_AltNegativeButton = kKeyBackspace;
    axis.m_Dead = 0.5f;
    axis.m_Invert = true;
    axis.m_Type = kInputAxisJoystick;
    axis.m_Axis = 7;
    axis.m_JoyNum = 11;
    axis.m_Value = 0.75f;  // run-time state, not stored
    // The reading manager starts with its own 18 defaults, so finding 17 shows that a read
    // replaces the list.
    m_Input.GetAxes().pop_back();

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(m_Input, bytes, 0);
    InputManager read(kMemManager, kCreateObjectDefault);
    ReadObjectFromMemory(read, bytes, 0);

    ASSERT_EQ(17u, read.GetAxes().size());
    const InputAxis& back = read.GetAxes()[3];
    EXPECT_EQ("Brake", back.m_Name);
    // The hash is not among the stored fields, so it must be computed again from the name when
    // reading.
    EXPECT_EQ(HashCStringFNV1a("Brake"), back.m_NameHash);
    EXPECT_EQ("brake", back.m_DescriptiveName);
    EXPECT_EQ(569, back.m_NegativeButton);
    EXPECT_EQ(kKeyBackspace, back.m_AltNegativeButton);
    EXPECT_EQ(StringToKeyCode("left alt"), back.m_PositiveButton);
    EXPECT_EQ(0.5f, back.m_Dead);
    EXPECT_TRUE(back.m_Invert);
    EXPECT_EQ(kInputAxisJoystick, back.m_Type);
    EXPECT_EQ(7, back.m_Axis);
    EXPECT_EQ(11, back.m_JoyNum);
    EXPECT_EQ(0.0f, back.m_Value);
    // With Cancel removed, the second Submit is the last entry, which shows that the elements
    // after the edited one were read in step.
    EXPECT_EQ("Submit", read.GetAxes()[16].m_Name);
}

TEST_F(InputManagerTransfer, TypeTreeNamesTypesAndFlags)
{
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    m_Input.TransferGenerateTypeTree(build);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("InputManager", root.GetTypeName());
    EXPECT_EQ(2, root.GetNode().m_Version);
    const TypeTreeIterator axes = root.FindChildByName("m_Axes");
    ASSERT_FALSE(axes.IsNull());
    EXPECT_STREQ("vector", axes.GetTypeName());
    // The path goes through the vector's inner array node to the node that describes one element.
    const TypeTreeIterator element = root.FindChildByName("m_Axes.Array.data");
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ("InputAxis", element.GetTypeName());
    const char* const order[] = {"m_Name",  "descriptiveName", "descriptiveNegativeName", "negativeButton", "positiveButton",
                                 "altNegativeButton", "altPositiveButton", "gravity", "dead", "sensitivity", "snap",
                                 "invert", "type", "axis", "joyNum"};
    TypeTreeIterator child = element.FirstChild();
    for (const char* name : order)
    {
        ASSERT_FALSE(child.IsNull()) << name;
        EXPECT_STREQ(name, child.GetName());
        // Six fields are expected to carry the flag: the four whose names contain "Button", plus
        // sensitivity and type. The others must not have it, as the comparison works both ways.
        const bool flagged = std::string(name).find("Button") != std::string::npos || std::string(name) == "sensitivity" ||
                             std::string(name) == "type";
        EXPECT_EQ(flagged, (child.GetNode().m_MetaFlag & 0x800) != 0) << name;
        child = child.NextSibling();
    }
    // No sibling may follow joyNum, so adding a stored field requires an update of the list above.
    EXPECT_TRUE(child.IsNull());
    // Buttons are integer codes in memory but text when stored.
    EXPECT_STREQ("string", element.FindChildByName("positiveButton").GetTypeName());
}

TEST_F(InputManagerTransfer, VersionOneGainsSubmitAndCancelVersionTwoStaysAsStored)
{
    StoredInputManager<1> old;
    ConvertInto(old);
    // The two stored axes come first, and Submit, Submit and Cancel are appended: 2 + 3 = 5.
    ASSERT_EQ(5u, m_Input.GetAxes().size());
    EXPECT_EQ("Stored", m_Input.GetAxes()[0].m_Name);
    EXPECT_EQ("Submit", m_Input.GetAxes()[2].m_Name);
    EXPECT_EQ("Submit", m_Input.GetAxes()[3].m_Name);
    EXPECT_EQ("Cancel", m_Input.GetAxes()[4].m_Name);
    EXPECT_EQ(kKeyEscape, m_Input.GetAxes()[4].m_PositiveButton);

    StoredInputManager<2> current;
    ConvertInto(current);
    // The five axes of the first conversion are replaced, and nothing is appended for version 2.
    ASSERT_EQ(2u, m_Input.GetAxes().size());
    const InputAxis& axis = m_Input.GetAxes()[1];
    EXPECT_EQ(HashCStringFNV1a("Stored"), axis.m_NameHash);
    EXPECT_EQ(kKeyLeftArrow, axis.m_NegativeButton);
    // An unknown stored key name is no key.
    EXPECT_EQ(0, axis.m_PositiveButton);
    EXPECT_EQ(2.0f, axis.m_Gravity);
    EXPECT_EQ(4.0f, axis.m_Sensitivity);
    EXPECT_EQ(3, axis.m_JoyNum);
    EXPECT_TRUE(axis.m_Snap);
}

TEST_F(InputManagerTransfer, BinaryReadOfStoredNamesMapsUnknownToNoKey)
{
    StoredInputManager<2> stored;
    // Joystick 2 starts at 350 + 20 = 370, so its button 3 is code 373.
    stored.axes[0].positive = "joystick 2 button 3";
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(stored, "InputManager");
    write.GetWriter().CompleteWriting();
    // No type tree is passed here, so the bytes are read purely by position.
    ReadObjectFromMemory(m_Input, bytes, 0);
    ASSERT_EQ(2u, m_Input.GetAxes().size());
    EXPECT_EQ(373, m_Input.GetAxes()[0].m_PositiveButton);
    EXPECT_EQ(0, m_Input.GetAxes()[1].m_PositiveButton);
}

TEST(InputClasses, RegisteredForTheManagerSlot)
{
    EXPECT_EQ(InputManager::kClassID, GetManagerContext().classIDs[kInputManagerSlot]);
    const RuntimeTypeRecord* type = FindTypeByClassID(InputManager::kClassID);
    ASSERT_NE(nullptr, type);
    // A factory must be present for the class to be created from its type record.
    EXPECT_NE(nullptr, type->factory);
    EXPECT_STREQ("InputManager", type->name);
}
