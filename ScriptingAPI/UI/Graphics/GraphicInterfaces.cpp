/*
 * Gives six UI interfaces their run-time side: a table of calls that dispatch through class
 * metadata, and the registration that creates the slots those calls use. Each table entry passes
 * its interface's class and a slot number to CallThroughMetadata, together with the object and the
 * arguments. The number is the position of the matching AbstractMethod line in that interface's
 * registration block, counted from 0. Table order, slot numbers and registration order therefore
 * have to change together.
 */
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
// StaticClass() is looked up in the scope of the interface whose table is being defined, so slot 0
// here means the first operation of IMaterialAdjuster, not of the object's own class. The template
// argument states the return type that the call has to hand back.
const IMaterialAdjuster::Calls IMaterialAdjuster::kMetadataCalls = {[](System::Object* self, Material* base) {
    return CallThroughMetadata<Managed::Ref<Material>>(StaticClass(), 0, self, base);
}};

const IStencilTarget::Calls IStencilTarget::kMetadataCalls = {
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 0, self); }};

// The entries fill the Calls struct by position, so they must keep the order of its members.
// CullAgainst (slot 3) and ApplyClipRect (slot 4) have the same signature: exchanging them would
// still compile, but would run the wrong operation.
const IClipTarget::Calls IClipTarget::kMetadataCalls = {
    [](System::Object* self) { return CallThroughMetadata<Managed::Ref<GameObject>>(StaticClass(), 0, self); },
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 1, self); },
    [](System::Object* self) { return CallThroughMetadata<Managed::Ref<RectTransform>>(StaticClass(), 2, self); },
    [](System::Object* self, Rect clipRect, bool valid) { CallThroughMetadata<void>(StaticClass(), 3, self, clipRect, valid); },
    [](System::Object* self, Rect clipRect, bool valid) { CallThroughMetadata<void>(StaticClass(), 4, self, clipRect, valid); },
};

const IClipProvider::Calls IClipProvider::kMetadataCalls = {
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 0, self); }};

const IRaycastHitFilter::Calls IRaycastHitFilter::kMetadataCalls = {[](System::Object* self, Vector2 screenPoint, Camera* eventCamera) {
    return CallThroughMetadata<bool>(StaticClass(), 0, self, screenPoint, eventCamera);
}};

// Both operations are called ModifyMesh on the managed side, so the slot picks the overload: 0
// takes the Mesh, 1 the VertexHelper.
const IMeshModifier::Calls IMeshModifier::kMetadataCalls = {
    [](System::Object* self, Mesh* mesh) { CallThroughMetadata<void>(StaticClass(), 0, self, mesh); },
    [](System::Object* self, VertexHelper* vertices) { CallThroughMetadata<void>(StaticClass(), 1, self, vertices); },
};
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(IMaterialAdjuster, "VornaEngine.UI", "IMaterialAdjuster", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<Managed::Ref<VornaEngine::Material>(VornaEngine::Material*)>("AdjustMaterial");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(IStencilTarget, "VornaEngine.UI", "IStencilTarget", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<void()>("RefreshStencil");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(IClipTarget, "VornaEngine.UI", "IClipTarget", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<Managed::Ref<VornaEngine::GameObject>()>("get_targetObject");
    c.AbstractMethod<void()>("RefreshClipping");
    c.AbstractMethod<Managed::Ref<VornaEngine::RectTransform>()>("get_targetRect");
    // Slot 3, followed by slot 4 with identical parameter types. A new operation inserted above
    // these lines would shift both numbers, and the table would have to follow.
    c.AbstractMethod<void(VornaEngine::Rect, bool)>("CullAgainst");
    c.AbstractMethod<void(VornaEngine::Rect, bool)>("ApplyClipRect");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(IClipProvider, "VornaEngine.UI", "IClipProvider", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<void()>("ApplyClipping");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(IRaycastHitFilter, "VornaEngine.UI", "IRaycastHitFilter", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<bool(VornaEngine::Vector2, VornaEngine::Camera*)>("AcceptsRaycastAt");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(IMeshModifier, "VornaEngine.UI", "IMeshModifier", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<void(VornaEngine::Mesh*)>("ModifyMesh").Attribute<System::ObsoleteAttribute>(Texts::kMeshModifierObsolete);
    // Shares its name with the registration above and differs only in parameter type. The obsolete
    // mark belongs to the Mesh overload alone, which still has to stay registered to keep this one
    // at slot 1.
    c.AbstractMethod<void(VertexHelper*)>("ModifyMesh");
VORNA_CLASS_END
