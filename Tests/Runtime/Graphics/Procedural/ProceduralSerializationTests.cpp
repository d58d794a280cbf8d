// The stored forms of procedural materials and textures: identical bytes after a read in both
// byte orders and through the converting read, the type trees, the fix-ups every read applies
// and the converting read's old layouts and missing fields.
#include <cstring>
#include <functional>

#include "ProceduralTestSupport.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
using ProceduralSerialization = ProceduralTest;

// Written, read into a fresh object, written again: the same bytes, in both byte orders and
// through the converting read; the type tree describes the bytes exactly.
template<class T, class Make>
void ExpectRoundTrips(T& source, Make make)
{
    // The source is written before its type tree is built, and both steps can change the object:
    // they clear a flag and fill in an empty prototype name. The sources used here are set up so
    // that neither matters to the comparison.
    const std::vector<uint8_t> bytes = WriteObject(source);
    const TypeTree tree = BuildTypeTree(source);
    T* read = make();
    ReadObject(*read, bytes);
    EXPECT_EQ(bytes, WriteObject(*read));
    EXPECT_TRUE(TypeTreesEqual(tree.Root(), BuildTypeTree(*read).Root()));

    std::vector<uint8_t> swapped;
    // An ASSERT in a helper ends the helper, not the test that called it. The converting read
    // below would then be skipped while the caller carries on.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    T* swappedRead = make();
    ReadObjectSwapped(*swappedRead, swapped);
    // The swapped bytes are read, but the result is written in the native order, so it can be
    // compared with the original bytes directly.
    EXPECT_EQ(bytes, WriteObject(*swappedRead));

    T* converted = make();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(*converted, tree, buffer);
    EXPECT_EQ(bytes, WriteObject(*converted));
}

struct ExpectedField
{
    const char* name;
    const char* type;
};

// The children of the node, from the one named first on, against the table.
void ExpectFields(const TypeTreeIterator& node, const char* first, const std::vector<ExpectedField>& fields)
{
    // Fields before the named one, such as those of a base class, are passed over. If no child has
    // that name the iterator is null and the first ASSERT reports it.
    TypeTreeIterator field = node.FindChildByName(first);
    for (const ExpectedField& expected : fields)
    {
        ASSERT_FALSE(field.IsNull()) << expected.name;
        EXPECT_STREQ(expected.name, field.GetName());
        EXPECT_STREQ(expected.type, field.GetTypeName()) << expected.name;
        field = field.NextSibling();
    }
    // The table has to reach the last child. A field added to the end of the stored form fails
    // here until the table lists it too.
    EXPECT_TRUE(field.IsNull());
}

// An input with nearly every field away from its default, so that a field lost or swapped in a
// transfer changes the bytes. The push flag is included because every read sets it; without it a
// round trip would write different flags.
SubstanceInput FullInput()
{
    SubstanceInput input = MakeInput("tiling", kSubstanceInteger2, kSubstanceInputPush | kSubstanceInputClamp, 4);
    input.label = "Tiling";
    input.group = "Pattern";
    input.visibleIf = "enabled";
    input.value.scalar[0] = 3.0f;
    // The type uses two components, so the fourth has no meaning for the input. It is still
    // stored, and the test below expects to read back -1.5.
    input.value.scalar[3] = -1.5f;
    input.value.texture.SetInstanceID(0);
    input.internalIndex = 6;
    input.internalIdentifier = 0xABCDEF01u;
    input.componentLabels = {"X", "Y"};
    input.minimum = 1.0f;
    input.maximum = 16.0f;
    input.step = 1.0f;
    // Given out of order on purpose: the set sorts them to 4, 9, 70000, which is the order they
    // are written in.
    input.alteredTexturesUID = {9, 4, 70000};
    input.enumValues = {{1, "one"}, {2, "two!"}};
    return input;
}

