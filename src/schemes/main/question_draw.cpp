// The question draw: a random block of the loaded test is read line by line,
// its question shown, its answers stored and handed to the shuffling script;
// after each answer the block is taken out and the next one drawn.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/array_rw.h"
#include "elements/if_else.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/math.h"
#include "elements/random.h"
#include "elements/str_part.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createQuestionDraw() {
    const THIMath::Settings plusOne{.opType = THIMath::Operation::Add,
                                    .op1 = 0,
                                    .op2 = 1,
                                    .resultType = THIMath::ResultType::Integer};

    DrawHub = make<THIHub>("DrawHub", 1, 2);
    // Its range is set at each draw by doSetMax, which fires before doRandom through DrawHub.
    BlockDraw = make<THIRandom>("BlockDraw", services_, 0.0, 0.0);
    DrawnBlock = make<THIMemory>("DrawnBlock");
    DrawnHub = make<THIHub>("DrawnHub", 1, 1);
    BlockStart = make<THIMath>("BlockStart", THIMath::Settings{.opType = THIMath::Operation::Multiply,
                                                               .op1 = 0,
                                                               .op2 = 6,
                                                               .resultType = THIMath::ResultType::Integer});
    QuestionLineIndex = make<THIMath>("QuestionLineIndex", plusOne);
    Answer1LineIndex = make<THIMath>("Answer1LineIndex", plusOne);
    Answer2LineIndex = make<THIMath>("Answer2LineIndex", plusOne);
    Answer3LineIndex = make<THIMath>("Answer3LineIndex", plusOne);
    Answer4LineIndex = make<THIMath>("Answer4LineIndex", plusOne);
    QuestionHub = make<THIHub>("QuestionHub", 1, 3);
    Answer1Hub = make<THIHub>("Answer1Hub", 1, 3);
    Answer2Hub = make<THIHub>("Answer2Hub", 1, 3);
    Answer3Hub = make<THIHub>("Answer3Hub", 1, 3);
    Answer4Hub = make<THIHub>("Answer4Hub", 1, 2);
    // Five inputs and one output: the question read and the four answer reads all end in the same
    // LineReader read.
    ReadHub = make<THIHub>("ReadHub", 5, 1);
    LineReader = make<THIArrayRW>("LineReader");
    LineSplit = make<THIStrPart>("LineSplit", "=");
    LineValue = make<THIMemory>("LineValue");
    // Five taps, so the question label and the four answer stores each pull the LineValue just
    // read, by the tap numbers linked below.
    LineValueTap = make<THIGetData>("LineValueTap", 5);
    StoreAnswer1 = make<THIDoData>("StoreAnswer1");
    StoreAnswer2 = make<THIDoData>("StoreAnswer2");
    StoreAnswer3 = make<THIDoData>("StoreAnswer3");
    StoreAnswer4 = make<THIDoData>("StoreAnswer4");
    CorrectAnswer = make<THIMemory>("CorrectAnswer");
    Answer2Memory = make<THIMemory>("Answer2Memory");
    Answer3Memory = make<THIMemory>("Answer3Memory");
    Answer4Memory = make<THIMemory>("Answer4Memory");
    CorrectAnswerTap = make<THIGetData>("CorrectAnswerTap", 3);
    // Op1 is the last block index; equal to 0 means a single block is left, and then onTrue, which
    // leads nowhere, keeps its lines in the list.
    LastBlockCheck = make<THIIf_else>("LastBlockCheck", THIIf_else::Type::Equal, TData(), TData::integer(0));
    // Six line deletions in order, then the recount as the seventh event.
    DiscardHub = make<THIHub>("DiscardHub", 1, 7);
    DiscardAnswer4Line = make<THIDoData>("DiscardAnswer4Line");
    DiscardAnswer3Line = make<THIDoData>("DiscardAnswer3Line");
    DiscardAnswer2Line = make<THIDoData>("DiscardAnswer2Line");
    DiscardAnswer1Line = make<THIDoData>("DiscardAnswer1Line");
    DiscardQuestionLine = make<THIDoData>("DiscardQuestionLine");
    DiscardBlockStart = make<THIDoData>("DiscardBlockStart");
    DeleteLineHub = make<THIHub>("DeleteLineHub", 6, 1);
}

