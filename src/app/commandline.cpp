// SPDX-License-Identifier: MIT
#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "common/paths.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "viewer/frmview.h"
#include "viewer/navigation.h"

namespace pictavo {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

int entryIndex(const FileList &list, const QString &name) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.entry(i) == name) return i;
    return -1;
}

void declareOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(Text::tr("Viewer for icons, cursors, bitmaps and metafiles."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 Text::tr("A picture to show, or a folder to open."),
                                 QStringLiteral("[PATH]"));
}

// The view types in the order a picture looks for one that lists it: all pictures last,
// so the user keeps the narrow list the picture belongs to.
constexpr int ViewTypeOrder[] = {2, 3, 4, 0};

}  // namespace

std::optional<int> answerWithoutWindow(int argc, char **argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        asked |= arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
                 arg == "--version" || arg == "-?";
    }
    if (!asked) return std::nullopt;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    declareOptions(parser);
    parser.process(app);  // prints and exits
    return 0;
}

QString startPathArgument() {
    QCommandLineParser parser;
    declareOptions(parser);
    parser.process(*QCoreApplication::instance());
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) {
        fprintf(stderr, "%s\n", qPrintable(Text::tr("Give one picture or folder.")));
        parser.showHelp(1);
    }
    return paths.isEmpty() ? QString() : paths.first();
}

bool openStartPath(FrmView &view, const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    ViewControls &c = view.controls();
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // The drive list follows as when a stored folder is restored.
    c.Drive1->setDrive(folder);
    if (info.isDir()) {
        view.setIconPath(folder);
        return true;
    }
    const QString name = info.fileName();
    ViewNavigation &navigation = view.navigation();
    for (int type : ViewTypeOrder) {
        if (!listMatchingFiles(folder, navigation.pattern(type)).contains(name)) continue;
        if (!listMatchingFiles(folder, c.File1->pattern()).contains(name))
            navigation.MnuFile1Click(type);
        view.setIconPath(folder);
        c.File1->setListIndex(entryIndex(*c.File1, name));
        return true;
    }
    // No view type lists it (another extension): its folder opens and the picture shows,
    // as the browser hands a picture over.
    view.setIconPath(folder);
    navigation.rememberIconPath(info.absoluteFilePath());
    if (const Picture::Loaded loaded = Picture::fromFile(info.absoluteFilePath()); loaded.ok()) {
        view.setShowedIcon(loaded.picture);
        view.setStatusbar(TitleCaseName(name));
    }
    return true;
}

void reportMissingStartPath(QWidget *parent, const QString &path) {
    QMessageBox::warning(parent, QStringLiteral("Pictavo"),
                         Text::tr("%1 cannot be found.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace pictavo
