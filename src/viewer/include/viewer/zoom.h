// SPDX-License-Identifier: MIT
// The zoom: how large the picture is painted in the view, and the panels that report it.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "viewer/viewcontrols.h"

namespace pictavo {

class ShownPicture;

class ZoomControl : public QObject {
    Q_OBJECT
public:
    // The zoom sets the picture's painted size and ticks the zoom menu's items.
    ZoomControl(ShownPicture &shown, const ActionArray &zoomItems, QMenu &zoomMenu);

    // Sizes the picture at the zoom the text starts with ("200%") and reports it.
    void ZoomIcon(const QString &zoomValue);
    void MnuZoomClick(int index);
    // A click on a status panel: the zoom panel pops up the zoom menu.
    void SBar1PanelClick(int panel);
    // The whole-number factor of the last zoom (2 for "200%").
    qint16 Zoomval() const { return m_factor; }
    // The ticked item, none before a zoom is chosen or restored.
    std::optional<ZoomItem> zoomItem() const { return m_zoomItem; }
    // Ticks the stored item and zooms to it.
    void restoreZoom(ZoomItem item);
    // "32 × 32": the painted size in pixels, as panel 2 shows it.
    QString sizeText() const;
    void reportSize() { emit sizeShown(sizeText()); }

    static constexpr int ZoomPanel = 3;

signals:
    void sizeShown(const QString &text);  // panel 2
    void zoomShown(const QString &text);  // panel 3

private:
    ShownPicture &m_shown;
    const ActionArray &m_items;
    QMenu &m_menu;
    std::optional<ZoomItem> m_zoomItem;
    qint16 m_factor = 0;
};

}  // namespace pictavo
