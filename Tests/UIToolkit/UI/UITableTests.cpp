// Tables: cells in one row or in rows of a column count, both row orders with their cell pivots,
// narrower cells aligned in their column, column boxes that contain the origin, margins, the table
// pivot shifting positions or spring targets, the sort modes, inactive children, repositioning on
// request for one late update, the arranged callback, the table step of the size tweens, and the
// constraint to the panel with its scroll view measuring the content again.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenWidth.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace UITableTests
{
VORNA_DECLARE_ASSEMBLY(UITableTestAssembly)
VORNA_ASSEMBLY(UITableTestAssembly, "UITableTests.dll")

class ArrangeCounter : public System::Object
{
    VORNA_CLASS(ArrangeCounter, System::Object)
public:
    static inline int32_t s_Count = 0;
    static void Arranged() { ++s_Count; }
};
}

VORNA_CLASS_BEGIN(UITableTests::ArrangeCounter, "UITableTests", "ArrangeCounter", UITableTests::UITableTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Arranged);
VORNA_CLASS_END

namespace
{
class UITableTest : public UIToolkitScene
{
protected:
    Ref<UITable> MakeTable()
    {
        Ref<GameObject> object = MakeObject("table", ScenePanel().GetGameObject().Get());
        return object->AddComponentOfType<UITable>();
    }
    // A child of the table with a centred widget of that size.
    Ref<UIWidget> Cell(UITable& table, const char* name, int32_t width, int32_t height)
    {
        return MakeWidget(name, width, height, table.GetGameObject().Get());
    }
    static Vector3 At(UIWidget& cell) { return cell.GetTransform()->GetLocalPosition(); }
};
}

TEST_F(UITableTest, WithoutAColumnCountTheCellsFormOneRowSpacedByTheirWidthsAndMargins)
{
    Ref<UITable> table = MakeTable();
    table->cellMargin = Vector2{2.0f, 3.0f};
    Ref<UIWidget> a = Cell(*table, "a", 20, 10), b = Cell(*table, "b", 40, 10), c = Cell(*table, "c", 10, 6);
    table->Arrange();
    // Left edges at the running column widths plus the margin; the row's top edge below its margin.
    EXPECT_EQ(12.0f, At(*a).x);
    EXPECT_EQ(46.0f, At(*b).x);
    EXPECT_EQ(75.0f, At(*c).x);
    EXPECT_EQ(-8.0f, At(*a).y);
    EXPECT_EQ(-6.0f, At(*c).y);
}

TEST_F(UITableTest, ColumnCountsRowOrdersAndCellPivotsPlaceEveryCell)
{
    struct Case
    {
        int32_t growDirection;
        UIWidgetPivot cellPivot;
        // The five cells' centres (20 × 10 each, except the first, 40 × 20).
        float x[5], y[5];
    };
    const Case cases[] = {
        // Five cells in two columns make three rows; the first row is as tall as its tallest cell.
        {UITable::Downward, UIWidgetPivot::TopLeft, {20, 50, 10, 50, 10}, {-10, -5, -25, -25, -35}},
        // A bottom pivot puts the short cell on the row's bottom edge, a right one on its column's.
        {UITable::Downward, UIWidgetPivot::BottomRight, {20, 50, 30, 50, 30}, {-10, -15, -25, -25, -35}},
        {UITable::Upward, UIWidgetPivot::BottomLeft, {20, 50, 10, 50, 10}, {10, 5, 25, 25, 35}},
        {UITable::Upward, UIWidgetPivot::Center, {20, 50, 20, 50, 20}, {10, 10, 25, 25, 35}},
    };
    for (const Case& c : cases)
    {
        Ref<UITable> table = MakeTable();
        table->columnCount = 2;
        table->growDirection = c.growDirection;
        table->cellPivot = c.cellPivot;
        std::vector<Ref<UIWidget>> cells;
        for (int32_t i = 0; i < 5; ++i)
            cells.push_back(i == 0 ? Cell(*table, "big", 40, 20) : Cell(*table, "cell", 20, 10));
        table->Arrange();
        for (int32_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(c.x[i], At(*cells[size_t(i)]).x) << int32_t(c.cellPivot) << " cell " << i;
            EXPECT_EQ(c.y[i], At(*cells[size_t(i)]).y) << int32_t(c.cellPivot) << " cell " << i;
        }
        table->GetGameObject()->SetActive(false);
    }
}

