// XeloTools' hierarchy half: children made under a parent, the UI hierarchy (root, UI camera
// with its event camera, panel) that panels are found in, and the shared overlay panel.
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::GameObject;
using VornaEngine::Transform;
using VornaEngine::Vector3;

// The three statics below are the overlay state shared by KeptOverlayWidget, OverlayObject and
// KeepOverlayWidget. The template GetNamedOverlayWidget runs them in that order: look the name up,
// get the panel's object as parent, then store the widget. The panel and its object are set
// together, so a dead panel means both are replaced.
Managed::Ref<System::Collections::Hashtable> XeloTools::s_OverlayWidgets;
Managed::Ref<UIPanel> XeloTools::s_OverlayPanel;
Managed::Ref<GameObject> XeloTools::s_OverlayObject;

namespace
{
// A reference can be non-null while its engine object is already destroyed, so liveness is asked
// of the engine here and not by a pointer test.
bool HierarchyIsLive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}

void HierarchyResetUnder(Transform& child, Transform& parent)
{
    // Order matters: the local values are relative to the new parent, so they are reset only after
    // the move.
    child.SetParent(&parent, false);
    child.SetLocalPosition(Vector3::GetZero());
    child.SetLocalRotation(VornaEngine::Quaternion::GetIdentity());
    child.SetLocalScale(Vector3::GetOne());
}

// Every loaded camera gives up the layer; the answer is the highest depth and whether any of
// them clears to a colour or the sky.
float HierarchyTakeLayerFromCameras(int32_t mask, bool& clearsColour)
{
    // Starting at -1 puts the first UI camera at depth 0 when no camera is loaded; with cameras at
    // 0 and 3 the answer is 3 and the new one gets 4.
    float highest = -1.0f;
    Managed::Ref<System::Array> cameras = VornaEngine::Object::FindObjectsOfType<VornaEngine::Camera>();
    for (int32_t i = 0; cameras && i < cameras->GetLength(); ++i)
    {
        auto* camera = static_cast<VornaEngine::Camera*>(cameras->GetRef(i));
        const int32_t flags = camera->GetClearFlags();
        clearsColour = clearsColour || flags == 2 || flags == 1;
        highest = camera->GetDepth() > highest ? camera->GetDepth() : highest;
        // Only the given bit is cleared: for layer 5 the mask is 32, so a culling mask of 33
        // becomes 1.
        camera->SetCullingMask(camera->GetCullingMask() & ~mask);
    }
    return highest;
}
}

Managed::Ref<GameObject> XeloTools::NewGameObject(System::String* name)
{
    Managed::Ref<GameObject> object = Managed::New<GameObject>();
    if (name != nullptr)
        object->SetName(name);
    return object;
}

Managed::Ref<GameObject> XeloTools::AddChild(GameObject* parent)
{
    Managed::Ref<GameObject> child = NewGameObject(nullptr);
    // Without a live parent the object stays at the scene's top level with its default layer;
    // CreateUIHierarchyOn relies on this to make a root.
    if (HierarchyIsLive(parent))
    {
        HierarchyResetUnder(*child->GetTransform(), *parent->GetTransform());
        child->SetLayer(parent->GetLayer());
    }
    return child;
}

Managed::Ref<GameObject> XeloTools::AddChildCopy(GameObject* parent, GameObject* prefab)
{
    Managed::Ref<GameObject> copy = VornaEngine::Object::CloneTyped<GameObject>(prefab);
    if (HierarchyIsLive(copy.Get()) && HierarchyIsLive(parent))
    {
        HierarchyResetUnder(*copy->GetTransform(), *parent->GetTransform());
        // Only the copy's top object takes the parent's layer; objects below it keep those of the
        // prefab.
        copy->SetLayer(parent->GetLayer());
    }
    return copy;
}

int32_t XeloTools::DefaultUILayer()
{
    int32_t layer = VornaEngine::LayerMask::NameToLayer(System::String::New(XeloToolkitTexts::kUILayerName).Get());
    if (layer == -1)
        layer = VornaEngine::LayerMask::NameToLayer(System::String::New(XeloToolkitTexts::kSecondUILayerName).Get());
    // Neither name is known: the built-in UI layer, so the camera masks stay well formed.
    return layer == -1 ? 5 : layer;
}

