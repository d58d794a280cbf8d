/*
 * Gathers the colliders a tap could reach or that belong to a visible switched-off button, then
 * prints them between marker lines with a hash of the UI's look. OnScreenButtons works in pixels
 * from the bottom left, as the cameras do, and converts to points from the top left just before
 * storing an entry. Its test casts overwrite the event camera's static hit state, so that state is
 * saved first and put back afterwards.
 */
#include "Classes/Overlays/ButtonListing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Views/ShellViews.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Vector3;

namespace
{
// The game's full-size screen is 320 points high, whatever the -screen size.
constexpr int32_t kFullScreenPointHeight = 320;

// In pixels y grows upwards, so top is larger than bottom; in a listed button's rect y grows
// downwards and top is the smaller one.
struct ScreenRect
{
    float left, top, right, bottom;
};

// The tap point is held in pixels from the bottom left while the entry is being filled, and in
// points from the top left once it is in the list.
struct ListedButton
{
    std::string name, label;
    ScreenRect rect;
    float tapX, tapY;
    bool enabled;
};

// The collider's world bounds on its event camera's screen, in pixels from the bottom left;
// false when it is off the screen.
bool PixelRectOf(VornaEngine::Collider& collider, VornaEngine::Camera& camera, ScreenRect& rect)
{
    const VornaEngine::Bounds bounds = collider.GetBounds();
    const Vector3 low = bounds.GetMin(), high = bounds.GetMax();
    // Starts inside out, so the first corner projected sets all four sides.
    rect = {1e30f, -1e30f, -1e30f, 1e30f};
    // Each bit of the index picks the low or high end of one axis: corner 5 is high x, low y, high
    // z. All eight are needed because a turned or perspective camera can make any of them the
    // outermost.
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3 at{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z};
        const Vector3 screen = camera.WorldToScreenPoint(at);
        rect.left = std::min(rect.left, screen.x);
        rect.right = std::max(rect.right, screen.x);
        rect.bottom = std::min(rect.bottom, screen.y);
        rect.top = std::max(rect.top, screen.y);
    }
    // Clipping a rectangle that lies wholly off the screen leaves it inside out, which the size
    // test then rejects: on a 1000 pixel wide screen, 1200 to 1300 becomes 1200 to 1000, a width
    // of -200.
    rect.left = std::max(rect.left, 0.0f);
    rect.bottom = std::max(rect.bottom, 0.0f);
    rect.right = std::min(rect.right, float(VornaEngine::Screen::GetWidth()));
    rect.top = std::min(rect.top, float(VornaEngine::Screen::GetHeight()));
    // Smaller than a point of the game's full-size screen, nobody's finger finds it (the colliders
    // a script sizes later, or never, as a touch catcher that takes its touches by other means).
    const float smallest = float(VornaEngine::Screen::GetHeight()) / float(kFullScreenPointHeight);
    // On a 640 pixel high screen the limit is 2 pixels in each direction.
    return rect.right - rect.left >= smallest && rect.top - rect.bottom >= smallest;
}

// The first point of the rectangle where the event camera's cast finds the object.
bool HitPoint(VornaEngine::GameObject* object, const ScreenRect& rect, float& x, float& y)
{
    // Several samples are tried because something else may cover the centre; a button left open
    // only between the samples is not found.
    static constexpr float kFractions[][2] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f},
                                             {0.5f, 0.25f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.75f, 0.5f}};
    for (const auto& fraction : kFractions)
    {
        x = rect.left + (rect.right - rect.left) * fraction[0];
        y = rect.bottom + (rect.top - rect.bottom) * fraction[1];
        // The cast succeeds for whatever it finds in front, so the hit must also be this object.
        // On failure x and y hold the last sample, and the caller has to replace them.
        if (UICamera::Raycast(Vector3{x, y, 0.0f}) && UICamera::lastHitObject.Get() == object)
            return true;
    }
    return false;
}

