// Style fields of scripts through script-field serialization: the stored layout of a style,
// write and read back with the managed side rebuilt, null fields, arrays of styles, the nine
// references the remap pass visits, and a skin's custom styles stored under their old name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIStyleState.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"
#include "Tests/ScriptingAPI/UI/ScriptFieldRoundTrip.h"

namespace imguitest
{
// A script holding a style, a list of styles and a number after them.
class StyleHolder : public System::Object
{
    // Registers the class with the managed runtime, so Managed::New can create it and StaticClass
    // can describe its fields to the script-field transfer.
    VORNA_CLASS(StyleHolder, System::Object)
public:
    Managed::Ref<VornaEngine::GUIStyle> m_Style;
    Managed::Ref<System::Array> m_Styles;
    // Comes after both style fields in the stored bytes. If reading a style or the list took too
    // many or too few bytes, this number would come back wrong.
    int32_t m_After;
};
}

VORNA_CLASS_BEGIN(imguitest::StyleHolder, "IMGUITests", "StyleHolder", imguitest::GUITestAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("style", m_Style).Public();
    // The member is a plain System::Array, which says nothing about its elements, so the element
    // type is given here as an array of styles.
    VORNA_NAMED_FIELD("styles", m_Styles).Public().Type(VornaEngine::GUIStyle::StaticClass().GetArrayClass());
    // The names registered here, not the member names, are the ones the type tree shows; a lookup
    // of m_Style in it would find nothing.
    VORNA_NAMED_FIELD("after", m_After).Public();
VORNA_CLASS_END

namespace
{
using imguitest::StyleHolder;
using FieldStyle = VornaEngine::GUIStyle;

ScriptingClassPtr HolderClass()
{
    return &StyleHolder::StaticClass();
}

// Gives the style's native record itself, not a copy, so a test can set or check stored values
// directly. The result is dereferenced at once, so the style must have a record, and the reference
// must not be used after that record is gone.
GUIStyleData& Record(FieldStyle& style)
{
    return *static_cast<GUIStyleData*>(style.GetNativePtr());
}

// Reads the bytes into an instance the caller has already made, so a test can put styles in its
// fields first and see whether they are kept. The result is the reader's end position; comparing
// it with the size of the bytes shows that nothing was left over or read past.
size_t Read(System::Object* instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    TransferScriptFields(transfer, instance, klass);
    return size_t(transfer.GetReader().End());
}

// Describes the fields of a class as a tree instead of writing their values. The fields are
// transferred between BeginTransfer and EndTransfer, which makes them children of the "Base" node,
// and that is why the tests look them up directly under the root.
void BuildTree(TypeTree& tree, System::Object* instance, ScriptingClassPtr klass, const char* rootType)
{
    TypeTreeBuildTransfer transfer(tree, 0);
    // The root node needs the address of some value; this number only fills that place and its
    // content is not used afterwards.
    int32_t root = 0;
    transfer.BeginTransfer("Base", rootType, &root, 0);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
}

// Makes a style whose values can be told apart after a round trip: the four sides of each offset
// differ, and rich text and stretch width, which are on by default, are turned off. The two
// arguments are instance IDs, with 0 for no reference.
Managed::Ref<FieldStyle> SampleStyle(int32_t backgroundID, int32_t fontID)
{
    Managed::Ref<FieldStyle> style = Managed::New<FieldStyle>();
    GUIStyleData& record = Record(*style);
    record.m_Name = "Sample";
    record.m_Normal.background = backgroundID;
    // Set on the last of the eight states, so a wrong size for an earlier state would also shift
    // this colour.
    record.m_OnFocused.textColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    record.m_Border = RectOffset{1, 2, 3, 4};
    record.m_Overflow = RectOffset{-1, -2, -3, -4};
    record.m_Font = fontID;
    record.m_FontSize = 13;
    record.m_WordWrap = 1;
    record.m_RichText = 0;
    record.m_ContentOffset = Vector2f(2.5f, -1.0f);
    record.m_FixedHeight = 17.0f;
    record.m_StretchWidth = 0;
    record.m_StretchHeight = 1;
    return style;
}

class GUIStyleFieldTest : public GUITest
{
};

// Checks the stored bytes by position, so a field added, removed, resized or moved in the style's
// layout has to be matched by the offsets here.
TEST_F(GUIStyleFieldTest, AStyleIsStoredInItsFieldOrderAndANullOneAsTheDefaults)
{
    Managed::Ref<StyleHolder> holder = Managed::New<StyleHolder>();
    holder->m_After = 99;
    // A null style, an empty list and the number: the default style takes 348 bytes.
    const std::vector<uint8_t> empty = UIFrameworkTests::WriteFields(holder.Get(), HolderClass());
    ASSERT_EQ(348u + 4u + 4u, empty.size());
    EXPECT_EQ(nullptr, holder->m_Style.Get()) << "writing leaves a null field null";
    // Rich text and stretch width are on in a default style: bytes 317 and 344 from the start.
    EXPECT_EQ(1, empty[4 + 8 * 28 + 4 * 16 + 12 + 12 + 1]);
    // An empty name takes 4 bytes, eight states of 28 end at 228, four offsets of 16 at 292, the
    // font reference at 304 and three 4-byte values at 316. Rich text is the second flag, at 317;
    // the flags are padded to 320, and 24 more bytes lead to stretch width at 344.
    EXPECT_EQ(1, empty[4 + 8 * 28 + 4 * 16 + 12 + 12 + 4 + 8 + 8 + 8]);

    holder->m_Style = SampleStyle(0, 0);
    const std::vector<uint8_t> bytes = UIFrameworkTests::WriteFields(holder.Get(), HolderClass());
    ASSERT_EQ(348u + 8u + 8u, bytes.size()) << "the name \"Sample\" adds its six bytes and two of alignment";
    int32_t nameLength = 0;
    std::memcpy(&nameLength, bytes.data(), 4);
    EXPECT_EQ(6, nameLength);
    int32_t border[4] = {};
    // The name now takes 12 bytes, 4 for its length and 8 for its padded text, so the border
    // starts at 12 + 224 = 236.
    std::memcpy(border, bytes.data() + 12 + 8 * 28, sizeof(border));
    EXPECT_EQ(1, border[0]);
    EXPECT_EQ(4, border[3]);
}

TEST_F(GUIStyleFieldTest, ReadingFillsTheFieldsStylesAndRebuildsTheirStateWrappers)
{
    Managed::Ref<StyleHolder> source = Managed::New<StyleHolder>();
    source->m_Style = SampleStyle(0, 0);
    source->m_Styles = System::Array::NewOf<Managed::Ref<FieldStyle>>(2);
    // Only element 1 is set. Element 0 stays null, so that the same list covers both a null
    // element and a filled one.
    source->m_Styles->SetRef(1, SampleStyle(0, 0).Get());
    Record(*static_cast<FieldStyle*>(source->m_Styles->GetRef(1))).m_Name = "Second";
    source->m_After = 7;
    const std::vector<uint8_t> bytes = UIFrameworkTests::WriteFields(source.Get(), HolderClass());

    Managed::Ref<StyleHolder> target = Managed::New<StyleHolder>();
    // Placed in the field before the read, so that the pointer comparison below can tell a style
    // filled in place from one that was replaced.
    Managed::Ref<FieldStyle> existing = Managed::New<FieldStyle>();
    target->m_Style = existing;
    EXPECT_EQ(bytes.size(), Read(target.Get(), HolderClass(), bytes));
    ASSERT_EQ(existing.Get(), target->m_Style.Get()) << "an existing style takes the record in place";
    const GUIStyleData& read = Record(*target->m_Style);
    EXPECT_EQ("Sample", std::string(read.m_Name.c_str()));
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), read.m_OnFocused.textColor);
    EXPECT_EQ((RectOffset{-1, -2, -3, -4}), read.m_Overflow);
    EXPECT_EQ(13, read.m_FontSize);
    EXPECT_EQ(1, read.m_WordWrap);
    EXPECT_EQ(0, read.m_RichText);
    EXPECT_EQ(Vector2f(2.5f, -1.0f), read.m_ContentOffset);
    EXPECT_EQ(17.0f, read.m_FixedHeight);
    EXPECT_EQ(0, read.m_StretchWidth);
    EXPECT_EQ(1, read.m_StretchHeight);
    EXPECT_EQ(7, target->m_After);
    // The state wrappers were made again, bound to the style's own record.
    VornaEngine::GUIStyleState* onFocused = target->m_Style->GetState(7);
    ASSERT_NE(nullptr, onFocused);
    EXPECT_EQ(target->m_Style.Get(), onFocused->GetSourceStyle());
    // The wrapper has to point into the record of the style, not at a copy of the state; otherwise
    // a change made through the wrapper would not reach the style.
    EXPECT_EQ(static_cast<void*>(&Record(*target->m_Style).m_OnFocused), onFocused->GetNativePtr());

    // The list's null element comes back as a default style, the other with its name.
    ASSERT_TRUE(target->m_Styles);
    ASSERT_EQ(2, target->m_Styles->GetLength());
    auto* first = static_cast<FieldStyle*>(target->m_Styles->GetRef(0));
    auto* second = static_cast<FieldStyle*>(target->m_Styles->GetRef(1));
    // Both elements are checked for null first because Record dereferences the style it is given.
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(Record(*first).m_Name.empty());
    EXPECT_EQ(1, Record(*first).m_StretchWidth);
    EXPECT_EQ("Second", std::string(Record(*second).m_Name.c_str()));
    EXPECT_NE(nullptr, second->GetNormal());
}

