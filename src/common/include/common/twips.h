// SPDX-License-Identifier: MIT
// Twips, the design's unit of length: 15 to a pixel.
#pragma once

#include <QRect>

namespace pictavo {

inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(double twips) {
    return int(twips / TwipsPerPixel + 0.5);
}
constexpr int pixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}
// A designed place and size in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

}  // namespace pictavo
