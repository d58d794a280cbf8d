#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

namespace UIFrameworkTests
{
namespace
{
template<class Callback>
Managed::Ref<Callback> CallbackOf(System::Object* target)
{
    Managed::Ref<System::MulticastDelegate> callback =
        System::MulticastDelegate::Create(Callback::StaticClass(), target, *target->GetClass().FindMethod("Record"));
    return Managed::Ref<Callback>(static_cast<Callback*>(callback.Get()));
}
}

Managed::Ref<VornaEngine::Events::EventCallbackOf<VornaEngine::Color>> ColorRecorder::Callback()
{
    return CallbackOf<VornaEngine::Events::EventCallbackOf<VornaEngine::Color>>(this);
}

Managed::Ref<VornaEngine::Events::EventCallbackOf<float>> FloatRecorder::Callback()
{
    return CallbackOf<VornaEngine::Events::EventCallbackOf<float>>(this);
}

void StageTarget::RunRebuildStage(VornaEngine::UI::RebuildStage stage)
{
    Log().push_back(label + ":stage " + std::to_string(int32_t(stage)));
    if (onStage)
        onStage(stage);
}

void StageTarget::OnLayoutRebuildDone()
{
    Log().push_back(label + ":layout done");
    if (throwsWhenDone)
        Managed::Raise<System::InvalidOperationException>("The done-callback failed on purpose.");
}

void StageTarget::OnGraphicRebuildDone()
{
    Log().push_back(label + ":graphic done");
}

void TestGraphic::OnPopulateMesh(VornaEngine::UI::VertexHelper* vertices)
{
    ++populated;
    GraphicElement::OnPopulateMesh(vertices);
    if (onPopulate)
        onPopulate();
}

Managed::Ref<VornaEngine::Material> TestAdjuster::AdjustMaterial(VornaEngine::Material* base)
{
    received = base;
    Log().push_back(label + ":adjust");
    return result;
}

bool TestHitFilter::AcceptsRaycastAt(VornaEngine::Vector2, VornaEngine::Camera*)
{
    Log().push_back(label + ":filter");
    return accepts;
}

void TestClipper::ApplyClipping()
{
    Log().push_back(label + ":clip");
}

void TestMeshModifier::ModifyMesh(VornaEngine::Mesh* mesh)
{
    Log().push_back(label + ":mesh");
    Managed::Ref<VornaEngine::UI::VertexHelper> vertices = Managed::New<VornaEngine::UI::VertexHelper>();
    vertices->ConstructFromMesh(mesh);
    ModifyMesh(vertices.Get());
    vertices->FillMesh(mesh);
    vertices->ReleaseStreams();
}

void TestMeshModifier::ModifyMesh(VornaEngine::UI::VertexHelper* vertices)
{
    Log().push_back(label + ":vertices");
    for (VornaEngine::Vector3& position : vertices->Positions())
        position.x += shift;
}
}

using namespace UIFrameworkTests;
using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(ColorRecorder, "UIFrameworkTests", "ColorRecorder", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Record);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(FloatRecorder, "UIFrameworkTests", "FloatRecorder", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Record);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(StageTarget, "UIFrameworkTests", "StageTarget", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_METHOD(RunRebuildStage);
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestGraphic, "UIFrameworkTests", "TestGraphic", UIFrameworkTestAssembly, Managed::kClassPublic)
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
    c.Method<static_cast<void (Self::*)(VornaEngine::Mesh*)>(&Self::ModifyMesh)>("ModifyMesh");
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestClipper, "UIFrameworkTests", "TestClipper", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(IClipProvider);
    VORNA_METHOD(ApplyClipping);
VORNA_CLASS_END
