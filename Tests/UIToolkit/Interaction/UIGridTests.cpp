// The grid's layouts: rows and columns with wrapping, pivot shifts of every child, cell
// snapping with halves to even, inactive children, sorting, the child list's lookups, and the
// instant first layout followed by springs, whose targets take the pivot shift.
#include <gtest/gtest.h>

#include <vector>

#include "ScriptingAPI/Math/Vector3.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Tween/SpringPosition.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Transform;
using VornaEngine::Vector3;

namespace
{
// Builds a grid under the scene's panel, runs a layout and compares the children's local positions
// or their springs' targets. Layouts are started through Start, Reposition, RemoveChild or Update,
// and nothing moves while MakeGrid is setting up. m_Children keeps the order of creation, whatever
// order the grid sorts into, so an index in an expectation names a child and not a cell. Each
// MakeGrid call replaces that list, so children of an earlier grid can no longer be reached
// through it.
class UIGridTest : public UIToolkitScene
{
protected:
    // Makes one child for each start position. When names are given there must be at least as many
    // of them as positions; without them every child is called "cell".
    Ref<UIGrid> MakeGrid(const std::vector<Vector3>& start, const char* const* names = nullptr)
    {
        Ref<GameObject> object = MakeObject("grid", ScenePanel().GetGameObject().Get());
        Ref<UIGrid> grid = object->AddComponentOfType<UIGrid>();
        m_Children.clear();
        for (size_t i = 0; i < start.size(); ++i)
        {
            Ref<GameObject> child = MakeObject(names != nullptr ? names[i] : "cell", object.Get());
            child->GetTransform()->SetLocalPosition(start[i]);
            m_Children.push_back(child->GetTransform());
        }
        return grid;
    }
    std::vector<Ref<Transform>> m_Children;
};
}

