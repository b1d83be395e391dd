// SPDX-License-Identifier: MIT
#include "viewer/viewsettings.h"

#include <QWidget>

#include "common/paths.h"
#include "common/twips.h"
#include "common/windowplace.h"
#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "viewer/favouritesmenu.h"
#include "viewer/navigation.h"
#include "viewer/pen.h"
#include "viewer/shownpicture.h"
#include "viewer/slideshow.h"
#include "viewer/viewcontrols.h"
#include "viewer/zoom.h"

namespace pictavo {

namespace {

// A stored speed box, or nothing.
std::optional<qint16> storedBox(const QString &text) {
    const std::optional<qint16> index = toInt16(text);
    if (!index || *index < 0 || *index > SlideShowControl::LastBox) return std::nullopt;
    return index;
}

// A stored menu index, typed by the menu it indexes, or nothing.
template <typename Item>
std::optional<Item> storedItem(const QString &text, std::optional<Item> (*itemAt)(int)) {
    const std::optional<qint16> index = toInt16(text);
    return index ? itemAt(*index) : std::nullopt;
}

}  // namespace

void ViewSettings::GetAll() {
    const Parts &p = m_parts;
    CReg &reg = Reg();

    p.navigation.setShowType(ViewTypeItem::All);
    p.pen.setColour(0);
    p.pen.setWidthValue(3);
    p.navigation.openProgramFolder();

    reg.setSection(schema::StartUp);
    restorePosition();
    // Values outside what the pen can be keep the defaults, as unreadable ones do.
    if (const auto colour = toInt32(reg.GetKey(schema::PenColor))) p.pen.setColour(*colour);
    if (const auto width = toInt16(reg.GetKey(schema::PenWidth))) p.pen.setWidthValue(*width);
    const std::optional<ZoomItem> zoom = storedItem(reg.GetKey(schema::ZoomVal), zoomItemAt);
    const QString speed = reg.GetKey(schema::Speed);
    const QString dir = reg.GetKey(schema::Dir);
    const QString file = reg.GetKey(schema::File);
    const std::optional<ViewTypeItem> showType =
        storedItem(reg.GetKey(schema::ShowType), viewTypeAt);

    if (showType) p.navigation.setShowType(*showType);
    if (!dir.isEmpty()) p.navigation.openStoredFolder(dir, p.navigation.showType());
    p.navigation.rememberIconPath(JoinPath(dir, file));
    p.favourites.RestoreFav();

    p.pen.applyPen();
    if (const Picture::Loaded loaded = Picture::fromFile(p.navigation.IconPath()); loaded.ok())
        p.shown.hold(loaded.picture);
    if (const auto box = storedBox(speed)) p.slideShow.applySpeed(*box);
    if (zoom) p.zoom.restoreZoom(*zoom);
    p.zoom.reportSize();
    p.navigation.applyShowType();
}

void ViewSettings::restorePosition() {
    CReg &reg = Reg();
    placeClientArea(m_parts.window, storedTwipsToPixels(reg.GetKey(schema::Left)),
                    storedTwipsToPixels(reg.GetKey(schema::Top)));
}

bool ViewSettings::SaveAll() {
    const Parts &p = m_parts;
    CReg &reg = Reg();
    reg.setSection(schema::StartUp);
    const std::optional<qint16> speed = p.slideShow.speedIndex();
    const std::optional<ZoomItem> zoom = p.zoom.zoomItem();
    const bool written =
        reg.SaveKey(schema::PenColor, qint64(p.pen.colour())) &&
        reg.SaveKey(schema::PenWidth, int(p.pen.width())) &&
        reg.SaveKey(schema::ZoomVal, zoom ? QString::number(int(*zoom)) : QString()) &&
        reg.SaveKey(schema::Speed, speed ? QString::number(*speed) : QString()) &&
        reg.SaveKey(schema::File, p.navigation.selectedName()) &&
        reg.SaveKey(schema::Dir, p.navigation.folder()) &&
        reg.SaveKey(schema::ShowType, int(p.navigation.showType())) &&
        reg.SaveKey(schema::Left, pixelsToTwips(p.window.geometry().x())) &&
        reg.SaveKey(schema::Top, pixelsToTwips(p.window.geometry().y()));
    return written && p.favourites.SaveAllFav();
}

}  // namespace pictavo
