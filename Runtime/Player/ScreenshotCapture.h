// The capture side of screenshots: at the end of a rendered frame the pending request is read
// from the frame (super-sized captures render the frame once per tile and interleave the
// tiles), and a writer thread encodes the image as PNG and stores it, so the frame never waits
// for the file. Capture on the main thread; one write at a time.
#pragma once

#include <cstdint>

class ImageView;

// Nothing when no request is pending; otherwise captures, hands the image to the writer and
// clears the request ("Failed to capture screen shot" when the frame cannot be read).
void CaptureScreenshotIfRequested();
// Lets the running write finish and joins the writer (engine clean-up; tests).
void WaitForScreenshotWriter();

// The sub-pixel shift of tile (column i, row h) of an n x n capture in clip units of a
// W x H target: dx = (i / n - 0.5) / (W / 2), dy = (h / n - 0.5) / (H / 2).
void GetScreenshotTileOffset(int32_t i, int32_t h, int32_t n, float width, float height, float& dx, float& dy);
// Tile pixel (row r, column k) goes to large-image pixel (row r n + h, column k n + i); both
// images are RGBA32 and the large one n times the tile's size.
void InterleaveScreenshotTile(const ImageView& tile, int32_t i, int32_t h, int32_t n, ImageView& large);
