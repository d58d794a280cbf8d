// The toolkit's fixed texts: names of the objects it creates, log separators, labels and the
// texts of its messages. The content builder includes this header too, so both sides agree.
#pragma once

namespace XeloToolkitTexts
{
// The hidden host object of the on-screen log.
inline constexpr const char* kDebugHostName = "_XeloDebug";
// The on-screen log's lines of the event camera's state: its control scheme, the hovered and
// selected objects, the navigation target, and the active touches with the marks of a running
// drag and of a text input with focus.
inline constexpr const char* kDebugSchemeLabel = "Scheme: ";
inline constexpr const char* kDebugHoveredLabel = "Hovered: ";
inline constexpr const char* kDebugSelectedLabel = "Selected: ";
inline constexpr const char* kDebugNavigationLabel = "Navigation target: ";
inline constexpr const char* kDebugTouchesLabel = "Active touches: ";
inline constexpr const char* kDebugDraggingSuffix = ", dragging";
inline constexpr const char* kDebugTypingSuffix = ", typing";
// Between the objects of one logged line.
inline constexpr const char* kDebugLogSeparator = ", ";
// Followed by the layer number when no camera draws a layer that a screen point is mapped on.
inline constexpr const char* kNoCameraForLayer = "No camera draws layer ";
// The preference key of the UI sound volume.
inline constexpr const char* kSoundVolumeKey = "UISoundVolume";
// The layers UI hierarchies are made on, the first one before the second.
inline constexpr const char* kUILayerName = "UI";
inline constexpr const char* kSecondUILayerName = "2D UI";
// Taken off the front of type names.
inline constexpr const char* kToolkitTypePrefix = "UI";
inline constexpr const char* kEngineTypePrefix = "VornaEngine.";
// The type name of a missing object.
inline constexpr const char* kNoObjectName = "Null";
// Logged when a file name could leave the persistent data folder; followed by the name.
inline constexpr const char* kRefusedFileName = "XeloTools: refused file name ";
// On platforms that shift clip ranges by half a pixel, a device whose version text holds this
// shifts them only below shader level 40.
inline constexpr const char* kHalfPixelDeviceMarker = "Direct3D";
// The objects a UI hierarchy is made of.
inline constexpr const char* kRootName = "UI Root";
inline constexpr const char* kRoot3DName = "UI Root (3D)";
inline constexpr const char* kCameraName = "Camera";
// The object of the shared panel that holds the named overlay widgets.
inline constexpr const char* kOverlayPanelName = "UI Overlay";
// Logged when a widget is moved to its panel's layer.
inline constexpr const char* kWidgetLayerMismatch = "The widget was on another layer than its panel and was moved to the panel's layer";
// Logged at a root's start when an orthographic-camera helper lies below it: the root scales the
// hierarchy itself, so the helper is switched off and its camera given size 1.
inline constexpr const char* kRootOrthographicHelper =
    "UIRoot: an orthographic-camera helper under a root fights its scaling; it was disabled and its camera given size 1";
// Logged by the root's message broadcast when it is given no argument to send.
inline constexpr const char* kBroadcastWithoutArgument = "UIRoot.Broadcast: no argument to send";
// The string table: the preference key that keeps the chosen language, the language used when
// none is kept, the message its selection broadcasts, the error of a lookup without any table and
// the warning (followed by the name) when the chosen language is not a column of the table.
inline constexpr const char* kLanguageKey = "UILanguage";
inline constexpr const char* kDefaultLanguage = "English";
inline constexpr const char* kLanguageChangedMessage = "OnLanguageChanged";
// Sent down a hierarchy whose anchors must follow a change of screen or content at once.
inline constexpr const char* kRefreshAnchorsMessage = "RefreshAnchorsNow";
inline constexpr const char* kNoLocalizationData = "Localization: no localization data present";
inline constexpr const char* kLanguageNotFound = "Localization: language not found: ";
// The text asset of the main table in the resources; the key suffixes of the touch and
// controller variants; the comment prefix of key = value lines; the two characters that stand
// for a line break in a text; the warning (followed by the key) of a key a table repeats.
inline constexpr const char* kLocalizationAsset = "Localization";
inline constexpr const char* kTouchKeySuffix = " Touch";
inline constexpr const char* kControllerKeySuffix = " Controller";
inline constexpr const char* kCommentPrefix = "//";
inline constexpr const char* kLineBreakEscape = "\\n";
inline constexpr const char* kDuplicateLocalizationKey = "Localization: the table repeats the key, the later row wins: ";
}

