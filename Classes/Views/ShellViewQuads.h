// The shell's views as the quads any device's present draws over the frame: every visible window
// from the lowest level up, each view back to front as alpha-blended textured quads (its
// background colour, then its image). The device's drawing keeps a texture per image, made once
// and again only when a view's image changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Classes/Overlays/ShellImage.h"

struct ShellViewQuad
{
    // Null for a view's background colour (a white texel).
    ShellImagePtr image;
    float tint[4];
    // Clip-space x, y (y up) and texture u, v (v 0 at the image's first row, its top) of its two
    // triangles, counter-clockwise on screen as the devices' culling expects of front faces.
    float vertices[6][4];
};

// The quads of a target of pixelWidth x pixelHeight that shows the screen's pointWidth x
// pointHeight points, after laying the windows out; none when no window shows or a size is not
// positive. Counted for GetShellViewQuadCount, and the views' present noted.
const std::vector<ShellViewQuad>& CollectShellViewQuads(int32_t pixelWidth, int32_t pixelHeight, double pointWidth, double pointHeight);
// Whether the views changed since they were last collected, or one of them animates.
bool ShellViewsNeedPresent();
// How many quads the last collection gave.
uint32_t GetShellViewQuadCount();

// A device's texture of each image the views show. `Texture` is the device's handle; a
// default-made one is no texture.
template <typename Texture>
class ShellViewImageTextures
{
public:
    // The image's texture, made by make(image) the first time or after the image changed.
    template <typename Make, typename Release>
    Texture Get(const ShellImagePtr& image, Make make, Release release)
    {
        Entry& entry = m_Entries[image.get()];
        if (entry.texture != Texture() && entry.image.lock() == image)
            return entry.texture;
        if (entry.texture != Texture())
            release(entry.texture);
        entry.image = image;
        entry.texture = make(*image);
        return entry.texture;
    }
    // Images no view shows any more give their textures back.
    template <typename Release>
    void ForgetUnused(Release release)
    {
        for (auto it = m_Entries.begin(); it != m_Entries.end();)
            if (it->second.image.expired())
            {
                release(it->second.texture);
                it = m_Entries.erase(it);
            }
            else
                ++it;
    }
    template <typename Release>
    void ReleaseAll(Release release)
    {
        for (auto& entry : m_Entries)
            release(entry.second.texture);
        m_Entries.clear();
    }

private:
    struct Entry
    {
        std::weak_ptr<const ShellImage> image;
        Texture texture = Texture();
    };
    std::map<const ShellImage*, Entry> m_Entries;
};
