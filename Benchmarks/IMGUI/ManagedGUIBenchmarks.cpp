// The managed GUI: a layout event and a repaint over 200 layout requests in ten vertical groups,
// through the engine's dispatch, against the same frame in plain C++: entries made per request
// and group in the layout event, sized and placed, read back in order in the repaint (it once
// only sized and placed a tree built beforehand, making and reading back nothing); and 10^5 style lookups by name in a skin against a standard hash map with lower-cased keys.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/IMGUI/IMGUIBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace managedguibench
{
// Both the managed panel and the plain frame loop over these two counts, so changing one changes
// both sides alike; 10 and 20 make 200 requests a frame.
constexpr int32_t kGroups = 10;
constexpr int32_t kRequests = 20;

// Ten columns of twenty 80 x 18 requests.
class LayoutPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LayoutPanel, VornaEngine::GameBehaviour)
public:
    // Runs for the layout event and again for the repaint, so it must open the same groups and
    // make the same requests in the same order each time.
    void OnGUI()
    {
        for (int32_t g = 0; g < kGroups; ++g)
        {
            VornaEngine::GUILayout::BeginVerticalGroup(nullptr);
            for (int32_t r = 0; r < kRequests; ++r)
                benchmark::DoNotOptimize(VornaEngine::GUILayoutUtility::GetRectOfSize(80, 18, nullptr));
            VornaEngine::GUILayout::EndVerticalGroup();
        }
    }
};

// The same frame as plain C++: in the layout event every request and group becomes a heap
// entry appended to its group, with its style's margins and options read; the tree is then
// sized and placed, widths first, then heights (margins between neighbours collapsing to the
// larger, stretchable entries sharing what is left); in the repaint event every request takes
// the next entry's rectangle from its group's cursor; the entries are freed with the frame.
struct PlainRect
{
    float x, y, width, height;
};

// Place takes 0 or 2 as its side and reaches the opposite edge with side + 1, so the order left,
// right, top, bottom matters. A fixed width or height of 0 means none is set, and Request then
// uses the size asked for.
struct PlainStyle
{
    float margin[4] = {};  // left, right, top, bottom
    float padding[4] = {};
    float fixedWidth = 0.0f, fixedHeight = 0.0f;
    bool stretchWidth = false, stretchHeight = false;
};

struct PlainEntry
{
    // Groups are deleted through base pointers, so this must be virtual for a group's own entries
    // to be freed with it.
    virtual ~PlainEntry() = default;
    // A leaf has nothing to compute, since Request has already stored its sizes; groups override
    // both methods.
    virtual void ComputeWidths() {}
    virtual void ComputeHeights() {}
    // The width passed in includes the entry's margins, which come off here: x 10 and width 100
    // with side margins of 4 and 6 give x 14 and width 90.
    virtual void PlaceHorizontally(float x, float width)
    {
        this->x = x + style->margin[0];
        this->width = width - style->margin[0] - style->margin[1];
    }
    virtual void PlaceVertically(float y, float height)
    {
        this->y = y + style->margin[2];
        this->height = height - style->margin[2] - style->margin[3];
    }
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    float x = 0, y = 0, width = 0, height = 0;
    // 0 or 1 on a leaf; on a group, the sum over its entries.
    int32_t stretchWidth = 0, stretchHeight = 0;
    const PlainStyle* style = nullptr;
};

struct PlainGroup : PlainEntry
{
    bool vertical = true;
    float spacing = 0.0f;
    size_t cursor = 0;
    std::vector<std::unique_ptr<PlainEntry>> entries;

