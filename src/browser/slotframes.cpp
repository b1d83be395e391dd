// SPDX-License-Identifier: MIT
#include "browser/slotframes.h"

#include "browser/browserslot.h"
#include "controls/drawingsurface.h"

namespace pictavo {

SlotFrames::SlotFrames(DrawingSurface &surface,
                       const std::array<BrowserSlot *, SlotCount> &slotWidgets)
    : m_canvas(surface), m_slots(slotWidgets) {
    for (int i = 0; i < SlotCount; ++i) {
        BrowserSlot *slot = slotWidgets[size_t(i)];
        m_clients[size_t(i)] =
            std::make_unique<PixelClient>(&m_canvas, [slot] { return slot->geometry(); });
    }
    m_border.setCanvas(&m_canvas);
    m_border.setStyle3D(CBorder3D::Erase);
}

void SlotFrames::frame(int index, qint16 style) {
    m_border.setClient(m_clients[size_t(index)].get());
    m_border.setStyle3D(style);
    // The canvas is set, so drawing around a slot cannot fail.
    m_border.Refresh();
    m_framed = style == CBorder3D::Erase ? -1 : index;
}

void SlotFrames::slotMouseMove(int index, Qt::MouseButtons buttons) {
    if (index < 0 || index >= SlotCount || m_slots[size_t(index)]->isEmpty()) return;
    if (buttons == Qt::NoButton) {
        // A move straight from one slot to the next leaves the first frame standing.
        if (m_border.Style3D() != CBorder3D::Raised) frame(index, CBorder3D::Raised);
    } else {
        frame(index, CBorder3D::Sunken);
    }
}

void SlotFrames::slotMouseUp(int index) {
    if (index >= 0 && index < SlotCount) frame(index, CBorder3D::Erase);
}

void SlotFrames::erase() {
    if (m_framed >= 0) frame(m_framed, CBorder3D::Erase);
}

void SlotFrames::resetState() {
    m_border.setStyle3D(CBorder3D::Erase);
}

}  // namespace pictavo
