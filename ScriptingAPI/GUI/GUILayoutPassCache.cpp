#include "ScriptingAPI/GUI/GUILayoutPassCache.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ScriptingAPI/GUI/GUILayoutElement.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/RectOffset.h"

namespace VornaEngine
{
namespace guilayoutpasscache
{
// Everything the pass reads of the whole tree besides its groups and requests, and which pass it
// is (a top level's and an area's differ).
struct TreeInputs
{
    GUILayoutPassCache::Pass pass;
    const GUIStyle* none;
    const GUIStyle* space;
    float width;
    float height;
};

// What the pass reads of a group: its fields, its style's padding, fixed sizes and stretching,
// its own margin and how many children it has.
struct GroupInputs
{
    float spacing;
    float sizes[4];
    int32_t stretch[2];
    Rect rect;
    const GUIStyle* style;
    GUILayoutEdges padding;
    float fixedWidth;
    float fixedHeight;
    GUILayoutEdges ownMargin;
    int32_t count;
    uint8_t flags;
    uint8_t styleStretches;
};

// What the pass reads of a request: its sizes, its stretching, its style and that style's margin.
struct ElementInputs
{
    float sizes[4];
    int32_t stretch[2];
    const GUIStyle* style;
    GUILayoutEdges margin;
};

// What the pass leaves in a group; its own margin only where the pass changed it.
struct GroupOutputs
{
    Rect rect;
    float sizes[4];
    int32_t stretch[2];
    float childSizes[4];
    int32_t stretchableCounts[2];
    GUILayoutEdges ownMargin;
    bool ownMarginChanged;
};

// Compared as bytes, so that every field is the same to the bit (a zero of the other sign, a
// not-a-number) and the padding between fields is zero in both. Records of whole words are
// compared a word at a time inline (a library call per request cost more than the comparison).
template<class T>
bool SameBytes(const T& a, const T& b)
{
    if constexpr (sizeof(T) % sizeof(uint64_t) != 0)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
    {
        const auto* x = reinterpret_cast<const unsigned char*>(&a);
        const auto* y = reinterpret_cast<const unsigned char*>(&b);
        uint64_t difference = 0;
        for (size_t at = 0; at < sizeof(T); at += sizeof(uint64_t))
        {
            uint64_t left, right;
            std::memcpy(&left, x + at, sizeof(left));
            std::memcpy(&right, y + at, sizeof(right));
            difference |= left ^ right;
        }
        return difference == 0;
    }
}

// One kept tree: what a pass read in tree order (the children's kinds in one list, the groups'
// and requests' inputs in two), what it left, and whether it asked for the space style (every
// pass over a group with children does, which also stops that style stretching).
struct Kept
{
    const void* owner = nullptr;
    int32_t index = 0;
    TreeInputs tree{};
    std::vector<uint8_t> kinds;
    std::vector<GroupInputs> groups;
    std::vector<ElementInputs> elements;
    std::vector<GroupOutputs> groupOutputs;
    std::vector<Rect> elementRects;
    bool asksSpaceStyle = false;

    void Clear()
    {
        owner = nullptr;
        kinds.clear();
        groups.clear();
        elements.clear();
        groupOutputs.clear();
        elementRects.clear();
        asksSpaceStyle = false;
    }
};

// A few trees: one per top level and area laid out in a frame, for the owners drawing one.
constexpr size_t kKeptTrees = 16;

struct Store
{
    std::array<Kept, kKeptTrees> trees;
    size_t next = 0;
};

// Kept for the whole run, like the layout states.
Store& TheStore()
{
    static auto* s_Store = new Store();
    return *s_Store;
}

enum Kind : uint8_t
{
    kGroupKind = 1,
    kElementKind = 2,
};

// A kept list read in order when comparing: where the next kept record is, and its end.
template<class T>
struct KeptCursor
{
    const T* at = nullptr;
    const T* end = nullptr;
    explicit KeptCursor(const std::vector<T>& kept) : at(kept.data()), end(kept.data() + kept.size()) {}
    bool AtEnd() const { return at == end; }
};

// Reads what the pass reads of a tree of plain groups and requests, in tree order, and either
// compares it with a kept tree (stopping at the first difference) or records it into one. False
// when the tree has anything else (another class, a window, a missing style or entry) or, when
// comparing, on a difference.
template<bool kRecord>
class InputWalk
{
public:
    explicit InputWalk(Kept& kept)
        : m_Kept(kept), m_GroupClass(&GUILayoutGroup::StaticClass()), m_ElementClass(&GUILayoutElement::StaticClass()),
          m_Kinds(kept.kinds), m_Groups(kept.groups), m_Elements(kept.elements)
    {
    }