// Tries in turn a root above the target, a listed root on the layer, and a loose panel on the
// layer; what is still lacking is then built. A layer of -1 equals no object's layer, so both list
// searches pass it by, and it is resolved only when a new root is made.
Managed::Ref<UIPanel> XeloTools::CreateUIHierarchyOn(Transform* trans, bool advanced3D, int32_t layer)
{
    Managed::Ref<Transform> target = HierarchyIsLive(trans) ? trans : nullptr;
    Managed::Ref<UIRoot> root = target ? FindComponentUpward<UIRoot>(target->GetGameObject().Get()) : nullptr;
    if (!root)
    {
        UIRoot::List& roots = UIRoot::GetList();
        for (int32_t i = 0; i < roots.size && !root; ++i)
            if (HierarchyIsLive(roots[i].Get()) && roots[i]->GetGameObject()->GetLayer() == layer)
                root = roots[i];
    }
    if (!root)
    {
        UIPanel::List& panels = UIPanel::GetAllPanels();
        for (int32_t i = 0; i < panels.size; ++i)
        {
            UIPanel* panel = panels[i].Get();
            // Panels on objects with any hide flag set are not reused.
            if (!HierarchyIsLive(panel) || panel->GetGameObject()->GetHideFlags() != 0 || panel->GetGameObject()->GetLayer() != layer)
                continue;
            if (target)
            {
                // This early exit moves the target itself, not its topmost ancestor, and keeps its
                // world position.
                target->SetParent(panel->GetTransform().Get(), true);
                target->SetLocalScale(Vector3::GetOne());
            }
            return panel;
        }
    }
    if (root)
    {
        // A root whose UI camera has the other projection does not fit: a new one is made, and
        // nothing is attached to it.
        Managed::Ref<UICamera> eventCamera = root->GetComponentInChildrenDefault<UICamera>();
        // The projections differ exactly when the two flags are equal: orthographic true with
        // advanced3D true, or both false.
        if (HierarchyIsLive(eventCamera.Get()) && eventCamera->GetCachedCamera()->GetOrthographic() == advanced3D)
        {
            root = nullptr;
            target = nullptr;
        }
    }
    if (!root)
    {
        Managed::Ref<GameObject> object = AddChild(nullptr);
        root = object->AddComponentOfType<UIRoot>();
        if (layer == -1)
            layer = DefaultUILayer();
        // The layer must be a real one by now, because the camera's culling mask is later shifted
        // from the root object's layer.
        object->SetLayer(layer);
        object->SetName(System::String::New(advanced3D ? XeloToolkitTexts::kRoot3DName : XeloToolkitTexts::kRootName).Get());
        root->scalingMode = advanced3D ? UIRoot::DesignSize : UIRoot::ScreenHeight;
    }
    Managed::Ref<GameObject> rootObject = root->GetGameObject();
    Managed::Ref<UIPanel> panel = root->GetComponentInChildrenDefault<UIPanel>();
    // The camera is built along with a missing panel; a root that already has a panel is left with
    // the cameras it has.
    if (!HierarchyIsLive(panel.Get()))
    {
        const int32_t mask = 1 << rootObject->GetLayer();
        bool clearsColour = false;
        // Runs before the new camera is added, so that one is neither counted in the highest depth
        // nor stripped of the layer.
        const float highest = HierarchyTakeLayerFromCameras(mask, clearsColour);
        Managed::Ref<VornaEngine::Camera> camera = AddChildComponent<VornaEngine::Camera>(rootObject.Get());
        camera->GetGameObject()->AddComponentOfType<UICamera>();
        // When no camera clears yet, this one takes 2, which the scan above counts as clearing, so
        // a hierarchy built later will see it; otherwise it takes 3, which is not counted.
        camera->SetClearFlags(clearsColour ? 3 : 2);
        camera->SetBackgroundColor(VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
        camera->SetCullingMask(mask);
        camera->SetDepth(highest + 1.0f);
        if (advanced3D)
        {
            camera->SetNearClipPlane(0.1f);
            camera->SetFarClipPlane(4.0f);
            camera->GetTransform()->SetLocalPosition(Vector3{0.0f, 0.0f, -700.0f});
        }
        else
        {
            camera->SetOrthographic(true);
            camera->SetOrthographicSize(1.0f);
            // The camera sits at the root's origin, in the same plane as the panel, so the near
            // plane has to lie behind it for widgets at z 0 to be drawn.
            camera->SetNearClipPlane(-10.0f);
            camera->SetFarClipPlane(10.0f);
        }
        // A listener is added only when the search finds none, so the scene does not end up with
        // two.
        Managed::Ref<System::Array> listeners = VornaEngine::Object::FindObjectsOfType<VornaEngine::AudioListener>();
        if (!listeners || listeners->GetLength() == 0)
            camera->GetGameObject()->AddComponentOfType<VornaEngine::AudioListener>();
        panel = rootObject->AddComponentOfType<UIPanel>();
    }
    if (!target)
        return panel;
    Managed::Ref<Transform> top = target;
    for (Managed::Ref<Transform> up = top->GetParent(); HierarchyIsLive(up.Get()); up = up->GetParent())
        top = up;
    // If the panel already lies in the target's own tree, moving the top under it would make a
    // cycle, so the top gets a panel of its own. A target that kept the root found above it always
    // ends here, since its topmost ancestor is that root or something over it.
    if (IsDescendant(top.Get(), panel->GetTransform().Get()))
        return top->GetGameObject()->AddComponentOfType<UIPanel>();
    top->SetParent(panel->GetTransform().Get(), false);
    top->SetLocalScale(Vector3::GetOne());
    top->SetLocalPosition(Vector3::GetZero());
    // Relayers everything below the panel, not just the newly attached tree, so that the panel's
    // camera draws it.
    SetChildLayer(panel->GetCachedTransform().Get(), panel->GetGameObject()->GetLayer());
    return panel;
}

Managed::Ref<UISprite> XeloTools::AddSpriteChild(GameObject* gameObject, UIAtlas* atlas, System::String* spriteName, int32_t depth)
{
    // A dead atlas or an unknown sprite name leaves info null, which selects the simple type.
    Managed::Ref<UISpriteInfo> info = HierarchyIsLive(atlas) ? atlas->FindSprite(spriteName) : nullptr;
    Managed::Ref<UISprite> sprite = AddWidgetChild<UISprite>(gameObject, depth);
    sprite->SetSpriteType(info && info->GetHasInsets() ? UISpriteBase::Sliced : UISpriteBase::Simple);
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName(spriteName);
    return sprite;
}

VornaEngine::Component* XeloTools::KeptOverlayWidget(System::String* name)
{
    // The table is made here on first lookup, and KeepOverlayWidget uses it unchecked, so a lookup
    // has to come first.
    if (!s_OverlayWidgets)
        s_OverlayWidgets = Managed::New<System::Collections::Hashtable>();
    auto* kept = static_cast<VornaEngine::Component*>(s_OverlayWidgets->GetItem(name));
    // A destroyed widget is passed over and replaced.
    return HierarchyIsLive(kept) ? kept : nullptr;
}

GameObject* XeloTools::OverlayObject()
{
    if (!HierarchyIsLive(s_OverlayPanel.Get()))
    {
        // Under the first root drawn by an orthographic event camera, else in a new hierarchy.
        UIRoot::List& roots = UIRoot::GetList();
        Managed::Ref<UIRoot> host;
        for (int32_t i = 0; i < roots.size && !host; ++i)
        {
            if (!HierarchyIsLive(roots[i].Get()))
                continue;
            // The child panel inherits the host's layer through AddChild, so the camera tested
            // here is the one that will draw the overlay.
            Managed::Ref<UICamera> eventCamera = UICamera::EventCameraForLayer(roots[i]->GetGameObject()->GetLayer());
            if (eventCamera && eventCamera->GetCachedCamera()->GetOrthographic())
                host = roots[i];
        }
        if (host)
            s_OverlayPanel = AddChildComponent<UIPanel>(host->GetGameObject().Get());
        else
            s_OverlayPanel = CreateUIHierarchyOnLayer(
                false, VornaEngine::LayerMask::NameToLayer(System::String::New(XeloToolkitTexts::kUILayerName).Get()));
        // Stays on top only while other panels keep their depths below 100000.
        s_OverlayPanel->SetDepth(100000);
        s_OverlayObject = s_OverlayPanel->GetGameObject();
        s_OverlayObject->SetName(System::String::New(XeloToolkitTexts::kOverlayPanelName).Get());
    }
    return s_OverlayObject.Get();
}

void XeloTools::KeepOverlayWidget(System::String* name, VornaEngine::Component* widget, OverlayCreatedHandler* onCreate)
{
    if (!HierarchyIsLive(widget))
        return;
    widget->SetName(name);
    // Setting the item also overwrites the entry of a destroyed widget with the same name.
    s_OverlayWidgets->SetItem(name, widget);
    if (onCreate)
    {
        // The handler runs after the widget is stored, so a request for the same name from inside
        // it gets this widget instead of making a second one.
        void* arguments[] = {widget};
        onCreate->Invoke(arguments);
    }
}
