// The whole scheme on the Qt layer, closed while its verdict box is open.
// The window system hands a window that a modal box blocks no close request,
// but the program can still be asked to close then (a desktop's logout
// closes every window): the closing runs inside the box's loop, every loop
// ends, and the scheme goes without anything reaching it afterwards.

#include <QMessageBox>
#include <QTimer>

#include "core/dispatcher.h"
#include "elements/button.h"
#include "elements/main_form.h"
#include "elements/message.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_window.h"
#include "qt_test_support.h"
#include "schemes/main/main_window_scheme.h"

namespace kv::qttest {
namespace {

TEST(Closing, WithTheVerdictBoxOpenEndsEveryLoopAndReleasesTheScheme) {
    QtServices services;
    auto scheme = std::make_unique<MainWindowScheme>(services);
    scheme->start();
    ASSERT_TRUE(scheme->dispatcher().on());

    bool boxShown = false;
    bool boxGone = false;
    QWidget* main = dynamic_cast<QtWindow&>(scheme->MainForm->window()).widget();
    platform::qt::setMessageBoxHook([&](QMessageBox& box) {
        boxShown = true;
        QObject::connect(&box, &QObject::destroyed, [&] { boxGone = true; });
        // Should the close leave the box open, the test must still end.
        QTimer::singleShot(10000, &box, [&box] { box.reject(); });
        main->close();
    });
    // The verdict chain's last step, as GaugeTimer's last tick would reach it.
    Output verdict;
    verdict.connect(scheme->LowVerdictMessage->doMessage());
    scheme->dispatcher().deliver([&] { scheme->dispatcher().fire(verdict, TData::string("IQ=1")); });
    platform::qt::setMessageBoxHook({});

    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(boxGone);
    EXPECT_EQ(scheme->dispatcher().state(), Dispatcher::State::Closed);
    EXPECT_TRUE(services.quitRequested());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(scheme->RetryButton->control()->isEnabled());  // the box's button fired nothing

    scheme.reset();
    QApplication::processEvents();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());

    // The quit ended every loop of the thread and keeps new ones from running
    // until the application's own loop has run once: let it, for the tests after.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace
}  // namespace kv::qttest
