// A horizontal or vertical group of layout requests (VornaEngine.GUILayoutGroup). Sizing runs
// bottom-up per axis (ComputeWidths, ComputeHeights), placing top-down (PlaceHorizontally,
// PlaceVertically): neighbouring margins collapse to the larger, spacing goes between children,
// sizes interpolate between the children's minimum and maximum, then spare room is shared by
// stretch weight. Widths are always placed before heights are computed.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/GUI/GUILayoutElement.h"

namespace VornaEngine
{
struct GUILayoutAxis;

// Plain requests a layout event let go of while nothing else held them, cleared, for the next
// layout event's requests: made with the first one kept and kept for the whole run, like the
// layout states. A fixed array taken from its end, so that taking one is inline in a request.
struct GUILayoutSpareElements
{
    static constexpr int32_t kMost = 512;
    int32_t count = 0;
    Managed::Ref<GUILayoutElement> elements[kMost];
};

class GUILayoutGroup : public GUILayoutElement
{
    VORNA_CLASS(GUILayoutGroup, GUILayoutElement)
public:
    using Entries = System::Collections::Generic::List<Managed::Ref<GUILayoutElement>>;

    // What the none style gives a plain group (its stretch and margin), read from the style at
    // the first renewal that needs it and kept for the other renewals of one reset: nothing that
    // runs between them can change the style.
    class PlainStyle
    {
    public:
        void ApplyTo(GUILayoutGroup& group);

    private:
        bool m_Read = false;
        int32_t m_StretchWidth = 0;
        int32_t m_StretchHeight = 0;
        GUILayoutEdges m_Margin{};
    };

    void Construct();
    // A plain group held by nobody but the given number of owners (its list and margin by it
    // alone) is emptied back to what construction leaves, and true: no one can tell it from a
    // new group. Otherwise false, and nothing changes. Plain groups it holds are renewed too,
    // all with the same plain style's values.
    bool RenewIfHeldOnlyBy(uint32_t owners);
    bool RenewIfHeldOnlyBy(uint32_t owners, PlainStyle& plain);
    // A new plain group, or a spare one renewed when a layout event dropped it: the same to
    // everyone, without the allocations of a group, its list and its margin (margins own native
    // records that only the collector's finalizer pass frees).
    static Managed::Ref<GUILayoutGroup> MakePlain();
    // A new element before its construction (every field zero), or a spare one cleared.
    static Managed::Ref<GUILayoutElement> MakeBlankElement();
    // The same for a request that constructs it at once: a spare one may still hold the none
    // style, which the construction stores again without count changes. Inline: every request of
    // every layout event takes one.
    static Managed::Ref<GUILayoutElement> MakeElementToConstruct()
    {
        GUILayoutSpareElements* spares = s_SpareElements;
        if (spares != nullptr && spares->count > 0) [[likely]]
            return std::move(spares->elements[--spares->count]);
        return MakeNewElement();
    }

    RectOffset* GetMargin() override { return m_Margin.Get(); }
    // The group's own margin is its alone: a record of its own that nothing else holds, so that
    // what the layout writes into it reaches nothing else.
    bool HasMarginOfItsOwn() const;
    void ComputeWidths() override;
    void ComputeHeights() override;
    void PlaceHorizontally(float x, float width) override;
    void PlaceVertically(float y, float height) override;
    void ApplyStyle(GUIStyle* style) override;
    void ApplyOptions(System::Array* options) override;
    Managed::Ref<System::String> ToDebugString() override;

    void Add(GUILayoutElement* element);
    // Hands a reference over to the group: no count changes on the way in. Inline: every request
    // of every layout event appends one.
    __attribute__((always_inline)) void AddMoved(Managed::Ref<GUILayoutElement>&& element)
    {
        m_Entries->AddHandedOver(std::move(element));
    }
    // The next child in a non-layout event; past the last one an argument exception. Inline: every
    // request of every later event takes one.
    GUILayoutElement* GetNext()
    {
        if (m_Cursor < m_Entries->GetCount())
            return (*m_Entries)[m_Cursor++].Get();
        RaisePastLast();
    }
    // The rectangle of the child handed out last; errors log and answer the dummy rectangle.
    Rect GetLast();
    void ResetCursor() { m_Cursor = 0; }
    Entries& GetEntries() { return *m_Entries; }
    bool HasEntries() const { return m_Entries && m_Entries->GetCount() > 0; }

    bool m_IsVertical;
    bool m_ResetCoords;
    float m_Spacing;
    bool m_IsWindow;
    int32_t m_WindowID;
    int32_t m_Cursor;
    int32_t m_StretchableCountX;
    int32_t m_StretchableCountY;
    bool m_HeightGivenByOptions;
    bool m_WidthGivenByOptions;
    float m_ChildMinWidth;
    float m_ChildMaxWidth;
    float m_ChildMinHeight;
    float m_ChildMaxHeight;

    // Null until a layout event keeps a spare.
    static GUILayoutSpareElements* s_SpareElements;

protected:
    friend struct GUILayoutAxis;
    [[noreturn]] void RaisePastLast();
    static Managed::Ref<GUILayoutElement> MakeNewElement();
    Managed::Ref<Entries> m_Entries;
    Managed::Ref<RectOffset> m_Margin;
};
}