// The layout keeps the fields it read of a style; reading a style field into the existing style
// (alone or in a list) rewrites its record, and the layout then reads the new fields.
TEST_F(GUIStyleFieldTest, AStyleReadInPlaceGivesTheLayoutTheFieldsReadNotThoseItKept)
{
    Managed::Ref<StyleHolder> source = Managed::New<StyleHolder>();
    source->m_Style = SampleStyle(0, 0);
    Record(*source->m_Style).m_FixedWidth = 21.0f;
    Record(*source->m_Style).m_ImagePosition = 3;
    source->m_Styles = System::Array::NewOf<Managed::Ref<FieldStyle>>(1);
    // The list holds the same object as the field. Styles are stored by value, so it is written
    // twice, and the read can fill two separate styles with equal values.
    source->m_Styles->SetRef(0, source->m_Style.Get());
    const std::vector<uint8_t> bytes = UIFrameworkTests::WriteFields(source.Get(), HolderClass());

    Managed::Ref<StyleHolder> target = Managed::New<StyleHolder>();
    Managed::Ref<FieldStyle> alone = Managed::New<FieldStyle>();
    Managed::Ref<FieldStyle> listed = Managed::New<FieldStyle>();
    target->m_Style = alone;
    target->m_Styles = System::Array::NewOf<Managed::Ref<FieldStyle>>(1);
    target->m_Styles->SetRef(0, listed.Get());
    // Asking for the layout fields before the read is what makes the layout keep them. Without
    // this loop the later checks would pass even if a read left outdated fields in place.
    for (FieldStyle* style : {alone.Get(), listed.Get()})
    {
        const FieldStyle::LayoutFields& kept = FieldStyle::LayoutFieldsOf(style);
        ASSERT_EQ(0.0f, kept.fixedHeight);
        ASSERT_TRUE(kept.stretchWidth);
    }
    EXPECT_EQ(bytes.size(), Read(target.Get(), HolderClass(), bytes));
    ASSERT_EQ(alone.Get(), target->m_Style.Get());
    ASSERT_EQ(listed.Get(), target->m_Styles->GetRef(0)) << "the list of the same length keeps its styles";
    for (FieldStyle* style : {alone.Get(), listed.Get()})
    {
        SCOPED_TRACE(style == alone.Get() ? "alone" : "listed");
        const FieldStyle::LayoutFields& read = FieldStyle::LayoutFieldsOf(style);
        EXPECT_EQ(21.0f, read.fixedWidth);
        EXPECT_EQ(17.0f, read.fixedHeight);
        EXPECT_EQ(3, read.imagePosition);
        EXPECT_TRUE(read.wordWrap);
        EXPECT_FALSE(read.stretchWidth);
        EXPECT_TRUE(read.stretchHeight);
    }
}

