/*
 * Holds the view's size in points, passes the matching pixel size to the screen manager and tracks
 * when the rendering surface needs a rebuild. LayoutSubviews compares the new bounds with the
 * stored ones before OnUpdateSurfaceSize overwrites them. The flag it raises stays up until
 * RecreateSurface runs, from DidRotate or RecreateSurfaceIfNeeded. The rebuild callback is shared
 * by all instances.
 */
#include "Classes/Views/ShellMainView.h"

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Views/OrientationSupport.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellWindow.h"

namespace shellmainview
{
ShellMainView::SurfaceRecreator s_Recreator = nullptr;
}

ShellMainView::ShellMainView(double width, double height, double scale) : m_Scale(scale)
{
    // The call needs m_Scale, already set by the initialiser; the orientation goes in as 0 and
    // comes back as the screen manager's answer.
    OnUpdateSurfaceSize(width, height);
}

void ShellMainView::OnUpdateSurfaceSize(double width, double height)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    // The shell's windows cover the screen the view shows.
    ResizeShellWindows(width, height);
    // The fraction is dropped, not rounded: 100.3 points at scale 2 make 200 pixels.
    const int32_t pixelWidth = static_cast<int32_t>(static_cast<uint32_t>(width * m_Scale));
    const int32_t pixelHeight = static_cast<int32_t>(static_cast<uint32_t>(height * m_Scale));
    m_CurOrientation = SetScreenSizeAndOrientation(pixelWidth, pixelHeight, m_CurOrientation);
}

void ShellMainView::LayoutSubviews(double boundsWidth, double boundsHeight)
{
    if (m_SurfaceWidth != boundsWidth || m_SurfaceHeight != boundsHeight)
        m_RecreateView = true;
    OnUpdateSurfaceSize(boundsWidth, boundsHeight);
}

void ShellMainView::WillRotateToOrientation(int32_t to, int32_t from)
{
    to = ClampOrientation(to);
    from = ClampOrientation(from);
    // From 0 there is no turn to measure, so the target is taken as it is.
    if (from == 0)
        m_CurOrientation = to;
    else
        m_CurOrientation = OrientationAfterTransform(m_CurOrientation, TransformFromOrientation(from, to));
}

void ShellMainView::DidRotate()
{
    if (m_RecreateView)
        RecreateSurface();
}

void ShellMainView::RecreateSurface()
{
    if (shellmainview::s_Recreator != nullptr)
        shellmainview::s_Recreator();
    m_RecreateView = false;
}

void ShellMainView::RecreateSurfaceIfNeeded()
{
    if (m_RecreateView || !MainDisplaySurfaceMatchesRequest())
        RecreateSurface();
}

void ShellMainView::SetSurfaceRecreator(SurfaceRecreator recreator)
{
    shellmainview::s_Recreator = recreator;
}
