#include "Tools/ContentBuilder/Fixtures/StartCanvasContent.h"

#include <cstring>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Events/StoredCalls.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"
#include "Tools/ContentBuilder/SampleScripts/SwatchGraphic.h"
#include "Tools/ContentBuilder/SampleScripts/UIAnswer.h"

namespace startcanvascontent
{
VornaEngine::Color ColorOf(const ColorRGBA32& c)
{
    return VornaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// A square anchored at the canvas's lower right corner, its centre at the offset.
void PlaceInCorner(GameObject& element, const Vector2f& offset, float halfSize)
{
    auto& rect = static_cast<UI::RectTransform&>(*element.GetTransform());
    rect.SetAnchorMin(Vector2f(1.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 0.0f));
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(Vector2f(2.0f * halfSize, 2.0f * halfSize));
}

// A stored call of the event to the answer's Answer with a text.
void AddAnswerCall(VornaEngine::Events::PersistentEventBase& event, BmxSamples::UIAnswer& answer, const char* text)
{
    Managed::Ref<VornaEngine::Events::StoredCall> call = Managed::New<VornaEngine::Events::StoredCall>();
    call->m_CallTarget = &answer;
    call->m_CallMethodName = System::String::New("Answer");
    call->m_CallMode = VornaEngine::Events::kStoredCallStringArgument;
    call->m_CallArguments->m_StoredString = System::String::New(text);
    call->m_CallState = 2;
    event.GetStoredCallGroup()->m_StoredCalls->Add(call);
}

bool AddSwatch(SceneContent& scene, GameObject& canvas)
{
    GameObject* element = MakeUIObject(kStartSwatchName, "CanvasRenderer", &canvas);
    auto* swatch = element != nullptr ? AddContentScriptOf<BmxSamples::SwatchGraphic>(scene.GetBuild(), *element) : nullptr;
    if (swatch == nullptr)
        return false;
    PlaceInCorner(*element, kStartSwatchOffset, kStartSwatchHalfSize);
    swatch->m_TintColor = ColorOf(kStartSwatchColor);
    return true;
}

Texture2D* AddStripesTexture(SceneContent& scene)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kStartTapImageTextureName);
    const int32_t size = kStartTapImageTextureSize;
    ImageView level;
    if (!texture.Allocate(size, size, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const ColorRGBA32& color = (x / kStartTapImageColumn) % 2 == 0 ? kStartTapImageLight : kStartTapImageDark;
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    return scene.AddSharedAsset(texture) ? &texture : nullptr;
}

// The tap image: its click entry calls the answer on its own object.
bool AddTapImage(SceneContent& scene, GameObject& canvas)
{
    Texture2D* texture = AddStripesTexture(scene);
    GameObject* element = texture != nullptr ? MakeUIObject(kStartTapImageName, "CanvasRenderer", &canvas) : nullptr;
    auto* image = element != nullptr ? AddContentScriptOf<VornaEngine::UI::RawImage>(scene.GetBuild(), *element) : nullptr;
    auto* trigger = image != nullptr ? AddContentScriptOf<VornaEngine::UI::EventTrigger>(scene.GetBuild(), *element) : nullptr;
    auto* answer = trigger != nullptr ? AddContentScriptOf<BmxSamples::UIAnswer>(scene.GetBuild(), *element) : nullptr;
    if (answer == nullptr)
        return false;
    PlaceInCorner(*element, kStartTapImageOffset, kStartSwatchHalfSize);
    image->m_SourceTexture = ScriptingWrapperOf<VornaEngine::Texture>(*texture);
    Managed::Ref<VornaEngine::UI::EventTrigger::TriggerEntry> entry = Managed::New<VornaEngine::UI::EventTrigger::TriggerEntry>();
    entry->triggerKind = VornaEngine::UI::TriggerKind(VornaEngine::UI::kClickKind);
    AddAnswerCall(*entry->response, *answer, "tapped");
    trigger->GetTriggers()->Add(entry);
    return true;
}
}

bool AddStartCanvas(SceneContent& scene)
{
    using namespace startcanvascontent;
    GameObject* canvas = MakeCanvas(kStartSwatchCanvasName, kCanvasRenderOverlay, 0);
    if (canvas == nullptr || AddContentScriptOf<VornaEngine::UI::GraphicRaycaster>(scene.GetBuild(), *canvas) == nullptr ||
        !AddSwatch(scene, *canvas) || !AddTapImage(scene, *canvas))
    {
        ErrorString("The start scene's canvas could not be made.");
        return false;
    }
    return scene.AddHierarchy(*canvas);
}