    bool Tree(GUILayoutGroup& group, float width, float height, GUILayoutPassCache::Pass pass)
    {
        TreeInputs tree;
        std::memset(&tree, 0, sizeof(tree));
        tree.pass = pass;
        tree.none = GUIStyle::s_None.Get();
        tree.space = GUILayoutUtility::s_SpaceStyle.Get();
        tree.width = width;
        tree.height = height;
        // The pass would make a missing none style.
        if (tree.none == nullptr)
            return false;
        if constexpr (kRecord)
            m_Kept.tree = tree;
        else if (!SameBytes(tree, m_Kept.tree))
            return false;
        return Group(group) && (kRecord || (m_Kinds.AtEnd() && m_Groups.AtEnd() && m_Elements.AtEnd()));
    }
    bool AsksSpaceStyle() const { return m_AsksSpaceStyle; }

private:
    // Records what was read, or compares it with the next kept record.
    template<class T>
    __attribute__((always_inline)) bool Take(const T& read, std::vector<T>& kept, KeptCursor<T>& cursor)
    {
        if constexpr (kRecord)
        {
            kept.push_back(read);
            return true;
        }
        return !cursor.AtEnd() && SameBytes(read, *cursor.at++);
    }

    bool Group(GUILayoutGroup& group)
    {
        // The pass writes the own margins of plain groups: another holder would see that.
        GUIStyle* style = group.GetStyle();
        if (&group.GetClass() != m_GroupClass || group.m_IsWindow || style == nullptr || !group.HasMarginOfItsOwn())
            return false;
        GroupInputs read;
        std::memset(&read, 0, sizeof(read));
        read.spacing = group.m_Spacing;
        read.sizes[0] = group.m_MinWidth;
        read.sizes[1] = group.m_MaxWidth;
        read.sizes[2] = group.m_MinHeight;
        read.sizes[3] = group.m_MaxHeight;
        read.stretch[0] = group.m_StretchWidth;
        read.stretch[1] = group.m_StretchHeight;
        read.rect = group.m_Rect;
        read.style = style;
        read.padding = GUILayoutEdges::Of(style->GetPadding());
        const GUIStyle::LayoutFields& fields = GUIStyle::LayoutFieldsOf(style);
        read.fixedWidth = fields.fixedWidth;
        read.fixedHeight = fields.fixedHeight;
        read.ownMargin = GUILayoutEdges::Of(group.GetMargin());
        GUILayoutGroup::Entries& entries = group.GetEntries();
        read.count = entries.GetCount();
        read.flags = uint8_t((group.m_IsVertical ? 1 : 0) | (group.m_ResetCoords ? 2 : 0) | (group.m_WidthGivenByOptions ? 4 : 0) |
                             (group.m_HeightGivenByOptions ? 8 : 0));
        read.styleStretches = uint8_t((fields.stretchWidth ? 1 : 0) | (fields.stretchHeight ? 2 : 0));
        if (!Take(read, m_Kept.groups, m_Groups))
            return false;
        if (read.count > 0)
            m_AsksSpaceStyle = true;
        // Most children are requests: their class is tested first, with the classes in locals.
        const Managed::Class* const elementClass = m_ElementClass;
        const Managed::Class* const groupClass = m_GroupClass;
        for (Managed::Ref<GUILayoutElement>& entry : entries)
        {
            GUILayoutElement* child = entry.Get();
            if (child == nullptr)
                return false;
            const Managed::Class* klass = &child->GetClass();
            if (klass == elementClass)
            {
                if (!Take(uint8_t(kElementKind), m_Kept.kinds, m_Kinds) || !Element(*child))
                    return false;
            }
            else if (klass != groupClass || !Take(uint8_t(kGroupKind), m_Kept.kinds, m_Kinds) ||
                     !Group(*static_cast<GUILayoutGroup*>(child)))
                return false;
        }
        return true;
    }

