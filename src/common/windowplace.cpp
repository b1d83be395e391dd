// SPDX-License-Identifier: MIT
#include "common/windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "common/twips.h"
#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/schema.h"

namespace pictavo {

std::optional<int> storedTwipsToPixels(const QString &text) {
    // Far past any desktop, and well inside int, so a hand-edited value cannot overflow.
    constexpr double Reach = 1 << 20;
    const std::optional<double> twips = toNumber(text);
    if (!twips) return std::nullopt;
    const double pixels = roundHalfEven(*twips / TwipsPerPixel);
    if (pixels < -Reach || pixels > Reach) return std::nullopt;
    return int(pixels);
}

QRect keepTitleBarOnScreens(const QRect &client, int titleBar, const QList<QRect> &screens) {
    if (screens.isEmpty()) return client;
    const QRect bar(client.left(), client.top() - titleBar, client.width(), titleBar);
    // Enough of the bar to take hold of and drag.
    const int grip = std::min(client.width(), 64);
    const auto distance = [&bar](const QRect &screen) {
        const QPoint centre = bar.center();
        const int dx = std::max({screen.left() - centre.x(), 0, centre.x() - screen.right()});
        const int dy = std::max({screen.top() - centre.y(), 0, centre.y() - screen.bottom()});
        return qint64(dx) * dx + qint64(dy) * dy;
    };
    for (const QRect &screen : screens) {
        const QRect onScreen = bar.intersected(screen);
        if (onScreen.height() == bar.height() && onScreen.width() >= grip) return client;
    }
    const QRect screen = *std::min_element(
        screens.begin(), screens.end(),
        [&distance](const QRect &a, const QRect &b) { return distance(a) < distance(b); });
    QRect moved = client;
    moved.moveLeft(std::clamp(client.left(), screen.left() + grip - client.width(),
                              std::max(screen.left(), screen.right() + 1 - grip)));
    moved.moveTop(std::clamp(client.top(), screen.top() + titleBar,
                             std::max(screen.top() + titleBar, screen.bottom() + 1 - grip)));
    return moved;
}

void placeClientArea(QWidget &window, std::optional<int> left, std::optional<int> top) {
    // Without a stored place the window keeps the one it was designed with.
    if (!left && !top) return;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    QRect client = window.geometry();
    if (left) client.moveLeft(*left);
    if (top) client.moveTop(*top);
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // The client area, not the frame: the frame is the window manager's, unknown until shown,
    // and a place read back as the frame's would move the window by its title bar each run.
    window.setGeometry(keepTitleBarOnScreens(client, titleBar, screens));
}

void showRestored(QWidget &window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

bool SaveFormPos(CReg &store, const QString &section, QWidget &window) {
    store.setSection(section);
    const QRect client = window.geometry();
    return store.SaveKey(schema::Top, pixelsToTwips(client.top())) &&
           store.SaveKey(schema::Left, pixelsToTwips(client.left()));
}

void RestoreFormPos(CReg &store, const QString &section, QWidget &window) {
    store.setSection(section);
    const std::optional<int> top = storedTwipsToPixels(store.GetKey(schema::Top));
    const std::optional<int> left = storedTwipsToPixels(store.GetKey(schema::Left));
    placeClientArea(window, left, top);
}

void CenterForm(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    QRect client = window.geometry();
    const double left = (pixelsToTwips(area.width()) - pixelsToTwips(client.width())) / 2.0;
    const double top = (pixelsToTwips(area.height()) - pixelsToTwips(client.height())) / 2.0;
    client.moveTo(area.left() + int(roundHalfEven(left / TwipsPerPixel)),
                  area.top() + int(roundHalfEven(top / TwipsPerPixel)));
    window.setGeometry(client);
}

}  // namespace pictavo
