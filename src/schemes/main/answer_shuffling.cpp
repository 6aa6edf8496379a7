// The answer shuffling: the script resource "Str1" puts the four answers of
// the drawn block into the four answer labels in a random order.

#include "core/wiring.h"
#include "elements/label.h"
#include "elements/main_form.h"
#include "elements/vbjscript.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

// The script has one input, four outputs and four data points, named as listed with CR LF between
// the names. With named points, linkAnswerShuffling looks each one up by that name.
void MainWindowScheme::createAnswerShuffling() {
    AnswerShuffler = make<THIVBJScript>("AnswerShuffler", services_, &MainForm->window(),
                                        THIVBJScript::Settings{
                                            .inputNames = "doWork",
                                            .outputNames = "onEvent1\r\nonEvent2\r\nonEvent3\r\nonEvent4",
                                            .dataNames = "Data1\r\nData2\r\nData3\r\nData4",
                                            .language = THIVBJScript::Language::VBScript,
                                            .scriptText = platform::textResource(services_, "Str1"),
                                            .namedPoints = true,
                                        });
}

void MainWindowScheme::linkAnswerShuffling() {
    // The script runs when the fourth answer is stored and pulls all four data points at that
    // moment, so the correct answer and answers 2 and 3 must already hold this block's values.
    Answer4Memory->onData.connect(AnswerShuffler->doPoint("doWork"));
    // Data1 is the correct answer, read through the tap rather than from an answer memory.
    AnswerShuffler->dataPoint("Data1").connect(CorrectAnswerTap->Tap(1));
    AnswerShuffler->dataPoint("Data2").connect(Answer2Memory->Value());
    AnswerShuffler->dataPoint("Data3").connect(Answer3Memory->Value());
    AnswerShuffler->dataPoint("Data4").connect(Answer4Memory->Value());
    // Each output sets the text of one label, so the script alone decides which answer lands in
    // which label.
    AnswerShuffler->onPoint("onEvent1").connect(AnswerLabel1->doText());
    AnswerShuffler->onPoint("onEvent2").connect(AnswerLabel2->doText());
    AnswerShuffler->onPoint("onEvent3").connect(AnswerLabel3->doText());
    AnswerShuffler->onPoint("onEvent4").connect(AnswerLabel4->doText());
}

}  // namespace kv