    // A run of requests of one style reads its margin once: nothing here writes a style. Inline
    // in the walk over a group's children, most of which are requests.
    __attribute__((always_inline)) bool Element(GUILayoutElement& element)
    {
        GUIStyle* style = element.GetStyle();
        if (style == nullptr)
            return false;
        if (style != m_MarginStyle)
        {
            m_Margin = GUILayoutEdges::Of(style->GetMargin());
            m_MarginStyle = style;
        }
        ElementInputs read;
        std::memset(&read, 0, sizeof(read));
        read.sizes[0] = element.m_MinWidth;
        read.sizes[1] = element.m_MaxWidth;
        read.sizes[2] = element.m_MinHeight;
        read.sizes[3] = element.m_MaxHeight;
        read.stretch[0] = element.m_StretchWidth;
        read.stretch[1] = element.m_StretchHeight;
        read.style = style;
        read.margin = m_Margin;
        return Take(read, m_Kept.elements, m_Elements);
    }

    Kept& m_Kept;
    const Managed::Class* m_GroupClass;
    const Managed::Class* m_ElementClass;
    KeptCursor<uint8_t> m_Kinds;
    KeptCursor<GroupInputs> m_Groups;
    KeptCursor<ElementInputs> m_Elements;
    GUIStyle* m_MarginStyle = nullptr;
    GUILayoutEdges m_Margin{};
    bool m_AsksSpaceStyle = false;
};

// What the pass leaves in a tree already walked as inputs, in the same order: recorded after a
// pass, or stored back from a kept tree instead of one.
class OutputWalk
{
public:
    explicit OutputWalk(Kept& kept) : m_Kept(kept), m_GroupClass(&GUILayoutGroup::StaticClass()) {}

    void Record(GUILayoutGroup& group)
    {
        const GroupInputs& before = m_Kept.groups[m_Group++];
        GroupOutputs left;
        std::memset(&left, 0, sizeof(left));
        left.rect = group.m_Rect;
        left.sizes[0] = group.m_MinWidth;
        left.sizes[1] = group.m_MaxWidth;
        left.sizes[2] = group.m_MinHeight;
        left.sizes[3] = group.m_MaxHeight;
        left.stretch[0] = group.m_StretchWidth;
        left.stretch[1] = group.m_StretchHeight;
        left.childSizes[0] = group.m_ChildMinWidth;
        left.childSizes[1] = group.m_ChildMaxWidth;
        left.childSizes[2] = group.m_ChildMinHeight;
        left.childSizes[3] = group.m_ChildMaxHeight;
        left.stretchableCounts[0] = group.m_StretchableCountX;
        left.stretchableCounts[1] = group.m_StretchableCountY;
        left.ownMargin = GUILayoutEdges::Of(group.GetMargin());
        left.ownMarginChanged = !SameBytes(left.ownMargin, before.ownMargin);
        m_Kept.groupOutputs.push_back(left);
        for (Managed::Ref<GUILayoutElement>& entry : group.GetEntries())
        {
            GUILayoutElement& child = *entry.Get();
            if (&child.GetClass() == m_GroupClass)
                Record(static_cast<GUILayoutGroup&>(child));
            else
                m_Kept.elementRects.push_back(child.m_Rect);
        }
    }

