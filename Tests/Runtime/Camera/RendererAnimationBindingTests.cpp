// The renderer's animation bindings over the binding interface: slot paths, material-property
// attributes with their component and colour bits, values through the renderer's own sheet,
// and the receive-shadows switch.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Cameras/RendererScene/RendererAnimationBindings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/AnimationBinding.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Takes property paths through the renderer's animation bindings: GenerateBinding turns a path
// into a key whose attribute packs the slot or the hashed name, BindValue ties that key to a
// renderer, and the get and set calls then work through the resulting BoundCurve. Each test picks
// its binding by kind and checks writes against the renderer's own state, not just against the
// binding's getter. The fixture gives every test a fresh game object with one mesh renderer and
// destroys the object afterwards.
class RendererBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Object = CreateGameObject("animated");
        m_Renderer = static_cast<MeshRenderer*>(AddComponentByClassID(*m_Object, MeshRenderer::kClassID));
    }
    void TearDown() override { DestroyObjectHighLevel(m_Object); }

    GameObject* m_Object = nullptr;
    MeshRenderer* m_Renderer = nullptr;
};

TEST_F(RendererBindingTest, SlotPaths)
{
    IAnimationBinding* binding = GetRendererAnimationBinding(kRendererBindingMaterialSlot);
    ASSERT_NE(nullptr, binding);
    struct Case
    {
        const char* path;
        bool pptr;
        bool ok;
        uint32_t slot;
    };
    // The rejected paths each break one thing: the closing bracket, the sign of the index, the
    // curve kind, and the array's name. The first case shows that the number in brackets becomes
    // the attribute unchanged.
    for (const Case& c : {Case{"m_Materials.Array.data[2]", true, true, 2}, Case{"m_Materials.Array.data[2", true, false, 0},
                          Case{"m_Materials.Array.data[-1]", true, false, 0}, Case{"m_Materials.Array.data[2]", false, false, 0},
                          Case{"m_Material.Array.data[2]", true, false, 0}})
    {
        GenericBinding key;
        EXPECT_EQ(c.ok, binding->GenerateBinding(c.path, c.pptr, key)) << c.path;
        if (c.ok)
        {
            EXPECT_EQ(c.slot, key.attribute) << c.path;
        }
    }

    m_Renderer->SetMaterialCount(3);
    GenericBinding key;
    ASSERT_TRUE(binding->GenerateBinding("m_Materials.Array.data[2]", true, key));
    key.isPPtrCurve = 1;
    BoundCurve bound;
    EXPECT_NE(kUnboundValue, binding->BindValue(*m_Renderer, key, bound));
    binding->SetPPtrValue(bound, 77);
    EXPECT_EQ(77, m_Renderer->GetMaterialID(2));
    EXPECT_EQ(77, binding->GetPPtrValue(bound));
    // The curve stays bound to slot 2 while the renderer shrinks to slots 0 and 1. A read must
    // then give 0, and a write must be dropped without growing the array back to three.
    m_Renderer->SetMaterialCount(2);
    EXPECT_EQ(0, binding->GetPPtrValue(bound));
    binding->SetPPtrValue(bound, 78);
    EXPECT_EQ(2, m_Renderer->GetMaterialCount());
}

TEST_F(RendererBindingTest, PropertyAttributes)
{
    IAnimationBinding* binding = GetRendererAnimationBinding(kRendererBindingMaterialProperty);
    ASSERT_NE(nullptr, binding);
    // The mask leaves the upper bits of the attribute free for the component number and the kind
    // bits, so the name hash has to be cut the same way before comparing.
    const uint32_t hash = ShaderPropertyName::Hash("_Color") & kMaterialBindingNameMask;
    struct Case
    {
        const char* path;
        bool ok;
        uint32_t attribute;
    };
    // The component number sits from bit 28 up: g is component 1, which adds 0x10000000, and w is
    // component 3, which adds 0x30000000. Letters of the rgba set also raise the colour bit, xyzw
    // letters do not, and a path without a suffix is marked as a plain float.
    for (const Case& c : {Case{"material._Color.g", true, hash | 1u << 28 | kMaterialBindingColorBit},
                          Case{"material._Color.w", true, hash | 3u << 28},
                          Case{"material._Color", true, hash | kMaterialBindingFloatBit},
                          Case{"material._Color.q", false, 0}, Case{"material._Color.rg", false, 0},
                          Case{"materials._Color", false, 0}, Case{"material.", false, 0}})
    {
        GenericBinding key;
        EXPECT_EQ(c.ok, binding->GenerateBinding(c.path, false, key)) << c.path;
        if (c.ok)
        {
            EXPECT_EQ(c.attribute, key.attribute) << c.path;
        }
    }
    GenericBinding key;
    // The same path was accepted as a float curve above; asking for an object reference curve is
    // what makes it fail.
    EXPECT_FALSE(binding->GenerateBinding("material._Color.g", true, key));
}

TEST_F(RendererBindingTest, PropertyValuesGoThroughTheRenderersSheet)
{
    IAnimationBinding* binding = GetRendererAnimationBinding(kRendererBindingMaterialProperty);
    const int32_t id = ShaderPropertyName::Find("_BindingTint");
    GenericBinding key;
    ASSERT_TRUE(binding->GenerateBinding("material._BindingTint.b", false, key));
    BoundCurve bound;
    ASSERT_EQ(kBoundValueFloat, binding->BindValue(*m_Renderer, key, bound));
    EXPECT_EQ(0.0f, binding->GetFloatValue(bound));
    binding->SetFloatValue(bound, 0.75f);
    ShaderPropertySheet* sheet = m_Renderer->GetPropertySheet();
    ASSERT_NE(nullptr, sheet);
    const int32_t index = sheet->FindIndex(kShaderPropVector, id);
    ASSERT_GE(index, 0);
    // Suffix b is the third component, so the value must land in z of a vector property.
    EXPECT_EQ(0.75f, sheet->GetVector(index).z);
    EXPECT_EQ(0.75f, binding->GetFloatValue(bound));
    // The copy recomputes its hash from the contents. Equality shows that the write through the
    // binding left the sheet's stored hash up to date.
    EXPECT_EQ(sheet->GetHash(), ShaderPropertySheet(kMemShader, *sheet).UpdateHash());
}

TEST_F(RendererBindingTest, ReceiveShadows)
{
    IAnimationBinding* binding = GetRendererAnimationBinding(kRendererBindingReceiveShadows);
    GenericBinding key;
    ASSERT_TRUE(binding->GenerateBinding("m_ReceiveShadows", false, key));
    BoundCurve bound;
    ASSERT_EQ(kBoundValueBool, binding->BindValue(*m_Renderer, key, bound));
    bound.targetObject = m_Renderer;
    EXPECT_EQ(1.0f, binding->GetFloatValue(bound));
    for (float value : {0.0f, 0.001f, -0.0005f})
    {
        // Set back to true on each pass, so that a false result can come only from the write being
        // tested.
        m_Renderer->SetReceiveShadows(true);
        binding->SetFloatValue(bound, value);
        EXPECT_FALSE(m_Renderer->GetReceiveShadows()) << value;
    }
    // The distance from zero decides, not the sign: 0.001 and -0.0005 still count as off, while
    // -0.01 is on. The loop left the switch off, so true here comes from this write, and it reads
    // back as 1, not as the number written.
    binding->SetFloatValue(bound, -0.01f);
    EXPECT_TRUE(m_Renderer->GetReceiveShadows());
    EXPECT_EQ(1.0f, binding->GetFloatValue(bound));
}
}
