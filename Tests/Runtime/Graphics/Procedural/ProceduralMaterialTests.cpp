// Procedural materials without a substance system: what their runtime record holds after
// loading, how inputs take values, animation times, clones and their first request, results
// applied from a render, and the reload after a texture-quality change.
#include <algorithm>
#include <cmath>

#include "ProceduralTestSupport.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstancePackageData.h"
#include "Runtime/Graphics/Texture.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Tests/ManagedExceptionTestSupport.h"

namespace
{
using ProceduralMaterialTest = ProceduralTest;

TEST_F(ProceduralMaterialTest, LoadingBuildsTheRuntimeRecordOrFailsTheMaterial)
{
    SubstanceArchive* archive = NewArchive();
    ProceduralTexture* first = NewTexture(11, 1);
    ProceduralTexture* second = NewTexture(12, 2);

    // A package and its textures: the outputs follow the textures, the material owns them and one
    // generation is pending.
    ProceduralMaterial* material = NewMaterial(archive, {first, second});
    const ProceduralMaterialData& data = material->GetRuntimeData();
    EXPECT_EQ(material->GetInstanceID(), data.materialID);
    EXPECT_EQ(0u, data.flags & kProceduralFailed);
    EXPECT_EQ(archive->GetPackageData(), data.packageData);
    ASSERT_EQ(2u, data.outputs.size());
    EXPECT_EQ(first->GetInstanceID(), data.outputs[0].textureInstanceID);
    EXPECT_EQ(12u, data.outputs[1].uid);
    EXPECT_EQ(material, first->GetOwner());
    EXPECT_EQ(1, material->GetPendingGenerations());

    // Each row loads one material. A missing package or an empty texture list fails it, except in
    // bake-and-discard mode, which needs no package. The pending count tells apart a load that
    // queued a generation (1) from one that did not (0), whether it failed or was told to do
    // nothing.
    const struct
    {
        const char* what;
        bool archive;
        bool textures;
        int32_t behavior;
        bool failed;
        int32_t pending;
    } cases[] = {
        {"no textures", true, false, 1, true, 0},
        {"no package", false, true, 1, true, 0},
        {"bake and discard without package", false, true, kProceduralLoadingBakeAndDiscard, false, 0},
        {"not queued at load", true, true, kProceduralLoadingDoNothing, false, 0},
        {"cached", true, true, kProceduralLoadingCache, false, 1},
    };
    for (const auto& row : cases)
    {
        // A new texture is made for each row, so that no row starts with a texture already owned
        // by the material of the row before. Rows without textures leave it unused.
        ProceduralTexture* texture = NewTexture(20);
        ProceduralMaterial* made = row.textures ? NewMaterial(row.archive ? archive : nullptr, {texture}, {}, row.behavior)
                                                : NewMaterial(row.archive ? archive : nullptr, {}, {}, row.behavior);
        EXPECT_EQ(row.failed, (made->GetFlags() & kProceduralFailed) != 0) << row.what;
        EXPECT_EQ(row.pending, made->GetPendingGenerations()) << row.what;
        if (!row.archive)
        {
            EXPECT_EQ(0, made->GetSubstancePackageID()) << row.what;
        }
    }

    // A destroyed output texture fails the material and clears its entry.
    ProceduralTexture* gone = NewTexture(30);
    // The ID is read while the texture still exists, because the dangling reference further down
    // is built from it after the object is gone.
    const int32_t goneID = gone->GetInstanceID();
    // This drops the last entry of the list, so no other object may be created between making the
    // texture and this line.
    m_Objects.pop_back();
    DestroySingleObject(gone);
    ProceduralMaterial* broken = NewMaterial(archive, {first});
    // The material first loads with a living texture and then gets the dead reference, so the
    // failure below comes from the second awake. The entry itself stays in the list with its ID
    // set to 0, which keeps the positions of the others.
    broken->GetTextures().push_back(PPtr<ProceduralTexture>(goneID));
    broken->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_NE(0u, broken->GetFlags() & kProceduralFailed);
    EXPECT_EQ(0, broken->GetTextures()[1].GetInstanceID());
}

TEST_F(ProceduralMaterialTest, ImageInputsGetRecordsAndAlphaSourcesTheirUID)
{
    ProceduralTexture* color = NewTexture(5, 1);
    ProceduralTexture* mask = NewTexture(6, 2);
    // The alpha source names an output type, not a uid. The mask has type 2 and uid 6, so loading
    // has to resolve this 2 to 6 in the colour output's record.
    color->GetOutputDesc().alphaSource = 2;
    Texture2D* picture = Keep(static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    SubstanceInput present = MakeInput("picture", kSubstanceImage);
    present.value.texture = PPtr<Texture2D>(picture);
    SubstanceInput missing = MakeInput("missing", kSubstanceImage);
    // An ID that is meant to belong to no object. Loading replaces it with 0 both in the input's
    // value and in its image record.
    missing.value.texture.SetInstanceID(987654);
    ProceduralMaterial* material = NewMaterial(NewArchive(), {color, mask}, {MakeInput("size", kSubstanceFloat), present, missing});
    const ProceduralMaterialData& data = material->GetRuntimeData();
    // Image records are numbered apart from the inputs: the float "size" gets none, so inputs[1]
    // has record 0 and inputs[2] has record 1. An input whose picture is missing still takes its
    // place, or later records would shift.
    ASSERT_EQ(2u, data.inputImages.size());
    EXPECT_EQ(picture->GetInstanceID(), data.inputImages[0].textureID);
    EXPECT_EQ(0, data.inputImages[1].textureID);
    EXPECT_EQ(0, data.inputs[2].value.texture.GetInstanceID());
    EXPECT_EQ(6u, data.outputs[0].alphaSourceUID);
    // Loading resolves just the plain alpha source; the linked one is still 0 at this point. The
    // mask names no alpha source that matches an output and stays at 0 as well.
    EXPECT_EQ(0u, data.outputs[0].linkedAlphaSourceUID);
    EXPECT_EQ(0u, data.outputs[1].alphaSourceUID);
}

TEST_F(ProceduralMaterialTest, InputValuesAreRoundedClampedAndChosenFromTheEnumeration)
{
    SubstanceInput clampedInteger = MakeInput("clampedInteger", kSubstanceInteger, kSubstanceInputClamp);
    clampedInteger.minimum = 0.0f;
    clampedInteger.maximum = 10.0f;
    SubstanceInput clampedFloat = MakeInput("clampedFloat", kSubstanceFloat2, kSubstanceInputClamp);
    clampedFloat.minimum = -1.0f;
    clampedFloat.maximum = 1.5f;
    SubstanceInput choice = MakeInput("choice", kSubstanceInteger, 0, kSubstanceInputTypeEnum);
    choice.enumValues = {{4, "four"}, {7, "seven"}};
    ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)},
                                               {MakeInput("integer", kSubstanceInteger2), clampedInteger, clampedFloat, choice,
                                                MakeInput("plain", kSubstanceFloat3)});
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2, not -3. Clamping holds integers to
    // 0..10, so 12.7 ends at 10, and works on each component of a float input. For the enumeration
    // 7.9 gives 7 and 5 gives 4, both taken from the list. Components beyond the input's type are
    // stored as 0, as the third 9 of "integer" shows.
    const struct
    {
        const char* input;
        float value[4];
        float expected[4];
    } cases[] = {
        {"integer", {2.5f, -2.5f, 9.0f, 9.0f}, {3.0f, -2.0f, 0.0f, 0.0f}},
        {"clampedInteger", {12.7f, 0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f, 0.0f}},
        {"clampedInteger", {-3.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"clampedInteger", {4.4f, 0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f, 0.0f}},
        {"clampedFloat", {-2.0f, 2.0f, 5.0f, 0.0f}, {-1.0f, 1.5f, 0.0f, 0.0f}},
        {"choice", {7.9f, 0.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f, 0.0f}},
        {"choice", {5.0f, 0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f, 0.0f}},
        {"plain", {0.25f, 0.5f, 0.75f, 1.0f}, {0.25f, 0.5f, 0.75f, 0.0f}},
    };
    for (const auto& row : cases)
    {
        SubstanceInput* input = material->FindInput(row.input);
        ASSERT_NE(nullptr, input) << row.input;
        // The flag is cleared so that the check at the end of the row sees this call's mark. Each
        // row must also change the stored value, since an equal value marks nothing: the three
        // "clampedInteger" rows go to 10, 0 and 4.
        input->flags &= ~kSubstanceInputChanged;
        material->SetInputValueByName(row.input, row.value, 0);
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_EQ(row.expected[c], input->value.scalar[c]) << row.input << " " << row.value[0] << " component " << c;
        EXPECT_NE(0u, input->flags & kSubstanceInputChanged) << row.input;
    }
}