TEST_F(GUIStyleFieldTest, TheTypeTreeNamesTheStyleStatesReferencesAndFlags)
{
    TypeTree tree;
    // No instance is passed: the tree, including the children of the style, has to come from the
    // class alone.
    BuildTree(tree, nullptr, HolderClass(), "GameBehaviour");
    const TypeTreeIterator style = tree.Root().FindChildByName("style");
    ASSERT_FALSE(style.IsNull());
    EXPECT_STREQ("GUIStyle", style.GetTypeName());
    const struct
    {
        const char* child;
        const char* type;
    } kChildren[] = {{"m_Name", "string"},          {"m_Normal", "GUIStyleState"}, {"m_OnFocused", "GUIStyleState"},
                     {"m_Border", "RectOffset"},    {"m_Overflow", "RectOffset"},  {"m_Font", "PPtr<Font>"},
                     {"m_WordWrap", "bool"},        {"m_RichText", "bool"},        {"m_ContentOffset", "Vector2f"},
                     {"m_StretchHeight", "bool"}};
    for (const auto& row : kChildren)
    {
        const TypeTreeIterator child = style.FindChildByName(row.child);
        ASSERT_FALSE(child.IsNull()) << row.child;
        EXPECT_STREQ(row.type, child.GetTypeName()) << row.child;
    }
    // One state is enough to check the two children of a state: the background reference and the
    // text colour.
    const TypeTreeIterator background = style.FindChildByName("m_Hover").FindChildByName("m_Background");
    ASSERT_FALSE(background.IsNull());
    EXPECT_STREQ("PPtr<Texture2D>", background.GetTypeName());
    EXPECT_STREQ("ColorRGBA", style.FindChildByName("m_Hover").FindChildByName("m_TextColor").GetTypeName());
    const TypeTreeIterator styles = tree.Root().FindChildByName("styles");
    ASSERT_FALSE(styles.IsNull());
    EXPECT_STREQ("vector", styles.GetTypeName());
}

