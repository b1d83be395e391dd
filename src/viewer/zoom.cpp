// SPDX-License-Identifier: MIT
#include "viewer/zoom.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <limits>

#include "common/twips.h"
#include "settings/conversions.h"
#include "viewer/shownpicture.h"

namespace pictavo {

namespace {
// The zoom is a base of 32 pixels times the percentage.
constexpr double BasePixels = 32;
// Sides past this many pixels are refused: painting stretches the picture into an image of
// the painted size, and a hand-made zoom text must not claim any amount of memory.
constexpr double MaxSidePixels = 2048;
}  // namespace

ZoomControl::ZoomControl(ShownPicture &shown, const ActionArray &zoomItems, QMenu &zoomMenu)
    : m_shown(shown), m_items(zoomItems), m_menu(zoomMenu) {}

void ZoomControl::ZoomIcon(const QString &zoomValue) {
    const double percent = leadingNumber(zoomValue);
    const double factor = roundHalfEven(percent / 100);
    if (factor >= std::numeric_limits<qint16>::min() &&
        factor <= std::numeric_limits<qint16>::max())
        m_factor = qint16(factor);

    // A control measures in whole pixels, so its size reads back as a multiple of 15 twips.
    // A side refused keeps the size, but the view paints again all the same.
    const double pixels = percent / 100 * BasePixels;
    int width = m_shown.width();
    int height = m_shown.height();
    if (pixels >= 0 && pixels <= MaxSidePixels)
        width = height = pixelsToTwips(int(roundHalfEven(pixels)));
    m_shown.setPaintedSize(width, height);
    reportSize();
    emit zoomShown(zoomValue);
}

QString ZoomControl::sizeText() const {
    const auto shown = [](int twips) { return numberText(twips / double(TwipsPerPixel)); };
    return shown(m_shown.width()) + QStringLiteral(" \u00D7 ") + shown(m_shown.height());
}

void ZoomControl::MnuZoomClick(int index) {
    const std::optional<ZoomItem> chosen = zoomItemAt(index);
    if (!chosen || !m_items.contains(index)) return;
    if (m_zoomItem) m_items[*m_zoomItem]->setChecked(false);
    restoreZoom(*chosen);
}

void ZoomControl::restoreZoom(ZoomItem item) {
    m_zoomItem = item;
    m_items[item]->setChecked(true);
    ZoomIcon(zoomCaption(item));
}

void ZoomControl::SBar1PanelClick(int panel) {
    if (panel == ZoomPanel) m_menu.popup(QCursor::pos());
}

}  // namespace pictavo
