// SPDX-License-Identifier: MIT
// Small helpers shared by the windows: name casing, paths, and window positions.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace pictavo {

class CReg;

inline constexpr QChar PathSeparator = u'/';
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

// First character upper case, the rest lower case; nothing for the empty text.
std::optional<QString> ProperCase(const QString &text);
// Upper case at the start of every word, lower case elsewhere ("3D-ICON" gives "3d-Icon").
QString TitleCaseName(const QString &text);
// The folder and the name joined by one separator.
QString JoinPath(const QString &folder, const QString &fileName);
// What follows the last separator, or the whole text when there is none.
QString AfterLast(const QString &text, const QString &separator);

// A stored position in twips as whole pixels; nothing when it is no number or lies beyond
// any screen's reach.
std::optional<int> storedTwipsToPixels(const QString &text);

// Window positions in twips, of the window's client area.
bool SaveFormPos(CReg &store, const QString &section, QWidget &window);
void RestoreFormPos(CReg &store, const QString &section, QWidget &window);
void CenterForm(QWidget &window);

}  // namespace pictavo