class RecordingFunctor : public GenerateIDFunctor
{
public:
    // Records each ID in the order of the visits, zeros included, so the test sees empty
    // references too. An ID of 0 stays 0 and others move up by 1000, which makes a replaced ID
    // easy to recognise: 5 becomes 1005.
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID == 0 ? 0 : instanceID + 1000;
    }
    std::vector<int32_t> seen;
};

TEST_F(GUIStyleFieldTest, TheRemapPassVisitsEightBackgroundsThenTheFontAndFillsNullFields)
{
    Managed::Ref<StyleHolder> holder = Managed::New<StyleHolder>();
    holder->m_Style = SampleStyle(5, 9);
    holder->m_Styles = System::Array::NewOf<Managed::Ref<FieldStyle>>(1);
    RecordingFunctor functor;
    ReferenceRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFields(transfer, holder.Get(), HolderClass());
    // Nine visits for each style. The field's style gives background 5, seven empty backgrounds
    // and font 9; the null list element is given a default style, whose nine references are all 0.
    EXPECT_EQ((std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}), functor.seen);
    EXPECT_EQ(1005, Record(*holder->m_Style).m_Normal.background);
    EXPECT_EQ(1009, Record(*holder->m_Style).m_Font);
    EXPECT_EQ("Sample", std::string(Record(*holder->m_Style).m_Name.c_str())) << "only the references change";
    ASSERT_NE(nullptr, holder->m_Styles->GetRef(0)) << "a null element holds a new style after the pass";

    // Without write-back the IDs stay; a null field still gets its style.
    holder->m_Style = nullptr;
    RecordingFunctor reader;
    ReferenceRemapTransfer visit(0, false);
    visit.SetGenerateIDFunctor(&reader);
    TransferScriptFields(visit, holder.Get(), HolderClass());
    // Again two styles of nine references: the one just made for the null field and the one the
    // first pass left in the list.
    EXPECT_EQ(18u, reader.seen.size());
    ASSERT_NE(nullptr, holder->m_Style.Get());
}

