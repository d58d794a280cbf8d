/*
 * Writes a tab-separated text of achievements and boards into the app bundle, with one drawn badge
 * picture per achievement. WriteBundleGameCenterDescriptions finds the bundle from the data
 * folder, draws the badges, and writes the text last, only if every badge succeeded. The picture
 * files and the text's image column both take their names from BadgeName, so the two agree.
 */
#include "Tools/ContentBuilder/Builder/GameCenterDescriptionsContent.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/InfoPlistContent.h"

namespace
{
struct AchievementText
{
    const char* identifier;
    const char* title;
    const char* achieved;
    const char* unachieved;
    int points;
    // The badge's colour.
    uint8_t red, green, blue;
};

// A row's position names its badge, so reordering rows renumbers the pictures. The texts go into
// the file unescaped and must hold no tab or line break.
const AchievementText kAchievements[] = {
    {"bmx.achievement.tricks3000", "Trick Machine", "You landed 3000 tricks.", "Land 3000 tricks.", 50, 235, 120, 40},
    {"bmx.achievement.grinds1000", "Rail Rider", "You ground 1000 rails.", "Grind 1000 rails.", 40, 60, 140, 230},
    {"bmx.achievement.bails500", "Back On The Bike", "You got up after 500 bails.", "Get up after 500 bails.", 20, 200, 60, 70},
    {"bmx.achievement.longrun", "Long Run", "You rode a long run.", "Ride a long run.", 30, 70, 190, 90},
};

struct BoardTitle
{
    const char* board;
    const char* title;
};

const BoardTitle kBoards[] = {
    {"park", "Park Best Runs"},
};

constexpr int32_t kBadgeSize = 64;

// A round badge of the colour on a clear ground, with a lighter ring.
bool WriteBadge(const core::string& path, const AchievementText& achievement)
{
    // Zero in all four channels leaves the pixels outside the disc transparent.
    std::vector<uint8_t> pixels(size_t(kBadgeSize) * kBadgeSize * 4, 0);
    // For 64 pixels the centre is 31.5, between pixels 31 and 32, which keeps the disc
    // symmetrical; the corner pixel lies about 44.5 away and stays clear.
    const float centre = (kBadgeSize - 1) * 0.5f;
    for (int32_t y = 0; y < kBadgeSize; ++y)
        for (int32_t x = 0; x < kBadgeSize; ++x)
        {
            const float distance = std::hypot(float(x) - centre, float(y) - centre);
            if (distance > centre)
                continue;
            // The ring covers distances above 26.5 up to 31.5.
            const bool ring = distance > centre - 5.0f;
            uint8_t* pixel = pixels.data() + (size_t(y) * kBadgeSize + x) * 4;
            // Keeps a third of the channel's distance from white: 120 becomes 255 - 135 / 3 = 210.
            pixel[0] = ring ? uint8_t(255 - (255 - achievement.red) / 3) : achievement.red;
            pixel[1] = ring ? uint8_t(255 - (255 - achievement.green) / 3) : achievement.green;
            pixel[2] = ring ? uint8_t(255 - (255 - achievement.blue) / 3) : achievement.blue;
            pixel[3] = 255;
        }
    dynamic_array<uint8_t> png;
    if (!EncodeImageToPNG(ImageView(kBadgeSize, kBadgeSize, kBadgeSize * 4, kTexFormatRGBA32, pixels.data()), png))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The close comes first in the condition so that it also runs after a failed write; buffered
    // bytes may only reach the disk here, so its result counts.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    return written;
}

core::string BadgeName(size_t index)
{
    // The index counts from zero and the names from one: index 0 gives "Images/Achievement-1.png".
    return FormatString("Images/Achievement-%d.png", int(index + 1));
}
}

core::string BuildGameCenterDescriptionsText()
{
    // One header line gives the columns of both row kinds, parted by the semicolon.
    core::string text = "# achievement\tid\ttitle\tachieved\tunachieved\thidden\tpoints\timage; board\tid\ttitle\n";
    for (size_t i = 0; i < sizeof(kAchievements) / sizeof(kAchievements[0]); ++i)
    {
        const AchievementText& a = kAchievements[i];
        // The fixed 0 fills the hidden column, so every achievement is listed as not hidden.
        text += FormatString("achievement\t%s\t%s\t%s\t%s\t0\t%d\t%s\n", a.identifier, a.title, a.achieved, a.unachieved, a.points,
                             BadgeName(i).c_str());
    }
    for (const BoardTitle& board : kBoards)
        text += FormatString("board\t%s\t%s\n", board.board, board.title);
    return text;
}

bool WriteBundleGameCenterDescriptions(const core::string& dataFolder)
{
    core::string bundle;
    // Without a bundle around the data folder there is nothing to write, and that counts as
    // success.
    if (!BundleFolderOfDataFolder(dataFolder, bundle))
        return true;
    const core::string images = JoinPath(bundle, "Images");
    // Opening a file for writing does not make its folder, so the folder comes before the badges.
    bool written = CreateDirectoryRecursive(images.c_str());
    for (size_t i = 0; written && i < sizeof(kAchievements) / sizeof(kAchievements[0]); ++i)
        written = WriteBadge(JoinPath(bundle, BadgeName(i)), kAchievements[i]);
    const core::string path = JoinPath(bundle, "GameCenterDescriptions.txt");
    if (written)
    {
        const core::string text = BuildGameCenterDescriptionsText();
        FILE* file = std::fopen(path.c_str(), "wb");
        written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file != nullptr)
            written = std::fclose(file) == 0 && written;
    }
    // Reached by a failed folder, badge or text alike; the path printed is the text's in each
    // case.
    if (!written)
        PrintConsole("Could not write the bundle's Game Center descriptions '%s'\n", path.c_str());
    return written;
}