TEST_F(ProceduralSerialization, AMaterialRoundTripsThroughEveryReader)
{
    ProceduralTexture* first = NewTexture(1);
    ProceduralTexture* second = NewTexture(2);
    ProceduralMaterial* material =
        NewMaterial(NewArchive(), {first, second}, {FullInput(), MakeInput("$time", kSubstanceFloat, kSubstanceInputPush)},
                    kProceduralLoadingCache, kProceduralAnimated | kProceduralStoreLinkedData | kProceduralRegenerateAll);
    material->SetPrototypeName("bricks");
    material->SetAnimationUpdateRate(25);
    Hash128 hash;
    // Sixteen different bytes from 0 to 255 (15 * 17), so any two bytes swapped or dropped would
    // show.
    for (int i = 0; i < 16; ++i)
        hash.u8[i] = uint8_t(i * 17);
    material->SetContentHash(hash);
    ExpectRoundTrips(*material, [&] { return NewBlankMaterial(); });

    // Equal bytes alone would not notice a field that is neither written nor read. The separate
    // read below therefore compares the values themselves.
    ProceduralMaterial* read = NewBlankMaterial();
    ReadObject(*read, WriteObject(*material));
    EXPECT_EQ(kProceduralLoadingCache, read->GetLoadingBehavior());
    EXPECT_EQ("bricks", read->GetPrototypeName());
    EXPECT_EQ(hash, read->GetContentHash());
    EXPECT_EQ(25, read->GetAnimationUpdateRate());
    EXPECT_EQ(material->GetTextures(), read->GetTextures());
    ASSERT_EQ(2u, read->GetInputs().size());
    const SubstanceInput& tiling = read->GetInputs()[0];
    EXPECT_EQ("Pattern", tiling.group);
    EXPECT_EQ(0xABCDEF01u, tiling.internalIdentifier);
    EXPECT_EQ((std::set<uint32_t>{4, 9, 70000}), tiling.alteredTexturesUID);
    ASSERT_EQ(2u, tiling.enumValues.size());
    EXPECT_EQ("two!", tiling.enumValues[1].text);
    EXPECT_EQ(-1.5f, tiling.value.scalar[3]);
}

TEST_F(ProceduralSerialization, TheMaterialsTypeTree)
{
    ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)}, {FullInput()});
    const TypeTree tree = BuildTypeTree(*material);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("ProceduralMaterial", root.GetTypeName());
    EXPECT_EQ(6, root.GetNode().m_Version);
    // The table starts at the material's own first field and runs to the end of the type, so the
    // order of the fields is fixed here as well as their names and types. Inserting or moving one
    // changes the stored form.
    ExpectFields(root, "m_Width",
                 {{"m_Width", "int"}, {"m_Height", "int"}, {"m_GenerateMipmaps", "bool"}, {"m_Textures", "vector"},
                  {"m_Flags", "unsigned int"}, {"m_LoadingBehavior", "int"}, {"m_SubstancePackage", "PPtr<SubstanceArchive>"},
                  {"m_Inputs", "vector"}, {"m_PrototypeName", "string"}, {"m_AnimationUpdateRate", "int"}, {"m_Hash", "Hash128"}});
    EXPECT_NE(0u, root.FindChildByName("m_GenerateMipmaps").GetNode().m_MetaFlag & kMetaFlagAlignBytes);
    // The path goes into the vector's inner node, whose first child is the element count and whose
    // second child describes one element. The same steps are used for the inputs and for the
    // enumeration values.
    const TypeTreeIterator texture = root.FindChildByName("m_Textures").FirstChild().FirstChild().NextSibling();
    EXPECT_STREQ("PPtr<ProceduralTexture>", texture.GetTypeName());
    const TypeTreeIterator input = root.FindChildByName("m_Inputs").FirstChild().FirstChild().NextSibling();
    EXPECT_STREQ("SubstanceInput", input.GetTypeName());
    ExpectFields(input, "name",
                 {{"name", "string"}, {"label", "string"}, {"group", "string"}, {"visibleIf", "string"}, {"type", "int"},
                  {"value", "SubstanceValue"}, {"internalType", "int"}, {"internalIndex", "unsigned int"},
                  {"internalIdentifier", "unsigned int"}, {"componentLabels", "vector"}, {"minimum", "float"},
                  {"maximum", "float"}, {"step", "float"}, {"flags", "unsigned int"}, {"alteredTexturesUID", "set"},
                  {"enumValues", "vector"}});
    ExpectFields(input.FindChildByName("value"), "scalar[0]",
                 {{"scalar[0]", "float"}, {"scalar[1]", "float"}, {"scalar[2]", "float"}, {"scalar[3]", "float"},
                  {"texture", "PPtr<Texture2D>"}});
    const TypeTreeIterator item = input.FindChildByName("enumValues").FirstChild().FirstChild().NextSibling();
    ExpectFields(item, "value", {{"value", "int"}, {"text", "string"}});
    // The hash is stored as single named bytes. Fifteen sibling steps from the first child reach
    // the sixteenth byte, bytes[15].
    const TypeTreeIterator hash = root.FindChildByName("m_Hash");
    EXPECT_STREQ("bytes[15]", hash.FirstChild().NextSibling().NextSibling().NextSibling().NextSibling().NextSibling().NextSibling()
                                  .NextSibling().NextSibling().NextSibling().NextSibling().NextSibling().NextSibling().NextSibling()
                                  .NextSibling().NextSibling().GetName());
    EXPECT_STREQ("UInt8", hash.FirstChild().GetTypeName());
}

