// Materials: building from the shader's defaults and the saved values, copy on write against
// retained snapshots, settings resets, keywords, instancing, pass application and the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

// A stored property key without its "name" field, as an older writer might have left it.
struct NamelessPropertyKey
{
    // Takes the place of the name in the stored entry, so a reader that looks for "name" finds no
    // such field.
    int32_t other = 0;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(other, "other");
    }
};

// A type of its own, so that ContainerTraits can be specialised for it. Being a vector, it keeps
// entries in the order they were pushed and accepts repeated keys, which a map would not.
struct NamelessFloatEntries : std::vector<std::pair<NamelessPropertyKey, float>>
{
};

template<>
struct ContainerTraits<NamelessFloatEntries>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = true;
    using Element = std::pair<NamelessPropertyKey, float>;
    // Reported as a map although it is a vector, to agree with the type that a material's m_Floats
    // has in its type tree.
    static const char* TypeName() { return "map"; }
};

struct NamelessSavedProperties
{
    NamelessFloatEntries floats;
    // The same type name that a real material's m_SavedProperties carries in its type tree.
    static const char* GetTypeString() { return "VornaPropertySheet"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(floats, "m_Floats");
    }
};

// A stored material holding only its saved floats.
struct NamelessMaterial
{
    NamelessSavedProperties saved;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(saved, "m_SavedProperties");
    }
};

