/*
 * Builds one hierarchy from the canvas down: the panel, the viewport with its column of tiles, the
 * bar, and last the scroll rect that ties them together by reference. Each helper returns null or
 * false at the first part that cannot be made and its caller passes that up, so AddStartScrollView
 * logs a single message. The hierarchy is handed to the scene only once it is complete and wired.
 */
#include "Tools/ContentBuilder/Fixtures/StartScrollViewContent.h"

#include <string>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Events/StoredCalls.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "ScriptingAPI/UI/Layout/CanvasScaler.h"
#include "ScriptingAPI/UI/Layout/ContentSizeFitter.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"
#include "Tools/ContentBuilder/SampleScripts/ScrollReport.h"

namespace startscrollviewcontent
{
using namespace VornaEngine::UI;
using VornaEngine::RectOffset;
using UIImage = VornaEngine::UI::Image;

// Each byte is divided by 255 to give a float channel: the panel's (30, 44, 90, 255) becomes about
// (0.12, 0.17, 0.35, 1).
VornaEngine::Color TintOf(const ColorRGBA32& c)
{
    return VornaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The cast is unchecked: it holds only for objects whose transform is a RectTransform, here the
// ones made by MakeUIObject.
UI::RectTransform& RectOf(GameObject& object)
{
    return static_cast<UI::RectTransform&>(*object.GetTransform());
}

Managed::Ref<VornaEngine::RectTransform> ManagedRectOf(GameObject& object)
{
    return ScriptingWrapperOf<VornaEngine::RectTransform>(RectOf(object));
}

// Where the anchors lie apart on an axis, the size is added to the distance between them, so zero
// fills it; where they coincide, the size is the extent itself. The position is the pivot's offset
// from the anchors.
void Place(GameObject& object, const Vector2f& anchorMin, const Vector2f& anchorMax, const Vector2f& pivot, const Vector2f& position,
           const Vector2f& size)
{
    UI::RectTransform& rect = RectOf(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
}

// A plain image of the colour on a new UI object under parent; null when it cannot be made.
UIImage* AddColorImage(SceneContent& scene, const char* name, GameObject& parent, const ColorRGBA32& color, GameObject*& object)
{
    // The object is set even when its image fails, so callers test the returned image before they
    // use the object.
    object = MakeUIObject(name, "CanvasRenderer", &parent);
    UIImage* image = object != nullptr ? AddContentScriptOf<UIImage>(scene.GetBuild(), *object) : nullptr;
    if (image != nullptr)
        image->m_TintColor = TintOf(color);
    return image;
}

// The column: a vertical group of the tiles, as tall as they need, spanning the viewport's width.
GameObject* AddContent(SceneContent& scene, GameObject& viewport)
{
    GameObject* content = MakeUIObject(kStartScrollContentName, nullptr, &viewport);
    if (content == nullptr)
        return nullptr;
    // Anchored along the viewport's top edge with the pivot there too, so the column grows
    // downward when the fitter sets its height.
    Place(*content, Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 1.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f));
    auto* column = AddContentScriptOf<VerticalLayoutGroup>(scene.GetBuild(), *content);
    auto* fitter = column != nullptr ? AddContentScriptOf<ContentSizeFitter>(scene.GetBuild(), *content) : nullptr;
    if (fitter == nullptr)
        return nullptr;
    RectOffset& insets = *column->GetInsets();
    insets.SetLeft(kStartScrollInset);
    insets.SetRight(kStartScrollInset);
    insets.SetTop(kStartScrollInset);
    insets.SetBottom(kStartScrollInset);
    column->m_ItemGap = kStartScrollGap;
    column->m_ForceGrowHeight = false;
    fitter->m_HeightFit = SizeFitMode::IdealSize;
    for (int32_t i = 0; i < kStartScrollTileCount; ++i)
    {
        const std::string name = kStartScrollTilePrefix + std::to_string(i + 1);
        GameObject* tile = nullptr;
        if (AddColorImage(scene, name.c_str(), *content, kStartScrollTileColors[i], tile) == nullptr)
            return nullptr;
        auto* element = AddContentScriptOf<LayoutElement>(scene.GetBuild(), *tile);
        if (element == nullptr)
            return nullptr;
        // Equal minimum and ideal heights fix the tile. The fitter then makes the column 5 x 56 +
        // 4 x 8 + 2 x 8 = 328 units tall against a panel of 230, which leaves 98 units to scroll.
        element->m_MinimumHeight = kStartScrollTileHeight;
        element->m_IdealHeight = kStartScrollTileHeight;
    }
    return content;
}

// The bar on the panel's right edge: its track, and the handle inside a sliding area of the track.
Scrollbar* AddBar(SceneContent& scene, GameObject& panel)
{
    GameObject* track = nullptr;
    if (AddColorImage(scene, kStartScrollBarName, panel, kStartScrollTrackColor, track) == nullptr)
        return nullptr;
    Place(*track, Vector2f(1.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), Vector2f(kStartScrollBarWidth, 0.0f));
    GameObject* area = MakeUIObject("Scroll Bar Sliding Area", nullptr, track);
    if (area == nullptr)
        return nullptr;
    // Centred and 4 units smaller than the track each way, which leaves a margin of 2 units: 10 x
    // 226 inside 14 x 230.
    Place(*area, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(-4.0f, -4.0f));
    GameObject* handle = nullptr;
    UIImage* handleImage = AddColorImage(scene, kStartScrollHandleName, *area, kStartScrollHandleColor, handle);
    auto* bar = handleImage != nullptr ? AddContentScriptOf<Scrollbar>(scene.GetBuild(), *track) : nullptr;
    if (bar == nullptr)
        return nullptr;
    // Zero size and offset leave the handle's extent to its anchors, which the scrollbar moves
    // within the sliding area.
    Place(*handle, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f));
    bar->m_Thumb = ManagedRectOf(*handle);
    bar->m_GraphicTarget = handleImage;
    bar->m_BarDirection = ScrollbarDirection::Upward;
    // With the bar directed upward, 1 is its top end, which matches a column that starts at its
    // first tile.
    bar->m_CurrentValue = 1.0f;
    return bar;
}

// The value event's stored call of the report script on the panel, with the event's argument.
bool AddReport(SceneContent& scene, GameObject& panel, ScrollRect& scroll)
{
    auto* report = AddContentScriptOf<BmxSamples::ScrollReport>(scene.GetBuild(), panel);
    if (report == nullptr)
        return false;
    Managed::Ref<VornaEngine::Events::StoredCall> call = Managed::New<VornaEngine::Events::StoredCall>();
    call->m_CallTarget = report;
    // The method is stored by name, so renaming it in ScrollReport needs the same change here; the
    // compiler does not link the two.
    call->m_CallMethodName = System::String::New("Report");
    call->m_CallMode = VornaEngine::Events::kStoredCallEventSignature;
    call->m_CallState = 2;
    scroll.GetOnValueUpdate()->GetStoredCallGroup()->m_StoredCalls->Add(call);
    return true;
}

bool AddPanel(SceneContent& scene, GameObject& canvas)
{
    GameObject* panel = nullptr;
    if (AddColorImage(scene, kStartScrollViewName, canvas, kStartScrollPanelColor, panel) == nullptr)
        return false;
    // Anchors and pivot are all the upper right corner, so on an 800 x 600 canvas the panel spans
    // x 604 to 784 and y 354 to 584, counted from the lower left.
    Place(*panel, Vector2f(1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 1.0f), kStartScrollViewOffset, kStartScrollViewSize);
    GameObject* viewport = MakeUIObject(kStartScrollViewportName, nullptr, panel);
    if (viewport == nullptr || AddContentScriptOf<RectMask2D>(scene.GetBuild(), *viewport) == nullptr)
        return false;
    Place(*viewport, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 1.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f));
    GameObject* content = AddContent(scene, *viewport);
    Scrollbar* bar = content != nullptr ? AddBar(scene, *panel) : nullptr;
    auto* scroll = bar != nullptr ? AddContentScriptOf<ScrollRect>(scene.GetBuild(), *panel) : nullptr;
    if (scroll == nullptr)
        return false;
    scroll->m_ScrolledContent = ManagedRectOf(*content);
    scroll->m_AllowHorizontal = false;
    scroll->m_ViewArea = ManagedRectOf(*viewport);
    scroll->m_VerticalBar = bar;
    // While the bar shows, the viewport is narrowed to 180 - 14 - 2 = 164 units, so the full-panel
    // placement above is only its starting point.
    scroll->m_VerticalBarMode = ScrollBarShowMode::HideAndGrowView;
    scroll->m_VerticalBarGap = kStartScrollBarGap;
    return AddReport(scene, *panel, *scroll);
}
}

bool AddStartScrollView(SceneContent& scene)
{
    using namespace startscrollviewcontent;
    GameObject* canvas = MakeCanvas(kStartScrollCanvasName, kCanvasRenderOverlay, 1);
    auto* scaler = canvas != nullptr ? AddContentScriptOf<CanvasScaler>(scene.GetBuild(), *canvas) : nullptr;
    if (scaler == nullptr || AddContentScriptOf<GraphicRaycaster>(scene.GetBuild(), *canvas) == nullptr || !AddPanel(scene, *canvas))
    {
        ErrorString("The start scene's scroll view could not be made.");
        return false;
    }
    // A 1600 x 1200 screen is twice the design both ways, so one canvas unit covers two pixels and
    // the panel 360 x 460 of them.
    scaler->m_ScalingMode = CanvasScalingMode::ScreenSizeScaled;
    scaler->m_DesignResolution = VornaEngine::Vector2{kStartScrollDesign.x, kStartScrollDesign.y};
    scaler->m_MatchWeight = 0.5f;
    return scene.AddHierarchy(*canvas);
}
