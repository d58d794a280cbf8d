/*
 * Refers once to the managed class of each listed UI type, so that the linker keeps the object
 * files defining them. The single function fills a local array with class addresses and then drops
 * it, because the work lies in naming and calling the accessors and not in the array. Two forms of
 * accessor appear: StaticClass() on types that carry their own class, and
 * Managed::ClassOf<T>::Get() for value types such as enums and plain structs. The long include
 * list is needed because each accessor call must see the declaration of its type.
 */
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"

#include "ScriptingAPI/UI/Controls/Button.h"
#include "ScriptingAPI/UI/Controls/Dropdown.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/Controls/SelectableValues.h"
#include "ScriptingAPI/UI/Controls/Slider.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "ScriptingAPI/UI/Events/InputModuleBase.h"
#include "ScriptingAPI/UI/Events/Physics2DRaycaster.h"
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"
#include "ScriptingAPI/UI/Events/PointerInputModuleBase.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"
#include "ScriptingAPI/UI/Events/TouchInputModule.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/ClipperRegistryTable.h"
#include "ScriptingAPI/UI/Graphics/ColorTween.h"
#include "ScriptingAPI/UI/Graphics/FloatTween.h"
#include "ScriptingAPI/UI/Graphics/FontRebuildTracker.h"
#include "ScriptingAPI/UI/Graphics/FontSettings.h"
#include "ScriptingAPI/UI/Graphics/GraphicCanvasRegistry.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/Mask.h"
#include "ScriptingAPI/UI/Graphics/MaskSearch.h"
#include "ScriptingAPI/UI/Graphics/MaskableGraphicElement.h"
#include "ScriptingAPI/UI/Graphics/MeshEffectBase.h"
#include "ScriptingAPI/UI/Graphics/Outline.h"
#include "ScriptingAPI/UI/Graphics/PositionAsUV1.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "ScriptingAPI/UI/Graphics/Shadow.h"
#include "ScriptingAPI/UI/Graphics/StencilMaterialCache.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Graphics/TweenCoroutineRunner.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/Layout/AspectRatioFitter.h"
#include "ScriptingAPI/UI/Layout/CanvasScaler.h"
#include "ScriptingAPI/UI/Layout/ContentSizeFitter.h"
#include "ScriptingAPI/UI/Layout/GridLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/Layout/LayoutQueries.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"

