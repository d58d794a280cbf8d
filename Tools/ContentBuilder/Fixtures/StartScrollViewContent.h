// The start scene's scroll view on an overlay canvas of its own ("Scroll Canvas", above the swatch
// canvas, whose pixels stay put), scaled by the screen's size against an 800 x 600 design with
// width and height matched half and half, and with its graphic raycaster: in the upper right
// corner a panel whose viewport (clipped by a rect mask) shows a column of five coloured tiles
// (a vertical group sized to its content by a content size fitter), dragged vertically only and
// springing back past its ends; a vertical bar on its right edge that the scroll rect keeps in
// step and lays out beside the viewport; and the value event's stored call reporting every scroll
// position to the ScrollReport sample script on the panel.
#pragma once

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"

class SceneContent;

bool AddStartScrollView(SceneContent& scene);

constexpr const char* kStartScrollCanvasName = "Scroll Canvas";
constexpr const char* kStartScrollViewName = "Scroll View";
constexpr const char* kStartScrollViewportName = "Scroll Viewport";
constexpr const char* kStartScrollContentName = "Scroll Content";
// The tiles are "Scroll Tile 1" to "Scroll Tile 5", from the top.
constexpr const char* kStartScrollTilePrefix = "Scroll Tile ";
constexpr int32_t kStartScrollTileCount = 5;
constexpr const char* kStartScrollBarName = "Scroll Bar";
constexpr const char* kStartScrollHandleName = "Scroll Bar Handle";

// In canvas units: the design resolution; the panel's size and its upper right corner's offset
// from the canvas's; the column's insets and gap and the tiles' height; the bar's width and its
// gap to the viewport.
inline constexpr Vector2f kStartScrollDesign{800.0f, 600.0f};
inline constexpr Vector2f kStartScrollViewSize{180.0f, 230.0f};
inline constexpr Vector2f kStartScrollViewOffset{-16.0f, -16.0f};
constexpr int32_t kStartScrollInset = 8;
constexpr float kStartScrollGap = 8.0f;
constexpr float kStartScrollTileHeight = 56.0f;
constexpr float kStartScrollBarWidth = 14.0f;
constexpr float kStartScrollBarGap = 2.0f;

inline constexpr ColorRGBA32 kStartScrollPanelColor(30, 44, 90, 255);
inline constexpr ColorRGBA32 kStartScrollTrackColor(18, 26, 56, 255);
inline constexpr ColorRGBA32 kStartScrollHandleColor(200, 210, 240, 255);
inline constexpr ColorRGBA32 kStartScrollTileColors[kStartScrollTileCount] = {
    ColorRGBA32(236, 92, 80, 255), ColorRGBA32(246, 176, 60, 255), ColorRGBA32(120, 200, 96, 255),
    ColorRGBA32(64, 170, 220, 255), ColorRGBA32(170, 110, 220, 255),
};