namespace
{
constexpr int32_t kMaterialTestRenderer = 4;

using shadertest::Property;

// A shader with a colour, a float and a texture, and a material on it, both destroyed after.
struct MaterialFixture : ::testing::Test
{
    void SetUp() override
    {
        shadertest::BringUpShaderClasses();
        shader = shadertest::NewShader();
        // Many expectations rest on this text: the defaults (1, 0.5, 0, 1) and 1.5, one texture
        // without a separate _ST property, a single pass with a vertex and a fragment program, and
        // the Transparent queue, which is 3000.
        const std::string text =
            "Shader \"Test/Material\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0, 1) _F (\"f\", Float) = 1.5 "
            "_MainTex (\"t\", 2D) = \"white\" { } } SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { "
            "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }";
        dynamic_array<int32_t> dependencies(kMemShader);
        Lumisyn::ShaderErrors errors;
        Lumisyn::ParsedShader* parsed = nullptr;
        shader->AdoptParsedRuntimeShader(Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false,
                                                                       &parsed, errors, kMaterialTestRenderer, nullptr));
        // The parsed form comes back as a second result that belongs to the fixture; it can go as
        // soon as the shader has adopted the runtime shader.
        Lumisyn::DestroyParsedShader(parsed);
        shader->PostLoad();
        // A fatal failure here ends SetUp and GoogleTest skips the test body, while TearDown still
        // runs; with no material made yet, its loop has nothing to do.
        ASSERT_NE(nullptr, shader->GetRuntimeShader());
        material = NewMaterial();
    }
    void TearDown() override
    {
        // Materials go before the shader, so none of them is left pointing at a destroyed shader.
        for (Material* made : made)
            DestroySingleObject(made);
        DestroySingleObject(shader);
    }
    Material* NewMaterial()
    {
        Material* m = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // From here the fixture destroys the material. A test that destroys one itself has to take
        // it out of this list first, or TearDown would destroy it a second time.
        made.push_back(m);
        return m;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so the device is
    // there for the whole life of the shader and the materials.
    ScopedShaderTestDevice device;
    Shader* shader = nullptr;
    Material* material = nullptr;
    std::vector<Material*> made;
};

TEST_F(MaterialFixture, FieldDefaultsAndAWriteWithoutSharedData)
{
    EXPECT_EQ(5u, material->GetLightmapFlags());
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_EQ(nullptr, material->GetSharedData());
    // No shared data: the stored tag map is empty and writing creates none.
    const std::vector<uint8_t> bytes = WriteObject(*material);
    EXPECT_EQ(nullptr, material->GetSharedData());
    Material* read = NewMaterial();
    ReadObject(*read, bytes);
    // Reading differs from writing: it creates the shared record even when the stored tag map is
    // empty.
    ASSERT_NE(nullptr, read->GetSharedData());
    EXPECT_TRUE(read->GetSharedData()->tags.empty());
}

TEST_F(MaterialFixture, BuildingCompletesTheSavedMapsAndAppliesOnlyDeclaredTypes)
{
    // Setting the shader is enough to fill the saved maps with its defaults; no awake is needed in
    // between.
    material->SetShader(shader);
    MaterialSavedProperties& saved = material->GetSavedProperties();
    ASSERT_EQ(1u, saved.colors.count(Property("_Color")));
    EXPECT_EQ(1.5f, saved.floats.at(Property("_F")));
    ASSERT_EQ(1u, saved.texEnvs.count(Property("_MainTex")));
    // Scale and offset are kept inside the texture's own saved entry, so no colour entry is made
    // for them.
    EXPECT_EQ(0u, saved.colors.count(Property("_MainTex_ST")));
    // A saved float under a colour property stays saved and never reaches the sheet; an
    // existing entry is not overwritten by the defaults.
    saved.floats[Property("_Color")] = 7.0f;
    saved.floats[Property("_F")] = 0.25f;
    saved.texEnvs[Property("_MainTex")].scale = MaterialVector2{2.0f, 3.0f};
    // The edits above went straight into the saved maps; this call rebuilds the sheet from them,
    // which is when the getters begin to see the new values.
    material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_TRUE(material->IsPropertiesBuilt());
    EXPECT_EQ(7.0f, saved.floats.at(Property("_Color")));
    EXPECT_EQ(0.25f, material->GetFloat(Property("_F")));
    EXPECT_EQ(Vector4f(1.0f, 0.5f, 0.0f, 1.0f), material->GetColor(Property("_Color")));
    EXPECT_EQ(-1, material->GetSharedData()->properties.FindIndex(kShaderPropFloat, Property("_Color")));
    // Scale fills x and y, offset fills z and w: a scale of (2, 3) with no offset reads as (2, 3,
    // 0, 0).
    EXPECT_EQ(Vector4f(2.0f, 3.0f, 0.0f, 0.0f), material->GetTextureScaleAndOffset(Property("_MainTex")));
    // Unknown names give neutral values instead of failing: scale 1 and offset 0 for a texture, 0
    // for a float.
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), material->GetTextureScaleAndOffset(Property("_Unknown")));
    EXPECT_EQ(0.0f, material->GetFloat(Property("_Unknown")));
    EXPECT_FALSE(material->HasProperty(Property("_Unknown")));

    // ...and it is written back.
    Material* read = NewMaterial();
    ReadObject(*read, WriteObject(*material));
    EXPECT_EQ(7.0f, read->GetSavedProperties().floats.at(Property("_Color")));
}