namespace XeloToolkitTexts
{
// Shader names holding this word draw premultiplied colours.
inline constexpr const char* kPremultipliedMarker = "Premultiplied";
// The shader of an engine-sprite widget without material or shader of its own.
inline constexpr const char* kDefaultUIShaderName = "Vorna/UI Colored";
// Logged when a substitute atlas would lead back to the atlas it is set on.
inline constexpr const char* kSubstituteLoop = "UIAtlas: the substitute atlas leads back to this atlas and was not set";
// Logged when stored glyph data holds an entry that cannot be a glyph; followed by its position
// in the list and the problem. The entry is left out of the lookup.
inline constexpr const char* kBadGlyphData = "BitmapFont: unusable glyph at ";
// Logged when a font's replacement would lead back to the font it is set on.
inline constexpr const char* kReplacementLoop = "UIFont: the replacement font leads back to this font and was not set";
// Logged when a bitmap font without a usable texture size is printed; nothing is printed.
inline constexpr const char* kBadFontTextureSize = "UIFont: the glyph data has no texture size; the text was not printed";
// Shader names holding this word draw a font whose glyphs are kept in separate colour channels.
inline constexpr const char* kPackedMarker = "Packed";
}

namespace XeloToolkitTexts
{
// Event delegates: the warning of an add to a missing list, the lookup errors (the method name,
// then the type name; the type name, the separator, the method name), the call error of
// arguments that do not fit, and the text form.
inline constexpr const char* kDelegateNullList = "EventDelegate: the callback list is null, nothing was added";
inline constexpr const char* kDelegateMethodNotFound = "Could not find method '";
inline constexpr const char* kDelegateMethodNotFoundOn = "' on ";
inline constexpr const char* kDelegateMemberSeparator = ".";
inline constexpr const char* kDelegateNotVoid = " must have a 'void' return type.";
inline constexpr const char* kDelegateUnfitStart = "Failed to call ";
inline constexpr const char* kDelegateUnfitReason = " with the given arguments: ";
inline constexpr const char* kDelegateUnfitExpected = "\n  Expected: ";
inline constexpr const char* kDelegateUnfitReceived = "\n  Received: ";
inline constexpr const char* kDelegateUnfitEnd = "\n";
inline constexpr const char* kDelegateTypeSeparator = ", ";
inline constexpr const char* kDelegateNoTypes = "<none>";
inline constexpr const char* kDelegateTextSeparator = "/";
inline constexpr const char* kDelegateDirectSuffix = "/[delegate]";
inline constexpr const char* kDelegateDirectText = "[delegate]";
inline constexpr const char* kDelegateHashSeedText = "EventDelegate";
}

namespace XeloToolkitTexts
{
// Logged when a tween cannot be added: this, the tween's type, the second text, the object's path.
inline constexpr const char* kTweenBeginFailed = "Unable to add ";
inline constexpr const char* kTweenBeginFailedOn = " to ";
// Logged (with the tween as context) by a volume tween on an object without an audio source.
inline constexpr const char* kTweenVolumeNoSource = "TweenVolume needs an AudioSource to work with";
}

namespace XeloToolkitTexts
{
// A label's shown progress: appended to the rounded percentage.
inline constexpr const char* kPercentSuffix = "%";
// The characters that end a word under a label's character index.
inline constexpr const char16_t kWordEndings[] = u" \n,.";
// The link markup: its start (followed by the target and "]") and its end.
inline constexpr const char16_t kLinkStart[] = u"[url=";
inline constexpr const char16_t kLinkEnd[] = u"[/url]";
// Makes the characters after it fully transparent: the typewriter's unrevealed rest.
inline constexpr const char* kInvisibleMarker = "[00]";
}

namespace XeloToolkitTexts
{
// Logged when a message has passed through as many forwarders as are allowed; it goes no further.
inline constexpr const char* kForwardTooDeep = "UIForwardEvents: the message has passed ten forwarders and was not forwarded again";
}

namespace XeloToolkitTexts
{
// Member references: the text form of a null value, the error of a value that does not convert
// (followed by the value's type, the second text and the member's type), the hash seed's text,
// and the text forms' separator and ending without a member name.
inline constexpr const char* kMemberNullText = "null";
inline constexpr const char* kMemberUnconvertible = "Unable to convert ";
inline constexpr const char* kMemberUnconvertibleTo = " to ";
inline constexpr const char* kMemberHashSeedText = "MemberReference";
inline constexpr const char* kMemberSeparator = ".";
inline constexpr const char* kMemberNoName = ".[no member]";
}