template<class T>
Managed::Ref<T> InChildren(VornaEngine::Component& component)
{
    // The lookup is made with T's own type object, which is what justifies the unchecked cast.
    // Callers test the result with IsLive, since there may be no such child.
    return Managed::Ref<T>(static_cast<T*>(component.GetComponentInChildrenOfType(T::StaticClass().GetTypeObject(), false).Get()));
}

// A switched-off button counts while something of it shows.
bool IsShown(VornaEngine::Collider& collider)
{
    // Only the first widget found decides.
    Managed::Ref<UIWidget> widget = InChildren<UIWidget>(collider);
    return UICamera::IsLive(widget.Get()) && widget->GetActiveAndEnabled() && widget->GetIsShownByFlags();
}

std::vector<ListedButton> OnScreenButtons()
{
    // The casts below are the listing's own: what the event camera found last is kept for it.
    const Managed::Ref<VornaEngine::GameObject> lastHit = UICamera::lastHitObject;
    // These copies pair with the assignments after the loop, so a return added in between would
    // leave the toolkit with the listing's hits.
    const VornaEngine::RaycastHit lastRaycastHit = UICamera::lastRaycastHit;
    const Vector3 lastWorldPosition = UICamera::lastHitWorldPosition;
    const Managed::Ref<VornaEngine::Camera> lastCamera = UICamera::currentCamera;
    // Points from the top left: the screen's pixels over the content scale.
    const float pointsPerPixel = float(1.0 / shellviews::kContentScale);
    const float screenHeight = float(VornaEngine::Screen::GetHeight());
    std::vector<ListedButton> buttons;
    Managed::Ref<System::Array> colliders = VornaEngine::Object::FindObjectsOfType<VornaEngine::Collider>();
    for (int32_t i = 0; colliders && i < colliders->GetLength(); ++i)
    {
        auto* collider = static_cast<VornaEngine::Collider*>(colliders->GetRef(i));
        Managed::Ref<VornaEngine::GameObject> object = collider->GetGameObject();
        // Only the object's own state is tested here; a disabled collider goes on, since it may
        // still be listed as a disabled button.
        if (!UICamera::IsLive(object.Get()) || !object->GetActiveInHierarchy())
            continue;
        Managed::Ref<UICamera> eventCamera = UICamera::EventCameraForLayer(object->GetLayer());
        Managed::Ref<VornaEngine::Camera> camera = UICamera::IsLive(eventCamera.Get()) ? eventCamera->GetCachedCamera() : nullptr;
        ScreenRect pixels;
        // The order matters: without a live event camera the camera is null, so the first test
        // stops before eventCamera is used. The mask has one bit per layer, so layer 5 tests bit
        // 32. The projection comes last and fills the rectangle.
        if (!UICamera::IsLive(camera.Get()) || (eventCamera->eventLayerMask & (1 << (object->GetLayer() & 31))) == 0 ||
            !PixelRectOf(*collider, *camera, pixels))
            continue;
        Managed::Ref<UIButtonColor> button = object->GetComponent<UIButtonColor>();
        // The button component is optional; an object with just an enabled collider counts as
        // switched on.
        const bool switchedOff = !collider->GetEnabled() || (UICamera::IsLive(button.Get()) && !button->GetIsEnabled());
        ListedButton listed;
        // Leads to three outcomes: a switched-on object that is hit is listed as enabled, a
        // switched-off one with a visible widget as disabled, and the rest are left out, such as a
        // button wholly covered by a popup.
        listed.enabled = !switchedOff && HitPoint(object.Get(), pixels, listed.tapX, listed.tapY);
        if (!listed.enabled && !(switchedOff && IsShown(*collider)))
            continue;
        // No cast was made for a switched-off button, so its tap point has no value yet and takes
        // the rectangle's centre.
        if (!listed.enabled)
        {
            listed.tapX = (pixels.left + pixels.right) * 0.5f;
            listed.tapY = (pixels.bottom + pixels.top) * 0.5f;
        }
        listed.name = System::String::ToUTF8(object->GetName().Get()).c_str();
        if (Managed::Ref<UILabel> label = InChildren<UILabel>(*collider); UICamera::IsLive(label.Get()))
        {
            listed.label = System::String::ToUTF8(label->GetText().Get()).c_str();
            // Keeps each button on one output line, which a tool reading the listing by lines
            // relies on.
            std::replace(listed.label.begin(), listed.label.end(), '\n', ' ');
        }
        // Flips y and scales. With a screen 640 pixels high and a content scale of 2, a top edge
        // at pixel 600 becomes (640 - 600) * 0.5 = 20 points.
        listed.rect = {pixels.left * pointsPerPixel, (screenHeight - pixels.top) * pointsPerPixel, pixels.right * pointsPerPixel,
                       (screenHeight - pixels.bottom) * pointsPerPixel};
        listed.tapX *= pointsPerPixel;
        listed.tapY = (screenHeight - listed.tapY) * pointsPerPixel;
        buttons.push_back(std::move(listed));
    }
    UICamera::lastHitObject = lastHit;
    UICamera::lastRaycastHit = lastRaycastHit;
    UICamera::lastHitWorldPosition = lastWorldPosition;
    UICamera::currentCamera = lastCamera;
    // Top to bottom, left to right: the same screen lists the same way on every run.
    std::sort(buttons.begin(), buttons.end(), [](const ListedButton& a, const ListedButton& b) {
        // The name settles ties between buttons that share a corner, so the order does not depend
        // on how the objects were found.
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left != b.rect.left ? a.rect.left < b.rect.left : a.name < b.name;
    });
    return buttons;
}

