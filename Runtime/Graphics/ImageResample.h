// High-quality resampling (mode 3 of ImageView::BlitImage) over stb_image_resize.
#pragma once

class ImageView;

// Resamples between two images of one format the resampler works in: Alpha8, RGB24, BGR24,
// RGBA32, BGRA32, ARGB32, RGBFloat, ARGBFloat or RGBAFloat. Other formats are not resampled.
void ResampleImage(const ImageView& source, ImageView& destination, bool sRGB);

// Mode 3 between any two formats: resamples in a working format the resampler knows, converting
// through temporaries where the images are in other formats; nothing when no working format fits.
void ResampleImageBetweenFormats(ImageView& destination, const ImageView& source, bool sRGB);
