/*
 * Host touches enter through ForwardTouches, which lets the shell's views take theirs and hands
 * the rest, split by phase, to replaceable callbacks that by default feed the touch table. Once
 * per frame SampleSensorsAndControllers samples the motion sensors, then updates that table and
 * polls the game controllers. Scripts read the results through a TouchInputSource that
 * InitializeInput installs and ResetInputState removes. The table and the main touch view are
 * function-local statics, created on first use.
 */
#include "Classes/Input/TouchInput.h"

#include <algorithm>

#include "Classes/Input/GameControllers.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Input/ShellTouchRouting.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/ShellTouch.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
bool s_MultipleTouchEnabled = false;

// Both sides are 0 while there is no screen manager.
TouchScreenSize TouchInputScreenSize()
{
    const ScreenManager* screen = GetScreenManagerInstance();
    if (screen == nullptr)
        return TouchScreenSize {0.0f, 0.0f};
    return TouchScreenSize {float(screen->GetWidth()), float(screen->GetHeight())};
}

// What VornaEngine.Input reads.
class ShellTouchInputSource : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return int32_t(GetTouchTable().GetTouchCount()); }
    // The sign is tested before the cast, as -1 would otherwise turn into index 4294967295.
    bool GetTouch(int32_t index, TouchRecord& record) const override { return index >= 0 && GetTouchTable().GetTouch(uint32_t(index), record); }
    // The leading :: is needed: without it the name would find this member and call itself without
    // end.
    Vector3f GetAcceleration() const override { return ::GetAcceleration(); }
    bool IsPressureSupported() const override { return IsTouchPressureSupported(); }
    void SetMultiTouchEnabled(bool enabled) override { SetMultipleTouchEnabled(enabled); }
};
ShellTouchInputSource s_TouchInputSource;
}

// The force-touch answer is set inside the initializer, so no caller gets the table without it.
// The language runs that initializer once even when the sensor thread, which reads the frame
// counter through here, comes first.
TouchTable& GetTouchTable()
{
    static TouchTable* s_Table = [] {
        static TouchTable table;
        table.SetForceTouchAvailable(IsShellForceTouchAvailable());
        return &table;
    }();
    return *s_Table;
}

// Its address serves as an identity: routing compares touch->view with it to recognize the main
// view's touches.
ShellTouchView& GetMainTouchView()
{
    static ShellTouchView s_View;
    return s_View;
}

void ForwardTouches(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount)
{
    ShellTouchView& main = GetMainTouchView();
    // The bounds are refreshed before the table is handed this view; without a main view the
    // earlier ones stay.
    if (const ShellMainView* view = GetShellMainView())
    {
        main.boundsWidth = view->GetWidth();
        main.boundsHeight = view->GetHeight();
    }
    // Touches on the shell's views are theirs; the table sees the rest.
    ShellTouch* tableTouches[ShellTouchTracker::kMaxLiveTouches];
    ShellTouch* tableAll[ShellTouchTracker::kMaxLiveTouches];
    // The local arrays have a fixed size, so entries beyond kMaxLiveTouches are cut off before
    // routing fills them.
    touchCount = std::min(touchCount, ShellTouchTracker::kMaxLiveTouches);
    allCount = std::min(allCount, ShellTouchTracker::kMaxLiveTouches);
    size_t tableCount = 0, tableAllCount = 0;
    RouteShellViewTouches(touches, touchCount, allTouches, allCount, tableTouches, tableCount, tableAll, tableAllCount);
    // The main view hears the rest through its four callbacks, one per phase, as the
    // platform's views do (stationary touches go with the moved ones).
    const MainViewTouchCallbacks& callbacks = GetMainViewTouchCallbacks();
    // The slots are copied here, so a callback that exchanges them takes effect from the next host
    // call on.
    const struct
    {
        MainViewTouchCallbacks::Callback callback;
        int32_t phase, alsoPhase;
    } kPhases[] = {{callbacks.began, kShellTouchBegan, kShellTouchBegan},
                   {callbacks.moved, kShellTouchMoved, kShellTouchStationary},
                   {callbacks.ended, kShellTouchEnded, kShellTouchEnded},
                   {callbacks.cancelled, kShellTouchCancelled, kShellTouchCancelled}};
    // With no touch left for the table none of the callbacks below would run, so the table is
    // called directly and still gets the list of all its live touches.
    if (tableCount == 0)
        GetTouchTable().ProcessTouchEvents(tableTouches, 0, tableAll, tableAllCount, &main, TouchInputScreenSize());
    for (const auto& phase : kPhases)
    {
        ShellTouch* ofPhase[ShellTouchTracker::kMaxLiveTouches];
        size_t count = 0;
        // With one moved, one stationary and one ended touch, the moved callback gets two, the
        // ended callback one, and the other two are not called. Each call gets the full tableAll
        // beside its own share.
        for (size_t i = 0; i < tableCount; ++i)
            if (tableTouches[i]->phase == phase.phase || tableTouches[i]->phase == phase.alsoPhase)
                ofPhase[count++] = tableTouches[i];
        if (count > 0 && phase.callback != nullptr)
            phase.callback(ofPhase, count, tableAll, tableAllCount);
    }
}