TEST_F(MaterialFixture, SettersChangeOnlyExistingSavedEntries)
{
    material->SetShader(shader);
    material->SetColor(Property("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    // The shader does not declare this name, so it has no saved entry. The value goes into the
    // sheet alone and lasts until the next rebuild.
    material->SetColor(Property("_Undeclared"), Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(0.0f, material->GetSavedProperties().colors.at(Property("_Color")).r);
    EXPECT_EQ(0u, material->GetSavedProperties().colors.count(Property("_Undeclared")));
    EXPECT_EQ(Vector4f(1.0f, 2.0f, 3.0f, 4.0f), material->GetColor(Property("_Undeclared")));
    // The next awake rebuilds from the saved maps: the undeclared colour is gone.
    material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_EQ(Vector4f(0.0f, 0.0f, 0.0f, 0.0f), material->GetColor(Property("_Undeclared")));
    EXPECT_EQ(Vector4f(0.0f, 1.0f, 0.0f, 1.0f), material->GetColor(Property("_Color")));
    // The elements count through scale.x, scale.y, offset.x and offset.y, so element 3 is
    // offset.y.
    material->SetTextureScaleOffsetElement(Property("_MainTex"), 3, 0.5f);
    EXPECT_EQ(0.5f, material->GetSavedProperties().texEnvs.at(Property("_MainTex")).offset.y);
    // Element 2 is the third component, z in the sheet's vector and b in the saved colour. Both
    // have to change, or the next rebuild would bring the old value back.
    material->SetFloatArrayElement(Property("_Color"), 2, 0.75f);
    EXPECT_EQ(0.75f, material->GetColor(Property("_Color")).z);
    EXPECT_EQ(0.75f, material->GetSavedProperties().colors.at(Property("_Color")).b);
}

TEST_F(MaterialFixture, ARetainedSnapshotKeepsItsValuesThroughChanges)
{
    material->SetShader(shader);
    SharedMaterialData* snapshot = material->RetainSharedData();
    ASSERT_NE(nullptr, snapshot);
    // One hold is the material's own and one is the snapshot's.
    EXPECT_EQ(2, snapshot->GetRefCount());
    material->SetColor(Property("_Color"), Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    // A write to a shared record first gives the material a copy and releases its hold on the old
    // record, so the snapshot's count falls from 2 to 1.
    EXPECT_NE(snapshot, material->GetSharedData());
    EXPECT_EQ(1, snapshot->GetRefCount());
    const int32_t index = snapshot->properties.FindIndex(kShaderPropVector, Property("_Color"));
    EXPECT_EQ(Vector4f(1.0f, 0.5f, 0.0f, 1.0f), snapshot->properties.GetVector(index));
    EXPECT_EQ(Vector4f(0.0f, 0.0f, 1.0f, 1.0f), material->GetColor(Property("_Color")));
    // An unshared record is changed in place.
    const SharedMaterialData* own = material->GetSharedData();
    material->SetFloat(Property("_F"), 3.0f);
    EXPECT_EQ(own, material->GetSharedData());

    // Destroying the material leaves the retained record as it was.
    SharedMaterialData* second = material->RetainSharedData();
    // Taken off the list before it is destroyed here, because TearDown destroys whatever is still
    // listed.
    std::erase(made, material);
    DestroySingleObject(material);
    EXPECT_TRUE(second->IsBuilt());
    EXPECT_EQ(1, second->GetRefCount());
    // Each RetainSharedData needs one Release. The material is gone, so these give up the last
    // hold on each record.
    second->Release(kMemMaterial);
    snapshot->Release(kMemMaterial);
}

TEST_F(MaterialFixture, SetShaderResetsQueueTagAndKeywords)
{
    EXPECT_TRUE(material->IsShaderMissingOrUnsupported());
    material->SetShader(shader);
    // Whether the shader counts as supported is not what is tested here, so the expected value
    // comes from the shader itself.
    EXPECT_EQ(!shader->IsSupported(), material->IsShaderMissingOrUnsupported());
    // No custom queue is set yet, so the shader's Transparent tag decides.
    EXPECT_EQ(3000, material->GetRenderQueue());
    material->SetRenderQueue(2450);
    material->SetTag("RenderType", "Opaque");
    material->SetTag("Other", "Kept");
    EXPECT_STREQ("Opaque", material->GetTag("RenderType"));
    EXPECT_EQ(2450, material->GetRenderQueue());
    material->SetShaderKeywordsText("_ALPHA");
    // Setting the same shader again resets the material just as a new one would: the custom queue
    // and the RenderType override go, while other tags and the keywords stay.
    material->SetShader(shader);
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_STREQ("", material->GetTag("RenderType"));
    EXPECT_STREQ("Kept", material->GetTag("Other"));
    EXPECT_TRUE(material->IsKeywordEnabled("_ALPHA"));
    // An empty value makes the tag read like one that was never set.
    material->SetTag("Other", "");
    EXPECT_STREQ("", material->GetTag("Other"));
}

TEST_F(MaterialFixture, KeywordsChangeStateOnlyWhenABitChanges)
{
    material->SetShader(shader);
    // Enabled in reverse alphabetical order, so that the text below shows the names are sorted and
    // not listed as they were added.
    material->EnableKeyword("_B_KEY");
    material->EnableKeyword("_A_KEY");
    EXPECT_EQ("_A_KEY _B_KEY", std::string(material->GetShaderKeywordsText().c_str()));
    EXPECT_TRUE(material->GetSharedData()->IsDirty());
    // Clears the dirty mark left by the two calls above; without this the checks below could not
    // tell which call set it.
    material->RefreshPassState();
    SharedMaterialData* snapshot = material->RetainSharedData();
    // This keyword is already on, so no bit changes and the pass state stays valid.
    material->EnableKeyword("_A_KEY");
    EXPECT_FALSE(material->GetSharedData()->IsDirty());
    material->DisableKeyword("_B_KEY");
    EXPECT_TRUE(material->GetSharedData()->IsDirty());
    EXPECT_EQ("_A_KEY", std::string(material->GetShaderKeywordsText().c_str()));
    // The disable had to write to a copy because the snapshot holds the old record, so the
    // snapshot still has both keywords.
    EXPECT_TRUE(snapshot->keywords.IsEnabled(ShaderKeywordMap::Create("_B_KEY")));
    snapshot->Release(kMemMaterial);
}

TEST_F(MaterialFixture, InstancingForARendererGivesOneInstance)
{
    LogCapture log;
    material->SetShader(shader);
    material->SetName("Ground");
    material->SetFloat(Property("_F"), 0.5f);
    Material* instance = Material::InstantiateForRenderer(material, 1234, false);
    ASSERT_NE(nullptr, instance);
    made.push_back(instance);
    EXPECT_STREQ("Ground (Instance)", instance->GetName());
    EXPECT_EQ(1234, instance->GetOwnerRenderer());
    // An instance that already belongs to renderer 1234 is returned as it is. Otherwise repeated
    // requests from one renderer would pile up copies, named "(Instance) (Instance)" and so on.
    EXPECT_EQ(instance, Material::InstantiateForRenderer(instance, 1234, false));
    EXPECT_EQ(0.5f, instance->GetFloat(Property("_F")));
    // The instance's record must carry the instance's own id and not that of the material it was
    // copied from.
    EXPECT_EQ(instance->GetInstanceID(), instance->GetSharedData()->material);
    // The player's world is always playing: the edit-mode message is never logged.
    EXPECT_TRUE(log.messages.empty());
    // The instance's changes stay its own.
    instance->SetFloat(Property("_F"), 2.0f);
    EXPECT_EQ(0.5f, material->GetFloat(Property("_F")));
    // The same source asked for by another renderer gives a separate instance.
    Material* quiet = Material::InstantiateForRenderer(material, 99, true);
    made.push_back(quiet);
    EXPECT_NE(quiet, instance);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(MaterialFixture, ApplyingAPassRestoresTheContextKeywords)
{
    material->SetShader(shader);
    material->EnableKeyword("_MAT_KEY");
    ShaderPassContext context(kMemTempAlloc);
    // A keyword the material does not have, so that losing the context's own keywords would show
    // up as well as leaving the material's behind.
    context.keywords.Enable(ShaderKeywordMap::Create("_CTX_KEY"));
    const ShaderKeywordSet before = context.keywords;
    EXPECT_EQ(1, material->GetPassCount());
    material->SetPass(0, context, 0);
    // Compares the raw keyword words with the copy taken before the call: _MAT_KEY must not stay
    // in the context and _CTX_KEY must still be there.
    EXPECT_EQ(0, std::memcmp(before.words, context.keywords.words, sizeof(before.words)));
    // EnableKeyword marked the record dirty, and applying the pass brings its state up to date.
    EXPECT_FALSE(material->GetSharedData()->IsDirty());
    // The shader has one pass, so index 5 is out of range and yields null.
    EXPECT_EQ(nullptr, material->SetPass(5, context, 0));
}

TEST_F(MaterialFixture, DroppingTheShaderPointsRecordsAtTheErrorShader)
{
    // Provides the error shader that the dropped shader is replaced with.
    shadertest::ScopedErrorShader error;
    material->SetShader(shader);
    SharedMaterialData* snapshot = material->RetainSharedData();
    Material::DropCachedShader(shader);
    // The record is shared with the snapshot, so the material gets the error shader in a copy; the
    // retained record still names the old shader.
    EXPECT_EQ(error.shader, material->GetSharedData()->shader);
    EXPECT_EQ(shader, snapshot->shader);
    snapshot->Release(kMemMaterial);
}

TEST_F(MaterialFixture, TheStoredFormRoundTripsByteForByte)
{
    material->SetShader(shader);
    material->SetName("Round");
    // Tags are set out of alphabetical order, and the two extra floats below are not declared by
    // the shader. Both the order of the written maps and the undeclared entries have to survive
    // the round trip.
    material->SetTag("Zeta", "1");
    material->SetTag("Alpha", "2");
    material->EnableKeyword("_K");
    material->GetSavedProperties().floats[Property("<noninit>")] = 4.0f;
    material->GetSavedProperties().floats[Property("_Zz")] = 5.0f;
    const std::vector<uint8_t> first = WriteObject(*material);
    Material* read = NewMaterial();
    ReadObject(*read, first);
    // The awake builds the sheet and merges in the shader's defaults. The bytes compared next show
    // that it neither adds to nor drops from the saved maps of a material that was already
    // complete.
    read->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_EQ(first, WriteObject(*read));
    EXPECT_EQ(4.0f, read->GetSavedProperties().floats.at(Property("<noninit>")));
    EXPECT_STREQ("1", read->GetTag("Zeta"));
    EXPECT_EQ(shader->GetInstanceID(), read->GetShaderInstanceID());

    // The type tree covers the bytes exactly; the swapped read gives the same material.
    std::vector<uint8_t> reversed;
    const TypeTree tree = BuildTypeTree(*material);
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), first, reversed));
    Material* swapped = NewMaterial();
    ReadObjectSwapped(*swapped, reversed);
    EXPECT_EQ(first, WriteObject(*swapped));
}

TEST_F(MaterialFixture, ARepeatedSavedNameKeepsTheFirstValueRead)
{
    material->GetSavedProperties().floats[Property("_Q1")] = 1.0f;
    material->GetSavedProperties().floats[Property("_Q2")] = 2.0f;
    std::vector<uint8_t> bytes = WriteObject(*material);
    // Rename the second entry to the first's name (same length).
    const char second[] = "_Q2";
    // The search ends at second + 3, which leaves out the array's terminating zero.
    auto at = std::search(bytes.begin(), bytes.end(), second, second + 3);
    ASSERT_NE(bytes.end(), at);
    // Turns "_Q2" into "_Q1". One character changes and the length does not, so everything stored
    // after it stays where it was.
    at[2] = '1';
    Material* read = NewMaterial();
    ReadObject(*read, bytes);
    // The two entries now share a key. The later one, with 2, is dropped and does not overwrite
    // the 1.
    ASSERT_EQ(1u, read->GetSavedProperties().floats.size());
    EXPECT_EQ(1.0f, read->GetSavedProperties().floats.at(Property("_Q1")));
}

TEST_F(MaterialFixture, ARepeatedTagKeepsItsFirstValueAndUnnamedTagsStay)
{
    material->SetTag("TagA", "first");
    material->SetTag("TagB", "second");
    std::vector<uint8_t> bytes = WriteObject(*material);
    const char key[] = "TagB";
    auto at = std::search(bytes.begin(), bytes.end(), key, key + 4);
    ASSERT_NE(bytes.end(), at);
    // Changes "TagB" to "TagA" in place, so the stored map names TagA twice, with "first" before
    // "second".
    at[3] = 'A';
    Material* read = NewMaterial();
    // This tag is set before the read and does not occur in the bytes. It has to survive, as
    // reading adds to the tags already there and does not replace them.
    read->SetTag("Present", "retained");
    ReadObject(*read, bytes);
    EXPECT_STREQ("first", read->GetTag("TagA"));
    EXPECT_STREQ("", read->GetTag("TagB"));
    EXPECT_STREQ("retained", read->GetTag("Present"));
}

// Records the references visited and answers each plus 1000.
class MaterialRemapRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        // A null reference is recorded as visited but stays 0, so it does not turn into a
        // reference to object 1000.
        return instanceID != 0 ? instanceID + 1000 : 0;
    }
    std::vector<int32_t> visited;
};

