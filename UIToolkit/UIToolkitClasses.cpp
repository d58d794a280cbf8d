/*
 * Asks for the runtime classes of the toolkit's types in one fixed sequence, from the generic list
 * definitions and shared helpers through tweens, widgets and interaction to the example items. It
 * keeps no state, and every result is dropped, so what counts is the work the requests themselves
 * do. Requests take two forms, ClassOf's Get and a type's own StaticClass, the latter for lists
 * and a few helper classes. The includes run this long because a nested type can only be named
 * once its outer class is defined. A new class joins the sequence when it has both a visible
 * declaration and a call.
 */
#include "UIToolkit/UIToolkitClasses.h"

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Examples/EquipItems.h"
#include "UIToolkit/Examples/ExampleBaseItem.h"
#include "UIToolkit/Examples/ExampleEquipment.h"
#include "UIToolkit/Examples/ExampleGameItem.h"
#include "UIToolkit/Examples/ExampleItemDatabase.h"
#include "UIToolkit/Examples/ExampleItemStat.h"
#include "UIToolkit/Examples/ItemAttachmentPoint.h"
#include "UIToolkit/Examples/LagPosition.h"
#include "UIToolkit/Examples/PlayIdleAnimations.h"
#include "UIToolkit/Interaction/TypewriterEffect.h"
#include "UIToolkit/Interaction/UIButtonActivate.h"
#include "UIToolkit/Interaction/UIButtonKeys.h"
#include "UIToolkit/Interaction/UIButtonMessage.h"
#include "UIToolkit/Interaction/UIButtonOffset.h"
#include "UIToolkit/Interaction/UIButtonRotation.h"
#include "UIToolkit/Interaction/UIButtonScale.h"
#include "UIToolkit/Interaction/UICenterScrollViewOnChild.h"
#include "UIToolkit/Interaction/UICenterScrollViewOnClick.h"
#include "UIToolkit/Interaction/UIColorChooser.h"
#include "UIToolkit/Interaction/UIControlSchemeFilter.h"
#include "UIToolkit/Interaction/UICursor.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIEventListener.h"
#include "UIToolkit/Interaction/UIEventTrigger.h"
#include "UIToolkit/Interaction/UIFollowWorldTarget.h"
#include "UIToolkit/Interaction/UIForwardEvents.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIImageButton.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIKeyBinding.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Interaction/LanguageSelection.h"
#include "UIToolkit/Interaction/UIPlayAnimation.h"
#include "UIToolkit/Interaction/UIPlaySound.h"
#include "UIToolkit/Interaction/UIPlayTween.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Interaction/UISavedOption.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UISlider.h"
#include "UIToolkit/Interaction/UISliderColors.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Interaction/UITextList.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Interaction/UIToggledComponents.h"
#include "UIToolkit/Interaction/UIToggledObjects.h"
#include "UIToolkit/Interaction/UITooltip.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/Internal/ActiveAnimation.h"
#include "UIToolkit/Internal/AnimationDriver.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/BitmapSymbol.h"
#include "UIToolkit/Internal/ByteTextReader.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/MemberReference.h"
#include "UIToolkit/Internal/PropertyBinding.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloDebug.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenColor.h"
#include "UIToolkit/Tween/TweenFieldOfView.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenRotation.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/TweenVolume.h"
#include "UIToolkit/Tween/TweenWidth.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UI2DSprite.h"
#include "UIToolkit/UI/UI2DSpriteFrameAnimator.h"
#include "UIToolkit/UI/UIAnchor.h"
#include "UIToolkit/UI/UIAnchoredRect.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UIGeometryBuffer.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UILocalize.h"
#include "UIToolkit/UI/UIOrthographicCamera.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISnapshotPoint.h"
#include "UIToolkit/UI/UISoundVolume.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteAnimation.h"
#include "UIToolkit/UI/UISpriteBase.h"
#include "UIToolkit/UI/UISpriteInfo.h"
#include "UIToolkit/UI/UIStretch.h"
#include "UIToolkit/UI/UITexture.h"
#include "UIToolkit/UI/UIWidget.h"
#include "UIToolkit/UI/UIWidgetContainer.h"
#include "UIToolkit/UI/UIWidgetPivot.h"
// Dragging and the item slots.
#include "UIToolkit/Interaction/UIDragAndDropContainer.h"
#include "UIToolkit/Interaction/UIDragAndDropItem.h"
#include "UIToolkit/Interaction/UIDragAndDropRoot.h"
#include "UIToolkit/Interaction/UIDragCamera.h"
#include "UIToolkit/Interaction/UIDragObject.h"
#include "UIToolkit/Interaction/UIDragResizeWidget.h"
#include "UIToolkit/Interaction/UIDraggableCamera.h"
#include "UIToolkit/Examples/UIEquipmentSlot.h"
#include "UIToolkit/Examples/UIItemSlotBase.h"
#include "UIToolkit/Examples/UIItemStorage.h"
#include "UIToolkit/Examples/UIStorageSlot.h"

