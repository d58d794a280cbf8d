// UILabel: the toolkit's text widget. It prints its text with a toolkit font (bitmap glyphs, or
// a wrapper over a dynamic font) or an engine dynamic font set directly. Setters only mark the
// text; it is processed on first use: the label's settings go into the text engine's shared
// state, the text is wrapped into the widget's rectangle by the overflow method (shrinking the
// font, cutting the text or resizing the widget) and the wrapped text and its printed size are
// kept. The geometry adds shadow or outline copies; the hit tests answer which character, word
// or link lies under a point. Link targets are only handed out: the toolkit never opens one.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/UI/UIWidget.h"

namespace VornaEngine
{
class Font;
}
class UIDrawCall;
class UIFont;

class UILabel : public UIWidget
{
    VORNA_CLASS(UILabel, UIWidget)
public:
    enum Overflow : int32_t
    {
        ShrinkContent = 0,
        TrimContent = 1,
        GrowBoth = 2,
        GrowHeight = 3,
    };
    enum Effect : int32_t
    {
        None = 0,
        Shadow = 1,
        Outline = 2,
        OutlineEight = 3,
    };
    enum SharpnessMode : int32_t
    {
        Never = 0,
        Default = 1,
        Always = 2,
    };
    using Vertices = GrowList<VornaEngine::Vector3>;
    using TexCoords = GrowList<VornaEngine::Vector2>;
    using Colors = GrowList<VornaEngine::Color32>;

    void Construct();

    // --- Settings ---
    Managed::Ref<System::String> GetText() const { return text; }
    // Null is stored as the empty text.
    void SetText(System::String* value);
    Managed::Ref<UIFont> GetBitmapFont() const { return bitmapFont; }
    void SetBitmapFont(UIFont* value);
    Managed::Ref<VornaEngine::Font> GetEffectiveDynamicFont();
    void SetEffectiveDynamicFont(VornaEngine::Font* value);
    Managed::Ref<VornaEngine::Object> GetAnyFont();
    void SetAnyFont(VornaEngine::Object* value);
    int32_t GetDefaultFontSize();
    int32_t GetFontSize() const { return fontSize; }
    void SetFontSize(int32_t value);
    int32_t GetFontStyle() const { return fontStyle; }
    void SetFontStyle(int32_t value);
    int32_t GetAlignment() const { return alignment; }
    void SetAlignment(int32_t value);
    bool GetEncoding() const { return encoding; }
    void SetEncoding(bool value);
    int32_t GetSymbolStyle() const { return symbolStyle; }
    void SetSymbolStyle(int32_t value);
    int32_t GetOverflowMethod() const { return overflowMethod; }
    void SetOverflowMethod(int32_t value);
    int32_t GetEffectKind() const { return effectKind; }
    void SetEffectKind(int32_t value);
    bool GetUseFractionalSpacing() const { return useFractionalSpacing; }
    void SetUseFractionalSpacing(bool value);
    int32_t GetMaxLineCount() const { return maxLineCount; }
    void SetMaxLineCount(int32_t value);
    bool GetMultiLine() const { return maxLineCount != 1; }
    void SetMultiLine(bool value);
    bool GetShrinkToFit() const { return overflowMethod == ShrinkContent; }
    void SetShrinkToFit(bool value);
    int32_t GetLineWidth() const { return width; }
    void SetLineWidth(int32_t value) { SetWidth(value); }
    int32_t GetLineHeight() const { return height; }
    void SetLineHeight(int32_t value) { SetHeight(value); }
    VornaEngine::Color GetEffectTint() const { return effectTint; }
    void SetEffectTint(const VornaEngine::Color& value);
    VornaEngine::Vector2 GetEffectOffset() const { return effectOffset; }
    void SetEffectOffset(const VornaEngine::Vector2& value);
    bool GetUseGradient() const { return useGradient; }
    void SetUseGradient(bool value);
    VornaEngine::Color GetGradientTop() const { return gradientTop; }
    void SetGradientTop(const VornaEngine::Color& value);
    VornaEngine::Color GetGradientBottom() const { return gradientBottom; }
    void SetGradientBottom(const VornaEngine::Color& value);
    int32_t GetSpacingX() const { return spacingX; }
    void SetSpacingX(int32_t value);
    int32_t GetSpacingY() const { return spacingY; }
    void SetSpacingY(int32_t value);
    float GetFractionalSpacingX() const { return fractionalSpacingX; }
    void SetFractionalSpacingX(float value);
    float GetFractionalSpacingY() const { return fractionalSpacingY; }
    void SetFractionalSpacingY(float value);
    bool GetAddEllipsis() const { return addEllipsis; }
    void SetAddEllipsis(bool value);
    float GetEffectiveSpacingX() const { return useFractionalSpacing ? fractionalSpacingX : float(spacingX); }
    float GetEffectiveSpacingY() const { return useFractionalSpacing ? fractionalSpacingY : float(spacingY); }
    bool GetNeedsLayout() const { return needsLayout; }
    void SetNeedsLayout(bool value);
    bool GetKeepCrisp();
    bool GetIsValid() const;
    int32_t GetFinalFontSize() const;
    Managed::Ref<System::String> GetWrappedText();
    VornaEngine::Vector2 GetPrintedSize();

