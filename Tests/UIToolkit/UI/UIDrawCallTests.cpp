// Draw calls: the pool while playing, the mesh built from whole quads (errors for broken or too
// large geometry), buffers handed over whole or trimmed, the shared quad index arrays, hide flags
// and the material copy with its clip shader looked up by the panel's clip levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/UIDrawCall.h"

using VornaEngine::Color32;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// Fixture for the draw-call tests: Make creates a draw call on the scene's panel, Fill loads its
// three vertex buffers, and a test then calls UpdateGeometry or RefreshMaterial and inspects the
// mesh or the material copy. The active and pooled lists are static, so they outlive a single test
// and TearDown has to empty them.
class UIDrawCallTest : public UISpriteScene
{
protected:
    // The base scene goes last, after the draw calls made on its panel. Draw calls left over here
    // would upset tests that expect exact list sizes.
    void TearDown() override
    {
        UIToolkitUITest::ClearTestClock();
        UIDrawCall::DestroyAll();
        UISpriteScene::TearDown();
    }
    Managed::Ref<UIDrawCall> Make()
    {
        Managed::Ref<VornaEngine::Material> material =
            UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, UIToolkitSpriteFixtures::MakeTexture(8, 8).Get());
        // This name ends up in the mesh's name, which the first test expects to be "[Xelo] atlas".
        material->SetName(System::String::New("atlas").Get());
        Managed::Ref<UIDrawCall> drawCall = UIDrawCall::CreateForPanel(&ScenePanel(), material.Get(), material->GetMainTexture().Get(), nullptr);
        drawCall->panel = &ScenePanel();
        return drawCall;
    }
    // n vertices of whole quads (the last one partial when n is not a multiple of 4).
    static void Fill(UIDrawCall& drawCall, int32_t n, int32_t reserve = 0)
    {
        // Adding and then clearing leaves the lists empty but keeps their grown arrays, so a
        // reserve of 64 gives a capacity of 64 with a size of 0. That lets a test choose how full
        // the buffers are.
        for (int32_t i = 0; i < reserve; ++i)
        {
            drawCall.vertexList->Add(Vector3{});
            drawCall.uvList->Add(Vector2{});
            drawCall.colorList->Add(Color32{});
        }
        drawCall.vertexList->Clear();
        drawCall.uvList->Clear();
        drawCall.colorList->Clear();
        for (int32_t i = 0; i < n; ++i)
        {
            // Corners run (0,0), (0,10), (10,10), (10,0) for i % 4 = 0 to 3. Every quad lies on
            // the same spot, because the tests look at counts and indices and not at positions.
            drawCall.vertexList->Add(Vector3{float(i % 4 < 2 ? 0 : 10), float(i % 4 == 1 || i % 4 == 2 ? 10 : 0), 0.0f});
            drawCall.uvList->Add(Vector2{0.0f, 0.0f});
            drawCall.colorList->Add(Color32{255, 255, 255, 255});
        }
    }
};
}

TEST_F(UIDrawCallTest, AQuadBuildsAMeshOfTwoTrianglesWithTheHideFlagsAndAMaterialCopy)
{
    Managed::Ref<UIDrawCall> drawCall = Make();
    EXPECT_EQ(3000, drawCall->GetRenderQueue());
    Fill(*drawCall, 4);
    drawCall->UpdateGeometry(1);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(drawCall->mesh.Get()));
    EXPECT_EQ(2, drawCall->GetTriangleCount());
    Managed::Ref<System::Array> triangles = drawCall->mesh->GetTriangles();
    ASSERT_EQ(6, triangles->GetLength());
    // The two triangles share the diagonal between corners 0 and 2, so four vertices need six
    // indices.
    const int32_t expected[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], triangles->At<int32_t>(i));
    EXPECT_EQ(UIDrawCall::kMeshHideFlags, drawCall->mesh->GetHideFlags());
    EXPECT_EQ("[Xelo] atlas", System::String::ToUTF8(drawCall->mesh->GetName().Get()));
    // The filter must hold this very mesh, not an equal one, or later geometry updates would not
    // be what is drawn.
    EXPECT_EQ(drawCall->mesh.Get(), drawCall->meshFilter->GetSharedMesh().Get());
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(drawCall->GetDynamicMaterial().Get()));
    EXPECT_EQ(UIDrawCall::kMaterialHideFlags, drawCall->GetDynamicMaterial()->GetHideFlags());
    EXPECT_EQ(3000, drawCall->GetEffectiveRenderQueue());
    // The new queue has to reach the existing material copy at once, with no geometry update in
    // between.
    drawCall->SetRenderQueue(3002);
    EXPECT_EQ(3002, drawCall->GetDynamicMaterial()->GetRenderQueue());
    // UpdateGeometry empties the buffers once the mesh has taken their contents.
    EXPECT_EQ(0, drawCall->vertexList->size);
    EXPECT_EQ(1, UIDrawCall::Count(&ScenePanel()));
}

