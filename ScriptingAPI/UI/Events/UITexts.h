// The fixed texts of the engine UI framework: its assembly's name, log lines and exception
// messages. The content builder reads the assembly name from here too.
#pragma once

namespace VornaEngine::UI::Texts
{
// Holds the framework's texts as compile-time constants, so the code that shows a text and the
// code that matches it share one spelling. The texts fall into kinds that have to be edited
// differently. Messages and tooltips are read by people and can be reworded. Formats must keep the
// number, order and type of their placeholders, and prefixes and suffixes must keep the spaces at
// their ends. Names of axes, shader properties, keywords and commands are looked up elsewhere, so
// they change only together with the other side.
inline constexpr const char* kAssemblyName = "VornaEngine.UI.dll";

// Collections and pools.
inline constexpr const char* kRepeatedGiveBack = "Internal error. Trying to give back an object to the pool that has already been given back.";
// An indexed set keeps no order, so an insertion at a chosen position would have no lasting
// meaning.
inline constexpr const char* kInsertNotSupported = "Random access insertion is not supported by an indexed set: it keeps no order.";
inline constexpr const char* kEnumerationNotImplemented = "An indexed set is iterated by index, not enumerated.";

// Raycasters and the event system.
inline constexpr const char* kLegacyPriorityObsolete = "Please use sortOrderPriority and renderOrderPriority";
inline constexpr const char* kLastSelectedObsolete = "lastSelectedGameObject is no longer supported";
inline constexpr const char* kEventSystemMenu = "Event/Event System";
// The object's text goes between this and the suffix, and the spaces are already in the pieces: an
// object shown as Play gives "Attempting to select Play while already selecting an object."
inline constexpr const char* kReentrantSelectionPrefix = "Attempting to select ";
inline constexpr const char* kReentrantSelectionSuffix = " while already selecting an object.";
inline constexpr const char* kNoInputModule = "No module";

// Input modules.
inline constexpr const char* kStandaloneInputModuleMenu = "Event/Standalone Input Module";
// In a menu path the slash separates the submenu from the entry, so this one appears as Touch
// Input Module under Event.
inline constexpr const char* kTouchInputModuleMenu = "Event/Touch Input Module";
// The input manager's default axes and buttons the standalone module reads.
inline constexpr const char* kHorizontalAxis = "Horizontal";
// These four names have to match entries of the project's input settings; renaming one here alone
// would leave the module reading an axis or button that is not defined there.
inline constexpr const char* kVerticalAxis = "Vertical";
inline constexpr const char* kSubmitButton = "Submit";
inline constexpr const char* kCancelButton = "Cancel";
// The part after the arrow names the replacing member, so it has to stay equal to that member's
// exact managed name.
inline constexpr const char* kMobileActivationObsolete =
    "allowActivationOnMobileDevice has been deprecated. Use forceModuleActive instead (VornaUpgradable) -> forceModuleActive";
inline constexpr const char* kInputModeObsolete =
    "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";
// Attached to the whole class, while the activation text below is attached to single accessors.
inline constexpr const char* kTouchInputModuleObsolete =
    "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.";
// Used twice, on the getter and on the setter of the old property.
inline constexpr const char* kStandaloneActivationObsolete =
    "allowActivationOnStandalone has been deprecated. Use forceModuleActive instead (VornaUpgradable) -> forceModuleActive";
inline constexpr const char* kPointerModuleLabel = "Input module: ";
// Ends in a space because the pointer's key is appended directly.
inline constexpr const char* kPointerLabel = "Pointer ";
// This line or the next heads the touch module's debug text, chosen by the same test that selects
// its input source.
inline constexpr const char* kTouchesFromMouse = "Input: the mouse stands in for one touch";
inline constexpr const char* kTouchesFromDevice = "Input: touches";

// Physics raycasters.
inline constexpr const char* kPhysicsRaycasterMenu = "Event/Physics Raycaster";
inline constexpr const char* kPhysics2DRaycasterMenu = "Event/Physics 2D Raycaster";

// Dispatch.
inline constexpr const char* kWrongReceiverType = "Type %s expected %s received.";
// The type that was passed comes first and the expected one second, the reverse of the message
// above; swapped arguments would still format, but mislead.
inline constexpr const char* kWrongEventDataType = "Invalid type: %s passed to event expecting %s";
inline constexpr const char* kNullReceiverList = "Results array is null";

// The event trigger.
inline constexpr const char* kEventTriggerMenu = "Event/Event Trigger";
inline constexpr const char* kDelegatesObsolete = "Please use triggers instead (VornaUpgradable) -> triggers";

// The rebuild registry: formats of one argument, the refused target's text form.
inline constexpr const char* kGraphicRebuildInsideLoop = "A graphic rebuild of %s was requested inside the graphic rebuild loop; it is refused.";
// Here the target's text opens the sentence, so the placeholder stands at the very start.
inline constexpr const char* kRemovalInsideLoop = "%s cannot leave the rebuild queues while a rebuild loop runs; it stays queued.";

// Layout.
inline constexpr const char* kLayoutTaskPrefix = "Layout rebuild of ";
// The layout components share the Layout submenu, whose name is repeated in each path; a different
// spelling would open a second submenu.
inline constexpr const char* kLayoutElementMenu = "Layout/Layout Element";
inline constexpr const char* kHorizontalLayoutGroupMenu = "Layout/Horizontal Layout Group";
inline constexpr const char* kVerticalLayoutGroupMenu = "Layout/Vertical Layout Group";
inline constexpr const char* kGridLayoutGroupMenu = "Layout/Grid Layout Group";
inline constexpr const char* kContentSizeFitterMenu = "Layout/Content Size Fitter";
inline constexpr const char* kAspectRatioFitterMenu = "Layout/Aspect Ratio Fitter";
inline constexpr const char* kCanvasScalerMenu = "Layout/Canvas Scaler";
inline constexpr const char* kScalingModeTooltip = "Determines how UI elements in the Canvas are scaled.";
// For example, a sprite 100 pixels wide that has exactly this setting covers 100 units.
inline constexpr const char* kReferencePixelsPerUnitTooltip =
    "If a sprite has this 'Pixels Per Unit' setting, then one pixel in the sprite will cover one unit in the UI.";
inline constexpr const char* kUniformScaleTooltip = "Scales all UI elements in the Canvas by this factor.";
// The compiler joins adjacent literals without adding anything, so the space that ends the first
// one keeps "be" and "scaled" apart.
inline constexpr const char* kDesignResolutionTooltip =
    "The resolution the UI layout is designed for. If the screen resolution is larger, the UI will be scaled up, and if it's smaller, the UI will be "
    "scaled down. This is done in accordance with the Screen Match Mode.";
inline constexpr const char* kScreenMatchModeTooltip =
    "A mode used to scale the canvas area if the aspect ratio of the current resolution doesn't fit the reference resolution.";
// The weight blends between the two screen dimensions, so its ends stand for using one of them
// alone.
inline constexpr const char* kMatchWeightTooltip = "Determines if the scaling is using the width or height as reference, or a mix in between.";
inline constexpr const char* kSizeUnitTooltip = "The physical unit to specify positions and sizes in.";
// A fallback value only: it matters when the platform reports no screen DPI.
inline constexpr const char* kAssumedScreenDpiTooltip = "The DPI to assume if the screen DPI is not known.";
inline constexpr const char* kSpriteReferenceDpiTooltip =
    "The pixels per inch to use for sprites that have a 'Pixels Per Unit' setting that matches the 'Reference Pixels Per Unit' setting.";
inline constexpr const char* kGeneratedPixelsPerUnitTooltip =
    "The amount of pixels per unit to use for dynamically created bitmaps in the UI, such as Text.";

// Graphic elements.
inline constexpr const char* kScratchMeshName = "UI Scratch Mesh";
inline constexpr const char* kLegacyFillVerticesObsolete = "Use OnPopulateMesh instead.";
// Names the overload by its parameter, because the obsolete method and its replacement share the
// name OnPopulateMesh.
inline constexpr const char* kMeshPopulateObsolete = "Use OnPopulateMesh(VertexHelper vh) instead.";

// Stencil masking: the UI shaders' properties of the six stencil settings and the alpha-clip
// toggle, and the alpha-clip keyword (the content builder's UI shaders bind their pass state to
// these).
inline constexpr const char* kStencilRefProperty = "_Stencil";
// Shader property names are matched as exact text, including the leading underscore and the letter
// case.
inline constexpr const char* kStencilCompProperty = "_StencilComp";
inline constexpr const char* kStencilOpProperty = "_StencilOp";
inline constexpr const char* kStencilReadMaskProperty = "_StencilReadMask";
inline constexpr const char* kStencilWriteMaskProperty = "_StencilWriteMask";
inline constexpr const char* kColorMaskProperty = "_ColorMask";
// The property holds the toggle's value in the material, while the keyword below selects the
// shader variant that does the clipping; the two have to be kept in step.
inline constexpr const char* kAlphaClipProperty = "_UIAlphaClip";
inline constexpr const char* kAlphaClipKeyword = "VORNA_UI_ALPHACLIP";
// Four pieces make the message: this prefix, the material, the suffix and the missing property, as
// in "The material Panel cannot be masked: its shader has no stencil property _StencilOp".
inline constexpr const char* kMissingStencilPropertyPrefix = "The material ";
inline constexpr const char* kMissingStencilPropertySuffix = " cannot be masked: its shader has no stencil property ";
// Its arguments: reference, operation, comparison, write mask, read mask, colour mask, alpha clip, source.
inline constexpr const char* kStencilVariantName = "Stencil %d op %d comp %d write %d read %d colours %d alpha clip %s of %s";
// A stencil value has eight bits and each nesting level takes one: the outermost mask uses 1, a
// mask inside seven others uses 128, and one inside eight would need 256, which does not fit.
inline constexpr const char* kMaskTooDeep = "A mask nested in eight masks or more has no stencil bit left: it does not mask.";

// Masks, clippers and images.
inline constexpr const char* kMaskMenu = "UI/Mask";
inline constexpr const char* kRectMask2DMenu = "UI/Rect Mask 2D";
inline constexpr const char* kRawImageMenu = "UI/Raw Image";
inline constexpr const char* kImageMenu = "UI/Image";
inline constexpr const char* kEventAlphaThresholdObsolete =
    "eventAlphaThreshold has been deprecated. Use eventMinimumAlphaThreshold instead (VornaUpgradable) -> alphaHitTestMinimumThreshold";
// Around the engine's message when an image's alpha hit test cannot read its sprite's texture.
inline constexpr const char* kUnreadableHitTexturePrefix = "The image's alpha hit test cannot read its sprite's texture (";
// Begins with the bracket that closes the one opened at the end of the prefix, so the engine's
// message stands in parentheses between them.
inline constexpr const char* kUnreadableHitTextureSuffix = "); make the texture readable or set the threshold to 0. The point counts as a hit.";

// Texts and their effects.
inline constexpr const char* kTextMenu = "UI/Text";
// The built-in font a text takes when asked to.
inline constexpr const char* kBuiltinFontName = "Arial.ttf";
inline constexpr const char* kShadowMenu = "UI/Effects/Shadow";
// The two slashes put the effects one level deeper, in an Effects submenu under UI.
inline constexpr const char* kOutlineMenu = "UI/Effects/Outline";
inline constexpr const char* kPositionAsUV1Menu = "UI/Effects/Position As UV1";
inline constexpr const char* kMeshModifierObsolete = "use IMeshModifier.ModifyMesh (VertexHelper verts) instead";

// The graphic raycaster.
inline constexpr const char* kGraphicRaycasterMenu = "Event/Graphic Raycaster";

// Controls.
inline constexpr const char* kSelectableMenu = "UI/Selectable";
// The controls sit directly under UI, beside the image and text entries.
inline constexpr const char* kButtonMenu = "UI/Button";
inline constexpr const char* kToggleMenu = "UI/Toggle";
inline constexpr const char* kToggleGroupMenu = "UI/Toggle Group";
inline constexpr const char* kSliderMenu = "UI/Slider";
inline constexpr const char* kScrollbarMenu = "UI/Scrollbar";
inline constexpr const char* kScrollRectMenu = "UI/Scroll Rect";
inline constexpr const char* kInteractableTooltip = "Can the Selectable be interacted with?";
inline constexpr const char* kIsPressedObsolete = "Is Pressed no longer requires eventData";
inline constexpr const char* kToggleStateTooltip = "Is the toggle currently on or off?";
// Its arguments: the toggle, the group.
inline constexpr const char* kToggleNotInGroup = "Toggle %s is not part of ToggleGroup %s";
// Applies to a routine object that has been started: running it again takes a new object, not a
// reset of the old one.
inline constexpr const char* kRoutineResetNotSupported = "A control's routine cannot start again: make a new one.";

// The input field.
inline constexpr const char* kInputFieldMenu = "UI/Input Field";
inline constexpr const char* kOnValueChangeObsolete = "onValueChange has been renamed to onValueChanged";
inline constexpr const char* kScreenPointToLocalObsolete =
    "This function is no longer used. Please use RectTransformUtility.ScreenPointToLocalPointInRectangle() instead.";
// Appended to the field's object name for its caret object.
inline constexpr const char* kCaretObjectSuffix = " Caret";
// The platform event layer's select-all command.
inline constexpr const char* kSelectAllCommand = "SelectAll";

// The drop-down.
inline constexpr const char* kDropdownMenu = "UI/Dropdown";
inline constexpr const char* kDropdownNoTemplate = "The drop-down has no list template: assign one to open its list.";
// This and the next three messages each name one requirement on the list template, so the designer
// can tell which part of the hierarchy to correct.
inline constexpr const char* kDropdownNoEntry = "The drop-down's list template needs an entry: a child object with a Toggle.";
inline constexpr const char* kDropdownNoContent = "The drop-down's list template entry needs a parent with a RectTransform to hold the entries.";
inline constexpr const char* kDropdownLabelOutside = "The drop-down's entry label must be the template entry or lie below it.";
inline constexpr const char* kDropdownIconOutside = "The drop-down's entry icon must be the template entry or lie below it.";
// These are names of objects in the scene hierarchy, so they show up there while a list is open.
inline constexpr const char* kDropdownListName = "Dropdown List";
inline constexpr const char* kDropdownShieldName = "Dropdown Click Shield";
inline constexpr const char* kDropdownEntryPrefix = "Entry ";
// The space after the colon belongs to the separator, so the text that follows is appended without
// padding.
inline constexpr const char* kDropdownEntrySeparator = ": ";

// The vertex helper.
inline constexpr const char* kTooManyVertices = "A UI mesh holds fewer than 65000 vertices.";

// Tweens.
inline constexpr const char* kTweenRunnerWithoutHost = "A tween runner has no host behaviour: bind one before beginning a tween.";
}