// The four defaults make the same call; they are separate functions so that each slot can be
// exchanged on its own. The screen size is read anew at each call.
void ForwardTouchesBegan(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount)
{
    GetTouchTable().ProcessTouchEvents(touches, touchCount, allTouches, allCount, &GetMainTouchView(), TouchInputScreenSize());
}

void ForwardTouchesMoved(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount)
{
    GetTouchTable().ProcessTouchEvents(touches, touchCount, allTouches, allCount, &GetMainTouchView(), TouchInputScreenSize());
}

void ForwardTouchesEnded(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount)
{
    GetTouchTable().ProcessTouchEvents(touches, touchCount, allTouches, allCount, &GetMainTouchView(), TouchInputScreenSize());
}

void ForwardTouchesCancelled(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount)
{
    GetTouchTable().ProcessTouchEvents(touches, touchCount, allTouches, allCount, &GetMainTouchView(), TouchInputScreenSize());
}

// Returned by reference, so that writing to a slot changes what ForwardTouches calls.
MainViewTouchCallbacks& GetMainViewTouchCallbacks()
{
    static MainViewTouchCallbacks s_Callbacks = {&ForwardTouchesBegan, &ForwardTouchesMoved, &ForwardTouchesEnded, &ForwardTouchesCancelled,
                                                 nullptr};
    return s_Callbacks;
}

// The table is updated first, so a trait method that looks at it finds the new answer, while its
// argument carries the old one.
void OnShellForceTouchChanged(bool previous)
{
    GetTouchTable().SetForceTouchAvailable(IsShellForceTouchAvailable());
    if (const MainViewTouchCallbacks::TraitCallback trait = GetMainViewTouchCallbacks().traitCollectionDidChange)
        trait(previous);
}

// The script source goes in last, when the table and the acceleration events are already in their
// starting state. The sensor thread is started separately, by StartMotionSensors.
void InitializeInput()
{
    GetTouchTable().Initialize();
    SetShellForceTouchObserver(&OnShellForceTouchChanged);
    ClearAccelerationEvents();
    SetTouchInputSource(&s_TouchInputSource);
}

void UpdateTouchesForFrame()
{
    // The input manager is looked up once for the table's mouse and the controllers' poll; the
    // screen's size serves only the mouse, which is not emulated without an input manager.
    InputManager* input = TryGetInputManager();
    // Runs even without an input manager, so touches still advance each frame; the table has to
    // accept a null input here.
    GetTouchTable().UpdateTouchesForFrame(input, GetInputEventQueue(), input != nullptr ? TouchInputScreenSize() : TouchScreenSize {});
    if (input != nullptr)
        SampleGameControllers(*input, GetGameControllerList());
}

// Already includes UpdateTouchesForFrame, so a frame should call one or the other; calling both
// would update the table twice.
void SampleSensorsAndControllers()
{
    SampleMotionSensors();
    UpdateTouchesForFrame();
}

// The sensor thread is not ended here; StopMotionSensors does that.
void ResetInputState()
{
    GetTouchTable().Reset();
    ClearAccelerationEvents();
    SetTouchInputSource(nullptr);
}

// Routing asks for this mode as well: touches owned by a shell view reach the table only while the
// view's mode is 0 or more.
void SetViewTouchMode(const ShellTouchView* view, int32_t mode)
{
    GetTouchTable().SetViewTouchMode(view, mode);
}

void ClearViewTouchMode(const ShellTouchView* view)
{
    GetTouchTable().ClearViewTouchMode(view);
}

uint32_t GetActiveTouchCount()
{
    return GetTouchTable().GetActiveTouchCount();
}

// Keeps the first answer for the life of the process; a later force-touch change reaches the table
// but not this value.
bool IsTouchPressureSupported()
{
    static const bool s_Supported = IsShellForceTouchAvailable();
    return s_Supported;
}

bool IsMultipleTouchEnabled()
{
    return s_MultipleTouchEnabled;
}

// Only stores the flag for IsMultipleTouchEnabled; forwarding above does not consult it.
void SetMultipleTouchEnabled(bool enabled)
{
    s_MultipleTouchEnabled = enabled;
}

bool IsMousePresent()
{
    return false;
}

void PlatformInputFocusLost()
{
}

void PlatformRunStateChanged()
{
}