TEST_F(UIDrawCallTest, BrokenOrTooLargeGeometryEmptiesTheMeshAndLogsTheVertexCount)
{
    Managed::Ref<UIDrawCall> drawCall = Make();
    // A valid mesh of 8 vertices comes first, so that the zero expected after the broken fill
    // shows the old geometry was removed and not merely never set.
    Fill(*drawCall, 8);
    drawCall->UpdateGeometry(2);
    ASSERT_EQ(8, drawCall->mesh->GetVertexCount());
    LogCapture log;
    // 6 vertices are one quad and half of another (6 % 4 = 2), which cannot be indexed as whole
    // quads. The buffers must be emptied on this path too, or the broken vertices would stay for
    // the next fill.
    Fill(*drawCall, 6);
    drawCall->UpdateGeometry(2);
    EXPECT_EQ(0, drawCall->mesh->GetVertexCount());
    EXPECT_EQ(0, drawCall->vertexList->size);
    EXPECT_EQ(0, drawCall->colorList->size);
    ASSERT_FALSE(log.messages.empty());
    EXPECT_NE(std::string::npos, log.messages.back().find("6 vertices"));

    // 64996 is 16249 * 4, the largest number of whole quads below 65000, and gives 32498
    // triangles. The limit itself is excluded: 65000 also divides by 4, yet it is refused.
    Fill(*drawCall, 64996);
    drawCall->UpdateGeometry(16249);
    EXPECT_EQ(64996 / 2, drawCall->GetTriangleCount());
    EXPECT_EQ(64996, drawCall->mesh->GetVertexCount());
    Fill(*drawCall, 65000);
    drawCall->UpdateGeometry(16250);
    EXPECT_EQ(0, drawCall->GetTriangleCount());
    EXPECT_EQ(0, drawCall->mesh->GetVertexCount());
    EXPECT_NE(std::string::npos, log.messages.back().find("65000"));
}

TEST_F(UIDrawCallTest, BuffersThatAgreeAreHandedOverWholeAndSparseOnesAreTrimmed)
{
    Managed::Ref<UIDrawCall> drawCall = Make();
    // 40 vertices sit in arrays of 64, and the arrays go over as they are, so the mesh reports 64
    // vertices. Its indices still cover just the filled part: 40 / 4 * 6 = 60, leaving the last 24
    // vertices out of any triangle.
    Fill(*drawCall, 40, 64);
    ASSERT_EQ(64, drawCall->vertexList->GetCapacity());
    drawCall->UpdateGeometry(10);
    EXPECT_EQ(64, drawCall->mesh->GetVertexCount());
    EXPECT_EQ(60, drawCall->mesh->GetTriangles()->GetLength());
    EXPECT_EQ(64, drawCall->vertexList->GetCapacity());

    drawCall->keepBounds = true;
    // Here 20 of 64 places are used, less than half, and the mesh gets a trimmed copy: 20 vertices
    // and 20 / 4 * 6 = 30 indices.
    Fill(*drawCall, 20, 64);
    drawCall->UpdateGeometry(5);
    EXPECT_EQ(20, drawCall->mesh->GetVertexCount());
    EXPECT_EQ(30, drawCall->mesh->GetTriangles()->GetLength());
}