    void Store(GUILayoutGroup& group)
    {
        const GroupOutputs& left = m_Kept.groupOutputs[m_Group++];
        group.m_Rect = left.rect;
        group.m_MinWidth = left.sizes[0];
        group.m_MaxWidth = left.sizes[1];
        group.m_MinHeight = left.sizes[2];
        group.m_MaxHeight = left.sizes[3];
        group.m_StretchWidth = left.stretch[0];
        group.m_StretchHeight = left.stretch[1];
        group.m_ChildMinWidth = left.childSizes[0];
        group.m_ChildMaxWidth = left.childSizes[1];
        group.m_ChildMinHeight = left.childSizes[2];
        group.m_ChildMaxHeight = left.childSizes[3];
        group.m_StretchableCountX = left.stretchableCounts[0];
        group.m_StretchableCountY = left.stretchableCounts[1];
        if (left.ownMarginChanged)
        {
            RectOffset& own = *group.GetMargin();
            own.SetLeft(left.ownMargin.left);
            own.SetRight(left.ownMargin.right);
            own.SetTop(left.ownMargin.top);
            own.SetBottom(left.ownMargin.bottom);
        }
        // The next kept rectangle in a local between child groups: the stores into the requests
        // would otherwise read it, the class and the list again for every request.
        const Managed::Class* const groupClass = m_GroupClass;
        const Rect* const rects = m_Kept.elementRects.data();
        size_t next = m_Element;
        for (Managed::Ref<GUILayoutElement>& entry : group.GetEntries())
        {
            GUILayoutElement& child = *entry.Get();
            if (&child.GetClass() == groupClass)
            {
                m_Element = next;
                Store(static_cast<GUILayoutGroup&>(child));
                next = m_Element;
            }
            else
                child.m_Rect = rects[next++];
        }
        m_Element = next;
    }

private:
    Kept& m_Kept;
    const Managed::Class* m_GroupClass;
    size_t m_Group = 0;
    size_t m_Element = 0;
};

// Reads only: a read that raises (an offset whose record is gone) leaves the tree as it was, and
// the pass that follows raises where it would have.
template<bool kRecord>
bool Walked(Kept& kept, GUILayoutGroup& group, float width, float height, GUILayoutPassCache::Pass pass)
{
    try
    {
        InputWalk<kRecord> walk(kept);
        if (!walk.Tree(group, width, height, pass))
            return false;
        if constexpr (kRecord)
            kept.asksSpaceStyle = walk.AsksSpaceStyle();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

Kept* Find(const void* owner, int32_t index)
{
    for (Kept& kept : TheStore().trees)
        if (kept.owner == owner && kept.index == index)
            return &kept;
    return nullptr;
}

Kept& Replaceable()
{
    Store& store = TheStore();
    Kept& kept = store.trees[store.next];
    store.next = (store.next + 1) % kKeptTrees;
    return kept;
}
}

void GUILayoutPassCache::LayOutKept(const void* owner, int32_t index, GUILayoutGroup& group, float width, float height, Pass pass)
{
    using namespace guilayoutpasscache;
    Kept* found = Find(owner, index);
    if (found != nullptr && Walked<false>(*found, group, width, height, pass))
    {
        if (found->asksSpaceStyle)
            GUILayoutUtility::GetSpaceStyle();
        OutputWalk(*found).Store(group);
        return;
    }
    Kept& kept = found != nullptr ? *found : Replaceable();
    kept.Clear();
    const bool keep = Walked<true>(kept, group, width, height, pass);
    pass(group, width, height);
    if (!keep)
        return;
    OutputWalk(kept).Record(group);
    kept.owner = owner;
    kept.index = index;
}

void GUILayoutPassCache::Forget()
{
    for (guilayoutpasscache::Kept& kept : guilayoutpasscache::TheStore().trees)
        kept.Clear();
}
}