TEST_F(ProceduralMaterialTest, WhatAChangeMarks)
{
    SubstanceInput texture = MakeInput("texture", kSubstanceImage, 0, kSubstanceInputTypeTexture);
    SubstanceInput odd = MakeInput("odd", 6);
    SubstanceInput roughness = MakeInput("roughness", kSubstanceFloat);
    roughness.label = "Roughness";
    roughness.value.scalar[0] = 0.5f;
    // The steps run once without a cache and twice with one. The same texture change must mark
    // just its own input in the first case and the whole material in the other two.
    for (const int32_t behavior : {kProceduralLoadingGenerate, kProceduralLoadingCache, kProceduralLoadingDoNothingCached})
    {
        ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)}, {roughness, texture, odd}, behavior);
        const bool cached = behavior != kProceduralLoadingGenerate;
        // Loading leaves push and regenerate marks behind. They are removed here so that whatever
        // is set later comes from the calls under test.
        for (SubstanceInput& input : material->GetInputs())
            input.flags = 0;
        material->SetFlags(material->GetFlags() & ~kProceduralRegenerateAll);

        // The same float marks nothing; a label finds the input too.
        const float same[4] = {0.5f, 9.0f, 9.0f, 9.0f};
        material->SetInputValueByName("Roughness", same, 0);
        EXPECT_EQ(0u, material->GetInputs()[0].flags);
        EXPECT_EQ(0u, material->GetFlags() & kProceduralInputsChangedSinceCache);
        // A type without components counts as unchanged.
        material->SetInputValueByName("odd", same, 0);
        EXPECT_EQ(0u, material->GetInputs()[2].flags);
        // A texture input is marked changed even with the texture it has.
        material->SetInputValueByName("texture", same, 0);
        EXPECT_EQ(kSubstanceInputChanged, material->GetInputs()[1].flags & kSubstanceInputChanged);
        // With a cache, a change makes every input pushed and every output regenerated.
        EXPECT_EQ(cached, (material->GetFlags() & kProceduralInputsChangedSinceCache) != 0) << behavior;
        EXPECT_EQ(cached, (material->GetFlags() & kProceduralRegenerateAll) != 0) << behavior;
        // Input 0 is the roughness, whose value did not change. Its push mark therefore comes from
        // the texture change and shows that the mark spreads to every input when there is a cache.
        EXPECT_EQ(cached, (material->GetInputs()[0].flags & kSubstanceInputPush) != 0) << behavior;
        // Nothing matches: nothing happens.
        material->SetInputValueByName("roughness ", same, 0);
        // Names have to match in full. A trailing space or a missing last letter finds nothing,
        // and setting such a name returns without doing anything.
        EXPECT_EQ(nullptr, material->FindInput("roughnes"));
    }
}

