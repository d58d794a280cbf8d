/*
 * Sizes and places the children of a layout group, and recycles groups and elements between layout
 * events. Both axes run through the same two routines, ComputeGroup and PlaceGroup, which reach
 * the right fields through the member pointers of a GUILayoutAxis. On each axis the compute pass
 * must come first: it goes down to the children, adds up their ranges and leaves the totals on the
 * group, and the place pass reads those totals to share out the actual length. Recycling rests on
 * exact reference counts: only objects nobody else holds are reset and stored as spares, and
 * MakePlain hands such groups out again.
 */
#include "ScriptingAPI/GUI/GUILayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/RectOffset.h"

namespace VornaEngine
{
// One axis of the layout: which fields size, place and stretch along it. The stacking axis of a
// group is its orientation's; across the other axis every child gets the group's full size.
struct GUILayoutAxis
{
    bool horizontal;
    float GUILayoutElement::*minSize;
    float GUILayoutElement::*maxSize;
    int32_t GUILayoutElement::*stretch;
    float Rect::*position;
    float Rect::*size;
    // The children's combined range without the group's outer edges. ComputeGroup writes it and
    // PlaceGroup reads it, so it has to survive on the group between the two passes.
    float GUILayoutGroup::*childMin;
    float GUILayoutGroup::*childMax;
    int32_t GUILayoutGroup::*stretchableCount;
    // Widths consult the height options and heights the width options.
    bool GUILayoutGroup::*crossGivenByOptions;

    // An offset's two edges on this axis, read alone: a pass over one axis needs no others.
    struct Edges
    {
        int32_t nearEdge;
        int32_t farEdge;
    };
    Edges EdgesOf(RectOffset* offset) const
    {
        if (offset == nullptr)
            Managed::ThrowNullReference();
        if (horizontal)
            return Edges{offset->GetLeft(), offset->GetRight()};
        return Edges{offset->GetTop(), offset->GetBottom()};
    }
    static int32_t Near(const Edges& e) { return e.nearEdge; }
    static int32_t Far(const Edges& e) { return e.farEdge; }
    // True when this axis is the one the children follow each other on: a vertical group stacks on
    // the vertical axis (true != false) and not on the horizontal one (true != true).
    bool Stacks(const GUILayoutGroup& group) const { return group.m_IsVertical != horizontal; }
    void Compute(GUILayoutElement& element) const { horizontal ? element.ComputeWidths() : element.ComputeHeights(); }
    void Place(GUILayoutElement& element, float at, float length) const
    {
        horizontal ? element.PlaceHorizontally(at, length) : element.PlaceVertically(at, length);
    }
    bool StyleStretches(GUIStyle& style) const
    {
        const GUIStyle::LayoutFields& fields = GUIStyle::LayoutFieldsOf(&style);
        return horizontal ? fields.stretchWidth : fields.stretchHeight;
    }
    float StyleFixedSize(GUIStyle& style) const
    {
        const GUIStyle::LayoutFields& fields = GUIStyle::LayoutFieldsOf(&style);
        return horizontal ? fields.fixedWidth : fields.fixedHeight;
    }
    // Writes only this axis's two edges, so the width pass leaves the top and bottom margins to
    // the height pass.
    void SetOwnMargin(RectOffset& margin, int32_t nearValue, int32_t farValue) const
    {
        if (horizontal)
        {
            margin.SetLeft(nearValue);
            margin.SetRight(farValue);
        }
        else
        {
            margin.SetTop(nearValue);
            margin.SetBottom(farValue);
        }
    }