TEST_F(MaterialFixture, RemappingVisitsTheShaderThenTexturesInIdOrder)
{
    // Which of the two names gets the smaller id depends on how the ids were handed out, not on
    // the spelling, so the test sorts them instead of assuming an order.
    const int32_t low = std::min(Property("_RemapB"), Property("_RemapA"));
    const int32_t high = std::max(Property("_RemapB"), Property("_RemapA"));
    // The higher id is filled in first, so a visit in order of insertion would give 22 before 11.
    material->GetSavedProperties().texEnvs[high].texture = MaterialTextureRef(22);
    material->GetSavedProperties().texEnvs[low].texture = MaterialTextureRef(11);
    material->GetSavedProperties().floats[Property("_F")] = 1.0f;
    material->SetShaderKeywordsText("");
    MaterialRemapRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    material->TransferRemapReferences(remap);
    // The leading 0 is the shader reference, which is empty because this test sets no shader; the
    // two textures follow by rising id.
    const std::vector<int32_t> expected = {0, 11, 22};
    EXPECT_EQ(expected, recorder.visited);
    // The remapped id is written back into the material: 11 + 1000.
    EXPECT_EQ(1011, material->GetTexture(low));
    EXPECT_EQ(1022, material->GetTexture(high));
    EXPECT_EQ(1.0f, material->GetSavedProperties().floats.at(Property("_F")));
}

