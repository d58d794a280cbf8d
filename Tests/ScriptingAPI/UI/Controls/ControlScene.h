// The controls' tests: controls on overlay canvases, each with a raw image as its target graphic
// (whose canvas renderer shows the tint), pointer records of a chosen button, recorders of the
// controls' events, and frames of game time scaled by a chosen factor.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/UI/CanvasGroup.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

namespace UIFrameworkTests
{
// Records the values (or the calls) of a control's event.
class ControlEventRecorder : public System::Object
{
    VORNA_CLASS(ControlEventRecorder, System::Object)
public:
    void Called() { values.push_back("call"); }
    void Flag(bool value) { values.push_back(value ? "true" : "false"); }
    void Number(float value) { values.push_back(std::to_string(value)); }
    void Pair(VornaEngine::Vector2 value) { values.push_back(std::to_string(value.x) + " " + std::to_string(value.y)); }
    // A call that makes the control refuse interaction.
    void CalledAndSwitchOff()
    {
        values.push_back("call");
        switchOff->SetInteractionEnabled(false);
    }
    std::vector<std::string> values;
    Managed::Ref<VornaEngine::UI::Selectable> switchOff;
};

// Records the texts and indices the events raise.
class ValueRecorder : public System::Object
{
    VORNA_CLASS(ValueRecorder, System::Object)
public:
    void Text(Managed::Ref<System::String> value) { values.push_back(System::String::ToUTF8(value.Get()).c_str()); }
    void Index(int32_t value) { values.push_back(std::to_string(value)); }
    // A validator: upper case, no minus sign, and it notes the index it was given.
    char16_t Shout(Managed::Ref<System::String>, int32_t index, char16_t c)
    {
        values.push_back(std::to_string(index));
        return c == u'-' ? u'\0' : (c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    std::vector<std::string> values;
};
}

class ControlScene : public UIFrameworkScene
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A control of class T on an object with a raw image (its target graphic), under parent or a canvas.
    template<class T>
    Managed::Ref<T> Control(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent != nullptr ? parent : Canvas());
        object->AddComponentOfType<VornaEngine::UI::RawImage>();
        return object->AddComponentOfType<T>();
    }
    VornaEngine::GameObject* Canvas();
    Managed::Ref<VornaEngine::UI::EventSystem> MakeEventSystem();
    // A pointer record of the button (0 left, 1 right, 2 middle).
    Managed::Ref<VornaEngine::UI::PointerEventRecord> Pointer(int32_t button = 0);
    static VornaEngine::Color Shown(VornaEngine::UI::Selectable& control);
    static ::UI::CanvasGroup& NativeGroup(VornaEngine::CanvasGroup& group) { return *static_cast<::UI::CanvasGroup*>(group.GetCachedPtr()); }
    Managed::Ref<UIFrameworkTests::ControlEventRecorder> Recorder();
    template<class D>
    static Managed::Ref<D> CallbackTo(UIFrameworkTests::ControlEventRecorder& recorder, const char* method)
    {
        Managed::Ref<System::MulticastDelegate> callback =
            System::MulticastDelegate::Create(D::StaticClass(), &recorder, *recorder.GetClass().FindMethod(method));
        return Managed::Ref<D>(static_cast<D*>(callback.Get()));
    }

    Managed::Ref<VornaEngine::Canvas> m_Canvas;
    Managed::Ref<VornaEngine::UI::EventSystem> m_System;
};

// Channels equal within float rounding.
::testing::AssertionResult NearColor(const VornaEngine::Color& expected, const VornaEngine::Color& actual);