// The function's own object file is subject to the same linking rule, so the list takes effect
// only in a program where linked code refers to this function. It takes nothing, returns nothing
// and keeps no state of its own; a second call merely asks the accessors for the same classes
// again. When a type is removed from the framework, its entry and its include have to go together,
// or this file no longer compiles.
void EnsureUIFrameworkClasses()
{
    using namespace VornaEngine::UI;
    // The elements of a braced list are evaluated from left to right, so the accessors run in the
    // order written. Nothing reads the array by position, so an entry can be added inside its
    // group without renumbering. Nested types need their own entries, as with the button frame,
    // slot and table of PointerInputModuleBase, and so does each instantiation of a template:
    // TweenCoroutineRunner is listed once for ColorTween and once for FloatTween. An enum or
    // struct goes in through ClassOf, as LegacyInputMode does, which its header declares as a
    // value type.
    const Managed::Class* const classes[] = {
        &UIComponentBase::StaticClass(),
        &EventDataBase::StaticClass(),
        &SelectionEventData::StaticClass(),
        &MoveEventData::StaticClass(),
        &PointerEventRecord::StaticClass(),
        &Managed::ClassOf<RaycastResult>::Get(),
        &RaycasterBase::StaticClass(),
        &RaycasterRegistry::StaticClass(),
        &EventSystem::StaticClass(),
        &InputModuleBase::StaticClass(),
        &EventDispatch::StaticClass(),
        &EventReceiver::StaticClass(),
        &ClickReceiver::StaticClass(),
        &EventTrigger::StaticClass(),
        &PointerInputModuleBase::StaticClass(),
        &Managed::ClassOf<PointerInputModuleBase::ButtonFrameState>::Get(),
        &PointerInputModuleBase::MouseButtonFrame::StaticClass(),
        &PointerInputModuleBase::MouseButtonSlot::StaticClass(),
        &PointerInputModuleBase::MouseButtonTable::StaticClass(),
        &Managed::ClassOf<LegacyInputMode>::Get(),
        &StandaloneInputModule::StaticClass(),
        &TouchInputModule::StaticClass(),
        &PhysicsRaycaster::StaticClass(),
        &Physics2DRaycaster::StaticClass(),
        &EventTrigger::TriggerEntry::StaticClass(),
        // The trigger's response, beside the event instances the engine registers: stored
        // calls bind to methods taking the selection data.
        &EventTrigger::TriggerResponse::StaticClass(),
        &VornaEngine::Events::ArgumentCallOf<Managed::Ref<SelectionEventData>>::StaticClass(),
        &VornaEngine::Events::EventCallbackOf<Managed::Ref<SelectionEventData>>::StaticClass(),
        // Graphics.
        &PropertyChangeGuard::StaticClass(),
        &IMaterialAdjuster::StaticClass(),
        &IStencilTarget::StaticClass(),
        &IClipTarget::StaticClass(),
        &IClipProvider::StaticClass(),
        &IRaycastHitFilter::StaticClass(),
        &IMeshModifier::StaticClass(),
        &Managed::ClassOf<ColorTween>::Get(),
        &Managed::ClassOf<ColorTweenChannels>::Get(),
        &ColorTweenEvent::StaticClass(),
        &Managed::ClassOf<FloatTween>::Get(),
        &FloatTweenEvent::StaticClass(),
        &TweenCoroutineRunner<ColorTween>::StaticClass(),
        &TweenCoroutineRunner<FloatTween>::StaticClass(),
        &Managed::ClassOf<RebuildStage>::Get(),
        &ICanvasRebuildTarget::StaticClass(),
        &CanvasRebuildRegistry::StaticClass(),
        &ClipperRegistryTable::StaticClass(),
        &ClipRectMath::StaticClass(),
        &VertexHelper::StaticClass(),
        &GraphicElement::StaticClass(),
        &GraphicCanvasRegistry::StaticClass(),
        &Managed::ClassOf<BlockingMode>::Get(),
        &GraphicRaycaster::StaticClass(),
        &StencilVariantEntry::StaticClass(),
        &StencilMaterialCache::StaticClass(),
        &MaskSearch::StaticClass(),
        &CullToggledEvent::StaticClass(),
        &MaskableGraphicElement::StaticClass(),
        &Mask::StaticClass(),
        &RectClipCorners::StaticClass(),
        &RectMask2D::StaticClass(),
        &RawImage::StaticClass(),
        &Managed::ClassOf<ImageKind>::Get(),
        &Managed::ClassOf<FillShape>::Get(),
        &Image::StaticClass(),
        &Managed::ClassOf<WidthOverflowMode>::Get(),
        &Managed::ClassOf<HeightOverflowMode>::Get(),
        &FontSettings::StaticClass(),
        &FontRebuildTracker::StaticClass(),
        &Text::StaticClass(),
        &MeshEffectBase::StaticClass(),
        &Shadow::StaticClass(),
        &Outline::StaticClass(),
        &PositionAsUV1::StaticClass(),
        // Controls.
        &Managed::ClassOf<SelectionVisualState>::Get(),
        &Managed::ClassOf<TransitionKind>::Get(),
        &Managed::ClassOf<NavigationMode>::Get(),
        &Managed::ClassOf<Navigation>::Get(),
        &Managed::ClassOf<ColorTransitionBlock>::Get(),
        &Managed::ClassOf<SpriteState>::Get(),
        &AnimationTriggers::StaticClass(),
        &Selectable::StaticClass(),
        &ButtonPressEvent::StaticClass(),
        &Button::StaticClass(),
        &Managed::ClassOf<TickTransitionKind>::Get(),
        &ToggleStateEvent::StaticClass(),
        &Toggle::StaticClass(),
        &ToggleGroup::StaticClass(),
        &Managed::ClassOf<SliderFillDirection>::Get(),
        &SliderValueEvent::StaticClass(),
        &Slider::StaticClass(),
        &Managed::ClassOf<ScrollbarDirection>::Get(),
        &ScrollbarValueEvent::StaticClass(),
        &Scrollbar::StaticClass(),
        &Managed::ClassOf<InputContentKind>::Get(),
        &Managed::ClassOf<InputEntryKind>::Get(),
        &Managed::ClassOf<CharacterFilterKind>::Get(),
        &Managed::ClassOf<LineMode>::Get(),
        &Managed::ClassOf<KeyOutcome>::Get(),
        &EditFinishedEvent::StaticClass(),
        &TextChangedEvent::StaticClass(),
        &InputCharValidator::StaticClass(),
        &InputField::StaticClass(),
        &Choice::StaticClass(),
        &ChoiceList::StaticClass(),
        &DropdownSelectionEvent::StaticClass(),
        &DropdownEntry::StaticClass(),
        &DropdownEntryListener::StaticClass(),
        &Dropdown::StaticClass(),
        &Managed::ClassOf<ScrollBoundsMode>::Get(),
        &Managed::ClassOf<ScrollBarShowMode>::Get(),
        &ScrollRectValueEvent::StaticClass(),
        &ScrollRect::StaticClass(),
        // Layout.
        &ILayoutSizeSource::StaticClass(),
        &ILayoutDriver::StaticClass(),
        &ILayoutSelfDriver::StaticClass(),
        &ILayoutChildDriver::StaticClass(),
        &ILayoutExclusion::StaticClass(),
        &LayoutRebuildTask::StaticClass(),
        &LayoutQueries::StaticClass(),
        &LayoutElement::StaticClass(),
        &LayoutGroupBase::StaticClass(),
        &LinearLayoutGroup::StaticClass(),
        &HorizontalLayoutGroup::StaticClass(),
        &VerticalLayoutGroup::StaticClass(),
        &Managed::ClassOf<GridCorner>::Get(),
        &Managed::ClassOf<GridFillOrder>::Get(),
        &Managed::ClassOf<GridCountRule>::Get(),
        &GridLayoutGroup::StaticClass(),
        &Managed::ClassOf<SizeFitMode>::Get(),
        &ContentSizeFitter::StaticClass(),
        &Managed::ClassOf<AspectFitMode>::Get(),
        &AspectRatioFitter::StaticClass(),
        &Managed::ClassOf<CanvasScalingMode>::Get(),
        &Managed::ClassOf<ScreenMatchRule>::Get(),
        &Managed::ClassOf<SizeUnit>::Get(),
        &CanvasScaler::StaticClass(),
    };
    (void)classes;
}
