// The layout pass's results kept across frames. A frame's layout event mostly makes the tree the
// last one made: the same groups and requests, with the same sizes, options and styles. Before a
// group is laid out, everything the pass would read of its tree (the fields of every group and
// request, their styles' margins, paddings, fixed sizes and stretching, the none and space
// styles, the room it is given, which pass it is) is compared with what the last pass over a
// group at that place read; when it is all the same, the pass would compute the same results,
// and the kept ones are stored instead. Only trees of plain groups and requests (exactly those
// two classes, no windows, groups with margins of their own) are kept: the passes of other
// classes may run other code and read other things.
#pragma once

#include <cstdint>

#include "ScriptingAPI/GUI/GUILayoutGroup.h"

namespace VornaEngine
{
namespace GUILayoutPassCache
{
// The pass: the four passes over the group, given the room (the screen's width and height for a
// top level, unused for an area).
using Pass = void (*)(GUILayoutGroup& group, float width, float height);

// Runs pass over group, or stores the results it gave the last time a group of that place
// (an owner and an index: a layout state's top level, the areas group and an area's position in
// it) was laid out, when nothing it reads differs. The place only finds the kept tree: groups
// change places as spares are taken, and what is compared decides.
void LayOutKept(const void* owner, int32_t index, GUILayoutGroup& group, float width, float height, Pass pass);
// Inline at the layout's call sites: a group without requests (an owner's top level holding only
// areas, an owner without layout requests) costs its pass less than the comparison, and runs it.
inline void LayOut(const void* owner, int32_t index, GUILayoutGroup& group, float width, float height, Pass pass)
{
    if (group.HasEntries())
        LayOutKept(owner, index, group, width, height, pass);
    else
        pass(group, width, height);
}
// Drops every kept result (for tests that compare against a full pass).
void Forget();
}
}