TEST_F(ProceduralMaterialTest, ASpecialInputBakedAsAConstantRelinksWhenSetEvenUnchanged)
{
    SubstanceArchive* archive = NewArchive();
    ProceduralMaterial* material = NewMaterial(archive, {NewTexture(1)},
                                               {MakeInput("$randomseed", kSubstanceInteger), MakeInput("$outputsize", kSubstanceInteger2),
                                                MakeInput("scale", kSubstanceFloat)},
                                               kProceduralLoadingGenerate, kProceduralConstantSpecialInputs);
    // The reference is not const because the test installs a link by hand, standing in for a
    // material that has already been linked with its special inputs baked in as constants.
    ProceduralMaterialData& data = material->GetRuntimeData();
    data.SetLinkedData(SubstanceLinkedData::Create());
    // Marks left from loading are cleared, so that the push flag checked on "scale" further down
    // can be traced to the relink.
    for (SubstanceInput& input : data.inputs)
        input.flags = 0;

    // An ordinary input leaves the link alone.
    const float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    material->SetInputValueByName("scale", value, 0);
    EXPECT_NE(nullptr, data.linkedData);

    // The seed is set to the 0 it already holds. For an ordinary input that would be no change,
    // but a constant baked into the link is not reachable by a value, so the link has to be
    // dropped regardless.
    material->SetInputValueByName("$randomseed", value, 0);
    EXPECT_EQ(nullptr, data.linkedData);
    EXPECT_EQ(0u, material->GetFlags() & kProceduralConstantSpecialInputs);
    EXPECT_NE(0u, material->GetFlags() & kProceduralRegenerateAll);
    // Input 2 is "scale", which was not touched by this call: after a relink every input has to be
    // sent again, because the new link knows none of the values.
    EXPECT_NE(0u, data.inputs[2].flags & kSubstanceInputPush);
    // The package is taken again for the next link.
    EXPECT_EQ(archive->GetPackageData(), data.packageData);
    EXPECT_EQ(nullptr, material->GetSubstanceHandle());

    // Without the constant flag the special input is an ordinary one.
    data.SetLinkedData(SubstanceLinkedData::Create());
    // The relink above removed the constant flag, so this call depends on that step. With the flag
    // still set, a second special input would drop the new link too.
    material->SetInputValueByName("$outputsize", value, 0);
    EXPECT_NE(nullptr, data.linkedData);
}

