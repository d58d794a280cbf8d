// The graphics tests' classes: recorders of the values tweens raise, a rebuild target whose
// stages log (and may act), a graphic that counts its meshes, and components that adjust
// materials, filter hits and rewrite meshes as the test says. Everything logs to the framework
// tests' log as "label:what".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace UIFrameworkTests
{
// A material of a shader with the framework's stencil properties (all six and the alpha-clip
// toggle, or all but the write mask). Destroy it with DestroyTestMaterial.
Managed::Ref<VornaEngine::Material> MakeStencilMaterial(const char* name, bool withWriteMask = true);
void DestroyTestMaterial(VornaEngine::Material* material);

// Colours equal channel by channel, exactly.
inline bool SameColor(const VornaEngine::Color& a, const VornaEngine::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class ColorRecorder : public System::Object
{
    VORNA_CLASS(ColorRecorder, System::Object)
public:
    void Record(VornaEngine::Color value) { values.push_back(value); }
    // A callback of this recorder's Record.
    Managed::Ref<VornaEngine::Events::EventCallbackOf<VornaEngine::Color>> Callback();
    std::vector<VornaEngine::Color> values;
};

class FloatRecorder : public System::Object
{
    VORNA_CLASS(FloatRecorder, System::Object)
public:
    void Record(float value) { values.push_back(value); }
    Managed::Ref<VornaEngine::Events::EventCallbackOf<float>> Callback();
    std::vector<float> values;
};

class BoolRecorder : public System::Object
{
    VORNA_CLASS(BoolRecorder, System::Object)
public:
    void Record(bool value) { values.push_back(value); }
    Managed::Ref<VornaEngine::Events::EventCallbackOf<bool>> Callback();
    std::vector<bool> values;
};

// Counts the calls of a parameterless callback.
class CallCounter : public System::Object
{
    VORNA_CLASS(CallCounter, System::Object)
public:
    void Record() { ++calls; }
    Managed::Ref<VornaEngine::Events::EventCallback> Callback();
    int32_t calls = 0;
};

// Logs "label:stage N", "label:layout done", "label:graphic done"; the layout one may raise.
class StageTarget : public System::Object
{
    VORNA_CLASS(StageTarget, System::Object)
public:
    void RunRebuildStage(VornaEngine::UI::RebuildStage stage);
    Managed::Ref<VornaEngine::Transform> GetElementTransform() { return transform; }
    void OnLayoutRebuildDone();
    void OnGraphicRebuildDone();
    bool IsElementDestroyed() { return destroyed; }

    std::string label;
    Managed::Ref<VornaEngine::Transform> transform;
    bool destroyed = false;
    bool throwsWhenDone = false;
    std::function<void(VornaEngine::UI::RebuildStage)> onStage;
};

// The default quad, counting its meshes; an action may run inside the population.
class TestGraphic : public VornaEngine::UI::GraphicElement
{
    VORNA_CLASS(TestGraphic, VornaEngine::UI::GraphicElement)
public:
    void OnPopulateMesh(VornaEngine::UI::VertexHelper* vertices) override;
    using VornaEngine::UI::GraphicElement::OnPopulateMesh;
    int32_t populated = 0;
    std::function<void()> onPopulate;
};

// A text counting its meshes; an action may run while it builds its generation settings
// (inside its mesh building).
class TestText : public VornaEngine::UI::Text
{
    VORNA_CLASS(TestText, VornaEngine::UI::Text)
public:
    VornaEngine::Color GetTintColor() override;
    void OnPopulateMesh(VornaEngine::UI::VertexHelper* vertices) override;
    using VornaEngine::UI::Text::OnPopulateMesh;
    int32_t populated = 0;
    std::function<void()> duringSettings;
};

// Answers the material it was given to hold, logging the one it received.
class TestAdjuster : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TestAdjuster, VornaEngine::GameBehaviour)
public:
    Managed::Ref<VornaEngine::Material> AdjustMaterial(VornaEngine::Material* base);
    std::string label;
    Managed::Ref<VornaEngine::Material> result;
    Managed::Ref<VornaEngine::Material> received;
};

class TestHitFilter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TestHitFilter, VornaEngine::GameBehaviour)
public:
    bool AcceptsRaycastAt(VornaEngine::Vector2 screenPoint, VornaEngine::Camera* eventCamera);
    std::string label;
    bool accepts = true;
};

// Moves every vertex by `shift` in x; logs which route reached it.
class TestMeshModifier : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TestMeshModifier, VornaEngine::GameBehaviour)
public:
    void ModifyMesh(VornaEngine::Mesh* mesh);
    void ModifyMesh(VornaEngine::UI::VertexHelper* vertices);
    std::string label;
    float shift = 0.0f;
};
}

namespace UIFrameworkTests
{
// A clipper whose clip rectangle the test sets; ApplyClipping logs "label:clip".
class TestClipper : public System::Object
{
    VORNA_CLASS(TestClipper, System::Object)
public:
    void ApplyClipping();
    VornaEngine::Rect GetClipRectInCanvas() const { return clip; }
    std::string label;
    VornaEngine::Rect clip{};
};
}
