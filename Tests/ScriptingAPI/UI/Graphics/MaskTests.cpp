// Stencil masks: elements test for the bits of the active masks above them (up to a canvas that
// overrides sorting) through one shared, counted variant per key; a mask's graphic writes its bit
// and pops it after its descendants, by the table of depths 0 to 7, and refuses an eighth level;
// materials without the stencil properties stay unmasked with a warning; a mask lets raycasts
// through only inside its rectangle while enabled.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Graphics/Mask.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/Graphics/StencilMaterialCache.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Vector2;
using VornaEngine::UI::Mask;
using VornaEngine::UI::RawImage;
using VornaEngine::UI::StencilMaterialCache;
using VornaEngine::UI::StencilVariantEntry;

namespace
{
// Elements share one base material, so whether two of them get the same variant depends on their
// stencil keys alone.
class MaskTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Material = UIFrameworkTests::MakeStencilMaterial("Stencil UI");
        m_Canvas = MakeCanvas("canvas");
    }
    // The order matters: the scene goes first so that its elements and masks give their variants
    // back, then a frame runs, and only then must the cache be empty. The base material goes last,
    // after everything that was made from it.
    void TearDown() override
    {
        UIFrameworkScene::TearDown();
        Frame();
        EXPECT_EQ(StencilMaterialCache::Variants().GetCount(), 0) << "a variant outlived its holders";
        UIFrameworkTests::DestroyTestMaterial(m_Material.Get());
    }
    // A null parent puts the element directly under the fixture's canvas.
    Managed::Ref<RawImage> Element(const char* name, VornaEngine::GameObject* parent, Vector2 size = {100, 100})
    {
        Managed::Ref<RawImage> image = MakeWith<RawImage>(name, parent != nullptr ? parent : m_Canvas->GetGameObject().Get());
        image->GetOwnRectTransform()->SetSizeDelta(size);
        image->SetDrawMaterial(m_Material.Get());
        return image;
    }
    // An image with a mask on its object.
    Managed::Ref<Mask> MaskUnder(const char* name, VornaEngine::GameObject* parent)
    {
        // The image is there before the mask is added, and it becomes the mask's graphic; the
        // tests cast GetMaskGraphic back to RawImage on the strength of this.
        Managed::Ref<RawImage> image = Element(name, parent);
        return image->GetGameObject()->AddComponentOfType<Mask>();
    }
    // A variant the cache does not know is reported as a failure, and a shared empty entry is
    // returned so that the caller can go on without a null reference.
    static StencilVariantEntry& Entry(VornaEngine::Material* variant)
    {
        StencilVariantEntry* entry = StencilMaterialCache::EntryOf(variant);
        EXPECT_NE(entry, nullptr);
        static StencilVariantEntry s_None;
        return entry != nullptr ? *entry : s_None;
    }
    // This asks the engine's renderer which material it holds in its first slot, not what the
    // graphic says it uses. Compare it with IdOf, and run a frame after a change so that the
    // renderer has been updated.
    static int32_t MaterialOf(VornaEngine::UI::GraphicElement* graphic)
    {
        return static_cast<::UI::CanvasRenderer*>(graphic->GetOwnCanvasRenderer()->GetCachedPtr())->GetMaterialID(0);
    }
    static int32_t IdOf(VornaEngine::Material* material) { return static_cast<::Object*>(material->GetCachedPtr())->GetInstanceID(); }

    Managed::Ref<VornaEngine::Material> m_Material;
    Managed::Ref<VornaEngine::Canvas> m_Canvas;
};

// The order of the fields is the order of the values in KeyOf and in the expected rows, so all
// three have to change together. The use count and the alpha clip are left out and are checked on
// their own.
struct StencilKey
{
    int32_t reference, operation, comparison, read, write, colors;
    bool operator==(const StencilKey&) const = default;
};

StencilKey KeyOf(const StencilVariantEntry& entry)
{
    return {entry.stencilRef, entry.passOperation, entry.comparison, entry.readBits, entry.writeBits, entry.colorChannels};
}

// GoogleTest finds this operator through the type's namespace and prints readable keys on a
// mismatch instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const StencilKey& k)
{
    return out << "ref " << k.reference << " op " << k.operation << " comp " << k.comparison << " read " << k.read << " write " << k.write
               << " colours " << k.colors;
}
}

