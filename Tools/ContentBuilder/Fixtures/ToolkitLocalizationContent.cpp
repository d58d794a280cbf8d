/*
 * Stores a localization table, given as comma-separated text, as a text asset among the build's
 * resources.
 */
#include "Tools/ContentBuilder/Fixtures/ToolkitLocalizationContent.h"

#include "Runtime/GameScripts/TextAsset.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

// The first row names the columns, and each later row needs a cell for each of the seven. Cells
// that contain a comma are quoted, so "Hello, rider" stays one cell.
const char* const kToolkitLocalizationTable = "KEY,English,French,Italian,German,Russian,Spanish\n"
                                              "Start,Ride,Rouler,Pedala,Fahren,Ехать,Rodar\n"
                                              "Quit,Quit,Quitter,Esci,Beenden,Выход,Salir\n"
                                              "Welcome,\"Hello, rider\",\"Salut, pilote\",\"Ciao, pilota\",\"Hallo, Fahrer\","
                                              "\"Привет, райдер\",\"Hola, piloto\"\n";

bool AddToolkitLocalization(ContentBuild& build)
{
    return AddLocalizationTable(build, kToolkitLocalizationTable);
}

// Asset name and resource path are the same constant, so a second table in one build would claim
// the same path.
bool AddLocalizationTable(ContentBuild& build, const char* text)
{
    TextAsset& table = ProduceContentObject<TextAsset>();
    table.SetName(XeloToolkitTexts::kLocalizationAsset);
    table.SetScriptText(text);
    return AddResource(build, XeloToolkitTexts::kLocalizationAsset, table);
}
