// The test catalogue: the tests in the program's folder, listed in TestCombo.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/combo_box.h"
#include "elements/dir.h"
#include "elements/file_part.h"
#include "elements/file_search.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createCatalogue() {
    CatalogueHub = make<THIHub>("CatalogueHub", 2, 3);
    // Only *.ini files directly in the folder, reported with full paths. The folder setting is
    // empty, so the folder is pulled from ProgramFolder through FolderTap when a search runs.
    TestSearch = make<THIFileSearch>("TestSearch", services_,
                                     THIFileSearch::Settings{.mask = "*.ini",
                                                             .folder = "",
                                                             .noSubFolders = true,
                                                             .fullPath = true,
                                                             .report = THIFileSearch::Report::Files});
    FolderTap = make<THIGetData>("FolderTap", 2);
    ProgramFolder = make<THIDir>("ProgramFolder", services_);
    TestNamePart = make<THIFilePart>("TestNamePart", THIFilePart::NameMode::WithoutExtension);
}

void MainWindowScheme::linkCatalogue() {
    // Outputs 1 to 3 clear the list, fill it by a fresh search and load the first test. A search
    // without the clear would add every name a second time.
    CatalogueHub->onEvent(1).connect(TestCombo->doClear());
    CatalogueHub->onEvent(2).connect(TestSearch->doSearch());
    // The first test of the list is loaded at once.
    CatalogueHub->onEvent(3).connect(SelectHub->doEvent(2));
    TestSearch->Folder.connect(FolderTap->Tap(1));
    FolderTap->Data.connect(ProgramFolder->Folder());
    // Each found path is cut to its name without extension before it enters the combo.
    TestSearch->onFound.connect(TestNamePart->doParse());
    TestNamePart->onName.connect(TestCombo->doAdd());
}

}  // namespace kv
