#include "Tools/ContentBuilder/Assets/AreaPictureContent.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "Game/GameNames.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

extern char** environ;

namespace areapicturecontent
{
namespace Folder = GameNames::DataFolder;

// The frame stored: the scene loaded and its chase camera settled behind the rider at the start.
constexpr int32_t kPictureFrame = 40;

// The name of the UI layer, which the pictures leave out.
const char* UILayerName()
{
    for (const Folder::Layer& layer : Folder::kLayers)
        if (layer.index == Folder::kUILayer)
            return layer.name;
    return "";
}

// How much of a bilinear sample of a solid sprite `texels` wide, its edges beside clear
// padding, is the sprite, at `at` texels from its edge: whole from half a texel in.
float SpriteCover(float at, int32_t texels)
{
    return std::clamp(std::min(at + 0.5f, float(texels) + 0.5f - at), 0.0f, 1.0f);
}

// The glazes over the texture's first level (rows from the bottom). The second level is the one
// the game's screen shows the tiles' pictures at, so the rows go in pairs (each texel there glazed
// or not): a pair is glazed when its middle lies in the glazed part, with the sprite's cover there.
// The sprite's sample is its white times its cover, tinted; the blend weighs it by its alpha (the
// tint's alpha times the cover) over the picture.
void Glaze(ImageView& level, int32_t width, int32_t height, const std::vector<AreaPictureGlaze>& glazes)
{
    for (const AreaPictureGlaze& glaze : glazes)
    {
        const float span = glaze.to - glaze.from;
        const float tint[3] = {glaze.colour.r, glaze.colour.g, glaze.colour.b};
        for (int32_t y = 0; y + 1 < height; y += 2)
        {
            const float middle = float(y + 1) / float(height);
            if (middle < glaze.glazedFrom || middle >= glaze.glazedTo)
                continue;
            const float down = SpriteCover(float(glaze.texelsDown) * (middle - glaze.from) / span, glaze.texelsDown);
            for (int32_t row = y; row < y + 2; ++row)
            {
                uint8_t* texel = level.GetRowPtr(row);
                for (int32_t x = 0; x < width; ++x, texel += 4)
                {
                    const float cover = down * SpriteCover(float(glaze.texelsAcross) * (float(x) + 0.5f) / float(width), glaze.texelsAcross);
                    const float alpha = glaze.colour.a * cover;
                    for (int32_t c = 0; c < 3; ++c)
                        texel[c] = uint8_t(std::lround(255.0f * tint[c] * cover * alpha + float(texel[c]) * (1.0f - alpha)));
                }
            }
        }
    }
}

std::vector<core::string>& PictureFiles()
{
    static std::vector<core::string> s_Files;
    return s_Files;
}

// Starts the program with its output into the log file and a home of its own (what it stores
// stays in the work folder); its process, or -1 when it could not start.
pid_t Start(const std::vector<std::string>& arguments, const std::string& home, const std::string& log)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables{"HOME=" + home};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "HOME=", 5) != 0)
            variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = -1;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? child : -1;
}

// The process's exit status, or -1 when it did not start or exit.
int Finish(pid_t child)
{
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool Runnable(const core::string& path)
{
    if (access(path.c_str(), X_OK) == 0)
        return true;
    ErrorString(FormatString("The area pictures need the program '%s'.", path.c_str()).c_str());
    return false;
}
}

bool RenderAreaPictures(const core::string& builderPath, const std::vector<std::string>& builderArguments, const core::string& playerPath,
                        const core::string& workFolder, std::vector<core::string>& outFiles)
{
    using namespace areapicturecontent;
    outFiles.clear();
    if (!Runnable(builderPath) || !Runnable(playerPath))
        return false;
    const std::string work = workFolder.c_str();
    const std::string home = work + "/home";
    const std::string data = work + "/Data";
    std::error_code error;
    std::filesystem::create_directories(home, error);
    std::vector<std::string> build{builderPath.c_str(), "-output", data};
    build.insert(build.end(), builderArguments.begin(), builderArguments.end());
    const int built = Finish(Start(build, home, work + "/builder.log"));
    if (built != 0)
    {
        ErrorString(FormatString("The build the area pictures are made on failed (exit status %d; its log: %s/builder.log).", built, work.c_str()).c_str());
        return false;
    }
    const std::string screen = std::to_string(kAreaPictureWidth) + "x" + std::to_string(kAreaPictureHeight);
    std::vector<pid_t> players;
    for (const char* scene : Folder::kAreaScenes)
        players.push_back(Start({playerPath.c_str(), "-datafolder", data, "-headless", "-virtual-clock", "-screen", screen, "-scene", scene,
                                 "-frames", std::to_string(kPictureFrame + 1), "-screenshot-frames", std::to_string(kPictureFrame),
                                 "-screenshot-dir", work + "/" + scene, "-screenshot-hide-layer", UILayerName(),
                                 "-draw-only-screenshots", "2"},
                                home, work + "/" + scene + ".log"));
    bool all = true;
    for (size_t i = 0; i < players.size(); ++i)
    {
        const char* scene = Folder::kAreaScenes[i];
        const int status = Finish(players[i]);
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", kPictureFrame);
        const std::string file = work + "/" + scene + name;
        if (status != 0 || !std::filesystem::is_regular_file(file, error))
        {
            ErrorString(FormatString("The player stored no picture of '%s' (exit status %d; its log: %s/%s.log).", scene, status, work.c_str(), scene).c_str());
            all = false;
        }
        outFiles.push_back(file.c_str());
    }
    if (!all)
        outFiles.clear();
    return all;
}

void SetAreaPictureFiles(const std::vector<core::string>& files)
{
    areapicturecontent::PictureFiles() = files;
}

const std::vector<core::string>& GetAreaPictureFiles()
{
    return areapicturecontent::PictureFiles();
}

bool HasAreaPictures()
{
    return !areapicturecontent::PictureFiles().empty();
}

Texture2D* MakeAreaPicture(int32_t area, const std::vector<AreaPictureGlaze>& glazes)
{
    const std::vector<core::string>& files = areapicturecontent::PictureFiles();
    if (area < 1 || size_t(area) > files.size())
    {
        ErrorString(FormatString("There is no picture of area %d.", area).c_str());
        return nullptr;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    bool read = png_image_begin_read_from_file(&image, files[area - 1].c_str()) != 0;
    if (read)
    {
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    if (!read)
    {
        ErrorString(FormatString("The picture '%s' could not be read.", files[area - 1].c_str()).c_str());
        png_image_free(&image);
        return nullptr;
    }
    const int32_t width = int32_t(image.width);
    const int32_t height = int32_t(image.height);
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(FormatString("AreaPicture%d", area).c_str());
    ImageView level;
    if (!texture.Allocate(width, height, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr) ||
        !texture.GetWritableImageView(0, 0, level))
    {
        ErrorString(FormatString("The picture of area %d could not be allocated.", area).c_str());
        return nullptr;
    }
    // The file's rows run from the top, the texture's from the bottom; the frame is opaque.
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* row = level.GetRowPtr(y);
        std::memcpy(row, pixels.data() + size_t(height - 1 - y) * size_t(width) * 4, size_t(width) * 4);
        for (int32_t x = 0; x < width; ++x)
            row[x * 4 + 3] = 255;
    }
    areapicturecontent::Glaze(level, width, height, glazes);
    texture.RebuildMipMaps();
    return &texture;
}