// There is no guard flag here, so a second call walks the entire list again and relies on each Get
// and StaticClass to cope with being asked twice. Nothing is returned or caught either: if a
// request throws, the ones below it are not made, and the exception goes to the caller.
void EnsureUIToolkitClasses()
{
    using Managed::ClassOf;
    // Internal
    GrowListDetail::ListDefinition();
    // The iterator has a definition separate from the list's. Both are asked for ahead of the
    // first concrete GrowList, so the generic forms come before the instances for single element
    // types.
    GrowListDetail::IteratorDefinition();
    // The list's element types that the toolkit itself uses.
    GrowList<int32_t>::StaticClass();
    // In C++ each element type gives a GrowList instantiation of its own, so the int32_t line
    // above does nothing for float. Code that begins to use lists of a new element type needs
    // another line if that list is to be asked for here.
    GrowList<float>::StaticClass();
    // Templates do not carry inheritance over: a list of System::Object references is unrelated to
    // a list of references to a derived type. The list of UILabel references therefore has a
    // separate line further down.
    GrowList<Managed::Ref<System::Object>>::StaticClass();
    GrowList<VornaEngine::Color>::StaticClass();
    // Color32 and the three vector types below are the element types of the lists
    // UIWidget::AppendGeometry fills: Vector3, Vector2 and Vector4 beside the Color32 colours.
    // Color, on the line above, is a distinct type and is not among them.
    GrowList<VornaEngine::Color32>::StaticClass();
    GrowList<VornaEngine::Vector2>::StaticClass();
    GrowList<VornaEngine::Vector3>::StaticClass();
    GrowList<VornaEngine::Vector4>::StaticClass();
    ClassOf<EventDelegate>::Get();
    ClassOf<EventDelegate::Handler>::Get();
    ClassOf<EventDelegate::Argument>::Get();
    // The list type has a class different from EventDelegate's own, hence a line to itself. The
    // same pairing of element class and list returns below, for example with UIRoot and
    // UIRoot::List.
    EventDelegate::List::StaticClass();
    ClassOf<ByteTextReader>::Get();
    ByteTextReader::Row::StaticClass();
    // Localization goes through its own StaticClass, as XeloMath and XeloTools do, while its
    // nested Loader and ChangeHandler go through ClassOf. A new line needs the form its type
    // provides, which may differ from that of the line next to it.
    Localization::StaticClass();
    ClassOf<Localization::Loader>::Get();
    ClassOf<Localization::ChangeHandler>::Get();
    XeloMath::StaticClass();
    ClassOf<MemberReference>::Get();
    ClassOf<PropertyBinding>::Get();
    ClassOf<ActiveAnimation>::Get();
    ClassOf<AnimationDriver>::Get();
    AnimationDriver::List::StaticClass();
    // The alpha, colour and size drivers have no include under their own names and arrive with
    // another header. The same holds for TweenOrthographicSize, TweenHeight, UIAnchorYOnly,
    // UIViewportCamera, UIInputHelper, LagRotation and EquipRandomItem further down, so check for
    // such companions before dropping an include.
    ClassOf<AlphaAnimationDriver>::Get();
    ClassOf<ColorAnimationDriver>::Get();
    ClassOf<SizeAnimationDriver>::Get();
    XeloTools::StaticClass();
    ClassOf<XeloTools::OverlayCreatedHandler>::Get();
    ClassOf<XeloDebug>::Get();
    ClassOf<UnscaledClock>::Get();
    ClassOf<SpringPanel>::Get();
    ClassOf<SpringPanel::FinishedHandler>::Get();
    ClassOf<BitmapGlyph>::Get();
    BitmapGlyph::KerningList::StaticClass();
    ClassOf<BitmapFont>::Get();
    BitmapFont::GlyphList::StaticClass();
    ClassOf<BitmapSymbol>::Get();
    ClassOf<XeloText>::Get();
    ClassOf<XeloText::GlyphQuad>::Get();
    ClassOf<UIDrawCall>::Get();
    // Nested in UIDrawCall but used beyond it: UIWidget keeps a reference to a handler of this
    // class in renderHandler, and SetRenderHandler moves that registration on its draw call.
    ClassOf<UIDrawCall::RenderHandler>::Get();
    UIDrawCall::List::StaticClass();
    UIDrawCall::IndexCache::StaticClass();
    // Interaction
    ClassOf<TypewriterEffect>::Get();
    ClassOf<TypewriterEffect::FadingPiece>::Get();
    // Spelled out in full where other lists are named by a member such as List. An alias and its
    // spelled-out form are the same C++ type, so one line per list is enough, whichever form it
    // takes.
    GrowList<Managed::Ref<TypewriterEffect::FadingPiece>>::StaticClass();
    ClassOf<UIForwardEvents>::Get();
    ClassOf<UITable>::Get();
    ClassOf<UITable::ArrangedHandler>::Get();
    UITable::TransformList::StaticClass();
    // Reached through TransformList, so this speaks for that list's comparison type alone. It is
    // the only CompareElements in the sequence; a comparison type of another list would need its
    // own request.
    UITable::TransformList::CompareElements::StaticClass();
    // Tween
    ClassOf<SpringPosition>::Get();
    ClassOf<SpringPosition::FinishedHandler>::Get();
    ClassOf<UITweenBase>::Get();
    ClassOf<TweenAlpha>::Get();
    ClassOf<TweenColor>::Get();
    ClassOf<TweenFieldOfView>::Get();
    ClassOf<TweenOrthographicSize>::Get();
    ClassOf<TweenWidth>::Get();
    ClassOf<TweenHeight>::Get();
    ClassOf<TweenPosition>::Get();
    ClassOf<TweenRotation>::Get();
    ClassOf<TweenScale>::Get();
    ClassOf<TweenTransform>::Get();
    ClassOf<TweenVolume>::Get();
    // UI
    ClassOf<UIWidgetPivot>::Get();
    ClassOf<UIGeometryBuffer>::Get();
    ClassOf<UIAnchoredRect>::Get();
    ClassOf<UIAnchoredRect::SideAnchor>::Get();
    UIAnchoredRect::RectList::StaticClass();
    // The base UIAnchoredRect, the pivot type and the geometry buffer have all been asked for by
    // now. UIPanel, which the widget refers to through panel and upwardPanel, follows only
    // afterwards, so the sequence is not a strict dependency order and a line's position does not
    // tell what its class needs.
    ClassOf<UIWidget>::Get();
    // The widget's three delegates each carry their own VORNA_CLASS with MulticastDelegate as
    // base, which makes them classes in their own right. A fourth handler in UIWidget would
    // likewise need a line here.
    ClassOf<UIWidget::HitTestHandler>::Get();
    ClassOf<UIWidget::MovedHandler>::Get();
    ClassOf<UIWidget::FillHandler>::Get();
    ClassOf<UIPanel>::Get();
    ClassOf<UIPanel::ClipMovedHandler>::Get();
    ClassOf<UIPanel::AfterGeometryHandler>::Get();
    UIPanel::List::StaticClass();
    UIPanel::WidgetList::StaticClass();
    ClassOf<UIRoot>::Get();
    UIRoot::List::StaticClass();
    ClassOf<UISpriteInfo>::Get();
    ClassOf<UIAtlas>::Get();
    ClassOf<UIAtlas::LegacySprite>::Get();
    UIAtlas::SpriteList::StaticClass();
    UIAtlas::LegacyList::StaticClass();
    UIAtlas::NameList::StaticClass();
    ClassOf<UISpriteBase>::Get();
    ClassOf<UISprite>::Get();
    ClassOf<UI2DSprite>::Get();
    ClassOf<UITexture>::Get();
    ClassOf<UISpriteAnimation>::Get();
    UISpriteAnimation::NameList::StaticClass();
    ClassOf<UI2DSpriteFrameAnimator>::Get();
    ClassOf<UIFont>::Get();
    UIFont::SymbolList::StaticClass();
    ClassOf<UILabel>::Get();
    GrowList<Managed::Ref<UILabel>>::StaticClass();
    ClassOf<UILocalize>::Get();
    ClassOf<UIStretch>::Get();
    ClassOf<UIAnchor>::Get();
    ClassOf<UIAnchorYOnly>::Get();
    ClassOf<UIOrthographicCamera>::Get();
    ClassOf<UIViewportCamera>::Get();
    ClassOf<UICamera>::Get();
    // UIEventListener has a similar set further down, with names ending in Callback. Each set
    // belongs to its own outer class, so a line in one does not replace its counterpart in the
    // other.
    ClassOf<UICamera::VoidHandler>::Get();
    ClassOf<UICamera::BoolHandler>::Get();
    ClassOf<UICamera::FloatHandler>::Get();
    ClassOf<UICamera::VectorHandler>::Get();
    ClassOf<UICamera::ObjectHandler>::Get();
    ClassOf<UICamera::KeyCodeHandler>::Get();
    ClassOf<UICamera::MoveHandler>::Get();
    ClassOf<UICamera::KeyTest>::Get();
    ClassOf<UICamera::AxisReader>::Get();
    ClassOf<UICamera::AnyKeyTest>::Get();
    ClassOf<UICamera::TouchCountSource>::Get();
    ClassOf<UICamera::TouchSource>::Get();
    ClassOf<UICamera::CustomInputHandler>::Get();
    ClassOf<UICamera::SchemeChangeHandler>::Get();
    ClassOf<UICamera::ScreenResizeHandler>::Get();
    // This type, UICameraDepthEntry and UICameraTouchRecord are top-level names, not members of
    // UICamera, so a search for the UICamera scope misses them. The touch record stands apart,
    // after the camera's lists.
    ClassOf<UICameraCustomTouch>::Get();
    ClassOf<UICameraDepthEntry>::Get();
    UICamera::List::StaticClass();
    UICamera::HitList::StaticClass();
    UICamera::TouchList::StaticClass();
    UICamera::TouchIdList::StaticClass();
    ClassOf<UICameraTouchRecord>::Get();
    // From here on the UI heading also covers many classes whose headers are in the Interaction
    // folder. Look for a type by name, not by section, before adding a line for it.
    ClassOf<UIKeyNavigation>::Get();
    UIKeyNavigation::List::StaticClass();
    ClassOf<UICenterScrollViewOnChild>::Get();
    // In spite of its verb-like name this is a type, as are UIGrid::OnReposition and
    // UIInput::OnValidate below: ClassOf takes a type argument, so the line asks for a class and
    // runs no handler.
    ClassOf<UICenterScrollViewOnChild::OnCenterCallback>::Get();
    ClassOf<UICenterScrollViewOnClick>::Get();
    ClassOf<UIDragScrollView>::Get();
    ClassOf<UIGrid>::Get();
    ClassOf<UIGrid::OnReposition>::Get();
    ClassOf<UIGrid::TransformComparison>::Get();
    ClassOf<UIPopupList>::Get();
    ClassOf<UIScrollBar>::Get();
    ClassOf<UIScrollView>::Get();
    ClassOf<UIScrollView::DragNotification>::Get();
    ClassOf<UISlider>::Get();
    ClassOf<UISliderColors>::Get();
    ClassOf<UITextList>::Get();
    ClassOf<UITextList::Entry>::Get();
    // The container base has no members and serves as a common type to find its derived classes
    // by. It is asked for directly ahead of UIButtonColor, UIButton and UIProgressBar.
    ClassOf<UIWidgetContainer>::Get();
    ClassOf<UIButtonColor>::Get();
    ClassOf<UIButton>::Get();
    ClassOf<UIProgressBar>::Get();
    ClassOf<UIProgressBar::DragDoneHandler>::Get();
    ClassOf<UISoundVolume>::Get();
    ClassOf<UIButtonActivate>::Get();
    ClassOf<UIButtonKeys>::Get();
    ClassOf<UIButtonMessage>::Get();
    ClassOf<UIButtonOffset>::Get();
    ClassOf<UIButtonRotation>::Get();
    ClassOf<UIButtonScale>::Get();
    ClassOf<UIEventListener>::Get();
    ClassOf<UIEventListener::VoidCallback>::Get();
    ClassOf<UIEventListener::BoolCallback>::Get();
    ClassOf<UIEventListener::FloatCallback>::Get();
    ClassOf<UIEventListener::VectorCallback>::Get();
    ClassOf<UIEventListener::ObjectCallback>::Get();
    ClassOf<UIEventListener::KeyCodeCallback>::Get();
    ClassOf<UIEventTrigger>::Get();
    ClassOf<UIPlayTween>::Get();
    ClassOf<UIPlaySound>::Get();
    ClassOf<UIKeyBinding>::Get();
    UIKeyBinding::List::StaticClass();
    ClassOf<UIControlSchemeFilter>::Get();
    ClassOf<UIToggle>::Get();
    ClassOf<UIToggle::Validator>::Get();
    UIToggle::List::StaticClass();
    ClassOf<UIToggledComponents>::Get();
    UIToggledComponents::List::StaticClass();
    ClassOf<UIToggledObjects>::Get();
    UIToggledObjects::List::StaticClass();
    ClassOf<UIPlayAnimation>::Get();
    ClassOf<UISavedOption>::Get();
    ClassOf<UIInput>::Get();
    ClassOf<UIInput::OnValidate>::Get();
    ClassOf<UIInputHelper>::Get();
    ClassOf<UIWrapContent>::Get();
    ClassOf<UIWrapContent::ItemRefreshHandler>::Get();
    ClassOf<LanguageSelection>::Get();
    // Examples
    ClassOf<ExampleItemStat>::Get();
    ExampleItemStat::List::StaticClass();
    ClassOf<ExampleBaseItem>::Get();
    ExampleBaseItem::List::StaticClass();
    ClassOf<ExampleGameItem>::Get();
    ClassOf<ExampleItemDatabase>::Get();
    ClassOf<ItemAttachmentPoint>::Get();
    ClassOf<ExampleEquipment>::Get();
    ClassOf<EquipItems>::Get();
    ClassOf<EquipRandomItem>::Get();
    ClassOf<LagPosition>::Get();
    ClassOf<LagRotation>::Get();
    ClassOf<PlayIdleAnimations>::Get();
    PlayIdleAnimations::StateList::StaticClass();
    // UIImageButton through UIColorChooser are toolkit classes from the Interaction and UI
    // folders, listed under the Examples heading all the same.
    ClassOf<UIImageButton>::Get();
    ClassOf<UIFollowWorldTarget>::Get();
    ClassOf<UICursor>::Get();
    ClassOf<UISnapshotPoint>::Get();
    ClassOf<UITooltip>::Get();
    ClassOf<UIColorChooser>::Get();
    // Dragging and the item slots
    ClassOf<UIDragObject>::Get();
    ClassOf<UIDragResizeWidget>::Get();
    ClassOf<UIDragAndDropItem>::Get();
    UIDragAndDropItem::List::StaticClass();
    ClassOf<UIDragAndDropContainer>::Get();
    ClassOf<UIDragAndDropRoot>::Get();
    ClassOf<UIDraggableCamera>::Get();
    ClassOf<UIDragCamera>::Get();
    // The slot classes have their headers in the Examples folder, while the dragging classes above
    // come from Interaction; this last group joins the two.
    ClassOf<UIItemSlotBase>::Get();
    ClassOf<UIEquipmentSlot>::Get();
    ClassOf<UIStorageSlot>::Get();
    ClassOf<UIItemStorage>::Get();
    // Once this request returns, each one above it has returned too, so a caller can count on the
    // whole sequence having run only after the function itself comes back normally.
    UIItemStorage::ItemList::StaticClass();
}
