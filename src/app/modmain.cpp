// SPDX-License-Identifier: MIT
#include "app/modmain.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/forms.h"
#include "app/frmsplash.h"
#include "app/translations.h"
#include "common/artwork.h"
#include "common/delay.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "viewer/frmview.h"

namespace pictavo {

namespace {

// Balances the busy pointer whatever path Main takes.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// Whatever way the program ends (a start-up cut short included), the settings changed last
// reach the file before it does.
class FlushSettingsAtEnd {
public:
    FlushSettingsAtEnd() = default;
    ~FlushSettingsAtEnd() { Reg().store().flush(); }
    FlushSettingsAtEnd(const FlushSettingsAtEnd &) = delete;
    FlushSettingsAtEnd &operator=(const FlushSettingsAtEnd &) = delete;
};

}  // namespace

bool startUp(const QString &startPath) {
    Reg().setTitle(schema::Application);
    const BusyPointer busy;
    // Owned here, so the splash goes whichever wait the start-up ends in.
    const auto splash = std::make_unique<FrmSplash>();
    splash->show();
    if (!Delay(0.5)) return false;
    // Loaded hidden, so its first showing has the figures of the start; it loads the viewer.
    forms::AboutBox();
    FrmView &view = forms::View();
    if (!startPath.isEmpty()) openStartPath(view, startPath);
    view.show();
    view.activateWindow();
    view.showCompanionsAtStartUp();
    // The user may close the viewer during the waits; the program then ends at once.
    if (!Delay(1.5)) return false;
    splash->close();
    return Delay(0.5);
}

int Main(int argc, char **argv) {
    QCoreApplication::setApplicationName(schema::Application);
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTAVO_VERSION));
    if (const std::optional<int> answered = answerWithoutWindow(argc, argv)) return *answered;
    auto display = std::make_unique<DisplayCheck>();
    QApplication app(argc, argv);
    display.reset();
    const FlushSettingsAtEnd flushSettings;
    installTranslations(app);
    QApplication::setOrganizationName(schema::Application);
    QApplication::setWindowIcon(artwork::programIcon());
    const QString startPath = startPathArgument();
    if (!startUp(startPath) || !forms::View().isVisible()) return 0;
    if (!startPath.isEmpty() && !QFileInfo::exists(startPath))
        reportMissingStartPath(&forms::View(), startPath);
    return QApplication::exec();
}

}  // namespace pictavo