TEST_F(MaterialFixture, ClearingPropertiesLeavesARetainedRecordBuilt)
{
    material->SetShader(shader);
    EXPECT_GT(material->GetRuntimeMemorySize(), 0);
    SharedMaterialData* snapshot = material->RetainSharedData();
    // A static call that reaches the material without being given it. The material loses its built
    // state, while the record held by the snapshot must stay usable for whoever retained it.
    Material::ClearAllLoadedProperties();
    EXPECT_FALSE(material->IsPropertiesBuilt());
    EXPECT_TRUE(snapshot->IsBuilt());
    snapshot->Release(kMemMaterial);
    // The next read builds again.
    EXPECT_EQ(1.5f, material->GetFloat(Property("_F")));
}

TEST_F(MaterialFixture, TheConvertingReadKeysNamelessEntriesByTheEntryBefore)
{
    // Set before the read so that the checks can tell an emptied map from one that was merely
    // added to.
    material->GetSavedProperties().floats[Property("_Old")] = 9.0f;
    material->SetLightmapFlags(3);
    NamelessMaterial stored;
    // The 1 and 2 fill the field "other", which a material's key does not read, so neither number
    // may turn up as a key.
    stored.saved.floats.push_back({NamelessPropertyKey{1}, 3.0f});
    stored.saved.floats.push_back({NamelessPropertyKey{2}, 4.0f});
    StoreAndSafeRead(stored, "Material", *material);
    // The map is emptied; both entries take the key -1 and the second is dropped as a repeat.
    ASSERT_EQ(1u, material->GetSavedProperties().floats.size());
    EXPECT_EQ(3.0f, material->GetSavedProperties().floats.at(-1));
    // The stored form has no lightmap flags, and a field missing from it keeps the value it had
    // before the read.
    EXPECT_EQ(3u, material->GetLightmapFlags());
}

