// SPDX-License-Identifier: MIT
// The zoom: how large the picture is painted in the view, and the panels that report it.
#pragma once

#include <QString>

namespace pictavo {

class FrmView;

class ZoomControl {
public:
    explicit ZoomControl(FrmView &view) : m_view(view) {}

    // Paints the picture at the zoom the text starts with ("200%") and reports it in the
    // status bar.
    void ZoomIcon(const QString &zoomValue);
    void MnuZoomClick(int index);
    // A click on a status panel: the zoom panel pops up the zoom menu.
    void SBar1PanelClick(int panel);

    static constexpr int ZoomPanel = 3;

private:
    FrmView &m_view;
};

}  // namespace pictavo
