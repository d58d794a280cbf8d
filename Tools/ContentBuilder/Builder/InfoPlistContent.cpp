/*
 * Fills a fixed property-list template with the application's identity and puts it in the bundle
 * folder, which is worked out from the data folder's path alone. WriteBundleInfoPlist first asks
 * BundleFolderOfDataFolder whether there is a bundle at all, then writes the text under a
 * temporary name and renames it into place. The launch image writer shares the same folder test,
 * so both treat the same folders as bundles.
 */
#include "Tools/ContentBuilder/Builder/InfoPlistContent.h"

#include <cstdio>

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kInfoPlistBundleIdentifier = "com.vorna.bmx";
const char* const kInfoPlistBundleName = "Vorna BMX";
const char* const kInfoPlistShortVersion = "1.0";
const char* const kInfoPlistBundleVersion = "1";
}

// The four constants fill the %s places in order and go in unescaped, so they must hold no "&" or
// "<".
core::string BuildInfoPlistText()
{
    return FormatString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<plist version=\"1.0\">\n<dict>\n"
                        "\t<key>CFBundleIdentifier</key>\n\t<string>%s</string>\n"
                        "\t<key>CFBundleName</key>\n\t<string>%s</string>\n"
                        "\t<key>CFBundleShortVersionString</key>\n\t<string>%s</string>\n"
                        "\t<key>CFBundleVersion</key>\n\t<string>%s</string>\n"
                        "\t<key>UIStatusBarHidden</key>\n\t<true/>\n"
                        "\t<key>Vorna_LoadingActivityIndicatorStyle</key>\n\t<integer>0</integer>\n"
                        "\t<key>UISupportedInterfaceOrientations</key>\n\t<array>\n"
                        "\t\t<string>UIInterfaceOrientationLandscapeLeft</string>\n"
                        "\t\t<string>UIInterfaceOrientationLandscapeRight</string>\n\t</array>\n"
                        "</dict>\n</plist>\n",
                        kInfoPlistBundleIdentifier, kInfoPlistBundleName, kInfoPlistShortVersion, kInfoPlistBundleVersion);
}

// Looks at the path only, not at the disk: "build/Data//" gives "build", "Data" gives "." and
// "/Data" gives "/". The bundle is left untouched when the answer is false.
bool BundleFolderOfDataFolder(const core::string& dataFolder, core::string& bundle)
{
    core::string folder = dataFolder;
    // Stopping at one character keeps a lone "/" from becoming an empty path.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    const core::string name = slash == core::string::npos ? folder : folder.substr(slash + 1);
    if (name != "Data")
        return false;
    bundle = slash == core::string::npos ? core::string(".") : slash == 0 ? core::string("/") : folder.substr(0, slash);
    return true;
}

bool WriteBundleInfoPlist(const core::string& dataFolder)
{
    core::string bundle;
    // A folder outside a bundle counts as success, so such builds go on.
    if (!BundleFolderOfDataFolder(dataFolder, bundle))
        return true;
    const core::string path = JoinPath(bundle, "Info.plist");
    const core::string temporary = path + ".tmp";
    const core::string text = BuildInfoPlistText();
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing flushes what is still buffered and can fail on a full disk, so its result counts; it
    // stands first in the condition so that the file is closed even after a short write.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        PrintConsole("Could not write the bundle's Info.plist '%s'\n", path.c_str());
        return false;
    }
    return true;
}