    // --- Processing ---
    void MarkChanged() override;
    void RefreshText();
    void RebuildLayout() { ProcessText(false, true); }
    // legacyMode measures with the stored legacy sizes and takes the size from the scale; full
    // loads the settings first and clears the text engine's font references afterwards.
    void ProcessText(bool legacyMode, bool full);
    // Loads the label's settings into the text engine; the caller clears its font references.
    void ApplyTextSettings();
    void SwitchDynamicFont(VornaEngine::Font* font);
    static void OnDynamicFontRebuilt(VornaEngine::Font* font);

    // --- Geometry, sizing and hit tests ---
    void FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols) override;
    void AddEffectCopy(Vertices* verts, TexCoords* uvs, Colors* cols, int32_t start, int32_t end, float x, float y);
    VornaEngine::Vector2 OffsetVertices(Vertices* verts, int32_t start);
    void SnapToPixels() override;
    void AdoptPrintedSize();
    int32_t GetCharacterAtWorldPosition(const VornaEngine::Vector3& worldPosition, bool precise);
    int32_t GetCharacterAtPosition(const VornaEngine::Vector2& localPosition, bool precise);
    int32_t CharacterIndexAtWorld(const VornaEngine::Vector3& worldPosition) { return GetCharacterAtWorldPosition(worldPosition, false); }
    int32_t CharacterIndexAt(const VornaEngine::Vector2& localPosition) { return GetCharacterAtPosition(localPosition, false); }
    Managed::Ref<System::String> WordAtWorldPosition(const VornaEngine::Vector3& worldPosition);
    Managed::Ref<System::String> WordAtPosition(const VornaEngine::Vector2& localPosition);
    Managed::Ref<System::String> WordAtCharacterIndex(int32_t index);
    Managed::Ref<System::String> LinkAtWorldPosition(const VornaEngine::Vector3& worldPosition);
    Managed::Ref<System::String> LinkAtPosition(const VornaEngine::Vector2& localPosition);
    Managed::Ref<System::String> LinkAtCharacterIndex(int32_t index);
    int32_t CaretIndexAfterKey(int32_t currentIndex, int32_t key);
    void BuildOverlay(int32_t start, int32_t end, UIGeometryBuffer* caret, UIGeometryBuffer* highlight, const VornaEngine::Color& caretColor,
                      const VornaEngine::Color& highlightColor);
    int32_t FitOffset(System::String* value);
    bool Wrap(System::String* value, Managed::Ref<System::String>& wrapped) { return WrapWithHeight(value, wrapped, 1000000); }
    bool WrapWithHeight(System::String* value, Managed::Ref<System::String>& wrapped, int32_t maxHeight);
    void ShowCurrentProgress();
    void ShowCurrentPercent();
    // The notifying popup list's value, translated when the list localizes its items.
    void ShowPopupValue();

    // --- Overrides ---
    Managed::Ref<VornaEngine::Material> GetMaterial() override;
    void SetMaterial(VornaEngine::Material* value) override;
    VornaEngine::Vector2 GetSizeLocal() override;
    VornaEngine::Vector4 GetFillBounds() override;
    System::Array* GetCornersLocal() override;
    System::Array* GetCornersWorld() override;
    bool GetHasHorizontalAnchor() const override;
    bool GetHasVerticalAnchor() const override;
    void OnRegister() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStarted() override;
    void ApplyAnchors() override;
    System::Array* SidePoints(VornaEngine::Transform* relativeTo) override;
    void ConvertScaleToSize() override;
    void OnApplicationPause(bool paused);

    int32_t sharpnessMode = Default;
    Managed::Ref<VornaEngine::Font> dynamicFont;
    Managed::Ref<UIFont> bitmapFont;
    Managed::Ref<System::String> text;
    int32_t fontSize = 16;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool encoding = true;
    int32_t maxLineCount = 0;
    int32_t effectKind = None;
    VornaEngine::Color effectTint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t symbolStyle = 1;
    VornaEngine::Vector2 effectOffset{1.0f, 1.0f};
    int32_t overflowMethod = ShrinkContent;
    Managed::Ref<VornaEngine::Material> material;
    bool useGradient = false;
    VornaEngine::Color gradientTop{1.0f, 1.0f, 1.0f, 1.0f};
    VornaEngine::Color gradientBottom{0.7f, 0.7f, 0.7f, 1.0f};
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    bool useFractionalSpacing = false;
    float fractionalSpacingX = 0.0f;
    float fractionalSpacingY = 0.0f;
    bool addEllipsis = false;
    bool legacyShrinkToFit = false;
    int32_t legacyWidth = 0;
    int32_t legacyHeight = 0;
    float legacyLineWidth = 0.0f;
    bool legacyMultiLine = true;
    Managed::Ref<VornaEngine::Font> activeFont;
    float density = 1.0f;
    bool needsLayout = true;
    Managed::Ref<System::String> layoutText;
    bool premultiply = false;
    VornaEngine::Vector2 measuredSize{};
    float scale = 1.0f;
    int32_t printedFontSize = 0;
    int32_t lastWidth = 0;
    int32_t lastHeight = 0;

    static Managed::Ref<GrowList<Managed::Ref<UILabel>>> labelList;
    static Managed::Ref<GrowList<Managed::Ref<UIDrawCall>>> rebuiltDrawCalls;
    static bool rebuildHandlerRegistered;
    static Managed::Ref<GrowList<VornaEngine::Vector3>> tempVertices;
    static Managed::Ref<GrowList<int32_t>> tempIndices;

private:
    // To mark the text: the geometry and the layout are stale.
    void MarkText();
    // The drawn part of the widget as fractions of its width and height.
    float RegionX() const { return fillRegion.z - fillRegion.x; }
    float RegionY() const { return fillRegion.w - fillRegion.y; }
    void LoadBoxSizes();
    bool HasFont() const;
    void ProcessIfNeeded();
    float FontScaleFor(float shrink);
    // The text engine's colour from a tint: premultiplied for such a font, linear when the
    // engine works in linear space.
    VornaEngine::Color DrawTint(VornaEngine::Color tint);
    // Character positions (boxes when precise) of the wrapped text, moved by the pivot offset.
    bool PrintPositions(System::String* wrapped, bool precise);
    static void ClearScratch();
    static GrowList<Managed::Ref<UILabel>>& Labels();
};