TEST_F(UIGridTest, TheLayoutsPlaceTheCellsFromThePivot)
{
    struct Case
    {
        const char* name;
        int32_t arrangement;
        // With 0 the line never wraps, so five children in the vertical case form one column down
        // to -200.
        int32_t maxPerLine;
        // Pivot 0 leaves the first cell at the origin. Pivot 4 moves everything by half the
        // extent: two columns and three rows span 100 by 100, so cell (0, 0) goes to (-50, 50).
        // Pivot 2 moves by the full width: four active cells end at x 300, so the first lands on
        // -300.
        int32_t pivot;
        bool hideInactive;
        std::vector<Vector3> start;
        std::vector<Vector3> expected;
    };
    // The starting z of 3 has to survive, since a layout changes only x and y.
    const std::vector<Vector3> five(5, Vector3{7.0f, 7.0f, 3.0f});
    const Case cases[] = {
        {"rows of two", UIGrid::Horizontal, 2, 0, false, five,
         {{0, 0, 3}, {100, 0, 3}, {0, -50, 3}, {100, -50, 3}, {0, -100, 3}}},
        {"rows of two from the centre", UIGrid::Horizontal, 2, 4, false, five,
         {{-50, 50, 3}, {50, 50, 3}, {-50, 0, 3}, {50, 0, 3}, {-50, -50, 3}}},
        {"one column", UIGrid::Vertical, 0, 0, false, five,
         {{0, 0, 3}, {0, -50, 3}, {0, -100, 3}, {0, -150, 3}, {0, -200, 3}}},
        {"snapped to the cells, halves to even", UIGrid::CellSnap, 0, 0, false,
         {{149, -51, 0}, {150, 50, 0}, {250, 0, 0}, {-50, 24, 0}, {0, 0, 0}},
         {{100, -100, 0}, {200, 0, 0}, {200, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // The third child is inactive: it takes no cell but the pivot step still moves it.
        {"inactive children left out", UIGrid::Horizontal, 0, 2, true, five,
         {{-300, 0, 3}, {-200, 0, 3}, {7 - 300, 7, 3}, {-100, 0, 3}, {0, 0, 3}}},
    };
    for (const Case& c : cases)
    {
        Ref<UIGrid> grid = MakeGrid(c.start);
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->pivot = c.pivot;
        grid->hideInactive = c.hideInactive;
        grid->cellWidth = 100.0f;
        // Snapping rounds position over cell size. With cells of 100, x 149 gives 1.49 and goes to
        // 100, while 150 gives 1.5 and 250 gives 2.5, both of which go to 2 and so to 200. Two
        // children may therefore share a cell.
        grid->cellHeight = c.arrangement == UIGrid::CellSnap ? 100.0f : 50.0f;
        grid->sorting = c.arrangement == UIGrid::CellSnap ? UIGrid::SortsVertically : UIGrid::None;
        // Has to happen before Start, which lays the children out.
        if (c.hideInactive)
            m_Children[2]->GetGameObject()->SetActive(false);
        grid->Start();
        // The grid switches itself off once the layout is done.
        EXPECT_FALSE(grid->GetEnabled()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const Vector3 p = m_Children[i]->GetLocalPosition();
            EXPECT_EQ(p.x, c.expected[i].x) << c.name << " child " << i;
            EXPECT_EQ(p.y, c.expected[i].y) << c.name << " child " << i;
            EXPECT_EQ(p.z, c.expected[i].z) << c.name << " child " << i;
        }
        grid->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIGridTest, SortingOrdersTheChildListAndLookupsUseIt)
{
    const char* const names[] = {"b", "a", "c"};
    Ref<UIGrid> grid = MakeGrid(std::vector<Vector3>(3, Vector3{}), names);
    // The old flag is turned into a sorting mode by Reposition. Alphabetical order is a, b, c,
    // which are children 1, 0 and 2 by creation.
    grid->sorted = true;
    grid->cellWidth = 10.0f;
    grid->Reposition();
    EXPECT_EQ(grid->sorting, UIGrid::Alphabetic) << "the old switch converts";
    EXPECT_EQ(m_Children[1]->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(m_Children[0]->GetLocalPosition().x, 10.0f);
    EXPECT_EQ(m_Children[2]->GetLocalPosition().x, 20.0f);
    EXPECT_EQ(grid->GetIndex(m_Children[2].Get()), 2);
    EXPECT_EQ(grid->GetChild(0).Get(), m_Children[1].Get());
    // An index past the end gives null, and a transform that is not a child gives -1.
    EXPECT_EQ(grid->GetChild(3).Get(), nullptr);
    EXPECT_EQ(grid->GetIndex(grid->GetTransform().Get()), -1);

    grid->sorting = UIGrid::SortsHorizontally;
    // The children stand at 0, 10 and 20 from the last layout. Moving c to -5 puts it first at the
    // next lookup, with no new layout in between.
    m_Children[2]->SetLocalPosition(Vector3{-5.0f, 0.0f, 0.0f});
    EXPECT_EQ(grid->GetChild(0).Get(), m_Children[2].Get());
    EXPECT_TRUE(grid->RemoveChild(m_Children[1].Get()));
    EXPECT_FALSE(grid->RemoveChild(grid->GetTransform().Get()));
    // No layout was asked for, so c's move from -5 to 0 shows that RemoveChild runs one itself.
    EXPECT_EQ(m_Children[2]->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(m_Children[0]->GetLocalPosition().x, 10.0f);
}

// The list is filled at once, so its backing array must come out as long as one grown by adding
// each child in turn.
TEST_F(UIGridTest, TheChildListHasTheCapacityOfOneFilledChildByChild)
{
    for (size_t count : {0u, 1u, 4u, 5u, 9u, 17u})
    {
        Ref<UIGrid> grid = MakeGrid(std::vector<Vector3>(count, Vector3{}));
        // The expected capacity comes from a list really filled by Add, so the test needs no
        // growth steps of its own.
        Ref<UIGrid::ChildList> added = Managed::New<UIGrid::ChildList>();
        for (const Ref<Transform>& child : m_Children)
            added->Add(child);
        Ref<UIGrid::ChildList> list = grid->GetChildList();
        EXPECT_EQ(list->GetCount(), int32_t(count));
        EXPECT_EQ(list->GetCapacity(), added->GetCapacity()) << count;
    }
}

TEST_F(UIGridTest, TheFirstLayoutIsInstantAndLaterOnesSpring)
{
    Ref<UIGrid> grid = MakeGrid(std::vector<Vector3>(3, Vector3{55.0f, 0.0f, 0.0f}));
    grid->cellWidth = 100.0f;
    grid->animateSmoothly = true;
    grid->Start();
    // The start at x 55 is not any child's cell, so every child had to move, and did so without a
    // spring although smooth movement is on.
    EXPECT_EQ(m_Children[2]->GetLocalPosition().x, 200.0f);
    EXPECT_FALSE(m_Children[2]->GetComponent<SpringPosition>());

    grid->cellWidth = 50.0f;
    // Start left the grid disabled. The request enables it again, and the following Update does
    // the layout and disables it once more.
    grid->SetRepositionNow(true);
    EXPECT_TRUE(grid->GetEnabled());
    grid->Update();
    EXPECT_FALSE(grid->GetEnabled());
    EXPECT_FALSE(m_Children[0]->GetComponent<SpringPosition>()) << "already in its cell";
    Ref<SpringPosition> spring = m_Children[2]->GetComponent<SpringPosition>();
    ASSERT_TRUE(spring);
    // The third cell is now at 2 * 50 = 100.
    EXPECT_EQ(spring->target.x, 100.0f);
    EXPECT_EQ(spring->strength, 15.0f);
    EXPECT_TRUE(spring->ignoreTimeScale);
    // Only the target is set here; the spring has not been updated, so the child is still in its
    // old place.
    EXPECT_EQ(m_Children[2]->GetLocalPosition().x, 200.0f);
}

// From the centre, springs take the pivot shift in their targets: a child sent to its new cell
// springs to the shifted cell, and a child already standing in its unshifted cell while it holds
// a spring stays there and has the spring's target shifted instead.
TEST_F(UIGridTest, FromTheCentreTheSpringsTargetsTakeThePivotShift)
{
    Ref<UIGrid> grid = MakeGrid(std::vector<Vector3>(3, Vector3{}));
    grid->cellWidth = 100.0f;
    grid->pivot = 4;
    grid->animateSmoothly = true;
    grid->Start();
    // Three cells of 100 span 200, so the shift is -100.
    EXPECT_EQ(m_Children[0]->GetLocalPosition().x, -100.0f);
    EXPECT_EQ(m_Children[2]->GetLocalPosition().x, 100.0f);

    grid->cellWidth = 50.0f;
    grid->Update();
    Ref<SpringPosition> first = m_Children[0]->GetComponent<SpringPosition>();
    Ref<SpringPosition> second = m_Children[1]->GetComponent<SpringPosition>();
    ASSERT_TRUE(first && second);
    // Cells are now at 0, 50 and 100, with a shift of -50. The first child's target is 0 - 50 =
    // -50 and the second's 50 - 50 = 0. The third already stands at 100, its unshifted cell, so it
    // gets no spring and is moved straight to 50.
    EXPECT_EQ(first->target.x, -50.0f);
    EXPECT_EQ(second->target.x, 0.0f);
    EXPECT_FALSE(m_Children[2]->GetComponent<SpringPosition>()) << "already in its unshifted cell";
    EXPECT_EQ(m_Children[2]->GetLocalPosition().x, 50.0f);

    // Puts the second child exactly on its unshifted cell while it still holds the spring aimed at
    // 0. The layout sets no new target, and the shift then takes 50 from the old one, giving -50.
    m_Children[1]->SetLocalPosition(Vector3{50.0f, 0.0f, 0.0f});
    grid->Update();
    EXPECT_EQ(m_Children[1]->GetLocalPosition().x, 50.0f);
    EXPECT_EQ(second->target.x, -50.0f);
    EXPECT_EQ(m_Children[0]->GetLocalPosition().x, -100.0f) << "springing, not placed";
}