TEST_F(MaskTest, ElementsTestForTheBitsOfTheMasksAboveThemAndTheMaskKeepsItsBase)
{
    Managed::Ref<Mask> outer = MaskUnder("outer", nullptr);
    Managed::Ref<RawImage> first = Element("first", outer->GetGameObject().Get());
    Managed::Ref<Mask> inner = MaskUnder("inner", outer->GetGameObject().Get());
    Managed::Ref<RawImage> second = Element("second", inner->GetGameObject().Get());
    Frame();
    EXPECT_EQ(first->GetStencilDepth(), 1);
    // An element under d masks has (1 << d) - 1 as its reference and read bits: 1 under one mask,
    // 3 under two. Its write bits are 0, so drawing it leaves the stencil as the masks made it.
    EXPECT_EQ(KeyOf(Entry(first->GetStencilVariant())), (StencilKey{1, 0, 3, 1, 0, 15}));
    EXPECT_EQ(second->GetStencilDepth(), 2);
    EXPECT_EQ(KeyOf(Entry(second->GetStencilVariant())), (StencilKey{3, 0, 3, 3, 0, 15}));
    EXPECT_EQ(MaterialOf(second.Get()), IdOf(second->GetStencilVariant()));
    EXPECT_FALSE(Entry(second->GetStencilVariant()).alphaClip) << "no stencil write";

    // The inner mask's own graphic is not an element under it: it renders the mask's push variant.
    auto* innerGraphic = static_cast<RawImage*>(inner->GetMaskGraphic());
    EXPECT_EQ(innerGraphic->GetStencilVariant(), nullptr);
    EXPECT_EQ(MaterialOf(innerGraphic), IdOf(inner->GetMaskVariant()));
    EXPECT_TRUE(Entry(inner->GetMaskVariant()).alphaClip);

    // A disabled mask, then a mask with a disabled graphic, stop counting.
    inner->SetEnabled(false);
    Frame();
    EXPECT_EQ(second->GetStencilDepth(), 1);
    inner->SetEnabled(true);
    innerGraphic->SetEnabled(false);
    // After switching the mask itself a frame was enough, but here only the mask's graphic is
    // switched, and the test refreshes the element by hand before the frame.
    second->RefreshStencil();
    Frame();
    EXPECT_EQ(second->GetStencilDepth(), 1);
    innerGraphic->SetEnabled(true);
    // The outer mask is still enabled, so a depth of 0 can only come from the element's own
    // switch.
    second->SetMaskingEnabled(false);
    Frame();
    EXPECT_EQ(second->GetStencilDepth(), 0);
    EXPECT_EQ(MaterialOf(second.Get()), IdOf(m_Material.Get())) << "masking off: the base material";
}

TEST_F(MaskTest, MasksAboveACanvasThatOverridesSortingDoNotCountButItsOwnDo)
{
    Managed::Ref<Mask> outer = MaskUnder("outer", nullptr);
    // The canvas stands between the mask and the element, and the search for masks ends there, so
    // the outer mask is not counted.
    Managed::Ref<VornaEngine::Canvas> sorting = MakeCanvas("sorting", outer->GetGameObject().Get());
    sorting->SetOverrideSorting(true);
    Managed::Ref<RawImage> element = Element("element", sorting->GetGameObject().Get());
    Frame();
    EXPECT_EQ(element->GetStencilDepth(), 0);
    // The mask goes on the canvas's own object, which the search still includes. The depth becomes
    // 1 and not 2, because the outer mask stays beyond the canvas.
    sorting->GetGameObject()->AddComponentOfType<RawImage>()->SetDrawMaterial(m_Material.Get());
    sorting->GetGameObject()->AddComponentOfType<Mask>();
    element->RefreshStencil();
    Frame();
    EXPECT_EQ(element->GetStencilDepth(), 1) << "the sorting canvas's own mask";
}

TEST_F(MaskTest, ElementsUnderOneMaskShareOneCountedVariantThatGoesWithTheLastHolder)
{
    Managed::Ref<Mask> mask = MaskUnder("mask", nullptr);
    Managed::Ref<RawImage> a = Element("a", mask->GetGameObject().Get());
    Managed::Ref<RawImage> b = Element("b", mask->GetGameObject().Get());
    Frame();
    ASSERT_EQ(a->GetStencilVariant(), b->GetStencilVariant());
    // This reference keeps the material object at hand after both elements let go of it. It is not
    // a holder in the cache's sense: the count below is 2, for the two elements.
    Managed::Ref<VornaEngine::Material> shared(a->GetStencilVariant());
    EXPECT_EQ(Entry(shared.Get()).useCount, 2);
    // Disabling an element gives its use back at once, without a frame. With the second one the
    // entry leaves the cache at once too, while the destruction of the material is checked only
    // after a frame.
    a->SetEnabled(false);
    EXPECT_EQ(Entry(shared.Get()).useCount, 1);
    b->SetEnabled(false);
    EXPECT_EQ(StencilMaterialCache::EntryOf(shared.Get()), nullptr);
    Frame();
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(shared.Get())) << "destroyed";
}

