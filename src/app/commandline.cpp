// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "app/translations.h"
#include "common/abovetoolwindows.h"
#include "viewer/frmview.h"

namespace pictavo {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// The options QApplication takes off the command line once it exists, declared here so the
// check before it neither refuses them nor takes their values for PATH. --help-all lists those
// a user may want; the rest stay accepted without being offered.
struct QtOption {
    const char *name;
    const char *valueName;    // null for a switch
    const char *description;  // null: not offered
};
constexpr QtOption QtOptions[] = {
    {"platform", QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "The Qt platform plugin to show the windows with "
                       "(xcb, wayland).")},
    {"platformtheme", QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine", "The Qt platform theme to use.")},
    {"display", QT_TRANSLATE_NOOP("CommandLine", "display"),
     QT_TRANSLATE_NOOP("CommandLine", "The X display to open the windows on (xcb only).")},
    {"style", QT_TRANSLATE_NOOP("CommandLine", "style"),
     QT_TRANSLATE_NOOP("CommandLine", "The widget style (Fusion, Windows).")},
    {"stylesheet", QT_TRANSLATE_NOOP("CommandLine", "file"),
     QT_TRANSLATE_NOOP("CommandLine", "A Qt style sheet to apply to the windows.")},
    {"reverse", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Lay the windows out right to left.")},
    {"platformpluginpath", "path", nullptr},
    {"plugin", "plugin", nullptr},
    {"qwindowgeometry", "geometry", nullptr},
    {"qwindowicon", "icon", nullptr},
    {"qwindowtitle", "title", nullptr},
    {"geometry", "geometry", nullptr},
    {"session", "session", nullptr},
    {"qmljsdebugger", "value", nullptr},
    {"widgetcount", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"sync", nullptr, nullptr},
};

enum class QtOptionsInHelp { Hidden, Listed };

void declareOptions(QCommandLineParser &parser,
                    QtOptionsInHelp qtOptions = QtOptionsInHelp::Hidden) {
    // Qt's own options are written with one dash (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Text::tr("Viewer for icons, cursors, bitmaps and metafiles."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 Text::tr("A picture to show, or a folder to open."),
                                 QStringLiteral("[PATH]"));
    for (const QtOption &qt : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.valueName) option.setValueName(Text::tr(qt.valueName));
        if (qt.description && qtOptions == QtOptionsInHelp::Listed)
            option.setDescription(Text::tr(qt.description));
        else
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

int usageError(const QCommandLineParser &parser, const QString &message) {
    fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    return 2;
}

}  // namespace

std::optional<int> answerWithoutWindow(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    installTranslations(app);
    QCommandLineParser parser;
    declareOptions(parser);
    if (!parser.parse(app.arguments())) return usageError(parser, parser.errorText());
    // Qt's --help-all would list the options of an application without windows; ours lists
    // those the viewer takes.
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser all;
        declareOptions(all, QtOptionsInHelp::Listed);
        fputs(qPrintable(all.helpText()), stdout);
        return 0;
    }
    for (const char *answer : {"help", "version"}) {
        if (!parser.isSet(QString::fromLatin1(answer))) continue;
        parser.process(app);  // prints and exits
        return 0;
    }
    if (parser.positionalArguments().size() > 1)
        return usageError(parser, Text::tr("Give one picture or folder."));
    return std::nullopt;
}

QString startPathArgument() {
    QCommandLineParser parser;
    declareOptions(parser);
    // The check before any window refused what this parse could not read.
    parser.parse(QCoreApplication::arguments());
    return parser.positionalArguments().value(0);
}

bool openStartPath(FrmView &view, const QString &path) {
    return view.openPath(path);
}

void reportMissingStartPath(QWidget *parent, const QString &path) {
    showMessage(parent, QMessageBox::Warning, QStringLiteral("Pictavo"),
                Text::tr("%1 cannot be found.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace pictavo
