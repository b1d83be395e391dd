// SPDX-License-Identifier: MIT
#include "zoom.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <cmath>
#include <limits>

#include "app/modutil.h"
#include "frmview.h"
#include "settings/conversions.h"

namespace pictavo {

namespace {
// The zoom is a base of 32 pixels times the percentage.
constexpr double BasePixels = 32;
// Sides past this many pixels are refused: painting stretches the picture into an image of
// the painted size, and a hand-made zoom text must not claim any amount of memory.
constexpr double MaxSidePixels = 2048;
}  // namespace

void ZoomControl::ZoomIcon(const QString &zoomValue) {
    const double percent = leadingNumber(zoomValue);
    ViewState &state = m_view.state();
    const double factor = roundHalfEven(percent / 100);
    if (factor >= std::numeric_limits<qint16>::min() &&
        factor <= std::numeric_limits<qint16>::max())
        state.ZoomFactor = qint16(factor);

    // A control measures in whole pixels, so its size reads back as a multiple of 15 twips.
    PictureHolder &holder = m_view.controls().Image1;
    const double pixels = percent / 100 * BasePixels;
    if (pixels >= 0 && pixels <= MaxSidePixels) {
        holder.width = pixelsToTwips(int(roundHalfEven(pixels)));
        holder.height = holder.width;
    }
    m_view.ImageRefresh();

    const auto shown = [](int twips) { return numberText(float(twips) / float(TwipsPerPixel)); };
    m_view.setPanelText(2, shown(holder.width) + QStringLiteral(" \u00D7 ") + shown(holder.height));
    m_view.setPanelText(3, zoomValue);
}

void ZoomControl::MnuZoomClick(int index) {
    ViewMenus &menus = m_view.menus();
    ViewState &state = m_view.state();
    if (!menus.MnuZoom.contains(index)) return;
    if (const auto ticked = toInt16(state.ZoomIndex); ticked && menus.MnuZoom.contains(*ticked))
        menus.MnuZoom[*ticked]->setChecked(false);
    menus.MnuZoom[index]->setChecked(true);
    state.ZoomIndex = QString::number(index);
    ZoomIcon(menus.MnuZoom[index]->text());
}

void ZoomControl::SBar1PanelClick(int panel) {
    if (panel != ZoomPanel) return;
    if (QMenu *menu = m_view.menus().zoomMenu) menu->popup(QCursor::pos());
}

}  // namespace pictavo
