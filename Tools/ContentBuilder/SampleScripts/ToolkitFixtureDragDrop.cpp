/*
 * Builds two invisible drop boxes and a grid of draggable items once, in Start, under a new panel
 * on the shared UI root. The drag root, both boxes and, through box A, the grid all hang under
 * that panel. Start keeps no references: afterwards the objects live in the hierarchy, and the
 * containers and items handle the dragging.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragDrop.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"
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
// A drop container over the area: an undrawn widget with a collider.
Managed::Ref<UIWidget> DragDropBox(VornaEngine::GameObject* parent, const char* name, const VornaEngine::Vector4& area)
{
    Managed::Ref<UIWidget> box = ToolkitFixture::HitArea(parent, name, area);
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
    // The drag root is a child of the same panel as the boxes, so an item carried under it stays
    // within this panel.
    dragRoot->AddComponentOfType<UIDragAndDropRoot>();

    // Box A's widget is kept because it becomes the grid's parent and sets the items' depth;
    // nothing more is added to box B.
    Managed::Ref<UIWidget> boxA = DragDropBox(root.Get(), "Box A", kBoxAArea);
    DragDropBox(root.Get(), "Box B", kBoxBArea);
    Managed::Ref<VornaEngine::GameObject> gridObject = XeloTools::AddChild(boxA->GetGameObject().Get());
    gridObject->SetName(System::String::New("Box A Grid").Get());
    // The grid starts one cell left of the box's centre, so the three items, at 0, 40 and 80
    // within the grid, end up centred at -40, 0 and 40 in the box.
    gridObject->GetTransform()->SetLocalPosition(VornaEngine::Vector3{-kItemCell, 0.0f, 0.0f});
    Managed::Ref<UIGrid> grid = gridObject->AddComponentOfType<UIGrid>();
    grid->cellWidth = kItemCell;
    grid->cellHeight = kItemCell;
    const float half = float(kItemSize) * 0.5f;
    for (int32_t i = 0; i < kItems; ++i)
    {
        // The items are placed at the same step as the grid's cell width, so the spacing here and
        // the grid's own must change together.
        const float x = float(i) * kItemCell;
        const std::string name = "Item " + std::to_string(i + 1);
        // With a half size of 18, the second item (x = 40) covers 22 to 58, which leaves 4 pixels
        // between neighbours.
        Managed::Ref<UIWidget> item = ToolkitFixture::HitArea(gridObject.Get(), name.c_str(), VornaEngine::Vector4{x - half, -half, x + half, half});
        // Above the box, so a press finds the item first.
        item->SetDepth(boxA->GetDepth() + 1);
        item->GetGameObject()->AddComponentOfType<ToolkitFixtureDragItem>();
    }
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureDragDrop, "BmxSamples", "ToolkitFixtureDragDrop", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