    // Children are measured before their group, so sizes travel from the leaves upward. A vertical
    // group takes its widest entry with margins, a horizontal one adds the widths up. Twenty
    // requests 80 wide in a vertical group give a minimum and maximum of 80.
    void ComputeWidths() override
    {
        float lo = 0, hi = 0, lastMargin = 0;
        stretchWidth = 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            PlainEntry& e = *entries[i];
            e.ComputeWidths();
            const float margins = e.style->margin[0] + e.style->margin[1];
            stretchWidth += e.stretchWidth;
            if (vertical)
            {
                lo = std::max(lo, e.minWidth + margins);
                hi = std::max(hi, e.maxWidth + margins);
            }
            else
            {
                // The first entry counts its own left margin, later ones the larger of the two
                // margins that meet, plus the spacing: a right margin of 4, then a left margin of
                // 6, with spacing 2 gives 8.
                const float between = i == 0 ? e.style->margin[0] : std::max(lastMargin, e.style->margin[0]) + spacing;
                lo += e.minWidth + between;
                hi += e.maxWidth + between;
                lastMargin = e.style->margin[1];
            }
        }
        // The last right margin has no neighbour to collapse into, so it is added here; a vertical
        // group has counted its margins in the loop.
        minWidth = lo + style->padding[0] + style->padding[1] + (vertical ? 0.0f : lastMargin);
        maxWidth = std::max(minWidth, hi + style->padding[0] + style->padding[1] + (vertical ? 0.0f : lastMargin));
    }
    // ComputeWidths with the axes swapped: here the vertical group adds up. Twenty requests of 18
    // make a group 360 high, and ten such groups make the top one 3600 high.
    void ComputeHeights() override
    {
        float lo = 0, hi = 0, lastMargin = 0;
        stretchHeight = 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            PlainEntry& e = *entries[i];
            e.ComputeHeights();
            const float margins = e.style->margin[2] + e.style->margin[3];
            stretchHeight += e.stretchHeight;
            if (!vertical)
            {
                lo = std::max(lo, e.minHeight + margins);
                hi = std::max(hi, e.maxHeight + margins);
            }
            else
            {
                const float between = i == 0 ? e.style->margin[2] : std::max(lastMargin, e.style->margin[2]) + spacing;
                lo += e.minHeight + between;
                hi += e.maxHeight + between;
                lastMargin = e.style->margin[3];
            }
        }
        minHeight = lo + style->padding[2] + style->padding[3] + (vertical ? lastMargin : 0.0f);
        maxHeight = std::max(minHeight, hi + style->padding[2] + style->padding[3] + (vertical ? lastMargin : 0.0f));
    }
    // Along the group's axis the entries share the room beyond their minimum sizes; across it
    // each takes the whole width.
    void Place(bool along, float start, float size, int side)
    {
        const float inner = size - style->padding[side] - style->padding[side + 1];
        float cursor = start + style->padding[side];
        // Never negative: in a group smaller than its minimum the entries keep their minimum sizes
        // and run past its end. With 3600 of content in 768, spare is 0 and the tenth group still
        // starts at 3240.
        const float spare = std::max(0.0f, inner - (along ? (side == 0 ? minWidth : minHeight) : 0.0f));
        const int32_t stretch = side == 0 ? stretchWidth : stretchHeight;
        for (std::unique_ptr<PlainEntry>& entry : entries)
        {
            PlainEntry& e = *entry;
            const float lo = side == 0 ? e.minWidth : e.minHeight;
            const float hi = side == 0 ? e.maxWidth : e.maxHeight;
            // Along the axis a stretchable entry adds one share, so a spare of 100 over a stretch
            // count of 4 adds 25. Across it, raising hi to at least lo keeps the bounds in the
            // order std::clamp requires.
            float extent = along ? lo + (stretch > 0 && (side == 0 ? e.stretchWidth : e.stretchHeight) ? spare / float(stretch) : 0.0f)
                                 : std::clamp(inner, lo, std::max(lo, hi));
            // The margins are added because the two placing methods take them off again, which
            // leaves the entry exactly extent in size.
            if (side == 0)
                e.PlaceHorizontally(cursor, extent + e.style->margin[0] + e.style->margin[1]);
            else
                e.PlaceVertically(cursor, extent + e.style->margin[2] + e.style->margin[3]);
            if (along)
                cursor += extent + e.style->margin[side] + e.style->margin[side + 1] + spacing;
        }
    }
    // The base call goes first, as the children are laid out inside the x and width it sets;
    // this-> picks those members over the parameters of the same names.
    void PlaceHorizontally(float x, float width) override
    {
        PlainEntry::PlaceHorizontally(x, width);
        Place(!vertical, this->x, this->width, 0);
    }
    void PlaceVertically(float y, float height) override
    {
        PlainEntry::PlaceVertically(y, height);
        Place(vertical, this->y, this->height, 2);
    }
    // Nothing checks the end of entries, so a repaint may ask for no more than the layout event
    // appended.
    PlainEntry* Next() { return entries[cursor++].get(); }
};

struct PlainLayoutFrame
{
    // Every entry of the tree points at this one style, so it must outlive the tree.
    PlainStyle none;
    std::unique_ptr<PlainGroup> top;
    // The innermost open group is at the back. These pointers own nothing: top owns the root, and
    // each parent's entries own the groups below.
    std::vector<PlainGroup*> stack;
    bool layoutEvent = true;

    PlainRect Request(float width, float height)
    {
        PlainGroup& group = *stack.back();
        if (!layoutEvent)
        {
            const PlainEntry& e = *group.Next();
            return PlainRect{e.x, e.y, e.width, e.height};
        }
        auto element = std::make_unique<PlainEntry>();
        element->style = &none;
        element->minWidth = none.fixedWidth > 0 ? none.fixedWidth : width;
        element->maxWidth = none.fixedWidth > 0 ? none.fixedWidth : width;
        element->minHeight = none.fixedHeight > 0 ? none.fixedHeight : height;
        element->maxHeight = none.fixedHeight > 0 ? none.fixedHeight : height;
        element->stretchWidth = none.stretchWidth ? 1 : 0;
        element->stretchHeight = none.stretchHeight ? 1 : 0;
        group.entries.push_back(std::move(element));
        // No position is known until the whole tree is placed, so the layout event answers with a
        // placeholder.
        return PlainRect{0, 0, 1, 1};
    }
    void BeginVertical()
    {
        PlainGroup& parent = *stack.back();
        if (!layoutEvent)
        {
            // The cast holds only if the repaint opens a group exactly where the layout event did;
            // a plain request at this place would be taken for a group.
            PlainGroup* group = static_cast<PlainGroup*>(parent.Next());
            group->cursor = 0;
            stack.push_back(group);
            return;
        }
        auto group = std::make_unique<PlainGroup>();
        group->style = &none;
        // The pointer is taken before the move below empties the unique_ptr. The group itself
        // stays at the same address, even when the parent's vector grows.
        stack.push_back(group.get());
        parent.entries.push_back(std::move(group));
    }
    void EndVertical() { stack.pop_back(); }

