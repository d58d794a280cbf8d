/*
 * Builds stencil materials from shader text and holds the bodies and runtime registration of the
 * graphics tests' classes. The recorders hand out delegates bound to their Record method, which is
 * looked up by name and so depends on the registration at the end. The other classes are called
 * back by the UI framework; most write a line to the shared log first and then do what the test
 * set in their public fields. Because the line is written first, the log shows the true order of
 * calls even when a callback raises or sets off further calls.
 */
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"

#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

namespace UIFrameworkTests
{
// Makes a new native shader on each call, parses the text into it and wraps it for a managed
// material. The name is used twice: "A" gives the shader "Tests/A" and the material "A".
Managed::Ref<VornaEngine::Material> MakeStencilMaterial(const char* name, bool withWriteMask)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The second %s takes the whole write mask property or nothing, so a material made without it
    // lacks the property altogether instead of having a default value.
    const core::string text = FormatString("Shader \"Tests/%s\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" { }\n"
                                           "_Stencil (\"\", Float) = 0\n_StencilComp (\"\", Float) = 8\n_StencilOp (\"\", Float) = 0\n"
                                           "_StencilReadMask (\"\", Float) = 255\n%s_ColorMask (\"\", Float) = 15\n"
                                           "_UIAlphaClip (\"\", Float) = 0 } SubShader { Pass { "
                                           "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }",
                                           name, withWriteMask ? "_StencilWriteMask (\"\", Float) = 255\n" : "");
    dynamic_array<int32_t> dependencies(kMemShader);
    Lumisyn::ShaderErrors errors;
    Lumisyn::ParsedShader* parsed = nullptr;
    // The text is parsed for the renderer of the current graphics device, so a device has to exist
    // before this is called.
    const int32_t renderer = int32_t(CurrentGfxDevice()->GetRenderer());
    shader->AdoptParsedRuntimeShader(
        Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, renderer, nullptr));
    // The shader has adopted what the parser returned; the parsed form came out through a separate
    // pointer and is released here.
    Lumisyn::DestroyParsedShader(parsed);
    shader->PostLoad();
    Managed::Ref<VornaEngine::Material> material = Managed::New<VornaEngine::Material>();
    material->ConstructWithShader(static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(shader)));
    material->SetName(System::String::New(name).Get());
    return material;
}

void DestroyTestMaterial(VornaEngine::Material* material)
{
    // The shader has to be fetched while the material still exists, since the material is the way
    // to reach it. MakeStencilMaterial gives each material a shader of its own, so destroying it
    // takes nothing from another of its materials.
    Managed::Ref<VornaEngine::Shader> shader = material->GetShader();
    VornaEngine::Object::DestroyImmediate(material, false);
    VornaEngine::Object::DestroyImmediate(shader.Get(), false);
}

namespace
{
// Binds the target's Record method to a delegate of the given callback type. The target's class
// must register a method of that name, because the lookup result is dereferenced at once. The cast
// is unchecked, so Record's parameter has to match the one Callback passes.
template<class Callback>
Managed::Ref<Callback> CallbackOf(System::Object* target)
{
    Managed::Ref<System::MulticastDelegate> callback =
        System::MulticastDelegate::Create(Callback::StaticClass(), target, *target->GetClass().FindMethod("Record"));
    return Managed::Ref<Callback>(static_cast<Callback*>(callback.Get()));
}
}

// Each call makes a new delegate, but all of them feed the values of this one recorder.
Managed::Ref<VornaEngine::Events::EventCallbackOf<VornaEngine::Color>> ColorRecorder::Callback()
{
    return CallbackOf<VornaEngine::Events::EventCallbackOf<VornaEngine::Color>>(this);
}

Managed::Ref<VornaEngine::Events::EventCallbackOf<float>> FloatRecorder::Callback()
{
    return CallbackOf<VornaEngine::Events::EventCallbackOf<float>>(this);
}

Managed::Ref<VornaEngine::Events::EventCallbackOf<bool>> BoolRecorder::Callback()
{
    return CallbackOf<VornaEngine::Events::EventCallbackOf<bool>>(this);
}

Managed::Ref<VornaEngine::Events::EventCallback> CallCounter::Callback()
{
    return CallbackOf<VornaEngine::Events::EventCallback>(this);
}

void StageTarget::RunRebuildStage(VornaEngine::UI::RebuildStage stage)
{
    // Logged before the action runs, so lines that the action causes come after it. The stage
    // appears as its number, as in "a:stage 0" for the label "a".
    Log().push_back(label + ":stage " + std::to_string(int32_t(stage)));
    if (onStage)
        onStage(stage);
}

void StageTarget::OnLayoutRebuildDone()
{
    Log().push_back(label + ":layout done");
    // The line above is already in the log at this point, so a test can see that the call was made
    // even though it raised.
    if (throwsWhenDone)
        Managed::Raise<System::InvalidOperationException>("The done-callback failed on purpose.");
}