TEST_F(ProceduralMaterialTest, AnimationAppliesTimesOnlyAfterItsInterval)
{
    ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)}, {MakeInput("$time", kSubstanceFloat)});
    // A reference into the material's own inputs, so each step reads the value just applied. It
    // stays valid as long as the input list is not resized.
    const SubstanceInput& time = material->GetInputs()[0];
    // Times 0.02 after 0 and 0.06 after 0.05 come too soon and change nothing; 0.05 after 0 and
    // 0.093 after 0.05 are applied. The default interval thus lies above 0.02 and no higher than
    // 0.043. The pending count starts at 1 from the load and rises by one for each applied time.
    const struct
    {
        float time;
        float applied;
        int32_t pending;
    } steps[] = {
        {0.00f, 0.00f, 1}, {0.02f, 0.00f, 1}, {0.05f, 0.05f, 2}, {0.06f, 0.05f, 2}, {0.093f, 0.093f, 3},
        // Time going back is applied at once.
        {0.01f, 0.01f, 4},
    };
    for (const auto& step : steps)
    {
        material->UpdateAnimation(step.time);
        EXPECT_EQ(step.applied, time.value.scalar[0]) << step.time;
        EXPECT_EQ(step.applied, material->GetLastAnimationTime()) << step.time;
        EXPECT_EQ(step.pending, material->GetPendingGenerations()) << step.time;
    }
    // A rate of 0 turns the animation off: 5.0 is far beyond any interval, yet the input keeps the
    // 0.01 from the last step.
    material->SetAnimationUpdateRate(0);
    material->UpdateAnimation(5.0f);
    EXPECT_EQ(0.01f, time.value.scalar[0]);
}

TEST_F(ProceduralMaterialTest, ABakeAndDiscardMaterialRefusesInputsAndRequests)
{
    SubstanceInput scale = MakeInput("scale", kSubstanceFloat);
    ProceduralMaterial* material = NewMaterial(nullptr, {NewTexture(1)}, {scale}, kProceduralLoadingBakeAndDiscard);
    ProceduralLog log;
    const float value[4] = {3.0f, 0.0f, 0.0f, 0.0f};
    // The refusal is logged exactly once and the value stays at 0. The regeneration request below
    // is dropped as well, so the pending count does not move.
    material->SetInputValueByName("scale", value, 0);
    EXPECT_EQ(0.0f, material->GetInputs()[0].value.scalar[0]);
    EXPECT_EQ(1, log.Count("ProceduralMaterial material is in 'BakeAndDiscard' mode and its inputs cannot be set."));
    material->QueueRegeneration();
    EXPECT_EQ(0, material->GetPendingGenerations());

    // A failed material takes no values either.
    ProceduralMaterial* failed = NewMaterial(NewArchive(), {}, {scale});
    failed->SetInputValueByName("scale", value, 0);
    EXPECT_EQ(0.0f, failed->GetInputs()[0].value.scalar[0]);
}