// FNV-1a over the visible widgets' descriptions in a fixed order.
uint64_t LookDigest()
{
    std::vector<std::string> parts;
    Managed::Ref<System::Array> widgets = VornaEngine::Object::FindObjectsOfType<UIWidget>();
    for (int32_t i = 0; widgets && i < widgets->GetLength(); ++i)
    {
        auto* widget = static_cast<UIWidget*>(widgets->GetRef(i));
        if (!widget->GetActiveAndEnabled() || !widget->GetIsShownByFlags())
            continue;
        const VornaEngine::Color colour = widget->GetColor();
        std::string part = System::String::ToUTF8(widget->GetName().Get()).c_str();
        // Two decimals keep tiny colour differences from changing most digests. Position is not
        // included, so a widget that merely moves leaves the digest as it was.
        part += FormatString(" %.2f %.2f %.2f %.2f", colour.r, colour.g, colour.b, colour.a).c_str();
        if (auto* label = dynamic_cast<UILabel*>(widget))
            part += " " + std::string(System::String::ToUTF8(label->GetText().Get()).c_str());
        if (auto* sprite = dynamic_cast<UISprite*>(widget))
            part += " " + std::string(System::String::ToUTF8(sprite->GetSpriteName().Get()).c_str());
        parts.push_back(std::move(part));
    }
    // Sorting makes the digest independent of the order in which the widgets were found.
    std::sort(parts.begin(), parts.end());
    uint64_t hash = 14695981039346656037ull;
    for (const std::string& part : parts)
        for (const char c : part + "\n")
            hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    return hash;
}
}

void PrintOnScreenButtons(uint64_t frame)
{
    const std::string scene = System::String::ToUTF8(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get()).c_str();
    PrintConsole("-> buttons at frame %llu in scene '%s'\n", (unsigned long long)frame, scene.c_str());
    for (const ListedButton& button : OnScreenButtons())
        PrintConsole("button '%s' tap %.1f %.1f rect %.1f %.1f %.1f %.1f enabled %d label '%s'\n", button.name.c_str(), button.tapX,
                     button.tapY, button.rect.left, button.rect.top, button.rect.right, button.rect.bottom, button.enabled ? 1 : 0,
                     button.label.c_str());
    PrintConsole("-> look %016llx\n", (unsigned long long)LookDigest());
    PrintConsole("-> end of buttons at frame %llu\n", (unsigned long long)frame);
    // Output to a pipe is normally buffered, so without the flush a waiting tool might not see the
    // end line.
    fflush(stdout);
}