TEST_F(UITableTest, ColumnBoxesContainTheOriginSoContentRightOfItWidensTheColumn)
{
    Ref<UITable> table = MakeTable();
    Ref<GameObject> offset = MakeObject("offset", table->GetGameObject().Get());
    Ref<UIWidget> inner = MakeWidget("inner", 20, 10, offset.Get(), Vector3{30.0f, 0.0f, 0.0f});
    Ref<UIWidget> next = Cell(*table, "next", 20, 10);
    table->Arrange();
    // The first cell spans 20 to 40 from its origin; its column is 40 wide.
    EXPECT_EQ(-20.0f, offset->GetTransform()->GetLocalPosition().x);
    EXPECT_EQ(50.0f, At(*next).x);
}

TEST_F(UITableTest, ACentredTablePivotShiftsTheContentAndASpringsTargetInsteadOfItsPosition)
{
    Ref<UITable> table = MakeTable();
    table->tablePivot = UIWidgetPivot::Center;
    Ref<UIWidget> a = Cell(*table, "a", 20, 10), b = Cell(*table, "b", 20, 10);
    Ref<SpringPosition> spring = b->GetGameObject()->AddComponentOfType<SpringPosition>();
    spring->target = Vector3{100.0f, 100.0f, 0.0f};
    table->Arrange();
    // The content spans 0 to 40 and -10 to 0: everything moves 20 left and 5 up.
    EXPECT_EQ(-10.0f, At(*a).x);
    EXPECT_EQ(0.0f, At(*a).y);
    EXPECT_EQ(30.0f, At(*b).x);
    EXPECT_EQ(80.0f, spring->target.x);
    EXPECT_EQ(105.0f, spring->target.y);
}

TEST_F(UITableTest, ChildrenAreSortedByModeAndInactiveOnesTakeCellsOnlyWhenAsked)
{
    Ref<UITable> table = MakeTable();
    Ref<UIWidget> b = Cell(*table, "b", 20, 10), c = Cell(*table, "c", 20, 10), a = Cell(*table, "a", 20, 10);
    b->GetTransform()->SetLocalPosition(Vector3{5.0f, 30.0f, 0.0f});
    c->GetTransform()->SetLocalPosition(Vector3{-5.0f, 10.0f, 0.0f});
    a->GetTransform()->SetLocalPosition(Vector3{0.0f, 20.0f, 0.0f});
    auto order = [&]() {
        Ref<UITable::TransformList> list = table->ChildrenToArrange();
        std::string names;
        for (int32_t i = 0; i < list->size; ++i)
            names += (*list)[i]->GetName()->ToUTF8().c_str();
        return names;
    };
    const std::pair<int32_t, const char*> cases[] = {{UITable::Unsorted, "bca"}, {UITable::ByName, "abc"}, {UITable::ByX, "cab"},
                                                     {UITable::ByY, "bac"}, {UITable::ByComparer, "abc"}};
    for (const auto& [mode, expected] : cases)
    {
        table->sortMode = mode;
        EXPECT_EQ(std::string(expected), order()) << mode;
    }
    table->sortMode = UITable::Unsorted;
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(std::string("ba"), order());
    table->Arrange();
    EXPECT_EQ(30.0f, At(*a).x);
    table->skipInactive = false;
    EXPECT_EQ(std::string("bca"), order());
    table->Arrange();
    EXPECT_EQ(50.0f, At(*a).x);
}

TEST_F(UITableTest, ARequestedRepositionArrangesAtTheNextLateUpdateAndTheTableSwitchesItselfOff)
{
    Ref<UITable> table = MakeTable();
    UITableTests::ArrangeCounter::s_Count = 0;
    table->afterArrange = Managed::Cast<UITable::ArrangedHandler>(
        System::MulticastDelegate::Create(UITable::ArrangedHandler::StaticClass(), nullptr,
                                          *UITableTests::ArrangeCounter::StaticClass().FindMethod("Arranged"))
            .Get());
    Ref<UIWidget> a = Cell(*table, "a", 20, 10);
    table->Start();
    EXPECT_FALSE(table->GetEnabled());
    EXPECT_EQ(1, UITableTests::ArrangeCounter::s_Count);
    EXPECT_EQ(10.0f, At(*a).x);

    a->GetTransform()->SetLocalPosition(Vector3{});
    table->RequestReposition(false);
    EXPECT_FALSE(table->GetEnabled());
    table->RequestReposition(true);
    EXPECT_TRUE(table->GetEnabled());
    EXPECT_TRUE(table->repositionPending);
    table->LateUpdate();
    EXPECT_FALSE(table->GetEnabled());
    EXPECT_FALSE(table->repositionPending);
    EXPECT_EQ(10.0f, At(*a).x);
    EXPECT_EQ(2, UITableTests::ArrangeCounter::s_Count);
    // Enabled without a request, the late update only switches it off.
    table->SetEnabled(true);
    table->LateUpdate();
    EXPECT_EQ(2, UITableTests::ArrangeCounter::s_Count);
}