    // Inline into each axis's entry point, where the axis is a constant: its field offsets and
    // direction fold away instead of being read for every child.
    __attribute__((always_inline)) void ComputeGroup(GUILayoutGroup& group) const;
    __attribute__((always_inline)) void PlaceGroup(GUILayoutGroup& group, float at, float length) const;
};

namespace guilayoutaxes
{
constexpr GUILayoutAxis kHorizontal{true,
                                &GUILayoutElement::m_MinWidth,
                                &GUILayoutElement::m_MaxWidth,
                                &GUILayoutElement::m_StretchWidth,
                                &Rect::x,
                                &Rect::width,
                                &GUILayoutGroup::m_ChildMinWidth,
                                &GUILayoutGroup::m_ChildMaxWidth,
                                &GUILayoutGroup::m_StretchableCountX,
                                &GUILayoutGroup::m_HeightGivenByOptions};
constexpr GUILayoutAxis kVertical{false,
                              &GUILayoutElement::m_MinHeight,
                              &GUILayoutElement::m_MaxHeight,
                              &GUILayoutElement::m_StretchHeight,
                              &Rect::y,
                              &Rect::height,
                              &GUILayoutGroup::m_ChildMinHeight,
                              &GUILayoutGroup::m_ChildMaxHeight,
                              &GUILayoutGroup::m_StretchableCountY,
                              &GUILayoutGroup::m_WidthGivenByOptions};

// The space style is fetched once per group pass (each fetch also resets its stretching).
struct SpaceTest
{
    GUIStyle* space = GUILayoutUtility::GetSpaceStyle();
    // A space is told by the identity of its style object; another style with equal values would
    // not count as one.
    bool operator()(const GUILayoutElement& element) const { return element.GetStyle() == space; }
};

// Below the minimum gives the minimum, otherwise above the maximum the maximum.
float ClampSize(float size, float minSize, float maxSize)
{
    // Testing the minimum first keeps the result defined when the range is reversed, which
    // std::clamp does not allow: for 10 to 8, a size of 5 gives 10 and a size of 12 gives 8.
    if (size < minSize)
        return minSize;
    return size > maxSize ? maxSize : size;
}

// One group pass over its children on one axis. A plain request (exactly the element class, whose
// margin is its style's) sizes nothing and is placed by storing its rectangle, done here without
// the virtual calls; and a run of plain requests with one style reads that style's margin once:
// their own passes change no style, so nothing between the reads can. Any other child's passes may
// run code that does, and what was read is forgotten after them.
class ChildPasses
{
public:
    explicit ChildPasses(const GUILayoutAxis& axis) : m_Axis(axis), m_PlainClass(&GUILayoutElement::StaticClass()) {}

    void Compute(GUILayoutElement& child)
    {
        if (IsPlain(child))
            return;
        m_Axis.Compute(child);
        // Forgets the remembered margin, so the next MarginOf reads it again.
        m_Style = nullptr;
    }
    void Place(GUILayoutElement& child, float at, float length)
    {
        if (IsPlain(child))
        {
            child.m_Rect.*m_Axis.position = at;
            child.m_Rect.*m_Axis.size = length;
            return;
        }
        m_Axis.Place(child, at, length);
        m_Style = nullptr;
    }
    // Inline where the children are walked: the run's repeats cost a class and a style compare.
    __attribute__((always_inline)) GUILayoutAxis::Edges MarginOf(GUILayoutElement& child)
    {
        // A null m_Style means nothing is remembered, so an element without a style must not match
        // it.
        if (IsPlain(child) && child.GetStyle() == m_Style && m_Style != nullptr)
            return m_Edges;
        return ReadMargin(child);
    }

private:
    bool IsPlain(const GUILayoutElement& child) const { return &child.GetClass() == m_PlainClass; }
    __attribute__((noinline)) GUILayoutAxis::Edges ReadMargin(GUILayoutElement& child)
    {
        // GetMargin is virtual, so a child of another class can answer with a margin that is not
        // its style's. That is why only a plain child's edges are remembered below.
        const GUILayoutAxis::Edges edges = m_Axis.EdgesOf(child.GetMargin());
        if (IsPlain(child))
        {
            m_Edges = edges;
            m_Style = child.GetStyle();
        }
        return edges;
    }

