// The toolkit fixture's scrolling and form controls, built at start beside the drawn widgets.
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"

#include <string>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureForm.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureScroll.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Interaction/UISavedOption.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

namespace BmxSamples
{
namespace
{
using VornaEngine::Color;
using VornaEngine::GameObject;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

// A child panel of the root drawn above it, named after what it holds.
Managed::Ref<UIPanel> ToolkitFixturePanel(GameObject* root, const char* name, int32_t depth)
{
    Managed::Ref<UIPanel> panel = XeloTools::AddChildComponent<UIPanel>(root);
    panel->GetGameObject()->SetName(System::String::New(name).Get());
    panel->SetDepth(depth);
    return panel;
}

// A label on the built-in dynamic font under the parent, filling the parent's widget less a margin.
Managed::Ref<UILabel> ToolkitFixtureLabel(GameObject* parent, const char* name, int32_t width, int32_t height, const Color& color)
{
    Managed::Ref<UILabel> label = XeloTools::AddWidgetChild<UILabel>(parent, 1);
    label->GetGameObject()->SetName(System::String::New(name).Get());
    label->SetEffectiveDynamicFont(
        VornaEngine::Resources::GetBuiltinResourceOf<VornaEngine::Font>(System::String::New(kDefaultFontName).Get()).Get());
    label->SetFontSize(ToolkitFixture::kFormFontSize);
    label->SetDimensions(width, height);
    label->SetColor(color);
    return label;
}
}

void ToolkitFixture::AddScrollView(GameObject* root, UIAtlas* atlas)
{
    const Vector4 clip = kScrollClipRegion;
    Managed::Ref<UIPanel> panel = ToolkitFixturePanel(root, "Scroll View", 3);
    panel->GetTransform()->SetLocalPosition(Vector3{clip.x, clip.y, 0.0f});
    panel->SetClipping(UIPanel::Soft);
    panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, clip.z, clip.w});
    Managed::Ref<GameObject> viewObject = panel->GetGameObject();
    Managed::Ref<UIScrollView> view = viewObject->AddComponentOfType<UIScrollView>();
    view->movement = UIScrollView::Vertical;
    viewObject->AddComponentOfType<ToolkitFixtureScroll>();

    // The grid's first cell sits in the clip region's top left corner; the items fill its width.
    Managed::Ref<GameObject> gridObject = XeloTools::AddChild(viewObject.Get());
    gridObject->SetName(System::String::New("Grid").Get());
    gridObject->GetTransform()->SetLocalPosition(Vector3{(kScrollCell - clip.z) * 0.5f, (clip.w - kScrollCell) * 0.5f, 0.0f});
    Managed::Ref<UIGrid> grid = gridObject->AddComponentOfType<UIGrid>();
    grid->arrangement = UIGrid::Horizontal;
    grid->maxPerLine = kScrollItemsPerLine;
    grid->cellWidth = kScrollCell;
    grid->cellHeight = kScrollCell;
    const float half = float(kScrollItemSize) * 0.5f;
    for (int32_t i = 0; i < kScrollItems; ++i)
    {
        // Names that sort in order; shades that tell the rows apart.
        const std::string name = "Item " + std::string(i < 10 ? "0" : "") + std::to_string(i);
        const float shade = 1.0f - 0.15f * float(i / kScrollItemsPerLine);
        Managed::Ref<UISprite> item =
            Sprite(gridObject.Get(), name.c_str(), atlas, "White", 1, Vector4{-half, -half, half, half}, Color{shade, 0.4f, 1.0f - shade, 1.0f});
        XeloTools::CreateWidgetCollider(item->GetGameObject().Get(), false);
        item->GetGameObject()->AddComponentOfType<UIDragScrollView>();
    }
    // Laid out now, before the panel's first pass sets the view from its bar's value.
    grid->Reposition();

    // The bar beside the view, on a panel of its own: a dark track and a light thumb.
    Managed::Ref<UIPanel> barPanel = ToolkitFixturePanel(root, "Scroll Bar", 2);
    Managed::Ref<UISprite> track = Sprite(barPanel->GetGameObject().Get(), "Vertical Bar", atlas, "White", 0, kScrollBarArea,
                                          Color{0.2f, 0.2f, 0.3f, 1.0f});
    Managed::Ref<UISprite> thumb = Sprite(track->GetGameObject().Get(), "Thumb", atlas, "White", 1,
                                          Vector4{-5.0f, -50.0f, 5.0f, 50.0f}, Color{0.9f, 0.9f, 1.0f, 1.0f});
    Managed::Ref<UIScrollBar> bar = track->GetGameObject()->AddComponentOfType<UIScrollBar>();
    bar->SetTrackWidget(track.Get());
    bar->SetFillWidget(thumb.Get());
    bar->SetFillDirection(UIProgressBar::FromTop);
    // A new bar is full; the view shows its content from the top.
    bar->SetValue(0.0f);
    view->verticalBar = bar;
}