void StageTarget::OnGraphicRebuildDone()
{
    Log().push_back(label + ":graphic done");
}

void TestGraphic::OnPopulateMesh(VornaEngine::UI::VertexHelper* vertices)
{
    // Counted before the base builds the quad; the action runs after it, when the vertices are
    // already filled in.
    ++populated;
    GraphicElement::OnPopulateMesh(vertices);
    if (onPopulate)
        onPopulate();
}

// Serves as a way into the middle of mesh building, because the text asks for its tint while it
// builds its generation settings. Calls from elsewhere are told apart by the suppress flag and
// just return the tint.
VornaEngine::Color TestText::GetTintColor()
{
    // The action is taken out of the field before it is called, so it runs once: a further request
    // for the tint from within it finds the field empty and doesn't recurse.
    if (duringSettings && m_SuppressFontRebuildNotice)
        std::exchange(duringSettings, nullptr)();
    return Text::GetTintColor();
}

void TestText::OnPopulateMesh(VornaEngine::UI::VertexHelper* vertices)
{
    ++populated;
    Text::OnPopulateMesh(vertices);
}

Managed::Ref<VornaEngine::Material> TestAdjuster::AdjustMaterial(VornaEngine::Material* base)
{
    // Kept so that a test can check which material was passed in; the answer is the preset result
    // whatever came in.
    received = base;
    Log().push_back(label + ":adjust");
    return result;
}

// The point and the camera play no part in the answer, which is the preset value.
bool TestHitFilter::AcceptsRaycastAt(VornaEngine::Vector2, VornaEngine::Camera*)
{
    Log().push_back(label + ":filter");
    return accepts;
}

void TestClipper::ApplyClipping()
{
    Log().push_back(label + ":clip");
}

// Does its work through the vertex overload, so this route logs ":mesh" and then ":vertices",
// while a direct call with vertices logs the second alone.
void TestMeshModifier::ModifyMesh(VornaEngine::Mesh* mesh)
{
    Log().push_back(label + ":mesh");
    Managed::Ref<VornaEngine::UI::VertexHelper> vertices = Managed::New<VornaEngine::UI::VertexHelper>();
    vertices->ConstructFromMesh(mesh);
    ModifyMesh(vertices.Get());
    // The changed vertices must be written back before the streams are released, since the helper
    // holds them until then.
    vertices->FillMesh(mesh);
    vertices->ReleaseStreams();
}

void TestMeshModifier::ModifyMesh(VornaEngine::UI::VertexHelper* vertices)
{
    Log().push_back(label + ":vertices");
    // Iterates by reference, so the shift lands in the helper's own positions and not in copies.
    for (VornaEngine::Vector3& position : vertices->Positions())
        position.x += shift;
}
}

using namespace UIFrameworkTests;
using namespace VornaEngine::UI;

// The Record entry here is what CallbackOf finds by name; without it Callback has no method to
// bind. The three recorders below depend on theirs in the same way.
VORNA_CLASS_BEGIN(ColorRecorder, "UIFrameworkTests", "ColorRecorder", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Record);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(FloatRecorder, "UIFrameworkTests", "FloatRecorder", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Record);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(CallCounter, "UIFrameworkTests", "CallCounter", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Record);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BoolRecorder, "UIFrameworkTests", "BoolRecorder", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Record);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(StageTarget, "UIFrameworkTests", "StageTarget", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_METHOD(RunRebuildStage);
    // Registered under the name of a property getter, which differs from the C++ name, so a lookup
    // has to use "get_elementTransform".
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestGraphic, "UIFrameworkTests", "TestGraphic", UIFrameworkTestAssembly, Managed::kClassPublic)
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh").Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestText, "UIFrameworkTests", "TestText", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_tintColor", GetTintColor).Override();
    // The cast picks one overload, as the using declaration in the class also brings in those of
    // the base.
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh").Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestAdjuster, "UIFrameworkTests", "TestAdjuster", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(IMaterialAdjuster);
    VORNA_METHOD(AdjustMaterial);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestHitFilter, "UIFrameworkTests", "TestHitFilter", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(IRaycastHitFilter);
    VORNA_METHOD(AcceptsRaycastAt);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestMeshModifier, "UIFrameworkTests", "TestMeshModifier", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(IMeshModifier);
    // Both overloads go under the same name and differ only in their parameter type, so each needs
    // a cast to say which one is meant.
    c.Method<static_cast<void (Self::*)(VornaEngine::Mesh*)>(&Self::ModifyMesh)>("ModifyMesh");
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestClipper, "UIFrameworkTests", "TestClipper", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(IClipProvider);
    VORNA_METHOD(ApplyClipping);
VORNA_CLASS_END