TEST_F(UIDrawCallTest, QuadIndexArraysAreSharedByLengthAndAtMostElevenAreKept)
{
    // Eleven lengths no other test uses fill the cache, so what follows does not depend on them.
    for (int32_t quads = 5000; quads < 5011; ++quads)
        UIDrawCall::GetQuadIndices(quads * 4, quads * 6);
    // The arguments are the vertex count and the index count: 8 vertices are two quads, hence 12
    // indices. Callers with equal lengths get the same array, so none of them may write to it.
    Managed::Ref<System::Array> first = UIDrawCall::GetQuadIndices(8, 12);
    EXPECT_EQ(first.Get(), UIDrawCall::GetQuadIndices(8, 12).Get());
    // The second quad repeats the pattern of the first with 4 added to each index.
    const int32_t quad[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(quad[i], first->At<int32_t>(i));
    // Ten more keep it (eleven arrays held); the eleventh pushes it out.
    for (int32_t quads = 6000; quads < 6010; ++quads)
        UIDrawCall::GetQuadIndices(quads * 4, quads * 6);
    // This hit does not renew the entry: the next new length still evicts it, although it was the
    // last one asked for. Arrays leave in the order they were added, not by last use.
    EXPECT_EQ(first.Get(), UIDrawCall::GetQuadIndices(8, 12).Get());
    UIDrawCall::GetQuadIndices(6010 * 4, 6010 * 6);
    // The reference in first keeps the evicted array alive, so the new one cannot land at the same
    // address and make this comparison fail by chance.
    EXPECT_NE(first.Get(), UIDrawCall::GetQuadIndices(8, 12).Get());
}

TEST_F(UIDrawCallTest, WhilePlayingDrawCallsArePooledAndTheLiveOneIsReused)
{
    // Pooling instead of destroying depends on this clock, which TearDown clears again.
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Managed::Ref<UIDrawCall> kept = Make();
    Managed::Ref<UIDrawCall> lost = Make();
    UIDrawCall::Destroy(kept.Get());
    UIDrawCall::Destroy(lost.Get());
    ASSERT_EQ(2, UIDrawCall::GetPooledList().size);
    EXPECT_FALSE(kept->GetGameObject()->GetActiveSelf());
    // Not in the active list any more: giving it back again leaves it where it is.
    UIDrawCall::Destroy(kept.Get());
    EXPECT_EQ(2, UIDrawCall::GetPooledList().size);

    // The pool still lists this draw call although its object is gone. Create has to pass over the
    // dead entry and drop it, which is why the pool goes from 2 to 0 while just one draw call is
    // handed out.
    VornaEngine::Object::DestroyImmediate(lost->GetGameObject().Get(), false);
    Managed::Ref<UIDrawCall> again = UIDrawCall::Create(nullptr);
    EXPECT_EQ(kept.Get(), again.Get());
    EXPECT_TRUE(again->GetGameObject()->GetActiveSelf());
    EXPECT_EQ(0, UIDrawCall::GetPooledList().size);
    EXPECT_EQ(1, UIDrawCall::GetActiveList().size);

    // Reset while playing deactivates and keeps them in neither list.
    UIDrawCall::ResetAll();
    EXPECT_FALSE(again->GetGameObject()->GetActiveSelf());
    EXPECT_EQ(0, UIDrawCall::GetActiveList().size);
    EXPECT_EQ(0, UIDrawCall::GetPooledList().size);
    // Neither list refers to the draw call any more, so the test destroys its object itself.
    VornaEngine::Object::DestroyImmediate(again->GetGameObject().Get(), false);
}

TEST_F(UIDrawCallTest, TheObsoleteListAliasCarriesItsText)
{
    // The alias is looked up by name in the class's metadata, since the attribute sits on the
    // getter and its text is the first constructor argument.
    const Managed::Method* alias = UIDrawCall::StaticClass().FindMethod("get_list");
    ASSERT_NE(nullptr, alias);
    const Managed::AttributeData* obsolete = Managed::FindAttributeOf(alias->GetAttributes(), System::ObsoleteAttribute::StaticClass());
    ASSERT_NE(nullptr, obsolete);
    EXPECT_STREQ("Use UIDrawCall.activeList", obsolete->arguments[0].text);
}

TEST(UIDrawCallShaderNameTest, TheBaseNameComesBackFromAnyClipVariant)
{
    // A leading "Hidden/" and a clip ending, either a level number or a bracketed form, are
    // removed. The tinted shader also maps to the colored one. A name without such parts comes
    // back unchanged, and so does "A 0", although it too ends in a space and a digit.
    const char* cases[][2] = {
        {"Hidden/Vorna/UI Colored 2", "Vorna/UI Colored"},
        {"Hidden/Vorna/UI Colored (TextureClip)", "Vorna/UI Colored"},
        {"Vorna/UI Colored (SoftClip)", "Vorna/UI Colored"},
        {"Vorna/UI Tinted 1", "Vorna/UI Colored"},
        {"Game/Glow", "Game/Glow"},
        {"A 0", "A 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], System::String::ToUTF8(UIDrawCall::BaseShaderName(System::String::New(c[0]).Get()).Get())) << c[0];
}

TEST_F(UIDrawCallTest, ClipLevelsCarryTheRangeTheSharpnessAndTheRotation)
{
    Managed::Ref<UIDrawCall> drawCall = Make();
    Fill(*drawCall, 4);
    drawCall->UpdateGeometry(1);
    // The material copy exists only after geometry has been built, and the clip values are written
    // to that copy.
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(drawCall->GetDynamicMaterial().Get()));
    VornaEngine::Material& copy = *drawCall->GetDynamicMaterial();
    const int32_t box0 = VornaEngine::Shader::PropertyToID(System::String::New("ClipBox0").Get());
    const int32_t params0 = VornaEngine::Shader::PropertyToID(System::String::New("ClipParams0").Get());
    const int32_t params1 = VornaEngine::Shader::PropertyToID(System::String::New("ClipParams1").Get());

    // The range is centre x, centre y, width, height. The box becomes -20/200, -10/100, 1/200,
    // 1/100, which maps the clip area to -1..1 when scaled by half sizes; the parameters hold
    // 200/4 = 50 and 100/4 = 25 as sharpness, then sine 0 and cosine 1 for no rotation.
    drawCall->ApplyClipLevel(0, VornaEngine::Vector4{20.0f, 10.0f, 200.0f, 100.0f}, Vector2{4.0f, 4.0f}, 0.0f);
    const VornaEngine::Color box = copy.GetColorById(box0);
    EXPECT_FLOAT_EQ(-0.1f, box.r);
    EXPECT_FLOAT_EQ(-0.1f, box.g);
    EXPECT_FLOAT_EQ(0.005f, box.b);
    EXPECT_FLOAT_EQ(0.01f, box.a);
    VornaEngine::Color args = copy.GetColorById(params0);
    EXPECT_FLOAT_EQ(50.0f, args.r);
    EXPECT_FLOAT_EQ(25.0f, args.g);
    EXPECT_FLOAT_EQ(0.0f, args.b);
    EXPECT_FLOAT_EQ(1.0f, args.a);

    // Zero softness cannot be divided by, so the sharpness stays at 1000. The angle is negated
    // before use: -30 degrees gives sin 30 = 0.5 and cos 30 = 0.866.
    drawCall->ApplyClipLevel(1, VornaEngine::Vector4{0.0f, 0.0f, 200.0f, 100.0f}, Vector2{0.0f, 0.0f}, -30.0f);
    args = copy.GetColorById(params1);
    EXPECT_FLOAT_EQ(1000.0f, args.r);
    EXPECT_FLOAT_EQ(1000.0f, args.g);
    EXPECT_NEAR(0.5f, args.b, 1e-5f);
    EXPECT_NEAR(0.8660254f, args.a, 1e-5f);
    // A fifth level is not written.
    drawCall->ApplyClipLevel(4, VornaEngine::Vector4{0.0f, 0.0f, 1.0f, 1.0f}, Vector2{}, 0.0f);
}

TEST_F(UIDrawCallTest, ClipShadersAreLookedUpByLevelWithTheirFallbacksAndTheCopyIsRemadeOnlyWhenItsInputsChange)
{
    // Shader lookups by name go through this manager. Replacing it with one that knows just the
    // six names below fixes which variants exist, and so which fallback each case takes.
    Object* previousMapper = GetManagerFromContext(kScriptMapperSlot);
    auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mapper->Reset();
    SetManagerInContext(kScriptMapperSlot, mapper);
    Managed::Ref<VornaEngine::Texture2D> texture = UIToolkitSpriteFixtures::MakeTexture(8, 8);
    Managed::Ref<VornaEngine::Material> glow;
    for (const char* name : {"Vorna/UI Colored", "Hidden/Vorna/UI Colored 1", "Vorna/UI Colored 2", "Hidden/Vorna/UI Colored (TextureClip)",
                             "Game/Glow", "Game/Glow (SoftClip)"})
    {
        Managed::Ref<VornaEngine::Material> material = UIToolkitSpriteFixtures::MakeMaterial(name, texture.Get());
        mapper->AddShader(static_cast<::Shader*>(material->GetShader()->GetCachedPtr()), name);
        if (std::string(name) == "Game/Glow")
            glow = material;
    }
    Managed::Ref<UIPanel> outer = AddPanel(MakeObject("outer").Get());
    Managed::Ref<UIPanel> inner = AddPanel(MakeObject("inner", outer->GetGameObject().Get()).Get());
    // The cases count clip levels across nested panels, so they mean nothing unless the inner
    // panel really is enclosed by the outer one.
    ASSERT_EQ(inner->enclosingPanel.Get(), outer.Get());
    Managed::Ref<UIDrawCall> drawCall = Make();
    drawCall->panel = inner;
    Managed::Ref<UIDrawCall> glowing = UIDrawCall::CreateForPanel(inner.Get(), glow.Get(), texture.Get(), nullptr);
    glowing->panel = inner;

    struct Case
    {
        int32_t inner, outer;
        const char* shader;
        const char* glowShader;
        bool glowLegacy;
    };
    // The rows must run in this order, because each lookup starts from the shader the last one
    // left. In the third row no two-level glow shader exists and the glow falls back to the
    // default; even with clipping off again in the last row it does not return to "Game/Glow".
    const Case cases[] = {
        {UIPanel::Off, UIPanel::Off, "Vorna/UI Colored", "Game/Glow", false},
        // The hidden variant first, the older soft-clip form only for one level.
        {UIPanel::Soft, UIPanel::Off, "Hidden/Vorna/UI Colored 1", "Game/Glow (SoftClip)", true},
        // Without a hidden variant the visible one; without either the default shader.
        {UIPanel::Soft, UIPanel::Soft, "Vorna/UI Colored 2", "Vorna/UI Colored", false},
        // The last lookup's shader is where the next one starts: the glow is now the default's.
        {UIPanel::ByTexture, UIPanel::Off, "Hidden/Vorna/UI Colored (TextureClip)", "Hidden/Vorna/UI Colored (TextureClip)", false},
        {UIPanel::Off, UIPanel::Off, "Vorna/UI Colored", "Vorna/UI Colored", false},
    };
    for (const Case& c : cases)
    {
        inner->SetClipping(c.inner);
        outer->SetClipping(c.outer);
        drawCall->RefreshMaterial();
        glowing->RefreshMaterial();
        ASSERT_TRUE(drawCall->GetDynamicMaterial()) << c.shader;
        EXPECT_EQ(std::string(c.shader), drawCall->GetDynamicMaterial()->GetShader()->GetName()->ToUTF8().c_str());
        EXPECT_EQ(std::string(c.glowShader), glowing->GetDynamicMaterial()->GetShader()->GetName()->ToUTF8().c_str()) << c.shader;
        EXPECT_EQ(c.glowLegacy, glowing->legacyClipShader) << c.shader;
        EXPECT_EQ(c.inner == UIPanel::ByTexture, drawCall->textureClip) << c.shader;
        // Unchanged inputs keep the copy.
        VornaEngine::Material* copy = drawCall->GetDynamicMaterial().Get();
        // Comparing addresses shows that the copy was kept and not replaced by an equal one.
        drawCall->RefreshMaterial();
        EXPECT_EQ(copy, drawCall->GetDynamicMaterial().Get()) << c.shader;
    }
    // The previous manager goes back before this one is destroyed, so the slot never points to a
    // destroyed object.
    SetManagerInContext(kScriptMapperSlot, previousMapper);
    DestroySingleObject(mapper);
}
