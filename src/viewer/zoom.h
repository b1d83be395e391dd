// SPDX-License-Identifier: MIT
// The zoom: how large the picture is painted in the view, and the panels that report it.
#pragma once

#include <QString>

namespace pictavo {

class FrmView;

class ZoomControl {
public:
    explicit ZoomControl(FrmView &view) : m_view(view) {}

    void ZoomIcon(const QString &zoomValue);
    void MnuZoomClick(int index);
    void SBar1PanelClick(int panel);

private:
    FrmView &m_view;
};

}  // namespace pictavo