TEST_F(MaterialFixture, ProcessWideMaterialsFallBackToTheErrorShader)
{
    shadertest::ScopedErrorShader error;
    Material* standard = Material::GetDefaultStandardMaterial();
    ASSERT_NE(nullptr, standard);
    // Listed with the fixture's materials, so that this process-wide material is destroyed with
    // the test and before the shaders go.
    made.push_back(standard);
    // A second request returns the same material and makes no new one.
    EXPECT_EQ(standard, Material::GetDefaultStandardMaterial());
    EXPECT_EQ(error.shader, standard->GetShader());
    EXPECT_EQ(61u, standard->GetHideFlags());
    EXPECT_TRUE(standard->IsPropertiesBuilt());
    // Instancing without a material copies the standard one.
    Material* instance = Material::InstantiateForRenderer(nullptr, 77, true);
    made.push_back(instance);
    EXPECT_EQ(std::string(standard->GetName()) + " (Instance)", instance->GetName());

    // Unlike the standard material, this one is not made on request: it stays null until the
    // graphics initialisation callback has run.
    EXPECT_EQ(nullptr, Material::GetDefaultMaterialForRenderers());
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
    Material* forRenderers = Material::GetDefaultMaterialForRenderers();
    ASSERT_NE(nullptr, forRenderers);
    made.push_back(forRenderers);
    // It is made without a shader, so it gets no error shader either and its shader id is 0.
    EXPECT_EQ(0, forRenderers->GetShaderInstanceID());
    EXPECT_EQ(61u, forRenderers->GetHideFlags());
}