void MainWindowScheme::linkQuestionDraw() {
    // Draw a block in 0..last block index.
    DrawHub->onEvent(1).connect(BlockDraw->doSetMax());
    DrawHub->onEvent(2).connect(BlockDraw->doRandom());
    BlockDraw->onRandom.connect(DrawnBlock->doValue());
    DrawnBlock->onData.connect(DrawnHub->doEvent(1));
    DrawnHub->onEvent(1).connect(BlockStart->doOperation());

    // Its question and four answers, line after line.
    BlockStart->onResult.connect(QuestionLineIndex->doOperation());
    QuestionLineIndex->onResult.connect(QuestionHub->doEvent(1));
    // The order of the hub's outputs matters: the line is read first so LineValue holds the
    // question when the label pulls it through tap 1, and only then is the next index computed.
    QuestionHub->onEvent(1).connect(ReadHub->doEvent(1));
    QuestionHub->onEvent(2).connect(QuestionLabel->doText());
    QuestionHub->onEvent(3).connect(Answer1LineIndex->doOperation());

    Answer1LineIndex->onResult.connect(Answer1Hub->doEvent(1));
    Answer1Hub->onEvent(1).connect(ReadHub->doEvent(2));
    Answer1Hub->onEvent(2).connect(StoreAnswer1->doData());
    Answer1Hub->onEvent(3).connect(Answer2LineIndex->doOperation());

    Answer2LineIndex->onResult.connect(Answer2Hub->doEvent(1));
    Answer2Hub->onEvent(1).connect(ReadHub->doEvent(3));
    Answer2Hub->onEvent(2).connect(StoreAnswer2->doData());
    Answer2Hub->onEvent(3).connect(Answer3LineIndex->doOperation());

    Answer3LineIndex->onResult.connect(Answer3Hub->doEvent(1));
    Answer3Hub->onEvent(1).connect(ReadHub->doEvent(4));
    Answer3Hub->onEvent(2).connect(StoreAnswer3->doData());
    Answer3Hub->onEvent(3).connect(Answer4LineIndex->doOperation());

    // Only two outputs: the fourth answer ends the chain, with no further index to compute.
    Answer4LineIndex->onResult.connect(Answer4Hub->doEvent(1));
    Answer4Hub->onEvent(1).connect(ReadHub->doEvent(5));
    Answer4Hub->onEvent(2).connect(StoreAnswer4->doData());

    // Reading a line: the text after its first "=" becomes LineValue.
    ReadHub->onEvent(1).connect(LineReader->doRead());
    // The reader works on the list box's own lines, so deletions there shorten what later draws
    // read.
    LineReader->Array.connect(TestLines->Lines());
    LineReader->onRead.connect(LineSplit->doSplit());
    LineSplit->onRight.connect(LineValue->doValue());
    LineValueTap->Data.connect(LineValue->Value());
    QuestionLabel->TextSource.connect(LineValueTap->Tap(1));

    StoreAnswer1->Data.connect(LineValueTap->Tap(2));
    StoreAnswer2->Data.connect(LineValueTap->Tap(3));
    StoreAnswer3->Data.connect(LineValueTap->Tap(4));
    StoreAnswer4->Data.connect(LineValueTap->Tap(5));
    // The block's first answer line is always kept as the correct answer, which CorrectAnswerTap
    // reads.
    StoreAnswer1->onData.connect(CorrectAnswer->doValue());
    StoreAnswer2->onData.connect(Answer2Memory->doValue());
    StoreAnswer3->onData.connect(Answer3Memory->doValue());
    StoreAnswer4->onData.connect(Answer4Memory->doValue());
    CorrectAnswerTap->Data.connect(CorrectAnswer->Value());

    // After an answer: unless it was the last block left, take the block out
    // from its highest line down and count again, which draws the next one.
    LastBlockCheck->Op1.connect(LastBlockIndex->Result());
    // LastBlockCheck.onTrue stays empty.
    LastBlockCheck->onFalse.connect(DiscardHub->doEvent(1));
    DiscardHub->onEvent(1).connect(DiscardAnswer4Line->doData());
    DiscardHub->onEvent(2).connect(DiscardAnswer3Line->doData());
    DiscardHub->onEvent(3).connect(DiscardAnswer2Line->doData());
    DiscardHub->onEvent(4).connect(DiscardAnswer1Line->doData());
    DiscardHub->onEvent(5).connect(DiscardQuestionLine->doData());
    DiscardHub->onEvent(6).connect(DiscardBlockStart->doData());
    // Fires only after all six deletions, so the recount sees the shortened list.
    DiscardHub->onEvent(7).connect(RecountHub->doEvent(2));

    // Each discard pulls the index still held in the matching Math result from the draw, so these
    // results must stay unchanged from the draw until the answer.
    DiscardAnswer4Line->Data.connect(Answer4LineIndex->Result());
    DiscardAnswer3Line->Data.connect(Answer3LineIndex->Result());
    DiscardAnswer2Line->Data.connect(Answer2LineIndex->Result());
    DiscardAnswer1Line->Data.connect(Answer1LineIndex->Result());
    DiscardQuestionLine->Data.connect(QuestionLineIndex->Result());
    DiscardBlockStart->Data.connect(BlockStart->Result());

    // The hub's input numbers are the reverse of the firing order, but all six share its single
    // output, so the order comes from DiscardHub alone.
    DiscardAnswer4Line->onData.connect(DeleteLineHub->doEvent(6));
    DiscardAnswer3Line->onData.connect(DeleteLineHub->doEvent(5));
    DiscardAnswer2Line->onData.connect(DeleteLineHub->doEvent(4));
    DiscardAnswer1Line->onData.connect(DeleteLineHub->doEvent(3));
    DiscardQuestionLine->onData.connect(DeleteLineHub->doEvent(2));
    DiscardBlockStart->onData.connect(DeleteLineHub->doEvent(1));
    // Every discard ends here, deleting the line whose index it carries.
    DeleteLineHub->onEvent(1).connect(TestLines->doDelete());
}

}  // namespace kv
