// SPDX-License-Identifier: MIT
#include "app/displaycheck.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pictavo {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(DisplayCheck)
};

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// A message handler is a plain function: what it holds lives here, on the main thread.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(Text::tr("Pictavo cannot start: no display can be reached "
                                         "(DISPLAY or WAYLAND_DISPLAY).")));
        std::fflush(stderr);
        // Qt is half started: nothing of it may run down.
        std::_Exit(1);
    }
    held.push_back({type, context.file ? context.file : "",
                    context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}

}  // namespace

DisplayCheck::DisplayCheck() {
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayCheck::~DisplayCheck() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.c_str());
        previousHandler(m.type, context, m.text);
    }
    held.clear();
}

}  // namespace pictavo