// Builds old data from a current skin. Only the tree is altered, so the test depends on the reader
// finding the field by the name in the tree and accepting the old name for the new field.
TEST_F(GUIStyleFieldTest, ASkinsCustomStylesStoredUnderTheirOldNameAreReadIntoTheNewField)
{
    // A skin stored with its custom styles under "customStyles": the tree and bytes of the
    // skin, with that one node renamed.
    Managed::Ref<VornaEngine::GUISkin> stored = VornaEngine::ScriptableObject::CreateInstanceOf<VornaEngine::GUISkin>();
    ASSERT_TRUE(stored);
    Managed::Ref<System::Array> custom = System::Array::NewOf<Managed::Ref<FieldStyle>>(1);
    Managed::Ref<FieldStyle> style = SampleStyle(0, 0);
    Record(*style).m_Name = "Fancy";
    custom->SetRef(0, style.Get());
    stored->SetCustomStyles(custom.Get());
    ScriptingClassPtr skinClass = &VornaEngine::GUISkin::StaticClass();
    TypeTree tree;
    BuildTree(tree, stored.Get(), skinClass, "GameBehaviour");
    const TypeTreeIterator renamed = tree.Root().FindChildByName("m_CustomStyles");
    ASSERT_FALSE(renamed.IsNull());
    // Field names are in the tree and not in the stored bytes, so renaming the node is enough and
    // the bytes can be written from the unchanged skin.
    tree.SetFieldName(renamed, "customStyles");
    const std::vector<uint8_t> bytes = UIFrameworkTests::WriteFields(stored.Get(), skinClass);

    Managed::Ref<VornaEngine::GUISkin> loaded = VornaEngine::ScriptableObject::CreateInstanceOf<VornaEngine::GUISkin>();
    MemoryCacheReader source(bytes.data(), bytes.size());
    // Unlike the plain binary reader in Read, this one is given the stored tree, so it can match
    // fields by name where the stored layout differs from the class.
    ConvertingReadTransfer transfer;
    transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.BeginTransfer("Base", "GameBehaviour", nullptr, true);
    // The root was stored with the type name "GameBehaviour"; the frame is given the name of the
    // skin class before its fields are transferred.
    transfer.SetFrameTypeName("GUISkin");
    TransferScriptFields(transfer, loaded.Get(), skinClass);
    transfer.EndTransfer();
    ASSERT_TRUE(loaded->GetCustomStyles());
    ASSERT_EQ(1, loaded->GetCustomStyles()->GetLength());
    EXPECT_EQ("Fancy", std::string(Record(*static_cast<FieldStyle*>(loaded->GetCustomStyles()->GetRef(0))).m_Name.c_str()));
    // The cache is built after the read, so that the lookup by name below works on the styles just
    // loaded.
    loaded->BuildStyleCache();
    // The style is named "Fancy" and is looked up as "fancy", so the lookup is expected to ignore
    // case.
    EXPECT_NE(nullptr, loaded->FindStyle(ManagedText("fancy")));
}
}
