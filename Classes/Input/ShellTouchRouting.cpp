/*
 * Each touch that begins on a shell view is entered in an owner list, and that entry steers its
 * later phases to the view until the touch ends or is cancelled. RouteShellViewTouches works in
 * three passes: assign owners to new touches, gather the lists for the touch table, then call the
 * views. The order matters because a view's handler may remove views, which reaches
 * ForgetShellViewTouches and changes the same list. Listed touch objects must stay alive until
 * their entry is dropped.
 */
#include "Classes/Input/ShellTouchRouting.h"

#include <algorithm>
#include <vector>

#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/ShellTouch.h"

namespace shelltouchrouting
{
struct Owner
{
    ShellTouch* touch;
    // Null once the view is gone: the rest of the touch is nobody's.
    ShellView* view;
};
// A few live touches at most: a plain list.
std::vector<Owner> s_Owners;

// The pointer leads into the vector and is good only until the next push_back or erase.
const Owner* Find(const ShellTouch* touch)
{
    for (const Owner& owner : s_Owners)
        if (owner.touch == touch)
            return &owner;
    return nullptr;
}

ShellView* FindOwner(const ShellTouch* touch)
{
    const Owner* owner = Find(touch);
    return owner != nullptr ? owner->view : nullptr;
}

void Drop(const ShellTouch* touch)
{
    s_Owners.erase(std::remove_if(s_Owners.begin(), s_Owners.end(), [touch](const Owner& o) { return o.touch == touch; }), s_Owners.end());
}

// Whether the table sees the touch: the main view's, or a view in one of its sets.
bool TableSees(const ShellTouch* touch)
{
    const Owner* owner = Find(touch);
    // An entry whose view is gone answers false, so the rest of that touch does not turn up in the
    // table as one of the main view's.
    return owner == nullptr || (owner->view != nullptr && GetTouchTable().GetViewTouchMode(&owner->view->GetTouchView()) >= 0);
}
}

void RouteShellViewTouches(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount,
                           ShellTouch** tableTouches, size_t& tableCount, ShellTouch** tableAll, size_t& tableAllCount)
{
    using namespace shelltouchrouting;
    ShellTouchView* mainTouchView = &GetMainTouchView();
    for (size_t i = 0; i < touchCount; ++i)
    {
        ShellTouch* touch = touches[i];
        if (touch == nullptr)
            continue;
        // A touch is hit-tested once: one that already has an entry, even with a null view, is not
        // given to another view.
        if (touch->phase == kShellTouchBegan && touch->view == mainTouchView && Find(touch) == nullptr)
        {
            // The host's touches are located in the main view, whose points are the screen's.
            ShellView* hit = HitTestShellWindows({touch->location.x, touch->location.y});
            // No hit, or a hit on game content, makes no entry, and having no entry is what marks
            // the touch as the main view's.
            if (hit != nullptr && !hit->IsGameContent())
            {
                s_Owners.push_back({touch, hit});
                touch->view = &hit->GetTouchView();
            }
        }
    }
    // The table's lists come before the views hear the phases: a view's answer may remove it.
    tableCount = 0;
    for (size_t i = 0; i < touchCount; ++i)
        if (touches[i] != nullptr && TableSees(touches[i]))
            tableTouches[tableCount++] = touches[i];
    tableAllCount = 0;
    for (size_t i = 0; i < allCount; ++i)
        if (allTouches[i] != nullptr && TableSees(allTouches[i]))
            tableAll[tableAllCount++] = allTouches[i];
    for (size_t i = 0; i < touchCount; ++i)
    {
        ShellTouch* touch = touches[i];
        // Looked up afresh for each touch, since the handler called for the one before may have
        // changed the list.
        const Owner* owner = touch != nullptr ? Find(touch) : nullptr;
        if (owner == nullptr)
            continue;
        // Copied out of the entry, because Drop below invalidates owner.
        ShellView* view = owner->view;
        if (view == nullptr)
        {
            // The orphaned entry is kept until the touch is over, and no view is called for it.
            if (touch->phase == kShellTouchEnded || touch->phase == kShellTouchCancelled)
                Drop(touch);
            continue;
        }
        const ShellPoint local = view->ConvertFromWindow({touch->location.x, touch->location.y});
        switch (touch->phase)
        {
            case kShellTouchBegan: view->TouchBegan(*touch, local); break;
            case kShellTouchMoved:
            case kShellTouchStationary: view->TouchMoved(*touch, local); break;
            case kShellTouchEnded:
                // Dropped before the view is told, so that a handler that destroys its own view
                // leaves no entry behind. Neither view nor owner is used after the call.
                Drop(touch);
                view->TouchEnded(*touch, local);
                break;
            default:
                Drop(touch);
                view->TouchCancelled(*touch, local);
                break;
        }
    }
}

// Entries are blanked, not erased, so the touches stay out of the table for the rest of their
// life. Their view pointer goes back to the main touch view, as it would otherwise point into the
// departing view.
void ForgetShellViewTouches(const ShellView* view)
{
    for (shelltouchrouting::Owner& owner : shelltouchrouting::s_Owners)
        if (owner.view == view)
        {
            owner.view = nullptr;
            owner.touch->view = &GetMainTouchView();
        }
}

ShellView* GetShellTouchOwner(const ShellTouch* touch)
{
    return shelltouchrouting::FindOwner(touch);
}
