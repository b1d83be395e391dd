// SPDX-License-Identifier: MIT
// The hover and press frames around the browser's slots: one CBorder3D drawing on the slots'
// surface, its style the frame state (0 none, 1 sunken while a button is held, 2 raised).
#pragma once

#include <array>
#include <memory>

#include "browser/border3dsurfaces.h"
#include "browser/cborder3d.h"

namespace pictavo {

class BrowserSlot;
class DrawingSurface;

class SlotFrames {
public:
    static constexpr int SlotCount = 7;
    SlotFrames(DrawingSurface &surface, const std::array<BrowserSlot *, SlotCount> &slotWidgets);

    // The mouse moved over a slot with these buttons down.
    void slotMouseMove(int index, Qt::MouseButtons buttons);
    // A button was released over a slot.
    void slotMouseUp(int index);
    // The mouse moved over the surface or the window outside the slots.
    void backgroundMouseMove() { erase(); }
    // Paints over the frame that stands around a slot, if any: the pointer left its slot or the
    // window, or the page turned.
    void erase();
    // Forgets the frame state without painting the frame over.
    void resetState();

    CBorder3D &Border3D() { return m_border; }

private:
    void frame(int index, qint16 style);

    // The slot a frame stands around, or -1: a frame whose state was forgotten is still there.
    int m_framed = -1;
    SurfaceCanvas m_canvas;
    std::array<std::unique_ptr<PixelClient>, SlotCount> m_clients;
    std::array<BrowserSlot *, SlotCount> m_slots;
    CBorder3D m_border;
};

}  // namespace pictavo