void ToolkitFixture::AddForm(GameObject* root, UIAtlas* atlas)
{
    Managed::Ref<UIPanel> panel = ToolkitFixturePanel(root, "Form", 4);
    Managed::Ref<GameObject> form = panel->GetGameObject();
    const Color ink{0.1f, 0.1f, 0.2f, 1.0f};
    const int32_t popupWidth = int32_t(kPopupArea.z - kPopupArea.x), popupHeight = int32_t(kPopupArea.w - kPopupArea.y);
    const int32_t inputWidth = int32_t(kInputArea.z - kInputArea.x), inputHeight = int32_t(kInputArea.w - kInputArea.y);

    // The popup list: its control is a tappable panel sprite, its caption a label showing the value.
    Managed::Ref<UISprite> control = Sprite(form.Get(), "Track", atlas, "Panel", 0, kPopupArea, Color{1.0f, 1.0f, 1.0f, 1.0f});
    XeloTools::CreateWidgetCollider(control->GetGameObject().Get(), false);
    Managed::Ref<UILabel> caption = ToolkitFixtureLabel(control->GetGameObject().Get(), "Caption", popupWidth - 16, popupHeight - 8, ink);
    Managed::Ref<UIPopupList> popup = control->GetGameObject()->AddComponentOfType<UIPopupList>();
    popup->atlas = atlas;
    popup->trueTypeFont = caption->GetEffectiveDynamicFont();
    popup->fontSize = kFormFontSize;
    popup->backgroundSprite = System::String::New("Panel");
    popup->highlightSprite = System::String::New("White");
    popup->placement = UIPopupList::Below;
    for (const char* item : kPopupItems)
        popup->AddItem(System::String::New(item).Get());
    Managed::Ref<EventDelegate> showValue = Managed::New<EventDelegate>();
    showValue->ConstructWithTarget(caption.Get(), System::String::New("ShowPopupValue").Get());
    EventDelegate::AddEntry(popup->onChange.Get(), showValue.Get());
    popup->SetValue(System::String::New(kPopupItems[0]).Get());
    // Enabled after the list's default is set, it restores the stored choice over it.
    control->GetGameObject()->AddComponentOfType<UISavedOption>();

    // The input field: a tappable panel sprite holding the field's label.
    Managed::Ref<UISprite> field = Sprite(form.Get(), "Name Field", atlas, "Panel", 0, kInputArea, Color{1.0f, 1.0f, 1.0f, 1.0f});
    XeloTools::CreateWidgetCollider(field->GetGameObject().Get(), false);
    Managed::Ref<UILabel> label = ToolkitFixtureLabel(field->GetGameObject().Get(), "Name", inputWidth - 16, inputHeight - 8,
                                                      Color{0.4f, 0.4f, 0.5f, 1.0f});
    label->SetText(System::String::New(kInputDefaultText).Get());
    Managed::Ref<UIInput> input = field->GetGameObject()->AddComponentOfType<UIInput>();
    input->label = label;
    input->activeTextColor = ink;
    input->savedAs = System::String::New(kInputSavedAs);

    Managed::Ref<ToolkitFixtureForm> report = form->AddComponentOfType<ToolkitFixtureForm>();
    report->popupList = popup;
    report->input = input;
}
}
