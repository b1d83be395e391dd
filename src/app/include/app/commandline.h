// SPDX-License-Identifier: MIT
// The program's command line, `pictavo [PATH]`, and opening PATH in the viewer.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace pictavo {

class FrmView;

// Reads the command line before any window exists, so it needs no display: --help and
// --version print their answer, a command line that cannot be understood is explained.
// Returns the exit code when the program ends here: 0 for an answer, 2 for a mistake.
std::optional<int> answerWithoutWindow(int argc, char **argv);

// The PATH argument of the running application's command line (empty when none).
QString startPathArgument();

// Shows PATH in the viewer: a folder as IconPath does, a picture as a click on it in its
// folder would, switching to a view type that lists it. False, with nothing changed,
// when PATH does not exist.
bool openStartPath(FrmView &view, const QString &path);

// Tells the user that PATH was not found.
void reportMissingStartPath(QWidget *parent, const QString &path);

}  // namespace pictavo
