#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragDrop.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragItem.h"
#include "UIToolkit/Interaction/UIDragAndDropContainer.h"
#include "UIToolkit/Interaction/UIDragAndDropRoot.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

namespace BmxSamples
{
namespace
{
// An undrawn, named widget of the size at the local position, with a box collider to hit.
Managed::Ref<UIWidget> DragDropTarget(VornaEngine::GameObject* parent, const std::string& name, int32_t width, int32_t height,
                                      VornaEngine::Vector3 at, int32_t depth)
{
    Managed::Ref<UIWidget> widget = XeloTools::AddWidgetChild<UIWidget>(parent, depth);
    widget->GetGameObject()->SetName(System::String::New(name).Get());
    widget->SetDimensions(width, height);
    widget->GetTransform()->SetLocalPosition(at);
    XeloTools::CreateWidgetCollider(widget->GetGameObject().Get(), false);
    return widget;
}

Managed::Ref<UIWidget> DragDropBox(VornaEngine::GameObject* parent, const char* name, const VornaEngine::Vector4& area)
{
    Managed::Ref<UIWidget> box = DragDropTarget(parent, name, int32_t(area.z - area.x), int32_t(area.w - area.y),
                                                VornaEngine::Vector3{(area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f, 0.0f}, 10);
    box->GetGameObject()->AddComponentOfType<UIDragAndDropContainer>();
    return box;
}
}

void ToolkitFixtureDragDrop::Start()
{
    // The fixture's root and panel on the UI layer (this script starts after the fixture's).
    Managed::Ref<VornaEngine::GameObject> uiRoot = XeloTools::CreateUIHierarchyOnLayer(false, XeloTools::DefaultUILayer())->GetGameObject();
    // A panel of its own, so the fixture's panel keeps its widgets.
    Managed::Ref<UIPanel> panel = XeloTools::AddChildComponent<UIPanel>(uiRoot.Get());
    Managed::Ref<VornaEngine::GameObject> root = panel->GetGameObject();
    root->SetName(System::String::New("Drag and Drop").Get());
    Managed::Ref<VornaEngine::GameObject> dragRoot = XeloTools::AddChild(root.Get());
    dragRoot->SetName(System::String::New("Drag Root").Get());
    dragRoot->AddComponentOfType<UIDragAndDropRoot>();

    Managed::Ref<UIWidget> boxA = DragDropBox(root.Get(), "Box A", kBoxAArea);
    DragDropBox(root.Get(), "Box B", kBoxBArea);
    Managed::Ref<VornaEngine::GameObject> gridObject = XeloTools::AddChild(boxA->GetGameObject().Get());
    gridObject->SetName(System::String::New("Box A Grid").Get());
    gridObject->GetTransform()->SetLocalPosition(VornaEngine::Vector3{-kItemCell, 0.0f, 0.0f});
    Managed::Ref<UIGrid> grid = gridObject->AddComponentOfType<UIGrid>();
    grid->cellWidth = kItemCell;
    grid->cellHeight = kItemCell;
    for (int32_t i = 0; i < kItems; ++i)
    {
        Managed::Ref<UIWidget> item = DragDropTarget(gridObject.Get(), "Item " + std::to_string(i + 1), kItemSize, kItemSize,
                                                     VornaEngine::Vector3{float(i) * kItemCell, 0.0f, 0.0f}, 11);
        item->GetGameObject()->AddComponentOfType<ToolkitFixtureDragItem>();
    }
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureDragDrop, "BmxSamples", "ToolkitFixtureDragDrop", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
