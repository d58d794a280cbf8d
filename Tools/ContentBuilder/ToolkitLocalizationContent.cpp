/*
 * Stores a small string table as a text asset and lists it with the resource manager, so that it
 * can be loaded by name at run time. The asset joins the build first; a failure there leaves it
 * unlisted.
 */
#include "Tools/ContentBuilder/ToolkitLocalizationContent.h"

#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

// The first row names the columns, and each later row needs the same seven cells. The greetings
// are quoted because they contain commas: unquoted, that row would split into 13 cells.
const char* const kToolkitLocalizationTable = "KEY,English,French,Italian,German,Russian,Spanish\n"
                                              "Start,Ride,Rouler,Pedala,Fahren,Ехать,Rodar\n"
                                              "Quit,Quit,Quitter,Esci,Beenden,Выход,Salir\n"
                                              "Welcome,\"Hello, rider\",\"Salut, pilote\",\"Ciao, pilota\",\"Hallo, Fahrer\","
                                              "\"Привет, райдер\",\"Hola, piloto\"\n";

bool AddToolkitLocalization(ContentBuild& build)
{
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
    {
        ErrorString("The resource manager is missing: the string table cannot be listed.");
        return false;
    }
    TextAsset& table = ProduceContentObject<TextAsset>();
    table.SetName(XeloToolkitTexts::kLocalizationAsset);
    table.SetScriptText(kToolkitLocalizationTable);
    if (!build.Add("globalgamemanagers.assets", table))
        return false;
    // The resources are looked up by lower-case path.
    core::string key = XeloToolkitTexts::kLocalizationAsset;
    // Only A to Z change, so "Ab" becomes "ab"; the asset itself keeps its name's case.
    for (char& c : key)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    resources->m_Container.insert({key, PPtr<Object>(table.GetInstanceID())});
    return true;
}
