// SPDX-License-Identifier: MIT
#include "app/frmsplash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/labelfit.h"
#include "common/artwork.h"
#include "common/twips.h"
#include "settings/conversions.h"

namespace pictavo {

FrmSplash::FrmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(twipsRect(0, 0, 3585, 1530).size());
    // No title bar shows it, but a screen reader names the window by it.
    setWindowTitle(QStringLiteral("Pictavo 95"));
    setStyleSheet(QStringLiteral("pictavo--FrmSplash { border: 2px outset palette(light); }"));

    Label1 = new QLabel(QStringLiteral("Pictavo 95"), this);
    Label1->setGeometry(twipsRect(750, 15, 2115, 360));
    QFont title(QStringLiteral("Arial"));
    title.setPointSizeF(14.25);
    title.setBold(true);
    Label1->setFont(title);

    Label2 = new QLabel(this);
    Label2->setGeometry(twipsRect(765, 405, 2040, 1020));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setAttribute(Qt::WA_TranslucentBackground);

    const QRect places[4] = {twipsRect(75, 90, 480, 480), twipsRect(3030, 60, 480, 480),
                             twipsRect(120, 990, 480, 480), twipsRect(3090, 960, 480, 480)};
    for (int i = 0; i < 4; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setGeometry(places[i]);
        Image1[i]->setPixmap(QPixmap::fromImage(artwork::splashIcon(i)));
    }
    Load();
}

void FrmSplash::Load() {
    Label2->setText(
        tr("Written by the Pictavo developers\r\n"
           "Pictavo project, MIT licence\r\n\r\n"
           "Loading Program, Please Wait...\r\n"));
    // Sized to the text before centring, so the grown window is centred.
    fitLabelsToText(*this);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        const double x =
            (pixelsToTwips(area.width()) - pixelsToTwips(width())) / 2.0 / TwipsPerPixel;
        const double y =
            (pixelsToTwips(area.height()) - pixelsToTwips(height())) / 2.0 / TwipsPerPixel;
        move(area.left() + int(roundHalfEven(x)), area.top() + int(roundHalfEven(y)));
    }
}

void FrmSplash::changeEvent(QEvent *event) {
    // Stay in front of the viewer until unloaded, also once it becomes active.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) raise();
    QDialog::changeEvent(event);
}

}  // namespace pictavo
