// Opening and closing a popup list of 50 items against building and destroying the same list
// directly. The list is the popup's, as the control must build it: a list object on the
// control's layer with a kinematic body and its own panel, placed at the control's lower left
// under its panel; a background and a highlight sprite; 50 labels, each named by its index,
// top-left pivoted, in the font at the list's size, with its text, colour, place, overflow,
// alignment and printed size, an event listener whose hover and press call the popup with the
// item as parameter, and a row collider sized to the widest label; the background sized round
// them, the labels shrunk to one width, the highlight on the first row and the list kept inside
// the panel. The direct form does the same steps in one straight pass (without the control's
// own bookkeeping: the selection it takes and the watch that closes the list), and its result is
// checked equal to the popup's. (Its earlier form made only the labels, their texts and
// colliders directly under an object, far less than an open must do.)
// "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "UIToolkit/Interaction/UIEventListener.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using System::String;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
std::string Utf8(String* text)
{
    return String::ToUTF8(text).c_str();
}

// What an opened list shows: per child of the list object its name, place, size, text, row
// collider and listener parameter, and the list object's own place.
std::vector<std::string> ListSummary(VornaEngine::GameObject* list)
{
    std::vector<std::string> summary;
    const auto add = [&summary](const Vector3& v) {
        summary.push_back(std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z));
    };
    Ref<VornaEngine::Transform> own = list->GetTransform();
    add(own->GetLocalPosition());
    summary.push_back(std::to_string(list->GetLayer()) + " " + std::to_string(own->GetChildCount()));
    for (int32_t i = 0; i < own->GetChildCount(); ++i)
    {
        Ref<VornaEngine::GameObject> child = own->GetChild(i)->GetGameObject();
        summary.push_back(Utf8(child->GetName().Get()));
        add(child->GetTransform()->GetLocalPosition());
        if (Ref<UIWidget> widget = child->GetComponent<UIWidget>())
            summary.push_back(std::to_string(widget->GetWidth()) + " x " + std::to_string(widget->GetHeight()) + " at " +
                              std::to_string(widget->GetDepth()) + " pivot " + std::to_string(int(widget->GetPivot())));
        if (Ref<UILabel> label = child->GetComponent<UILabel>())
            summary.push_back(Utf8(label->GetText().Get()) + " overflow " + std::to_string(label->GetOverflowMethod()));
        if (Ref<VornaEngine::BoxCollider> box = child->GetComponent<VornaEngine::BoxCollider>())
        {
            add(box->GetCenter());
            add(box->GetSize());
        }
        if (Ref<UIEventListener> listener = child->GetComponent<UIEventListener>())
            summary.push_back(Utf8(Managed::As<String>(listener->parameter.Get())) + (listener->onHover ? " hover" : "") +
                              (listener->onPress ? " press" : ""));
    }
    return summary;
}
}

