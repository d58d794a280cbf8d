/*
 * Swaps the material of the mask's graphic for a variant that writes the stencil, and gives the
 * graphic's canvas renderer a second variant that undoes the write. State changes only mark the
 * graphic's material dirty; both variants are made in AdjustMaterial, with a bit taken from the
 * depth that MaskSearch counts. The component holds one acquired reference per variant, which
 * Replace exchanges at an adjustment and OnDisable gives up. Enabling and disabling also notify
 * the stencil targets below, whose own depth depends on this mask.
 */
#include "ScriptingAPI/UI/Graphics/Mask.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/MaskSearch.h"
#include "ScriptingAPI/UI/Graphics/StencilMaterialCache.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace
{
// Holds the new variant, then lets the old one go.
void Replace(Managed::Ref<Material>& slot, Managed::Ref<Material> variant)
{
    // The variant arrives already acquired, because arguments are evaluated before the body runs.
    // On the first adjustment the slot is still empty and Release gets null.
    StencilMaterialCache::Release(slot.Get());
    slot = std::move(variant);
}
}

void Mask::Construct()
{
    m_MaskGraphicVisible = true;
}

RectTransform* Mask::GetOwnRectTransform()
{
    if (m_RectTransformCache == nullptr)
        m_RectTransformCache = GetComponent<RectTransform>();
    return m_RectTransformCache.Get();
}

// Looks the graphic up until one is found, then keeps it. The result can be null, so callers test
// it or rely on IsMaskingActive having done so.
GraphicElement* Mask::GetMaskGraphic()
{
    if (m_GraphicCache == nullptr)
        m_GraphicCache = GetComponent<GraphicElement>();
    return m_GraphicCache.Get();
}

// Affects only the color mask that the next AdjustMaterial picks. The stencil depth stays the
// same, so the elements below are not notified.
void Mask::SetMaskGraphicVisible(bool value)
{
    if (m_MaskGraphicVisible == value)
        return;
    m_MaskGraphicVisible = value;
    if (GraphicElement* graphic = GetMaskGraphic(); VornaEngine::Object::OperatorBool(graphic))
        graphic->MarkMaterialDirty();
}

bool Mask::IsMaskingActive()
{
    return IsOperating() && VornaEngine::Object::OperatorBool(GetMaskGraphic());
}

Managed::Ref<Material> Mask::AdjustMaterial(Material* base)
{
    if (!IsMaskingActive())
        return base;
    Managed::Ref<Transform> root = MaskSearch::FindSortRootCanvas(GetTransform().Get());
    const int32_t depth = MaskSearch::CountStencilDepth(GetTransform().Get(), root.Get());
    // Depth 7 is the last that fits: its bit is 128, and with the 127 below it fills all eight
    // stencil bits. Depth 8 would need 256.
    if (depth >= kMaxDepth)
    {
        Debug::LogErrorMessageWithContext(System::String::New(Texts::kMaskTooDeep).Get(), GetGameObject().Get());
        return base;
    }
    const int32_t bit = 1 << depth;
    const int32_t colors = m_MaskGraphicVisible ? StencilCodes::kAllColors : StencilCodes::kNoColors;
    // The graphic is not tested again because IsMaskingActive has done it. An override that
    // answers true without a graphic would make this line fail.
    CanvasRenderer* renderer = GetMaskGraphic()->GetOwnCanvasRenderer();
    if (depth == 0)
    {
        // The outermost mask has no bits above it to test, so it writes 1 wherever its graphic
        // draws, and the pop variant writes zero there without touching colors.
        Replace(m_MaskVariant, StencilMaterialCache::AcquireFullMasks(base, 1, StencilCodes::kReplace, StencilCodes::kAlways, colors));
        Replace(m_UnmaskVariant,
                StencilMaterialCache::AcquireFullMasks(base, 1, StencilCodes::kZero, StencilCodes::kAlways, StencilCodes::kNoColors));
    }
    else
    {
        // All bits of the masks above. At depth 2, bit is 4 and below is 3: the mask variant
        // compares under mask 3 and writes 7, and the pop variant compares the same way and writes
        // 3 back, which removes only bit 4.
        const int32_t below = bit - 1;
        Replace(m_MaskVariant,
                StencilMaterialCache::Acquire(base, bit | below, StencilCodes::kReplace, StencilCodes::kEqual, colors, below, bit | below));
        renderer->SetHasPopInstruction(true);
        Replace(m_UnmaskVariant, StencilMaterialCache::Acquire(base, below, StencilCodes::kReplace, StencilCodes::kEqual,
                                                               StencilCodes::kNoColors, below, bit | below));
    }
    renderer->SetPopMaterialCount(1);
    renderer->SetPopMaterial(m_UnmaskVariant.Get(), 0);
    return m_MaskVariant;
}

// A disabled mask filters nothing. An enabled one limits raycasts even when it has no graphic,
// since IsMaskingActive is not asked here.
bool Mask::AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera)
{
    if (!GetIsActiveAndEnabled())
        return true;
    return RectTransformUtility::RectangleContainsScreenPoint(GetOwnRectTransform(), screenPoint, eventCamera);
}

void Mask::OnEnable()
{
    UIComponentBase::OnEnable();
    if (GraphicElement* graphic = GetMaskGraphic(); VornaEngine::Object::OperatorBool(graphic))
    {
        graphic->GetOwnCanvasRenderer()->SetHasPopInstruction(true);
        graphic->MarkMaterialDirty();
    }
    MaskSearch::NotifyStencilTargets(this);
}

void Mask::OnDisable()
{
    UIComponentBase::OnDisable();
    if (GraphicElement* graphic = GetMaskGraphic(); VornaEngine::Object::OperatorBool(graphic))
    {
        graphic->MarkMaterialDirty();
        CanvasRenderer* renderer = graphic->GetOwnCanvasRenderer();
        renderer->SetHasPopInstruction(false);
        renderer->SetPopMaterialCount(0);
    }
    StencilMaterialCache::Release(m_MaskVariant.Get());
    // Cleared so that neither a later Replace nor another OnDisable releases the same reference
    // twice.
    m_MaskVariant = nullptr;
    StencilMaterialCache::Release(m_UnmaskVariant.Get());
    m_UnmaskVariant = nullptr;
    MaskSearch::NotifyStencilTargets(this);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Mask, "VornaEngine.UI", "Mask", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kMaskMenu, 13);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_UI_IMPLEMENTS(IMaterialAdjuster);
    VORNA_UI_IMPLEMENTS(IRaycastHitFilter);
    VORNA_FIELD(m_RectTransformCache);
    // The second attribute lets data serialized as m_ShowGraphic fill this field; without it such
    // data would lose the setting.
    VORNA_FIELD(m_MaskGraphicVisible).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_ShowGraphic");
    VORNA_FIELD(m_GraphicCache);
    VORNA_FIELD(m_MaskVariant);
    VORNA_FIELD(m_UnmaskVariant);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_rectTransform", GetOwnRectTransform);
    VORNA_NAMED_METHOD("get_maskGraphicVisible", GetMaskGraphicVisible);
    VORNA_NAMED_METHOD("set_maskGraphicVisible", SetMaskGraphicVisible);
    VORNA_NAMED_METHOD("get_maskGraphic", GetMaskGraphic);
    VORNA_METHOD(IsMaskingActive).Virtual();
    VORNA_METHOD(AdjustMaterial).Virtual();
    VORNA_METHOD(AcceptsRaycastAt).Virtual();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
VORNA_CLASS_END
