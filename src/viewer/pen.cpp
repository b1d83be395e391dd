// SPDX-License-Identifier: MIT
#include "pen.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>

#include "app/modutil.h"
#include "controls/drawingsurface.h"
#include "frmview.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "slideshow.h"
#include "toolbar.h"

namespace pictavo {

namespace {

constexpr int ThinnestPen = 1;
constexpr int FattestPen = 10;

QPen penOf(const ViewState &state) {
    return QPen(colourFromBgr(state.PenColor), state.PenWidth, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
}

}  // namespace

QColor colourFromBgr(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

qint32 bgrFromColour(const QColor &colour) {
    const QColor rgb = colour.toRgb();
    return qint32(rgb.red() | rgb.green() << 8 | rgb.blue() << 16);
}

void PenControl::viewMouseDown(QPointF position) {
    m_view.slideShow().pause();
    if (!m_view.controls().Toolbar1Buttons[6]->isChecked()) return;
    ViewState &s = m_view.state();
    s.PenDown = true;
    s.LastX = float(position.x() * TwipsPerPixel);
    s.LastY = float(position.y() * TwipsPerPixel);
}

void PenControl::viewMouseMove(QPointF position) {
    ViewState &s = m_view.state();
    if (!s.PenDown || !m_view.controls().Toolbar1Buttons[6]->isChecked()) return;
    DrawingSurface &board = *m_view.controls().Picture1;
    const QPointF from(double(s.LastX.value_or(0)) / TwipsPerPixel,
                       double(s.LastY) / TwipsPerPixel);
    {
        QPainter painter(&board.image());
        painter.setPen(penOf(s));
        painter.drawLine(from, position);
    }
    board.update();
    s.LastX = float(position.x() * TwipsPerPixel);
    s.LastY = float(position.y() * TwipsPerPixel);
}

void PenControl::viewMouseUp() {
    m_view.slideShow().resume();
    m_view.state().PenDown = false;
}

void PenControl::viewDoubleClick() {
    m_view.toolbar().Toolbar1ButtonClick(4);
}

void PenControl::penToggle() {
    m_penTicked = !m_penTicked;
    m_view.menus().MnuEdit[2]->setChecked(m_penTicked);
    m_view.controls().Toolbar1Buttons[6]->setChecked(m_penTicked);
}

void PenControl::setWidth(int width) {
    m_view.state().PenWidth = qint16(width);
    applyPen();
}

void PenControl::Spin1Down() {
    const int width = m_view.state().PenWidth;
    if (width <= ThinnestPen) return;
    setWidth(width - 1);
}

void PenControl::Spin1Up() {
    const int width = m_view.state().PenWidth;
    if (width >= FattestPen) return;
    setWidth(width + 1);
}

void PenControl::MnuWidthClick(int index) {
    switch (index) {
        case 0:
            Spin1Up();
            break;
        case 1:
            Spin1Down();
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            // The width is the number the entry's caption starts with ("8 Pixel").
            setWidth(m_view.menus().MnuWidth[index]->text().at(0).digitValue());
            break;
        default:
            break;
    }
}

void PenControl::chooseColour() {
    ViewState &s = m_view.state();
    QColorDialog dialog(colourFromBgr(s.PenColor), &m_view);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // Black is never taken: it is also what a dialog without a choice reports.
    const qint32 chosen = bgrFromColour(dialog.selectedColor());
    if (chosen == 0) return;
    s.PenColor = chosen;
    applyPen();
}

void PenControl::applyPen() {
    DrawingSurface &sample = *m_view.controls().Pic2;
    // At start-up the sample is not shown yet and has no image; the line drawn now must
    // still be there when it is.
    if (sample.image().isNull()) sample.image() = QImage(sample.size(), QImage::Format_RGB32);
    sample.clear();
    {
        QPainter painter(&sample.image());
        painter.setPen(penOf(m_view.state()));
        painter.drawLine(QPointF(90.0 / TwipsPerPixel, 135.0 / TwipsPerPixel),
                         QPointF(585.0 / TwipsPerPixel, 135.0 / TwipsPerPixel));
    }
    sample.update();
}

void PenControl::MnuEditClick(int index) {
    switch (index) {
        case 0:
            QGuiApplication::clipboard()->setImage(m_view.controls().Picture1->image());
            break;
        case 2:
            m_view.toolbar().Toolbar1ButtonClick(6);
            break;
        case 3:
            chooseColour();
            break;
        case 5:
            m_view.toolbar().Toolbar1ButtonClick(7);
            break;
        case 7:
            m_view.toolbar().Toolbar1ButtonClick(4);
            break;
        case 9:
            editSource();
            break;
        default:
            break;
    }
}

void PenControl::editSource() {
    CReg &reg = Reg();
    reg.setSection(schema::StartUp);
    const QString editor = reg.GetKey(schema::Editor);
    if (editor.isEmpty()) return;
    const QFileInfo program(editor);
    if (!program.isFile()) {
        QMessageBox::critical(&m_view, QStringLiteral("File Not Found"),
                              QStringLiteral("Cannot find this file. \nPlease reset the "
                                             "editor's command line."));
        return;
    }
    // No shell: the picture's path reaches the editor whole, whatever blanks or shell
    // characters it holds. With no picture shown yet the editor gets no argument. The
    // absolute path keeps a bare name from being looked up along PATH instead of the file
    // just found.
    const QString path = m_view.IconPath();
    const QStringList arguments = path.isEmpty() ? QStringList() : QStringList{path};
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments)) {
        QMessageBox::warning(&m_view, QStringLiteral("Edit Source"),
                             QStringLiteral("Cannot start the editor:\n%1\nPlease check the "
                                            "editor's command line in the options.")
                                 .arg(editor));
    }
}

}  // namespace pictavo
