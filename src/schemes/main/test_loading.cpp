// Loading a test: the chosen entry becomes a path, the file's lines go into
// TestLines, and the whole blocks are counted, which draws the first question.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/combo_box.h"
#include "elements/list_box.h"
#include "elements/math.h"
#include "elements/random.h"
#include "elements/str_cat.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

// Each element here is created unwired; linkTestLoading connects them. PathJoin starts with two
// empty parts, and FileNameJoin appends ".ini" to the path it is given.
void MainWindowScheme::createTestLoading() {
    SelectHub = make<THIHub>("SelectHub", 2, 1);
    PathJoin = make<THIStrCat>("PathJoin", "", "");
    LoadHub = make<THIHub>("LoadHub", 1, 3);
    FileNameJoin = make<THIStrCat>("FileNameJoin", "", ".ini");
    RecountHub = make<THIHub>("RecountHub", 2, 1);
    // Integer division drops a partial block, so 150 lines give 25 blocks and 152 lines also give
    // 25. Op1 is overwritten with the live line count on each run.
    BlockCount = make<THIMath>("BlockCount", THIMath::Settings{.opType = THIMath::Operation::IntegerDivide,
                                                               .op1 = 0,
                                                               .op2 = 6,
                                                               .resultType = THIMath::ResultType::Integer});
    // The block count minus one, e.g. 25 blocks give 24. The Real result type keeps the value
    // numeric for DrawHub.
    LastBlockIndex = make<THIMath>("LastBlockIndex", THIMath::Settings{.opType = THIMath::Operation::Subtract,
                                                                       .op1 = 0,
                                                                       .op2 = 1,
                                                                       .resultType = THIMath::ResultType::Real});
}

void MainWindowScheme::linkTestLoading() {
    TestCombo->onSelect.connect(SelectHub->doEvent(1));

    // The path is the folder from FolderTap followed directly by the entry's text, so the folder
    // text must already end with its separator.
    SelectHub->onEvent(1).connect(PathJoin->doJoin());
    PathJoin->First.connect(FolderTap->Tap(2));
    PathJoin->Second.connect(TestCombo->Text());
    PathJoin->onJoin.connect(LoadHub->doEvent(1));

    // The order matters: the file is loaded first, then BlockDraw is reseeded, then the blocks are
    // counted. Counting before the load would read the previous test's line count.
    LoadHub->onEvent(1).connect(FileNameJoin->doJoin());
    LoadHub->onEvent(2).connect(BlockDraw->doRandomize());
    LoadHub->onEvent(3).connect(RecountHub->doEvent(1));
    FileNameJoin->onJoin.connect(TestLines->doLoad());

    RecountHub->onEvent(1).connect(BlockCount->doOperation());
    // Op1 is read when the operation fires, so it sees the lines just loaded.
    BlockCount->Op1.connect(TestLines->LineCount());
    BlockCount->onResult.connect(LastBlockIndex->doOperation());
    // The count draws a question.
    LastBlockIndex->onResult.connect(DrawHub->doEvent(1));
}

}  // namespace kv