static void OpeningAPopupListOfFiftyItems(benchmark::State& state)
{
    constexpr int32_t kItems = 50;
    StartUIToolkitBenchEngine();
    Ref<UIAtlas> atlas = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIAtlas>();
    for (const char* name : {"bg", "hl"})
    {
        Ref<UISpriteInfo> info = Managed::New<UISpriteInfo>();
        info->name = String::New(name);
        info->SetArea(0, 0, 16, 16);
        atlas->spriteInfos->Add(info);
    }
    Ref<UIFont> font = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIFont>();
    font->fontData->glyphSize = 16;
    for (char c = '0'; c <= 'z'; ++c)
        font->fontData->FindGlyph(c, true)->advance = 10;
    Ref<VornaEngine::GameObject> root = UIToolkitBenchObject(nullptr);
    Ref<UIPanel> rootPanel = root->AddComponentOfType<UIPanel>();
    rootPanel->Start();
    Ref<VornaEngine::GameObject> control = UIToolkitBenchObject(root.Get());
    control->AddComponentOfType<UIWidget>()->SetDimensions(100, 40);
    control->AddComponentOfType<VornaEngine::BoxCollider>();
    Ref<UIPopupList> popup = control->AddComponentOfType<UIPopupList>();
    popup->atlas = atlas;
    popup->bitmapFont = font;
    popup->backgroundSprite = String::New("bg");
    popup->highlightSprite = String::New("hl");
    popup->animated = false;
    std::vector<Ref<String>> texts;
    for (int32_t i = 0; i < kItems; ++i)
    {
        texts.push_back(String::New(("item " + std::to_string(i)).c_str()));
        popup->AddItem(texts.back().Get());
    }
    std::vector<std::string> opened;
    int32_t openedLabels = 0;
    const auto open = [&](bool keep) {
        popup->Show();
        benchmark::DoNotOptimize(popup->labels->size);
        // No frame runs here to carry out the close's destroy, so the list goes at once.
        Ref<VornaEngine::GameObject> list = UIPopupList::listObject;
        if (keep)
        {
            openedLabels = popup->labels->size;
            opened = ListSummary(list.Get());
        }
        popup->CloseSelf();
        VornaEngine::Object::DestroyImmediate(list.Get(), false);
    };

    Ref<String> listName = String::New("Drop-down List");
    std::vector<Ref<String>> indexNames;
    for (int32_t i = 0; i < kItems; ++i)
        indexNames.push_back(String::New(std::to_string(i).c_str()));
    const Managed::Method& hoverMethod = *UIPopupList::StaticClass().FindMethod("OnItemHover");
    const Managed::Method& pressMethod = *UIPopupList::StaticClass().FindMethod("OnItemPress");
    std::vector<std::string> built;
    const auto direct = [&](bool keep) {
        Ref<VornaEngine::Transform> panelTransform = root->GetTransform();
        Ref<VornaEngine::GameObject> list = XeloTools::NewGameObject(listName.Get());
        list->SetLayer(control->GetLayer());
        list->AddComponentOfType<VornaEngine::Rigidbody>()->SetIsKinematic(true);
        list->AddComponentOfType<UIPanel>()->SetDepth(1000000);
        Ref<VornaEngine::Transform> listTransform = list->GetTransform();
        listTransform->SetParent(panelTransform.Get(), true);
        const VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBoundsFull(panelTransform.Get(), control->GetTransform().Get(), false, false);
        Vector3 min = bounds.GetMin();
        Vector3 max = bounds.GetMax();
        listTransform->SetLocalPosition(min);
        listTransform->SetLocalRotation(VornaEngine::Quaternion::GetIdentity());
        listTransform->SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});

        Ref<UISprite> background = XeloTools::AddSpriteChild(list.Get(), atlas.Get(), popup->backgroundSprite.Get(), 0);
        background->SetPivot(UIWidget::Pivot::TopLeft);
        background->SetColor(popup->backgroundColor);
        const float bl = background->GetBorderInsets().x;
        const float bb = background->GetBorderInsets().y;
        background->GetTransform()->SetLocalPosition(Vector3{0.0f, bb, 0.0f});
        Ref<UISprite> highlight = XeloTools::AddSpriteChild(list.Get(), atlas.Get(), popup->highlightSprite.Get(), 1);
        highlight->SetPivot(UIWidget::Pivot::TopLeft);
        highlight->SetColor(popup->highlightColor);
        Ref<UISpriteInfo> highlightInfo = highlight->GetAtlasSprite();
        const float pixelSize = atlas->GetPixelSize();
        const float lineHeight = float(font->GetDefaultSize()) * (float(popup->fontSize) / float(font->GetDefaultSize()));
        const Vector2 padding = popup->padding;

        Ref<UILabel> labels[kItems];
        float x = 0.0f;
        float y = -padding.y;
        for (int32_t i = 0; i < kItems; ++i)
        {
            Ref<UILabel> label = XeloTools::AddWidgetChild<UILabel>(list.Get(), 2);
            label->GetGameObject()->SetName(indexNames[size_t(i)].Get());
            label->SetPivot(UIWidget::Pivot::TopLeft);
            label->SetBitmapFont(font.Get());
            label->SetFontSize(popup->fontSize);
            label->SetText(texts[size_t(i)].Get());
            label->SetColor(popup->textColor);
            label->GetTransform()->SetLocalPosition(Vector3{bl + padding.x - label->GetPivotOffset().x, y, -1.0f});
            label->SetOverflowMethod(UILabel::GrowBoth);
            label->SetAlignment(popup->alignment);
            y -= lineHeight + padding.y;
            x = std::max(x, label->GetPrintedSize().x);
            Ref<UIEventListener> listener = UIEventListener::ForObject(label->GetGameObject().Get());
            listener->onHover = Managed::As<UIEventListener::BoolCallback>(
                System::MulticastDelegate::Create(UIEventListener::BoolCallback::StaticClass(), popup.Get(), hoverMethod).Get());
            listener->onPress = Managed::As<UIEventListener::BoolCallback>(
                System::MulticastDelegate::Create(UIEventListener::BoolCallback::StaticClass(), popup.Get(), pressMethod).Get());
            listener->parameter = texts[size_t(i)];
            if (i == 0)
            {
                const Vector3 at = label->GetTransform()->GetLocalPosition();
                highlight->GetTransform()->SetLocalPosition(Vector3{at.x - float(highlightInfo->insetLeft) * pixelSize,
                                                                    at.y + float(highlightInfo->insetTop) * pixelSize, at.z + 1.0f});
            }
            labels[i] = label;
        }
        x = std::max(x, (max.x - min.x) - 2.0f * (bl + padding.x));
        for (Ref<UILabel>& label : labels)
        {
            Ref<VornaEngine::GameObject> object = label->GetGameObject();
            XeloTools::CreateWidgetCollider(object.Get(), false);
            label->resizeColliderWithSize = false;
            Ref<VornaEngine::BoxCollider> box = object->GetComponent<VornaEngine::BoxCollider>();
            box->SetCenter(Vector3{x * 0.5f, -lineHeight * 0.5f, box->GetCenter().z});
            box->SetSize(Vector3{x, lineHeight + padding.y, 1.0f});
        }
        const int32_t labelWidth = int32_t(std::nearbyint(x));
        x += 2.0f * (bl + padding.x);
        y -= bb;
        background->SetWidth(int32_t(std::nearbyint(x)));
        background->SetHeight(int32_t(std::nearbyint(bb - y)));
        for (Ref<UILabel>& label : labels)
        {
            label->SetOverflowMethod(UILabel::ShrinkContent);
            label->SetWidth(labelWidth);
        }
        highlight->SetWidth(int32_t(std::nearbyint(x - 2.0f * (bl + padding.x) + float(highlightInfo->insetLeft) * 2.0f * pixelSize)));
        highlight->SetHeight(int32_t(std::nearbyint(lineHeight + float(highlightInfo->insetTop) * 2.0f * pixelSize)));
        // Below the control, kept inside the panel's view.
        max.y = min.y + bb;
        min.y = max.y - float(background->GetHeight());
        max.x = min.x + float(background->GetWidth());
        const Vector3 offset = rootPanel->InsideOffset(Vector2{min.x, min.y}, Vector2{max.x, max.y});
        const Vector3 position = Vector3::Add(listTransform->GetLocalPosition(), offset);
        listTransform->SetLocalPosition(Vector3{std::nearbyint(position.x), std::nearbyint(position.y), position.z});
        if (keep)
            built = ListSummary(list.Get());
        VornaEngine::Object::DestroyImmediate(list.Get(), false);
    };
    open(true);
    direct(true);
    if (openedLabels != kItems)
        state.SkipWithError("the list did not open");
    else if (opened != built)
        state.SkipWithError("the direct list differs from the popup's");
    for (auto _ : state)
        open(false);
    ReportSpeedup(state, [&] { open(false); }, [&] { direct(false); }, 50);
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(OpeningAPopupListOfFiftyItems)->Unit(benchmark::kMicrosecond);