TEST_F(MaterialFixture, TheRenderLoopFormAppliesARetainedRecord)
{
    material->SetShader(shader);
    material->EnableKeyword("_LOOP_KEY");
    SharedMaterialData* data = material->RetainSharedData();
    ShaderPassContext context(kMemTempAlloc);
    // The fixture's shader text has one subshader with one pass, so index 0 exists for both.
    Lumisyn::Pass& pass = *shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    // Starts out all null, so a non-null entry afterwards must have been filled in by the call.
    Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount] = {};
    Lumisyn::Pass::ApplyPassForRenderLoop(*data, context, shader, pass, 0, chosen);
    EXPECT_NE(nullptr, chosen[Lumisyn::kProgramStageVertex]);
    EXPECT_NE(nullptr, chosen[Lumisyn::kProgramStageFragment]);
    // The context began with no keywords, so _LOOP_KEY must not be left behind by the call.
    EXPECT_TRUE(context.keywords.IsEmpty());
    data->Release(kMemMaterial);
}

TEST_F(MaterialFixture, TheTypeTreeNamesTheFieldsInOrderWithTheirVersions)
{
    const TypeTree tree = BuildTypeTree(*material);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(6, root.GetNode().m_Version);
    std::vector<std::string> fields;
    // Visits direct children alone; what lies inside a string or a map is not listed.
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        fields.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    // The order counts as much as the names and types, because the fields are stored one after
    // another in this order.
    const std::vector<std::string> expected = {"m_Name:string", "m_Shader:PPtr<Shader>", "m_ShaderKeywords:string",
                                               "m_LightmapFlags:unsigned int", "m_CustomRenderQueue:int",
                                               "stringTagMap:map", "m_SavedProperties:VornaPropertySheet"};
    EXPECT_EQ(expected, fields);
    const TypeTreeIterator saved = root.FindChildByName("m_SavedProperties");
    EXPECT_EQ(2, saved.GetNode().m_Version);
    std::vector<std::string> maps;
    for (TypeTreeIterator child = saved.FirstChild(); !child.IsNull(); child = child.NextSibling())
        maps.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    const std::vector<std::string> expectedMaps = {"m_TexEnvs:map", "m_Floats:map", "m_Colors:map"};
    EXPECT_EQ(expectedMaps, maps);
    // A map is laid out as an array whose elements are pairs called data, so the path goes through
    // Array and data to second, the value.
    const TypeTreeIterator texEnv = saved.FindChildByName("m_TexEnvs.Array.data.second");
    ASSERT_FALSE(texEnv.IsNull());
    EXPECT_STREQ("VornaTexEnv", texEnv.GetTypeName());
    EXPECT_STREQ("PPtr<Texture>", texEnv.FirstChild().GetTypeName());
    // The key wraps its string in a field called name, the very one that NamelessPropertyKey
    // leaves out.
    const TypeTreeIterator key = saved.FindChildByName("m_Floats.Array.data.first.name");
    ASSERT_FALSE(key.IsNull());
    EXPECT_STREQ("string", key.GetTypeName());
}
}