TEST_F(ProceduralSerialization, ReadsResetTheLoadStateAndWritesClearTheChangedSinceCacheBit)
{
    ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)}, {MakeInput("scale", kSubstanceFloat, kSubstanceInputHint)});
    material->SetFlags(kProceduralLegacyLoadingBit | kProceduralInputsChangedSinceCache | kProceduralFailed);
    material->SetLoadingBehavior(kProceduralLoadingDoNothingCached);
    material->GetInputs()[0].flags = kSubstanceInputHint | kSubstanceInputChanged;
    // Writing has a side effect on the source: it clears the changed-since-cache bit in memory,
    // while the bytes keep it. The flag check below depends on this call having run.
    const std::vector<uint8_t> bytes = WriteObject(*material);
    // Written as it was; in memory the bit is gone once written.
    EXPECT_EQ(kProceduralLegacyLoadingBit | kProceduralFailed, material->GetFlags());
    // The native and the byte-swapped reader go through the same checks, since the fix-ups have to
    // be applied whichever way the bytes come in.
    for (const auto& read : {std::function<void(ProceduralMaterial&)>([&](ProceduralMaterial& m) { ReadObject(m, bytes); }),
                             std::function<void(ProceduralMaterial&)>([&](ProceduralMaterial& m) {
                                 std::vector<uint8_t> swapped;
                                 ReverseByTypeTree(BuildTypeTree(*material).Root(), bytes, swapped);
                                 ReadObjectSwapped(m, swapped);
                             })})
    {
        ProceduralMaterial* loaded = NewBlankMaterial();
        read(*loaded);
        // The stored field wins over the legacy bit; a stored failure stays.
        EXPECT_EQ(kProceduralFailed | kProceduralRegenerateAll, loaded->GetFlags());
        EXPECT_EQ(kProceduralLoadingDoNothingCached, loaded->GetLoadingBehavior());
        // The hint bit is dropped, the changed bit is kept and the push bit is added, so a loaded
        // input is sent to the substance again.
        EXPECT_EQ(kSubstanceInputChanged | kSubstanceInputPush, loaded->GetInputs()[0].flags);
    }
    // The type tree's build clears the bit as well.
    material->SetFlags(kProceduralInputsChangedSinceCache);
    // The tree is not used. Building one runs the same transfer as a write, and that is the effect
    // being tested.
    BuildTypeTree(*material);
    EXPECT_EQ(0u, material->GetFlags());
}

TEST_F(ProceduralSerialization, AnEmptyPrototypeNameBecomesTheMaterialsNameAfterEveryTransfer)
{
    ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)});
    material->SetPrototypeName("");
    // The name is filled in after the transfer, so the bytes still hold the empty string while the
    // object in memory already has "material".
    const std::vector<uint8_t> bytes = WriteObject(*material);
    EXPECT_EQ("material", material->GetPrototypeName());
    ProceduralMaterial* read = NewBlankMaterial();
    read->SetName("other");
    ReadObject(*read, bytes);
    // The stored name was empty and the stored object name is read before it.
    EXPECT_EQ("material", read->GetPrototypeName());
    material->SetPrototypeName("");
    BuildTypeTree(*material);
    EXPECT_EQ("material", material->GetPrototypeName());
}

// Stored forms of other writers: only the fields each names.
struct StoredWithoutLoadingBehavior
{
    uint32_t flags = kProceduralLegacyLoadingBit;
    std::vector<SubstanceInput> inputs;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is the current one, so no conversion for an old layout applies and the
        // missing loading behaviour is the one thing that sets this form apart.
        transfer.SetVersion(6);
        transfer.Transfer(flags, "m_Flags");
        transfer.Transfer(inputs, "m_Inputs");
    }
};

struct StoredVersion2
{
    int32_t maximumSize = 10;
    bool mipmaps = false;
    int32_t behavior = kProceduralLoadingGenerate;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(maximumSize, "m_MaximumSize");
        transfer.Transfer(mipmaps, "m_GenerateMipmaps");
        // The bool takes one byte after the four of the size. Aligning fills it up to eight, so
        // that the next integer starts on a four-byte boundary.
        transfer.Align();
        transfer.Transfer(behavior, "m_LoadingBehavior");
    }
};

struct StoredNothing
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
    }
};

