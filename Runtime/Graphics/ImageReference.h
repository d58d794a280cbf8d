// The image the device's read-back writes into (GfxDevice::ReadPixelsToImage): a view of CPU
// pixels, under the name the device interface declares, which sits below the image code.
#pragma once

#include "Runtime/Graphics/Image.h"

class ImageReference : public ImageView
{
public:
    explicit ImageReference(const ImageView& view) : ImageView(view) {}
};