    void OnGUI()
    {
        for (int32_t g = 0; g < kGroups; ++g)
        {
            BeginVertical();
            for (int32_t r = 0; r < kRequests; ++r)
                benchmark::DoNotOptimize(Request(80, 18));
            EndVertical();
        }
    }
    void Run(float screenWidth, float screenHeight)
    {
        top = std::make_unique<PlainGroup>();
        top->style = &none;
        layoutEvent = true;
        stack.assign(1, top.get());
        OnGUI();
        top->ComputeWidths();
        // Sizes must be computed before placing, which reads them. The top group gets no more than
        // its maximum or the screen: min(1024, 80) is 80 wide, min(768, 3600) is 768 high.
        top->PlaceHorizontally(0, std::min(screenWidth, top->maxWidth));
        top->ComputeHeights();
        top->PlaceVertically(0, std::min(screenHeight, top->maxHeight));
        // From here the same OnGUI reads the tree back instead of adding to it, starting again
        // from the top group.
        layoutEvent = false;
        top->cursor = 0;
        stack.assign(1, top.get());
        OnGUI();
        // Freeing the tree here puts its cost in the timed run; stack is refilled by the next Run
        // before it is read.
        top.reset();
    }
};
}

// MakeBenchBehaviour finds the class by these two strings, so they must match the names it is
// given.
VORNA_CLASS_BEGIN(managedguibench::LayoutPanel, "Bench", "LayoutPanel", imguibench::BenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END

namespace
{
void BM_ManagedLayoutOverTwoHundredRequests(benchmark::State& state)
{
    using namespace managedguibench;
    // Must come before the behaviour is made, since this starts the script host that the class is
    // looked up in.
    EnsureIMGUIBenchEnvironment();
    CreateBenchScreen();
    const BenchBehaviour layout = MakeBenchBehaviour("layout", "LayoutPanel");

    // The render hook runs the layout event, the layout pass and the repaint.
    auto engine = [] { GetPlayerLoopHooks().IMGUIRender(0); };
    PlainLayoutFrame plain;
    auto baseline = [&plain] { plain.Run(1024.0f, 768.0f); };
    for (auto _ : state)
        engine();
    // Each request counts once per frame, though it is made in both events.
    state.SetItemsProcessed(state.iterations() * kGroups * kRequests);
    ReportSpeedup(state, engine, baseline, 200);
    // ReportSpeedup is given the engine lambda too, so the panel and the screen are kept until it
    // has returned.
    DestroyBenchBehaviour(layout);
    DestroyBenchScreen();
}
BENCHMARK(BM_ManagedLayoutOverTwoHundredRequests)->Unit(benchmark::kMicrosecond);

void BM_SkinStyleLookups(benchmark::State& state)
{
    EnsureIMGUIBenchEnvironment();
    constexpr int32_t kLookups = 100000;
    Managed::Ref<VornaEngine::GUISkin> skin = VornaEngine::ScriptableObject::CreateInstanceOf<VornaEngine::GUISkin>();
    const char* const names[] = {"Button", "label", "BOX", "toggle", "textField", "window", "horizontalSlider", "scrollView"};
    std::vector<Managed::Ref<System::String>> managedNames;
    for (const char* name : names)
        managedNames.push_back(System::String::New(name));
    std::unordered_map<std::string, int32_t> plain;
    // Filler entries, one per skin slot, so that the map is not searched with just the eight names
    // in it.
    for (int32_t i = 0; i < VornaEngine::GUISkin::kSlotCount; ++i)
        plain["style" + std::to_string(i)] = i;
    for (const char* name : names)
    {
        std::string key = name;
        // Taking the character as unsigned char matters: std::tolower is undefined for negative
        // values other than EOF.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        plain[key] = 1;
    }
    const size_t count = managedNames.size();
    auto engine = [&] {
        for (int32_t i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(skin->GetStyle(managedNames[size_t(i) % count].Get()));
    };
    auto baseline = [&] {
        for (int32_t i = 0; i < kLookups; ++i)
        {
            // The key is built and lower-cased on every lookup, so the baseline pays for ignoring
            // case; the mixed-case names would not be found otherwise.
            std::string key = names[size_t(i) % count];
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            benchmark::DoNotOptimize(plain.find(key));
        }
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kLookups);
    ReportSpeedup(state, engine, baseline, 5);
    VornaEngine::Object::DestroyImmediate(skin.Get(), false);
}
BENCHMARK(BM_SkinStyleLookups)->Unit(benchmark::kMillisecond);
}