// An element with two of the input's fields. It gives its type as SubstanceInput, the name the
// converting read finds in a real file, and it uses a vector for the altered textures because a
// set could not hold the duplicates the test stores.
struct StoredPartialInput
{
    core::string name;
    std::vector<uint32_t> altered;
    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(altered, "alteredTexturesUID");
    }
};

struct StoredPartialInputs
{
    int32_t width = 33;
    std::vector<StoredPartialInput> inputs;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(6);
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(inputs, "m_Inputs");
    }
};

TEST_F(ProceduralSerialization, TheConvertingReadsOldLayoutsAndMissingFields)
{
    // The legacy bit gives the loading behaviour when the field is absent.
    StoredWithoutLoadingBehavior withoutBehavior;
    withoutBehavior.inputs.push_back(MakeInput("scale", kSubstanceFloat, kSubstanceInputHint));
    ProceduralMaterial* legacy = NewBlankMaterial();
    // Set to something else first, so that the generate behaviour found afterwards must have come
    // from the stored legacy bit and not from the object's earlier state.
    legacy->SetLoadingBehavior(kProceduralLoadingCache);
    StoreAndSafeRead(withoutBehavior, "ProceduralMaterial", *legacy);
    EXPECT_EQ(kProceduralLoadingGenerate, legacy->GetLoadingBehavior());
    // The legacy bit has done its work and is gone from the flags; the regenerate flag is the one
    // every read adds.
    EXPECT_EQ(kProceduralRegenerateAll, legacy->GetFlags());
    EXPECT_EQ(kSubstanceInputPush, legacy->GetInputs()[0].flags);

    // Version 2 stored one maximum size for both sides; the behaviour field wins over the bit.
    ProceduralMaterial* old = NewBlankMaterial();
    StoredVersion2 version2;
    StoreAndSafeRead(version2, "ProceduralMaterial", *old);
    // The single stored 10 has to reach both sides. The blank material starts with a width of 9,
    // as the next case shows, so the 10 cannot be a leftover.
    EXPECT_EQ(10, old->GetWidth());
    EXPECT_EQ(10, old->GetHeight());
    EXPECT_FALSE(old->GetGenerateMipmaps());
    EXPECT_EQ(kProceduralLoadingGenerate, old->GetLoadingBehavior());

    // Without the mipmap field mipmaps are on; without the maximum size the sides stay.
    StoredNothing nothing;
    ProceduralMaterial* bare = NewBlankMaterial();
    StoreAndSafeRead(nothing, "ProceduralMaterial", *bare);
    EXPECT_EQ(9, bare->GetWidth());
    EXPECT_TRUE(bare->GetGenerateMipmaps());

    // Inputs read over the current ones keep what is not stored; inputs beyond them start from
    // the defaults; a stored set's duplicates collapse.
    StoredPartialInputs partial;
    partial.inputs.resize(2);
    partial.inputs[0].name = "kept";
    // The 5 is stored twice. Read into a set, the three entries become {2, 5}.
    partial.inputs[0].altered = {5, 5, 2};
    partial.inputs[1].name = "added";
    ProceduralMaterial* current = NewBlankMaterial();
    SubstanceInput existing = MakeInput("before", kSubstanceFloat3, 0, kSubstanceInputTypeEnum);
    existing.maximum = 2.0f;
    // The material has one input and the stored form has two, so the first is read over an
    // existing input and the second is new. That is what separates keeping old values from taking
    // defaults.
    current->GetInputs() = {existing};
    StoreAndSafeRead(partial, "ProceduralMaterial", *current);
    EXPECT_EQ(33, current->GetWidth());
    ASSERT_EQ(2u, current->GetInputs().size());
    const SubstanceInput& kept = current->GetInputs()[0];
    EXPECT_EQ("kept", kept.name);
    // The type, the internal type and the maximum are missing from the stored form, so they stay
    // as the existing input had them, while its name is replaced.
    EXPECT_EQ(kSubstanceInputTypeEnum, kept.type);
    EXPECT_EQ(kSubstanceFloat3, kept.internalType);
    EXPECT_EQ(2.0f, kept.maximum);
    EXPECT_EQ((std::set<uint32_t>{2, 5}), kept.alteredTexturesUID);
    const SubstanceInput& added = current->GetInputs()[1];
    EXPECT_EQ("added", added.name);
    EXPECT_EQ(1, added.type);
    // The push flag comes from the fix-up every read applies. The limits are the lowest and the
    // highest finite float, so an input without stored limits is not restricted by them.
    EXPECT_EQ(kSubstanceInputPush, added.flags);
    EXPECT_EQ(-3.4028235e38f, added.minimum);
    EXPECT_EQ(3.4028235e38f, added.maximum);
    EXPECT_EQ(0, added.internalType);
    EXPECT_TRUE(added.alteredTexturesUID.empty());
}