TEST_F(MaskTest, AMaterialWithoutTheStencilPropertiesStaysUnmaskedWithAWarning)
{
    UIFrameworkLog log;
    Managed::Ref<VornaEngine::Material> plain = UIFrameworkTests::MakeStencilMaterial("No Write Mask", false);
    Managed::Ref<Mask> mask = MaskUnder("mask", nullptr);
    Managed::Ref<RawImage> element = Element("element", mask->GetGameObject().Get());
    element->SetDrawMaterial(plain.Get());
    Frame();
    // The element is handed its own base material as the variant, not null, so it goes on drawing,
    // only unmasked.
    EXPECT_EQ(element->GetStencilVariant(), plain.Get());
    EXPECT_EQ(MaterialOf(element.Get()), IdOf(plain.Get()));
    EXPECT_EQ(log.Count("cannot be masked: its shader has no stencil property _StencilWriteMask"), 1);
    // The element lets go of the material before the material is destroyed.
    element->SetEnabled(false);
    UIFrameworkTests::DestroyTestMaterial(plain.Get());
}

TEST_F(MaskTest, NestedMasksFollowTheTableUpToDepthSevenAndTheEighthLevelIsRefused)
{
    std::vector<Managed::Ref<Mask>> masks;
    VornaEngine::GameObject* parent = nullptr;
    // Each mask is the child of the one before, so the mask at index i has exactly i masks above
    // it, and a row's depth can serve as its index below.
    for (int32_t i = 0; i < 9; ++i)
    {
        masks.push_back(MaskUnder(("mask " + std::to_string(i)).c_str(), parent));
        parent = masks.back()->GetGameObject().Get();
    }
    // The log starts before the first frame, in which the masks build their materials and the
    // refused one complains.
    UIFrameworkLog log;
    Frame();
    struct Row
    {
        int32_t depth;
        StencilKey push, pop;
    };
    // From depth 1 on, a push has the reference and write bits (1 << (d + 1)) - 1 and the read
    // bits (1 << d) - 1. At depth 2 that is 7, 7 and 3, and the pop goes back to a reference of 3
    // with the same bits and no colour. Depth 0 is a case of its own: it reads and writes all 255,
    // and its pop differs in the operation, not in the reference.
    for (const Row& row : {Row{0, {1, 2, 8, 255, 255, 15}, {1, 1, 8, 255, 255, 0}}, Row{1, {3, 2, 3, 1, 3, 15}, {1, 2, 3, 1, 3, 0}},
                           Row{2, {7, 2, 3, 3, 7, 15}, {3, 2, 3, 3, 7, 0}}, Row{7, {255, 2, 3, 127, 255, 15}, {127, 2, 3, 127, 255, 0}}})
    {
        Mask& mask = *masks[size_t(row.depth)];
        EXPECT_EQ(KeyOf(Entry(mask.GetMaskVariant())), row.push) << "depth " << row.depth;
        EXPECT_EQ(KeyOf(Entry(mask.GetUnmaskVariant())), row.pop) << "depth " << row.depth;
        auto& renderer = *static_cast<::UI::CanvasRenderer*>(mask.GetMaskGraphic()->GetOwnCanvasRenderer()->GetCachedPtr());
        EXPECT_TRUE(renderer.GetHasPopInstruction());
        ASSERT_EQ(renderer.GetPopMaterialCount(), 1);
    }
    // Depth 7 already uses all eight bits, 255, and depth 8 would need 511. The ninth mask
    // therefore gets no variant, and its graphic draws with the base material.
    EXPECT_EQ(masks[8]->GetMaskVariant(), nullptr);
    EXPECT_EQ(log.Count("nested in eight masks or more"), 1);
    EXPECT_EQ(MaterialOf(masks[8]->GetMaskGraphic()), IdOf(m_Material.Get()));

    // An invisible outermost mask writes the stencil without colour; disabling it resets its pops.
    masks[0]->SetMaskGraphicVisible(false);
    Frame();
    EXPECT_EQ(KeyOf(Entry(masks[0]->GetMaskVariant())).colors, 0);
    // The pop has to be gone as soon as the mask is disabled; no frame runs before the checks.
    masks[0]->SetEnabled(false);
    auto& renderer = *static_cast<::UI::CanvasRenderer*>(masks[0]->GetMaskGraphic()->GetOwnCanvasRenderer()->GetCachedPtr());
    EXPECT_FALSE(renderer.GetHasPopInstruction());
    EXPECT_EQ(renderer.GetPopMaterialCount(), 0);
}

TEST_F(MaskTest, AnEnabledMaskLetsRaycastsThroughOnlyInsideItsRectangle)
{
    // The mask is 100 x 100 in the middle of the screen, so the point (10, 10) lies outside it.
    // Once the mask is disabled, that same point is let through.
    Managed::Ref<Mask> mask = MaskUnder("mask", nullptr);
    Frame();
    const Vector2 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    EXPECT_TRUE(mask->AcceptsRaycastAt(centre, nullptr));
    EXPECT_FALSE(mask->AcceptsRaycastAt(Vector2{10, 10}, nullptr));
    mask->SetEnabled(false);
    EXPECT_TRUE(mask->AcceptsRaycastAt(Vector2{10, 10}, nullptr));
}
