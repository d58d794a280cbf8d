// The UI's labels as a drawn frame shows them: the shown labels under an object with their
// rectangles through their UI camera, and each one's contrast against what is drawn behind its
// glyphs, measured on the frame read back from the device (bottom row first).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UIToolkit/UI/UILabel.h"

namespace labelreadback
{
struct Rgb
{
    int32_t r, g, b;
};

// A pixel of a frame read back from the device (RGBA, bottom row first), clamped to the frame.
inline Rgb PixelAt(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t x, int32_t y)
{
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}

// The relative luminance of an sRGB colour (WCAG 2), channels 0 … 1.
inline float Luminance(float r, float g, float b)
{
    auto linear = [](float s) { return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

inline float Luminance(const Rgb& c)
{
    return Luminance(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f);
}

inline float ContrastRatio(float a, float b)
{
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// A label on screen: its object's name, its text, the luminance of its colour and its rectangle
// in pixels from the bottom left.
struct LabelShot
{
    std::string name;
    std::string text;
    float colourLuminance = 0.0f;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The orthographic camera that draws the layer (a scene's own cameras may draw every layer).
inline const Camera* UICameraFor(int32_t layer)
{
    Managed::Ref<System::Array> cameras = VornaEngine::Object::FindObjectsOfType<VornaEngine::Camera>();
    for (int32_t i = 0; cameras && i < cameras->GetLength(); ++i)
    {
        const auto* camera = static_cast<const Camera*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(cameras->GetRef(i))));
        if (camera != nullptr && camera->GetOrthographic() && (camera->GetCullingMask() & (1u << uint32_t(layer))) != 0)
            return camera;
    }
    return nullptr;
}

// The shown labels under the object (active, enabled, visible, not clipped away by their panel and
// with text), with their
// rectangles through the camera that draws their layer (the engine's camera: the program need not
// link the managed camera's bindings).
inline void CollectLabels(VornaEngine::Transform& transform, std::vector<LabelShot>& labels)
{
    Managed::Ref<VornaEngine::GameObject> object = transform.GetGameObject();
    if (!object->GetActiveInHierarchy())
        return;
    Managed::Ref<UILabel> label = object->GetComponent<UILabel>();
    if (VornaEngine::Object::OperatorBool(label.Get()) && label->GetEnabled() && label->appliedAlpha > 0.5f && label->panelVisible &&
        label->GetText().Get() != nullptr)
    {
        const std::string text = System::String::ToUTF8(label->GetText().Get()).c_str();
        const Camera* camera = UICameraFor(object->GetLayer());
        if (!text.empty() && camera != nullptr)
        {
            System::Array& corners = *label->GetCornersWorld();
            const Camera& eye = *camera;
            auto onScreen = [&](const VornaEngine::Vector3& p) { return eye.WorldToScreenPoint(Vector3f(p.x, p.y, p.z)); };
            const Vector3f low = onScreen(corners.At<VornaEngine::Vector3>(0));
            const Vector3f high = onScreen(corners.At<VornaEngine::Vector3>(2));
            const VornaEngine::Color colour = label->GetColor();
            labels.push_back({System::String::ToUTF8(object->GetName().Get()).c_str(), text, Luminance(colour.r, colour.g, colour.b),
                              int32_t(std::floor(low.x)), int32_t(std::floor(low.y)), int32_t(std::ceil(high.x)), int32_t(std::ceil(high.y))});
        }
    }
    for (int32_t i = 0; i < transform.GetChildCount(); ++i)
        CollectLabels(*transform.GetChild(i), labels);
}

// The labels under the named object that lie on a screen of the size (half of them at least: a
// list's entry scrolled past the edge is not read); none when no such object is active.
inline std::vector<LabelShot> LabelsUnder(const char* rootName, int32_t width, int32_t height)
{
    std::vector<LabelShot> labels;
    Managed::Ref<VornaEngine::GameObject> root = VornaEngine::GameObject::Find(System::String::New(rootName).Get());
    if (VornaEngine::Object::OperatorBool(root.Get()))
        CollectLabels(*root->GetTransform(), labels);
    std::erase_if(labels, [&](const LabelShot& label) {
        const int64_t shown = int64_t(std::max(0, std::min(label.x1, width) - std::max(label.x0, 0))) *
                              std::max(0, std::min(label.y1, height) - std::max(label.y0, 0));
        return shown * 2 < int64_t(label.x1 - label.x0) * (label.y1 - label.y0);
    });
    return labels;
}

// The label's contrast as drawn: what is behind its glyphs is the median luminance of its
// rectangle (the text covers less than half of it), its text the luminance of the strokes' cores
// on the side of its own colour (the 99.5th percentile for text lighter than its background, the
// 0.5th for darker text, so that a stray pixel does not count). A label whose glyphs are not
// drawn reads 1.
inline float LabelContrast(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, const LabelShot& label)
{
    std::vector<float> values;
    for (int32_t y = std::max(label.y0, 0); y < std::min(label.y1, height); ++y)
        for (int32_t x = std::max(label.x0, 0); x < std::min(label.x1, width); ++x)
            values.push_back(Luminance(PixelAt(pixels, width, height, x, y)));
    if (values.size() < 16)
        return 0.0f;
    std::sort(values.begin(), values.end());
    const float back = values[values.size() / 2];
    const float text = label.colourLuminance >= back ? values[values.size() * 995 / 1000] : values[values.size() * 5 / 1000];
    return ContrastRatio(text, back);
}
} // namespace labelreadback
