/*
 * Runs the static class-ID registration of the canvas, canvas group and canvas renderer, in that
 * order.
 */
#include "Runtime/UI/UIClassRegistrations.h"

#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

void InvokeUIClassRegistrations()
{
    UI::Canvas::StaticRegisterClassID();
    UI::CanvasGroup::StaticRegisterClassID();
    UI::CanvasRenderer::StaticRegisterClassID();
}