TEST_F(ProceduralMaterialTest, AFrozenMaterialLogsForTheEngineAndRaisesForScripts)
{
    ProceduralMaterial* material = NewMaterial(NewArchive(), {NewTexture(1)});
    EXPECT_TRUE(material->CheckNotFrozen("RebuildTextures"));
    // The flag is set directly instead of through the freezing call, so the test covers the check
    // alone and the material keeps its source data.
    material->SetFlags(material->GetFlags() | kProceduralFrozen);
    const char* expected =
        "ProceduralMaterial material has been frozen with FreezeAndReleaseSourceData() and RebuildTextures() cannot be used anymore.";
    {
        ProceduralLog log;
        EXPECT_FALSE(material->CheckNotFrozen("RebuildTextures"));
        EXPECT_EQ(1, log.Count(expected));
    }
    // The raising form uses the very text the logging form writes. It runs after the log object
    // has gone out of scope, so the count of one above belongs to the logging form.
    EXPECT_EQ(expected, MessageRaisedBy<System::InvalidOperationException>([&] { material->CheckNotFrozenOrRaise("RebuildTextures"); }));
}

TEST_F(ProceduralMaterialTest, AnInstanceSharesTheTexturesUntilItsFirstRequestCopiesThem)
{
    SubstanceArchive* archive = NewArchive();
    ProceduralTexture* output = NewTexture(3);
    // The wrap mode and the lightmap format are set here so that the checks on the copied texture
    // have particular values to find.
    output->GetSettings().m_WrapMode = kTexWrapClamp;
    output->SetLightmapFormat(3);
    ProceduralMaterial* source = NewMaterial(archive, {output}, {MakeInput("scale", kSubstanceFloat)}, kProceduralLoadingDoNothing,
                                             kProceduralConstantSpecialInputs | kProceduralAnimated);
    source->SetAnimationUpdateRate(17);
    Material* made = Keep(Material::InstantiateForRenderer(source, 4242, true));
    ASSERT_NE(nullptr, made);
    // The instance comes back as a plain Material. The class ID is asserted before the cast, since
    // static_cast itself checks nothing.
    ASSERT_EQ(ProceduralMaterial::kClassID, made->GetClassID());
    auto* clone = static_cast<ProceduralMaterial*>(made);
    EXPECT_STREQ("material (Instance)", clone->GetName());
    EXPECT_EQ(4242, clone->GetOwnerRenderer());
    EXPECT_EQ(source->GetTextures(), clone->GetTextures());
    EXPECT_EQ(17, clone->GetAnimationUpdateRate());
    EXPECT_EQ(archive->GetPackageData(), clone->GetRuntimeData().packageData);
    // The whole flag word is compared. The animated bit is inherited, the constant-special-inputs
    // bit is dropped, and two bits are added: one to store linked data and one that says the
    // textures still belong to the source.
    EXPECT_EQ(kProceduralAnimated | kProceduralStoreLinkedData | kProceduralSharesClonedTextures, clone->GetFlags());
    EXPECT_EQ(1u, clone->GetRuntimeData().outputs.size());

    // The first request copies the textures instead of queuing a generation.
    clone->QueueRegeneration();
    EXPECT_EQ(0u, clone->GetFlags() & kProceduralSharesClonedTextures);
    ASSERT_EQ(1u, clone->GetTextures().size());
    ProceduralTexture* copy = clone->GetTextures()[0].Get();
    ASSERT_NE(nullptr, copy);
    // The copy was made by the material, not through a fixture helper, so it has to be put on the
    // fixture's list by hand. The null check comes first so that no null pointer gets there.
    Keep(copy);
    EXPECT_NE(output, copy);
    EXPECT_STREQ("output3 (Clone)", copy->GetName());
    EXPECT_STREQ("output3", output->GetName());
    EXPECT_EQ(clone, copy->GetOwner());
    EXPECT_EQ(clone->GetInstanceID(), copy->GetSubstanceMaterialID());
    // The copy remembers the graphics texture of the original, and the repoint flag checked below
    // goes with it: properties that still refer to the old texture can then be moved to the new
    // one.
    EXPECT_EQ(output->GetTextureID(), copy->GetPreviousTextureID());
    EXPECT_EQ(copy->GetInstanceID(), copy->GetOutputDesc().textureInstanceID);
    EXPECT_EQ(3u, copy->GetOutputDesc().uid);
    EXPECT_NE(0u, copy->GetOutputDesc().flags & kProceduralOutputRepointProperties);
    EXPECT_EQ(3, copy->GetLightmapFormat());
    EXPECT_EQ(kTexWrapClamp, copy->GetSettings().m_WrapMode);
    EXPECT_EQ(copy->GetInstanceID(), clone->GetRuntimeData().outputs[0].textureInstanceID);
    // Loading behaviour 0: generation was asked for; every input is pushed again.
    EXPECT_NE(0u, clone->GetFlags() & kProceduralGenerationRequested);
    EXPECT_NE(0u, clone->GetFlags() & kProceduralRegenerateAll);
    EXPECT_NE(0u, clone->GetInputs()[0].flags & kSubstanceInputPush);
    // Copying must leave the source untouched: its output keeps both its name and its owner, while
    // the copy belongs to the instance.
    EXPECT_EQ(source, output->GetOwner());

    // Later requests queue generations.
    clone->QueueRegeneration();
    // The count is 1 after two requests, which shows that the first one copied the textures
    // without queuing a generation.
    EXPECT_EQ(1, clone->GetPendingGenerations());
}