TEST_F(UITableTest, SizeTweensUnderATableHaveItRepositionAndWithoutOneDropTheRequest)
{
    Ref<UITable> table = MakeTable();
    table->SetEnabled(false);
    Ref<UIWidget> cell = Cell(*table, "cell", 20, 10);
    Ref<TweenWidth> width = cell->GetGameObject()->AddComponentOfType<TweenWidth>();
    width->from = 20;
    width->to = 60;
    width->repositionTable = true;
    width->OnUpdate(0.5f, false);
    EXPECT_EQ(40, cell->width);
    EXPECT_EQ(table.Get(), width->table.Get());
    EXPECT_TRUE(table->GetEnabled());
    EXPECT_TRUE(table->repositionPending);

    Ref<GameObject> loose = MakeObject("loose");
    Ref<TweenScale> scale = loose->AddComponentOfType<TweenScale>();
    scale->repositionTable = true;
    scale->OnUpdate(0.5f, false);
    EXPECT_FALSE(scale->repositionTable);
    EXPECT_FALSE(scale->table);
}

TEST(UIGridOrderTest, NamesFollowTheCultureXAscendsYDescendsAndANaNSortsFirst)
{
    Ref<GameObject> a = Managed::New<GameObject>(), b = Managed::New<GameObject>();
    a->ConstructUnnamed();
    b->ConstructUnnamed();
    a->SetName(System::String::New("apple").Get());
    b->SetName(System::String::New("Banana").Get());
    VornaEngine::Transform* ta = a->GetTransform().Get();
    VornaEngine::Transform* tb = b->GetTransform().Get();
    EXPECT_LT(UIGrid::SortByName(ta, tb), 0);
    ta->SetLocalPosition(Vector3{1.0f, 1.0f, 0.0f});
    tb->SetLocalPosition(Vector3{2.0f, 2.0f, 0.0f});
    EXPECT_LT(UIGrid::SortHorizontal(ta, tb), 0);
    EXPECT_GT(UIGrid::SortVertical(ta, tb), 0);
    ta->SetLocalPosition(Vector3{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
    EXPECT_LT(UIGrid::SortHorizontal(ta, tb), 0);
    EXPECT_GT(UIGrid::SortHorizontal(tb, ta), 0);
    VornaEngine::Object::DestroyImmediateDefault(a.Get());
    VornaEngine::Object::DestroyImmediateDefault(b.Get());
}

TEST_F(UITableTest, AConstrainedTableIsMovedInsideItsPanelsClipAreaAtOnce)
{
    Ref<UIPanel> panel = AddPanel(MakeObject("clipped").Get());
    panel->SetClipping(UIPanel::CullOnly);
    panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 100.0f, 100.0f});
    Ref<UITable> table = MakeObject("table", panel->GetGameObject().Get())->AddComponentOfType<UITable>();
    table->GetTransform()->SetLocalPosition(Vector3{40.0f, 0.0f, 0.0f});
    table->constrainToPanel = true;
    Cell(*table, "a", 20, 10);
    Cell(*table, "b", 20, 10);
    Ref<UIScrollView> view = panel->GetGameObject()->AddComponentOfType<UIScrollView>();
    view->Awake();
    // Measured before the arrangement, while both cells sit at the table's origin.
    EXPECT_EQ(20.0f, view->GetBounds().GetSize().x);
    table->Start();
    EXPECT_EQ(panel.Get(), table->parentPanel.Get());
    // The cells span 40 to 80 across a clip area reaching 50: the table moves 30 back.
    EXPECT_EQ(10.0f, table->GetTransform()->GetLocalPosition().x);
    EXPECT_EQ(0.0f, table->GetTransform()->GetLocalPosition().y);
    // The panel's scroll view measured its content again: 10 to 50.
    EXPECT_EQ(40.0f, view->GetBounds().GetSize().x);
    EXPECT_EQ(30.0f, view->GetBounds().GetCenter().x);
}