TEST_F(ProceduralSerialization, ATextureRoundTripsWithItsTypeTree)
{
    ProceduralTexture* texture = NewTexture(0x12345678u, 3, 1);
    texture->SetName("normal");
    ProceduralOutputDesc& output = texture->GetOutputDesc();
    // The type tree has no field of its own for the linked uid: the 64-bit m_SubstanceTextureUID
    // carries both 32-bit ids, and m_AlphaSourceUID does the same for 77 and 78. The high bit is
    // set in this one, so a sign extension while packing would spoil the other half.
    output.linkedUID = 0x9ABCDEF0u;
    output.alphaSource = 2;
    output.alphaSourceUID = 77;
    output.linkedAlphaSourceUID = 78;
    // The two neighbouring bools get opposite values, so reading them in the wrong order would
    // show in the bytes.
    output.alphaSourceIsGrayscale = false;
    output.alphaSourceIsInverted = true;
    output.mipmaps = 4;
    texture->GetSettings().m_MipBias = -0.25f;
    texture->SetLightmapFormat(4);
    texture->SetStoredColorSpace(1);
    // Sixteen bytes are exactly 2 x 2 pixels at four bytes each, matching the one level described
    // in the call below.
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    texture->SetBakedData({2, 2, 1, kTexFormatRGBA32}, pixels.data(), pixels.size());
    texture->SetSubstanceMaterialID(0);
    ExpectRoundTrips(*texture, [&] { return NewBlankTexture(); });

    ProceduralTexture* read = NewBlankTexture();
    ReadObject(*read, WriteObject(*texture));
    EXPECT_EQ(0x12345678u, read->GetOutputDesc().uid);
    EXPECT_EQ(0x9ABCDEF0u, read->GetOutputDesc().linkedUID);
    EXPECT_EQ(77u, read->GetOutputDesc().alphaSourceUID);
    EXPECT_EQ(78u, read->GetOutputDesc().linkedAlphaSourceUID);
    EXPECT_TRUE(read->GetOutputDesc().alphaSourceIsInverted);
    EXPECT_EQ(pixels.size(), read->GetBakedData().size());
    EXPECT_EQ(-0.25f, read->GetSettings().m_MipBias);

    const TypeTree tree = BuildTypeTree(*texture);
    EXPECT_STREQ("ProceduralTexture", tree.Root().GetTypeName());
    ExpectFields(tree.Root(), "m_Name",
                 {{"m_Name", "string"}, {"m_SubstanceMaterial", "PPtr<ProceduralMaterial>"}, {"m_SubstanceTextureUID", "UInt64"},
                  {"Type", "int"}, {"AlphaSource", "int"}, {"m_AlphaSourceUID", "UInt64"}, {"AlphaSourceIsGrayscale", "bool"},
                  {"m_AlphaSourceIsInverted", "bool"}, {"m_Mipmaps", "int"}, {"Format", "int"},
                  {"m_TextureSettings", "GLTextureSettings"}, {"m_BakedData", "vector"}, {"m_BakedParameters", "TextureParameters"},
                  {"m_TextureParameters", "TextureParameters"}, {"m_LightmapFormat", "int"}, {"m_ColorSpace", "int"}});
    // The alignment sits on the second of the two bools, so they share one padded group before the
    // next integer. The baked bytes are aligned for the same reason, since their length can be any
    // number.
    EXPECT_NE(0u, tree.Root().FindChildByName("m_AlphaSourceIsInverted").GetNode().m_MetaFlag & kMetaFlagAlignBytes);
    EXPECT_NE(0u, tree.Root().FindChildByName("m_BakedData").GetNode().m_MetaFlag & kMetaFlagAlignBytes);
    ExpectFields(tree.Root().FindChildByName("m_BakedParameters"), "width",
                 {{"width", "int"}, {"height", "int"}, {"mipLevels", "int"}, {"textureFormat", "int"}});
}

TEST_F(ProceduralSerialization, AStoredFormatAboveThreeReadsAsZero)
{
    // 7 is above the range, -1 is below it and 3 is the last value that is kept. The negative case
    // matters because a plain signed test for "greater than 3" would let it through.
    for (const int32_t stored : {7, -1, 3})
    {
        ProceduralTexture* texture = NewTexture(1, 0, stored);
        ProceduralTexture* read = NewBlankTexture();
        ReadObject(*read, WriteObject(*texture));
        EXPECT_EQ(stored == 3 ? 3 : 0, read->GetOutputDesc().format) << stored;
    }
}
} // namespace