TEST_F(ProceduralMaterialTest, AFinishedRenderKeepsValuesSetMeanwhileAndReachesTheTextures)
{
    ProceduralTexture* output = NewTexture(8, 1);
    ProceduralMaterial* material = NewMaterial(NewArchive(), {output}, {MakeInput("scale", kSubstanceFloat)});
    // The snapshot stands for what a render works on. It is taken first, then changed as a render
    // would change it, while the material receives a new value before the result is applied.
    ProceduralMaterialData snapshot;
    snapshot.TakeFrom(*material);
    EXPECT_TRUE(snapshot.outputs[0].present);
    snapshot.flags |= kProceduralLinkedByLastPack;
    snapshot.inputs[0].value.scalar[0] = 2.0f;
    snapshot.outputs[0].mipmaps = 5;
    snapshot.outputs[0].uploadState = kProceduralUploadGenerated;
    const float meanwhile[4] = {7.0f, 0.0f, 0.0f, 0.0f};
    material->SetInputValueByName("scale", meanwhile, 0);

    material->ApplyRenderResult(snapshot);
    // The snapshot says 2 and the material was set to 7 in the meantime. If the result overwrote
    // the inputs, a value set during a render would be lost. Flags do travel back, as the next
    // check shows.
    EXPECT_EQ(7.0f, material->GetInputs()[0].value.scalar[0]);
    EXPECT_NE(0u, material->GetFlags() & kProceduralLinkedByLastPack);
    // The texture takes the description and keeps its own upload state.
    EXPECT_EQ(5, output->GetOutputDesc().mipmaps);
    EXPECT_EQ(kProceduralUploadPlaceholder, output->GetOutputDesc().uploadState);
    // The present mark describes the snapshot at the moment it was taken. It was true there, and
    // it is not carried into the material's own record.
    EXPECT_FALSE(material->GetRuntimeData().outputs[0].present);

    // A snapshot of an output whose texture is gone says so.
    const int32_t id = output->GetInstanceID();
    // The texture is looked up in the list because other objects were created after it, so
    // dropping the last entry would remove the wrong one. Its ID is saved beforehand for the
    // comparison below.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), output));
    DestroySingleObject(output);
    snapshot.TakeFrom(*material);
    // The ID survives in the snapshot although the object is gone; the present mark is what tells
    // a reader not to use it.
    EXPECT_EQ(id, snapshot.outputs[0].textureInstanceID);
    EXPECT_FALSE(snapshot.outputs[0].present);
}

