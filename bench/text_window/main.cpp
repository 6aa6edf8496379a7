// A second yardstick of the start-up benchmark: the empty window with one
// line of text in the program's face and size, started and traced as the
// program is. The difference to the empty window is what drawing any text
// costs a Qt program here (the font configuration, the font list, one face).

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "platform/qt/startup_trace.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kv::platform::qt::installStartupTrace();
    QWidget window;
    window.resize(740, 625);
    window.setWindowTitle(QStringLiteral("Text"));
    QLabel label(QStringLiteral("Какое давление газа в сети низкого давления?"), &window);
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    label.setFont(font);
    label.move(10, 10);
    window.show();
    return QApplication::exec();
}
