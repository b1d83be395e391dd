// SPDX-License-Identifier: MIT
#include "viewsettings.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "app/modutil.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "favourites/favouritesmenu.h"
#include "frmview.h"
#include "navigation.h"
#include "pen.h"
#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "slideshow.h"

namespace pictavo {

namespace {

constexpr int LastSpeedBox = 11;
constexpr int LastZoomEntry = 5;

bool isViewType(int index) {
    return index == 0 || (index >= 2 && index <= 4);
}

// A stored index the menus know, or nothing.
std::optional<qint16> storedIndex(const QString &text, int last, bool (*valid)(int) = nullptr) {
    const std::optional<qint16> index = toInt16(text);
    if (!index || *index < 0 || *index > last || (valid && !valid(*index))) return std::nullopt;
    return index;
}

bool onSomeScreen(QPoint topLeft) {
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(topLeft)) return true;
    return false;
}

}  // namespace

void ViewSettings::GetAll() {
    ViewState &state = m_view.state();
    ViewControls &c = m_view.controls();
    CReg &reg = Reg();

    state.ShowType = QStringLiteral("0");
    state.PenColor = 0;
    state.PenWidth = 3;
    m_view.navigation().openProgramFolder();

    reg.setSection(schema::StartUp);
    restorePosition();
    // Values outside what the pen can be keep the defaults, as unreadable ones do.
    if (const auto colour = toInt32(reg.GetKey(schema::PenColor));
        colour && *colour >= 0 && *colour <= 0xFFFFFF)
        state.PenColor = *colour;
    if (const auto width = toInt16(reg.GetKey(schema::PenWidth));
        width && *width >= 1 && *width <= 10)
        state.PenWidth = *width;
    const std::optional<qint16> zoom = storedIndex(reg.GetKey(schema::ZoomVal), LastZoomEntry);
    if (zoom) state.ZoomIndex = QString::number(*zoom);
    const QString speed = reg.GetKey(schema::Speed);
    const QString dir = reg.GetKey(schema::Dir);
    const QString file = reg.GetKey(schema::File);
    const QString showType = reg.GetKey(schema::ShowType);

    if (!dir.isEmpty()) {
        c.Drive1->setDrive(dir);
        if (c.Dir1->setPath(dir)) c.File1->setPath(c.Dir1->path());
    }
    state.CurrentPath = JoinPath(dir, file);
    if (storedIndex(showType, 4, isViewType)) state.ShowType = showType.trimmed();
    m_view.favourites().RestoreFav();

    c.Pic2->clear();
    m_view.pen().applyPen();
    if (const Picture::Loaded loaded = Picture::fromFile(state.CurrentPath); loaded.ok())
        c.Image1.picture = loaded.picture;
    if (const auto box = storedIndex(speed, LastSpeedBox)) m_view.slideShow().applySpeed(*box);
    restoreView();
}

void ViewSettings::restorePosition() {
    CReg &reg = Reg();
    QPoint place = m_view.pos();
    if (const auto left = storedTwipsToPixels(reg.GetKey(schema::Left))) place.setX(*left);
    if (const auto top = storedTwipsToPixels(reg.GetKey(schema::Top))) place.setY(*top);
    // A place off every screen (another monitor, since unplugged) would hide the window.
    if (onSomeScreen(place)) m_view.move(place);
}

void ViewSettings::restoreView() {
    ViewState &state = m_view.state();
    ViewControls &c = m_view.controls();
    ViewMenus &m = m_view.menus();
    if (const auto zoom = toInt16(state.ZoomIndex)) {
        m.MnuZoom[*zoom]->setChecked(true);
        m_view.ZoomIcon(m.MnuZoom[*zoom]->text());
    }
    m_view.setPanelText(2, numberText(c.Image1.width / double(TwipsPerPixel)) +
                               QStringLiteral(" \u00d7 ") +
                               numberText(c.Image1.height / double(TwipsPerPixel)));
    m.MnuFile1[0]->setChecked(false);
    const qint16 type = toInt16(state.ShowType).value_or(0);
    m.MnuFile1[type]->setChecked(true);
    c.File1->setPattern(state.ViewTypes[size_t(type)]);
}

bool ViewSettings::SaveAll() {
    const ViewState &state = m_view.state();
    const ViewControls &c = m_view.controls();
    CReg &reg = Reg();
    reg.setSection(schema::StartUp);
    const bool written =
        reg.SaveKey(schema::PenColor, qint64(state.PenColor)) &&
        reg.SaveKey(schema::PenWidth, int(state.PenWidth)) &&
        reg.SaveKey(schema::ZoomVal, state.ZoomIndex) &&
        reg.SaveKey(schema::Speed,
                    state.SpeedIndex ? QString::number(*state.SpeedIndex) : QString()) &&
        reg.SaveKey(schema::File, c.File1->selectedName()) &&
        reg.SaveKey(schema::Dir, c.File1->path()) &&
        reg.SaveKey(schema::ShowType, state.ShowType) &&
        reg.SaveKey(schema::Left, pixelsToTwips(m_view.pos().x())) &&
        reg.SaveKey(schema::Top, pixelsToTwips(m_view.pos().y()));
    return written && m_view.favourites().SaveAllFav();
}

}  // namespace pictavo