TEST_F(ProceduralMaterialTest, ATextureQualityReloadRegeneratesOnlyMaterialsWhoseTexturesAllHadPixels)
{
    ProceduralTexture* baked = NewTexture(1);
    const uint8_t pixels[4 * 4 * 4] = {};
    baked->SetBakedData({4, 4, 1, kTexFormatRGBA32}, pixels, sizeof(pixels));
    baked->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    ASSERT_EQ(kProceduralUploadBaked, baked->GetOutputDesc().uploadState);
    ProceduralTexture* placeholder = NewTexture(2);
    ProceduralMaterial* ready = NewMaterial(NewArchive(), {baked});
    ProceduralMaterial* unmade = NewMaterial(NewArchive(), {placeholder});
    // Loading has set the regenerate flag on both materials. With it cleared, finding it again
    // after the reload means that the reload set it.
    for (ProceduralMaterial* material : {ready, unmade})
        material->SetFlags(material->GetFlags() & ~kProceduralRegenerateAll);
    const int32_t readyPending = ready->GetPendingGenerations();
    const int32_t unmadePending = unmade->GetPendingGenerations();

    m_Device.destroyed.clear();
    const int32_t skip = Texture::GetGlobalMipSkip();
    // Two calls change the mip skip and then put the old value back, so later tests see the
    // setting they expect. Together they must cause one reload, which is why the texture is
    // released once and the pending count rises by exactly one.
    Texture::SetGlobalMipSkip(skip + 1, true);
    Texture::SetGlobalMipSkip(skip, false);
    // The ready material's texture was released and a regeneration queued.
    EXPECT_EQ(kProceduralUploadNothing, baked->GetOutputDesc().uploadState);
    EXPECT_EQ(1u, std::count(m_Device.destroyed.begin(), m_Device.destroyed.end(), baked->GetTextureID()));
    EXPECT_EQ(readyPending + 1, ready->GetPendingGenerations());
    EXPECT_NE(0u, ready->GetFlags() & kProceduralRegenerateAll);
    // A texture that never received pixels leaves its material as it was.
    EXPECT_EQ(kProceduralUploadPlaceholder, placeholder->GetOutputDesc().uploadState);
    EXPECT_EQ(unmadePending, unmade->GetPendingGenerations());
    EXPECT_EQ(0u, unmade->GetFlags() & kProceduralRegenerateAll);
}

TEST_F(ProceduralMaterialTest, ABakeAndDiscardMaterialReuploadsWhatItsTexturesKeepOnReload)
{
    ProceduralTexture* baked = NewTexture(1);
    const uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 4};
    baked->SetBakedData({2, 2, 1, kTexFormatRGBA32}, pixels, sizeof(pixels));
    baked->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    ProceduralTexture* generated = NewTexture(2);
    ProceduralMaterial* material = NewMaterial(nullptr, {baked, generated}, {}, kProceduralLoadingBakeAndDiscard, kProceduralReadable);
    // Three levels from 4 x 4 down to 1 x 1 hold 16 + 4 + 1 = 21 pixels, 84 bytes at four bytes
    // each. The output below points into this vector, so it has to outlive the upload.
    std::vector<uint8_t> chain(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3), 9);
    SubstanceGeneratedOutput output;
    output.pixels = chain.data();
    output.width = 4;
    output.height = 4;
    output.mipCount = 3;
    generated->UploadGeneratedOutput(output);

    // The first uploads of both textures are forgotten here, so the single upload counted below is
    // the one made by the reload.
    m_Device.uploads.clear();
    ProceduralMaterial::ReloadAll(true, true);
    // The uploaded baked texture dropped its bytes and has no file to read them from again; the
    // generated one kept its chain and uploads it as baked pixels. Nothing is queued.
    EXPECT_EQ(kProceduralUploadNothing, baked->GetOutputDesc().uploadState);
    EXPECT_EQ(kProceduralUploadBaked, generated->GetOutputDesc().uploadState);
    EXPECT_FALSE(generated->HasGeneratedPixels());
    ASSERT_EQ(1u, m_Device.uploads.size());
    // All three levels go up again in one upload with the same bytes, and the texture has then
    // given up its generated pixels, as the check above shows.
    EXPECT_EQ(chain, m_Device.uploads[0].bytes);
    EXPECT_EQ(3, m_Device.uploads[0].mipCount);
    EXPECT_EQ(0, material->GetPendingGenerations());
}
} // namespace
