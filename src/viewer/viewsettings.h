// SPDX-License-Identifier: MIT
// What the viewer remembers between runs: restored when it loads, saved when it closes.
#pragma once

namespace pictavo {

class FrmView;

class ViewSettings {
public:
    explicit ViewSettings(FrmView &view) : m_view(view) {}

    void GetAll();
    // False when the store could not be written; the keys before the failure are kept.
    bool SaveAll();

private:
    void restorePosition();
    void restoreView();

    FrmView &m_view;
};

}  // namespace pictavo