    const GUILayoutAxis& m_Axis;
    const Managed::Class* m_PlainClass;
    GUIStyle* m_Style = nullptr;
    GUILayoutAxis::Edges m_Edges{};
};
}

inline void GUILayoutAxis::ComputeGroup(GUILayoutGroup& group) const
{
    GUILayoutGroup::Entries& entries = group.GetEntries();
    GUIStyle& style = *group.m_Style;
    const Edges padding = EdgesOf(style.GetPadding());
    // An empty group is exactly as large as its padding: edges of 3 and 5 give 8 for both minimum
    // and maximum. This replaces sizes set by options and skips the style's fixed size, and the
    // stretch weight stays as it was.
    if (entries.GetCount() == 0)
    {
        group.*minSize = group.*maxSize = float(Near(padding) + Far(padding));
        return;
    }
    // References into the group, so the sums built below are what PlaceGroup later reads.
    float& childMinValue = group.*childMin;
    float& childMaxValue = group.*childMax;
    int32_t& count = group.*stretchableCount;
    childMinValue = childMaxValue = 0.0f;
    count = 0;
    int32_t nearMargin = 0;
    int32_t farMargin = 0;
    const guilayoutaxes::SpaceTest IsSpace;
    guilayoutaxes::ChildPasses children(*this);
    if (Stacks(group))
    {
        int32_t lastMargin = 0;
        bool first = true;
        for (Managed::Ref<GUILayoutElement>& child : entries)
        {
            // The child goes first, because a nested group settles its sizes in this call and may
            // rewrite its own margin too. Reading either earlier would give stale values.
            children.Compute(*child);
            const Edges m = children.MarginOf(*child);
            // A space adds its bare size, without spacing or margins. lastMargin is kept across
            // it, so the controls on either side still share the larger of their facing margins.
            if (IsSpace(*child))
            {
                childMinValue += (*child).*minSize;
                childMaxValue += (*child).*maxSize;
            }
            else
            {
                // Facing margins overlap instead of adding up. The first child has no gap here, as
                // its near margin belongs to the group's outer edge. Minimum sizes 20 and 30 with
                // margins of 4 and spacing 5 give (20 + 5 + 0) + (30 + 5 + 4) = 64, and 59 once
                // the trailing spacing is taken off below.
                const float gap = first ? 0.0f : float(std::max(lastMargin, Near(m)));
                childMinValue += (*child).*minSize + group.m_Spacing + gap;
                childMaxValue += (*child).*maxSize + group.m_Spacing + gap;
                lastMargin = Far(m);
                first = false;
            }
            count += (*child).*stretch;
        }
        // Every child that is not a space added one spacing, but there is one gap fewer than there
        // are such children.
        childMinValue -= group.m_Spacing;
        childMaxValue -= group.m_Spacing;
        nearMargin = Near(children.MarginOf(*entries[0]));
        farMargin = lastMargin;
    }
    else
    {
        // Across the stacking direction the children lie side by side in the same span, so the
        // largest one decides the size, not the sum.
        bool first = true;
        for (Managed::Ref<GUILayoutElement>& child : entries)
        {
            children.Compute(*child);
            const Edges m = children.MarginOf(*child);
            if (!IsSpace(*child))
            {
                // The smallest margins become the group's own; whatever a child has beyond them
                // stays inside the group. Starting from the first child's values rather than zero
                // keeps the minimum from always being zero.
                nearMargin = first ? Near(m) : std::min(Near(m), nearMargin);
                farMargin = first ? Far(m) : std::min(Far(m), farMargin);
                // Widths count the child's margins here; heights take the child's heights alone.
                const float margins = horizontal ? float(Near(m) + Far(m)) : 0.0f;
                childMinValue = std::max((*child).*minSize + margins, childMinValue);
                childMaxValue = std::max((*child).*maxSize + margins, childMaxValue);
                first = false;
            }
            count += (*child).*stretch;
        }
        // The shared margins lie outside the content, so they come off again. Widths 50 with
        // margins 4 and 4, and 60 with margins 10 and 2, count as 58 and 72; the shared margins
        // are 4 and 2, so the content is 72 - 6 = 66 wide.
        if (horizontal)
        {
            childMinValue -= float(nearMargin + farMargin);
            childMaxValue -= float(nearMargin + farMargin);
        }
    }
    float nearEdge = 0.0f;
    float farEdge = 0.0f;
    // A group with a visible style, or with its other dimension given by options, keeps the
    // children's margins inside, overlapped with its padding: padding 6 and margin 4 make an edge
    // of 6. Any other group adds no edges and passes the margins outwards as its own, so its
    // parent spaces it as if the children stood there directly.
    if (&style != GUIStyle::GetNone() || group.*crossGivenByOptions)
    {
        nearEdge = float(std::max(Near(padding), nearMargin));
        farEdge = float(std::max(Far(padding), farMargin));
    }
    else
        SetOwnMargin(*group.m_Margin, nearMargin, farMargin);
    // A minimum set by options is a floor; content that needs more still raises it.
    group.*minSize = std::max(group.*minSize, childMinValue + nearEdge + farEdge);
    // Zero means no maximum was given, so the group takes its maximum and stretch from its
    // children. A given maximum stops it stretching. The pass therefore expects a freshly prepared
    // group: run again, it would find the maximum filled in and clear the stretch.
    if (group.*maxSize == 0.0f)
    {
        // Adding to the weight keeps what the group's style or options already set, and lets one
        // stretching child make all the groups around it stretch.
        group.*stretch += count + (StyleStretches(style) ? 1 : 0);
        group.*maxSize = childMaxValue + nearEdge + farEdge;
    }
    else
        group.*stretch = 0;
    group.*maxSize = std::max(group.*maxSize, group.*minSize);
    // The style's fixed size has the last word, over options and children alike.
    const float fixedSize = StyleFixedSize(style);
    if (fixedSize != 0.0f)
    {
        group.*minSize = group.*maxSize = fixedSize;
        group.*stretch = 0;
    }
}

inline void GUILayoutAxis::PlaceGroup(GUILayoutGroup& group, float at, float length) const
{
    using guilayoutaxes::ClampSize;
    group.m_Rect.*position = at;
    group.m_Rect.*size = length;
    GUILayoutGroup::Entries& entries = group.GetEntries();
    // Heights of an empty group stop here; widths go on (there is nothing to place either way).
    if (entries.GetCount() == 0)
        return;
    GUIStyle& style = *group.m_Style;
    const bool plain = &style == GUIStyle::GetNone();
    const Edges padding = EdgesOf(style.GetPadding());
    // With m_ResetCoords the children are placed relative to the group's own corner; otherwise
    // they share the coordinates the group itself is placed in.
    float cursor = group.m_ResetCoords ? 0.0f : at;
    guilayoutaxes::ChildPasses children(*this);
    if (!Stacks(group))
    {
        if (!plain)
        {
            for (Managed::Ref<GUILayoutElement>& child : entries)
            {
                const Edges m = children.MarginOf(*child);
                // Margin and padding overlap here as well. With length 100, padding 10 and margin
                // 4 on both sides, the child starts 10 in and may be 80 long. A stretching child
                // takes all of that; any other is held to its own range.
                const float nearGap = float(std::max(Near(m), Near(padding)));
                const float childLength = length - float(std::max(Far(m), Far(padding))) - nearGap;
                children.Place(*child, cursor + nearGap,
                               (*child).*stretch != 0 ? childLength : ClampSize(childLength, (*child).*minSize, (*child).*maxSize));
            }
            return;
        }
        const Edges own = EdgesOf(group.m_Margin.Get());
        // Steps back out over the margin the compute pass gave the group, then applies each
        // child's full margin. In the example there, with the group at 0 and 66 wide, base is -4
        // and baseLength 72, so the child with margins 10 and 2 lands at 6 with its width of 60.
        const float base = cursor - float(Near(own));
        const float baseLength = length + float(Near(own) + Far(own));
        for (Managed::Ref<GUILayoutElement>& child : entries)
        {
            const Edges m = children.MarginOf(*child);
            const float childLength = baseLength - float(Near(m) + Far(m));
            children.Place(*child, base + float(Near(m)),
                           (*child).*stretch != 0 ? childLength : ClampSize(childLength, (*child).*minSize, (*child).*maxSize));
        }
        return;
    }
    // Only a styled group insets its stack. A plain one has already passed its outer margins on,
    // and its parent has made room for them.
    if (!plain)
    {
        float nearGap = float(Near(padding));
        float farGap = float(Far(padding));
        nearGap = std::max(nearGap, float(Near(children.MarginOf(*entries[0]))));
        farGap = std::max(farGap, float(Far(children.MarginOf(*entries[entries.GetCount() - 1]))));
        cursor += nearGap;
        length -= nearGap + farGap;
    }
    const guilayoutaxes::SpaceTest IsSpace;
    const float available = length - group.m_Spacing * float(entries.GetCount() - 1);
    const float childMinValue = group.*childMin;
    const float childMaxValue = group.*childMax;
    // The fraction of the way from minimum to maximum that every child gets. For a total range of
    // 100 to 200 and 150 available, t is 0.5, so a child of 40 to 80 becomes 60. Equal totals
    // leave it at 0 and avoid dividing by zero; too little room also gives 0, so children keep
    // their minimum and may overrun the group.
    float t = 0.0f;
    if (childMinValue != childMaxValue)
        t = std::clamp((available - childMinValue) / (childMaxValue - childMinValue), 0.0f, 1.0f);
    // Room beyond everyone's maximum goes to the stretching children by weight: 260 available
    // against a maximum of 200 and weights totalling 3 gives 20 per unit, so a child of weight 2
    // grows by 40. Without stretching children the rest stays empty at the end.
    float perStretch = 0.0f;
    if (available > childMaxValue && group.*stretchableCount > 0)
        perStretch = (available - childMaxValue) / float(group.*stretchableCount);
    int32_t lastMargin = 0;
    bool first = true;
    for (Managed::Ref<GUILayoutElement>& child : entries)
    {
        float childLength = (*child).*minSize + ((*child).*maxSize - (*child).*minSize) * t;
        if (!IsSpace(*child))
        {
            const Edges m = children.MarginOf(*child);
            // The first child's near margin is already in the inset above or in the group's own
            // margin; counting it again would push the whole stack along.
            const int32_t gap = first ? 0 : Near(m);
            cursor += float(std::max(lastMargin, gap));
            lastMargin = Far(m);
            first = false;
        }
        childLength += perStretch * float((*child).*stretch);
        // Whole units, halves to even.
        children.Place(*child, std::nearbyint(cursor), std::nearbyint(childLength));
        // The cursor advances by the unrounded length, so rounding errors do not pile up: three
        // children of 33.3 without gaps are placed at 0, 33 and 67, where adding up rounded
        // lengths would put the last at 66.
        cursor += childLength + group.m_Spacing;
    }
}

void GUILayoutGroup::Construct()
{
    m_Entries = Managed::New<Entries>();
    // Has to exist before ConstructWithSizes below, whose style application writes the style's
    // edges into it.
    m_Margin = Managed::New<RectOffset>();
    m_IsVertical = true;
    m_WindowID = -1;
    // Starting values until the first compute pass. RenewIfHeldOnlyBy repeats everything set here,
    // so the two must be changed together.
    m_StretchableCountX = m_StretchableCountY = 100;
    m_ChildMinWidth = m_ChildMaxWidth = m_ChildMinHeight = m_ChildMaxHeight = 100.0f;
    ConstructWithSizes(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::GetNone());
}

namespace guilayoutspares
{
// Plain groups and elements a layout event let go of while nothing else held them, kept for the
// next layout event's requests (kept for the whole run, like the layout states).
constexpr size_t kMostSpareGroups = 64;

std::vector<Managed::Ref<GUILayoutGroup>>& Groups()
{
    // Never deleted, so no static destructor releases managed objects while the process shuts
    // down.
    static auto* s_Groups = new std::vector<Managed::Ref<GUILayoutGroup>>();
    return *s_Groups;
}

GUILayoutSpareElements& Elements()
{
    if (GUILayoutGroup::s_SpareElements == nullptr)
        GUILayoutGroup::s_SpareElements = new GUILayoutSpareElements();
    return *GUILayoutGroup::s_SpareElements;
}

bool HeldOnlyBy(const System::Object* object, uint32_t holders)
{
    // The count must match exactly, the caller saying how many references it knows of. A weak
    // handle does not show in that count but could still lead someone to the object after it was
    // reused, so it rules recycling out as well.
    return object->GetReferenceCount() == holders && !(object->GetStateBits() & Managed::kStateHasWeakHandle);
}

// Empties the list; its plain groups and elements that only the list holds become spares.
void RecycleEntries(GUILayoutGroup::Entries& entries, GUILayoutGroup::PlainStyle& plain)
{
    // Renewed groups mostly hold nothing (an owner's areas, a top level without requests); the
    // list is still cleared, which counts as a change to its enumerators.
    if (entries.GetCount() == 0)
    {
        entries.Clear();
        return;
    }
    // Looked up once for the whole list rather than for every entry.
    const Managed::Class* const groupClass = &GUILayoutGroup::StaticClass();
    const Managed::Class* const elementClass = &GUILayoutElement::StaticClass();
    std::vector<Managed::Ref<GUILayoutGroup>>& groups = Groups();
    GUILayoutSpareElements& elements = Elements();
    // Looked up at the first element kept, as clearing each one did.
    const GUIStyle* none = nullptr;
    // In locals for the loop: the count of spares, and whether an entry is left to release.
    int32_t spareCount = elements.count;
    bool left = false;
    for (Managed::Ref<GUILayoutElement>& entry : entries)
    {
        GUILayoutElement* element = entry.Get();
        // An emptied slot needs no release, so it does not set the flag that forces a full clear.
        if (element == nullptr)
            continue;
        const Managed::Class& klass = element->GetClass();
        if (&klass == groupClass)
        {
            // Renewing a nested group comes back into this function for its entries and takes
            // spares through the shared count. The local copy is written out before that and read
            // again afterwards; otherwise spares stored by the inner call would be overwritten.
            elements.count = spareCount;
            // The one holder allowed is this list. The room check comes first, so a group that
            // cannot be kept is not emptied by a renewal.
            if (groups.size() < kMostSpareGroups && static_cast<GUILayoutGroup*>(element)->RenewIfHeldOnlyBy(1, plain))
            {
                // The spare list takes its reference before the entry drops its own, so the count
                // never touches zero in between.
                groups.emplace_back(static_cast<GUILayoutGroup*>(element));
                entry = nullptr;
            }
            else
                left = true;
            spareCount = elements.count;
        }
        else if (&klass == elementClass && spareCount < GUILayoutSpareElements::kMost && HeldOnlyBy(element, 1))
        {
            // The list's reference moves to the spares, leaving the entry empty: no count changes.
            if (none == nullptr)
                none = GUIStyle::GetNone();
            // Has to happen before the move below, which leaves the entry empty while the element
            // itself lives on among the spares.
            element->ClearFieldsKeepingNoneStyle(none);
            elements.elements[spareCount++] = std::move(entry);
        }
        else
            left = true;
    }
    elements.count = spareCount;
    // The entries left are released in their order, after every spare was taken, as clearing does.
    if (left)
        entries.Clear();
    else
        entries.ClearEmptied();
}
}

Managed::Ref<GUILayoutGroup> GUILayoutGroup::MakePlain()
{
    std::vector<Managed::Ref<GUILayoutGroup>>& spares = guilayoutspares::Groups();
    if (spares.empty())
        return Managed::New<GUILayoutGroup>();
    // Spares were already reset when they were stored, so the group is handed out as it is.
    Managed::Ref<GUILayoutGroup> group = std::move(spares.back());
    spares.pop_back();
    return group;
}

GUILayoutSpareElements* GUILayoutGroup::s_SpareElements = nullptr;

Managed::Ref<GUILayoutElement> GUILayoutGroup::MakeNewElement()
{
    return Managed::New<GUILayoutElement>();
}

Managed::Ref<GUILayoutElement> GUILayoutGroup::MakeBlankElement()
{
    Managed::Ref<GUILayoutElement> element = MakeElementToConstruct();
    // A spare element may still carry the none style; the full clearing drops that too, so the
    // result does not depend on where the element came from.
    element->ClearFields();
    return element;
}

// The none style's stretch and margin, as GUILayoutGroup::ApplyStyle takes them from any style.
void GUILayoutGroup::PlainStyle::ApplyTo(GUILayoutGroup& group)
{
    GUIStyle* none = GUIStyle::GetNone();
    // Read once per PlainStyle object. One object is passed down through a whole tree of nested
    // renewals, so the none style's margin is not read again for every group.
    if (!m_Read)
    {
        const GUIStyle::LayoutFields& fields = GUIStyle::LayoutFieldsOf(none);
        m_StretchWidth = fields.fixedWidth == 0.0f && fields.stretchWidth ? 1 : 0;
        m_StretchHeight = fields.fixedHeight == 0.0f && fields.stretchHeight ? 1 : 0;
        m_Margin = GUILayoutEdges::Of(none->GetMargin());
        m_Read = true;
    }
    group.m_StretchWidth = m_StretchWidth;
    group.m_StretchHeight = m_StretchHeight;
    group.m_Style = none;
    // The edges are copied into the group's existing offset object, which stays its own and can be
    // changed by a later compute pass.
    group.m_Margin->SetLeft(m_Margin.left);
    group.m_Margin->SetRight(m_Margin.right);
    group.m_Margin->SetTop(m_Margin.top);
    group.m_Margin->SetBottom(m_Margin.bottom);
}

bool GUILayoutGroup::RenewIfHeldOnlyBy(uint32_t owners)
{
    // A renewal that starts here gets its own PlainStyle, shared with the groups nested below.
    PlainStyle plain;
    return RenewIfHeldOnlyBy(owners, plain);
}

bool GUILayoutGroup::RenewIfHeldOnlyBy(uint32_t owners, PlainStyle& plain)
{
    using guilayoutspares::HeldOnlyBy;
    // Only exactly this class qualifies, as a derived group has state this function does not
    // reset. The group, its list and its margin must each be free of other holders, or someone
    // would see them change. On false nothing has been touched.
    if (&GetClass() != &StaticClass() || !HeldOnlyBy(this, owners) || !m_Entries || !HeldOnlyBy(m_Entries.Get(), 1) || !m_Margin ||
        !HeldOnlyBy(m_Margin.Get(), 1))
        return false;
    guilayoutspares::RecycleEntries(*m_Entries, plain);
    // No constructor runs for a renewed group, so each field is put back by hand. A field added to
    // the group needs its reset here too, or its value leaks into a later layout event.
    m_Rect = Rect{0.0f, 0.0f, 0.0f, 0.0f};
    m_ResetCoords = false;
    m_Spacing = 0.0f;
    m_IsWindow = false;
    m_Cursor = 0;
    m_HeightGivenByOptions = false;
    m_WidthGivenByOptions = false;
    // What Construct sets; the style's application sets the stretch and the margin.
    m_IsVertical = true;
    m_WindowID = -1;
    m_StretchableCountX = m_StretchableCountY = 100;
    m_ChildMinWidth = m_ChildMaxWidth = m_ChildMinHeight = m_ChildMaxHeight = 100.0f;
    // ConstructWithSizes with no sizes and the none style, whose application the group's own
    // ApplyStyle is (the class is exactly this one).
    m_MinWidth = m_MaxWidth = m_MinHeight = m_MaxHeight = 0.0f;
    plain.ApplyTo(*this);
    return true;
}

bool GUILayoutGroup::HasMarginOfItsOwn() const
{
    // A margin that is missing, held by someone else or borrowing a style's record does not count
    // as the group's own.
    return m_Margin && guilayoutspares::HeldOnlyBy(m_Margin.Get(), 1) && !m_Margin->BorrowsStyleRecord();
}

void GUILayoutGroup::ComputeWidths()
{
    guilayoutaxes::kHorizontal.ComputeGroup(*this);
}

void GUILayoutGroup::ComputeHeights()
{
    guilayoutaxes::kVertical.ComputeGroup(*this);
}

void GUILayoutGroup::PlaceHorizontally(float x, float width)
{
    // Needs ComputeWidths to have run for the current children, as it shares out the width using
    // the totals stored there.
    guilayoutaxes::kHorizontal.PlaceGroup(*this, x, width);
}

void GUILayoutGroup::PlaceVertically(float y, float height)
{
    guilayoutaxes::kVertical.PlaceGroup(*this, y, height);
}

void GUILayoutGroup::ApplyStyle(GUIStyle* style)
{
    GUILayoutElement::ApplyStyle(style);
    // The edges are copied instead of sharing the style's offset object: ComputeGroup may
    // overwrite the group's margin, and through a shared object that would alter the style for
    // everything using it.
    const GUILayoutEdges m = GUILayoutEdges::Of(style->GetMargin());
    m_Margin->SetLeft(m.left);
    m_Margin->SetRight(m.right);
    m_Margin->SetTop(m.top);
    m_Margin->SetBottom(m.bottom);
}

void GUILayoutGroup::ApplyOptions(System::Array* options)
{
    // Runs first for a second reason besides the sizes: it raises an error on a null option, so
    // the loop below can use each one unchecked.
    GUILayoutElement::ApplyOptions(options);
    if (options == nullptr)
        return;
    for (int32_t i = 0; i < options->GetLength(); ++i)
    {
        auto* option = static_cast<GUILayoutOption*>(options->GetRef(i));
        switch (option->GetKind())
        {
            // Any width option sets the flag, even a bare minimum. The height pass reads it to
            // decide whether the children's margins stay inside the group, and the height flag
            // serves the width pass likewise.
            case GUILayoutOption::kFixedWidth:
            case GUILayoutOption::kMinWidth:
            case GUILayoutOption::kMaxWidth:
                m_WidthGivenByOptions = true;
                break;
            case GUILayoutOption::kFixedHeight:
            case GUILayoutOption::kMinHeight:
            case GUILayoutOption::kMaxHeight:
                m_HeightGivenByOptions = true;
                break;
            case GUILayoutOption::kSpacing:
                m_Spacing = float(option->GetInt());
                break;
            default:
                break;
        }
    }
}

void GUILayoutGroup::Add(GUILayoutElement* element)
{
    m_Entries->Add(element);
}

void GUILayoutGroup::RaisePastLast()
{
    // The event may be null here, in which case the message reports type -1.
    Event* current = Event::GetCurrent();
    Managed::RaiseFormatted(System::ArgumentException::StaticClass(),
                            "Getting control %d's position in a group with only %d controls when doing %d\nAborting", m_Cursor,
                            m_Entries->GetCount(), current != nullptr ? current->GetRawType() : -1);
}

Rect GUILayoutGroup::GetLast()
{
    // The cursor counts the entries handed out so far, so at zero there is no last one. This and
    // the overrun below log an error and answer the dummy rectangle, so the caller can carry on.
    if (m_Cursor == 0)
    {
        Debug::LogErrorMessage(System::String::New("You cannot call GetLast immediately after beginning a group.").Get());
        return DummyRect();
    }
    // Equal to the count is still valid, since the last entry sits one before the cursor: a cursor
    // of 3 with 3 entries reads index 2.
    if (m_Cursor <= m_Entries->GetCount())
        return (*m_Entries)[m_Cursor - 1]->m_Rect;
    Event* current = Event::GetCurrent();
    Debug::LogErrorMessage(System::String::New("Getting control " + std::to_string(m_Cursor) + "'s position in a group with only " +
                                               std::to_string(m_Entries->GetCount()) + " controls when doing " +
                                               std::to_string(current != nullptr ? current->GetType() : -1))
                               .Get());
    return DummyRect();
}

Managed::Ref<System::String> GUILayoutGroup::ToDebugString()
{
    std::string text = System::String::ToUTF8(GUILayoutElement::ToDebugString().Get()) + " [" + std::to_string(m_ChildMinHeight) + "] {\n";
    // Raised before the children print and lowered by the same amount before the closing brace, so
    // nested groups step in by 4, 8 and so on, and each brace lines up with its group's first
    // line.
    s_IndentDepth += 4;
    for (Managed::Ref<GUILayoutElement>& child : *m_Entries)
        text += System::String::ToUTF8(child->ToDebugString().Get()) + "\n";
    s_IndentDepth -= 4;
    text += std::string(size_t(s_IndentDepth), ' ') + "}";
    return System::String::New(text);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutGroup, "VornaEngine", "GUILayoutGroup", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("entries", m_Entries);
    VORNA_NAMED_FIELD("isVertical", m_IsVertical);
    VORNA_NAMED_FIELD("resetCoords", m_ResetCoords);
    VORNA_NAMED_FIELD("spacing", m_Spacing);
    VORNA_NAMED_FIELD("isWindow", m_IsWindow);
    VORNA_NAMED_FIELD("windowID", m_WindowID);
    VORNA_NAMED_FIELD("m_Cursor", m_Cursor);
    VORNA_NAMED_FIELD("m_StretchableCountX", m_StretchableCountX);
    VORNA_NAMED_FIELD("m_StretchableCountY", m_StretchableCountY);
    // The managed names of these two flags differ from the C++ ones; code that looks the fields up
    // by name depends on the strings.
    VORNA_NAMED_FIELD("m_UserSpecifiedHeight", m_HeightGivenByOptions);
    VORNA_NAMED_FIELD("m_UserSpecifiedWidth", m_WidthGivenByOptions);
    VORNA_NAMED_FIELD("m_ChildMinWidth", m_ChildMinWidth);
    VORNA_NAMED_FIELD("m_ChildMaxWidth", m_ChildMaxWidth);
    VORNA_NAMED_FIELD("m_ChildMinHeight", m_ChildMinHeight);
    VORNA_NAMED_FIELD("m_ChildMaxHeight", m_ChildMaxHeight);
    VORNA_NAMED_FIELD("m_Margin", m_Margin);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Add);
    VORNA_METHOD(GetNext);
    VORNA_METHOD(GetLast);
    VORNA_METHOD(ResetCursor);
VORNA_CLASS_END
