/*
 * Hands a texture's pixels to the build as ".resS" resource data, then gives the texture the
 * offset, size and file name that came back.
 */
#include "Tools/ContentBuilder/Assets/StreamedTextureContent.h"

#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

bool StreamTexturePixels(ContentBuild& build, const char* assetsFile, Texture2D& texture)
{
    const SharedTextureData* data = texture.GetTextureData();
    if (data == nullptr || data->GetData() == nullptr)
    {
        ErrorString(FormatString("The texture '%s' has no pixels to stream.", texture.GetName()).c_str());
        return false;
    }
    // Covers every image the texture holds; both factors are widened to size_t before the
    // multiplication, so the product isn't cut to 32 bits.
    const size_t size = size_t(data->GetImageSize()) * size_t(data->GetImageCount());
    const core::string file = core::string(assetsFile) + ".resS";
    const StreamedResource resource = build.AddResourceData(file.c_str(), data->GetData(), size);
    texture.MovePixelsToStream(StreamingInfo{uint32_t(resource.m_Offset), uint32_t(resource.m_Size), file});
    return true;
}
