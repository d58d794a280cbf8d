// The main view over the host's screen: it reports its pixel size and content orientation to
// the screen manager at every layout and marks the rendering surface for rebuilding when the
// size changed. Headless the screen is virtual; windowed it is the window's drawable.
#pragma once

#include <cstdint>

class ShellMainView
{
public:
    // Size in points and the scale that turns points into pixels.
    ShellMainView(double width, double height, double scale);

    void OnUpdateSurfaceSize(double width, double height);
    // The host's bounds after a layout; a change of size marks the surface for rebuilding.
    void LayoutSubviews(double boundsWidth, double boundsHeight);
    void WillRotateToOrientation(int32_t to, int32_t from);
    // Rebuilds the surface when the size changed.
    void DidRotate();
    // The surface rebuild, cleared flag included.
    void RecreateSurface();
    // The rebuild when the layout asked for one or the main surface is not at the requested
    // rendering size (a resolution the scripts asked for).
    void RecreateSurfaceIfNeeded();

    int32_t GetContentOrientation() const { return m_CurOrientation; }
    void SetContentOrientation(int32_t code) { m_CurOrientation = code; }
    bool NeedsRecreation() const { return m_RecreateView; }
    double GetWidth() const { return m_SurfaceWidth; }
    double GetHeight() const { return m_SurfaceHeight; }
    double GetScale() const { return m_Scale; }

    // What rebuilding the surface does (the main display's surface, once displays exist); may
    // be null, then only the flag is cleared.
    using SurfaceRecreator = void (*)();
    static void SetSurfaceRecreator(SurfaceRecreator recreator);

private:
    double m_SurfaceWidth = 0.0;
    double m_SurfaceHeight = 0.0;
    double m_Scale = 1.0;
    int32_t m_CurOrientation = 0;
    bool m_RecreateView = false;
};
