// SPDX-License-Identifier: MIT
#include "guitest.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "encoders.h"

namespace pictavo::testsupport {

QByteArray solidIcon(QColor colour, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return encodeIcon({{image, 32}});
}

QByteArray solidBitmap(QColor colour, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return encodeBmp(image, 24);
}

QStringList unnamedControls(QWidget &window) {
    QStringList unnamed;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (!control->isVisibleTo(&window)) continue;
        const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        if (!face || face->text(QAccessible::Name).isEmpty())
            unnamed.append(QString::fromLatin1(control->metaObject()->className()));
    }
    return unnamed;
}

namespace {
void findButtons(QAccessibleInterface &parent, QStringList &found) {
    for (int i = 0; i < parent.childCount(); ++i) {
        QAccessibleInterface *child = parent.child(i);
        if (!child || child->state().invisible) continue;
        const QAccessible::Role role = child->role();
        const bool button = role == QAccessible::Button || role == QAccessible::PushButton ||
                            role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown;
        const QString name = child->text(QAccessible::Name);
        if (button && (name.isEmpty() || child->rect().isEmpty()))
            found.append(QStringLiteral("%1 \"%2\"").arg(int(role)).arg(name));
        findButtons(*child, found);
    }
}
}  // namespace

QStringList unnamedOrEmptyButtons(QWidget &window) {
    QStringList found;
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&window))
        findButtons(*face, found);
    return found;
}

bool tabReaches(QWidget &target) {
    for (int presses = 0; presses < 64; ++presses) {
        QWidget *focus = QApplication::focusWidget();
        if (focus == &target) return true;
        QTest::keyClick(focus ? focus : target.window(), Qt::Key_Tab);
    }
    return false;
}

void handlePostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void chooseFile(QFileDialog &dialog, const QString &path) {
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    static_cast<QDialog &>(dialog).accept();
}

void whenModalShown(std::function<void(QWidget &dialog)> handler) {
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, handler] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> answered(dialog);
        handler(*dialog);
        // A dialog the handler failed to close would hang the test: close it, so the test
        // fails on its checks instead.
        QTimer::singleShot(10000, [answered] {
            if (auto *stuck = qobject_cast<QDialog *>(answered.data()); stuck && stuck->isVisible())
                qWarning("closing a dialog left open: %s \"%s\"", stuck->metaObject()->className(),
                         qPrintable(stuck->windowTitle())),
                    stuck->reject();
        });
    });
    poll->start();
}

}  // namespace pictavo::testsupport
