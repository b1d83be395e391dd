// SPDX-License-Identifier: MIT
#include "dialogs/frmicon.h"

#include <QCloseEvent>
#include <QPainter>
#include <QStyle>

#include "common/twips.h"
#include "common/windowplace.h"
#include "controls/accessibility.h"
#include "picture/progressiverenderer.h"
#include "settings/creg.h"
#include "settings/schema.h"

namespace pictavo {

namespace {
// Designed place of the window's client area and of the image box, twips.
constexpr int DesignLeft = 3570;
constexpr int DesignTop = 2820;
constexpr int DesignWidth = 1560;
constexpr int DesignHeight = 540;
constexpr int BoxLeft = 0;
constexpr int BoxTop = 30;
constexpr int BoxDesignSide = 510;
constexpr int BoxBorder = 1;  // pixels, each side
}  // namespace

QSize actualSizeWindowTwips(QSize box, int border, int caption) {
    const int borders = 2 * border * TwipsPerPixel;
    return QSize(box.width() + borders + 60, box.height() + caption * TwipsPerPixel + borders + 60);
}

NaturalImageBox::NaturalImageBox(QWidget *parent)
    : QFrame(parent), m_renderer(new ProgressiveRenderer(this)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(BoxBorder);
    m_renderer->replaceWhenFinished(m_rendered, this, [this] { update(); });
}

void NaturalImageBox::setPicture(const Picture &picture) {
    m_picture = picture;
    if (picture.isEmpty()) {
        m_rendered = QImage();
        update();
        return;
    }
    const QSize natural = picture.naturalSize().expandedTo(QSize(0, 0));
    const QSize shown = natural.boundedTo(QSize(MaxSide, MaxSide));
    resize(shown + QSize(2 * BoxBorder, 2 * BoxBorder));
    render();
}

// Drawn once into an image, so icons get their AND/XOR drawing against the box's background.
void NaturalImageBox::render() {
    const QSize inside = contentsRect().size();
    if (inside.isEmpty()) {
        m_rendered = QImage();
    } else {
        m_rendered =
            m_renderer->render({m_picture, inside, QRect(QPoint(0, 0), m_picture.naturalSize()),
                                palette().color(QPalette::Window)});
    }
    update();
}

void NaturalImageBox::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (m_rendered.isNull()) return;
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_rendered);
}

FrmIcon::FrmIcon(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint) {
    // The viewer keeps the keyboard while this window floats beside it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // No caption is drawn, but a screen reader still names the window.
    installControlAccessibility();
    setAccessibleName(tr("Actual Size"));
    setGeometry(twipsToPixels(DesignLeft), twipsToPixels(DesignTop), twipsToPixels(DesignWidth),
                twipsToPixels(DesignHeight));
    Image1 = new NaturalImageBox(this);
    Image1->setGeometry(twipsToPixels(BoxLeft), twipsToPixels(BoxTop), twipsToPixels(BoxDesignSide),
                        twipsToPixels(BoxDesignSide));
    Load();
}

int FrmIcon::borderMetric() const {
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

int FrmIcon::captionMetric() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

void FrmIcon::Load() {
    fitAroundImage();
    RestoreFormPos(Reg(), schema::FormIcon, *this);
}

void FrmIcon::fitAroundImage() {
    const QSize box(pixelsToTwips(Image1->width()), pixelsToTwips(Image1->height()));
    const QSize twips = actualSizeWindowTwips(box, borderMetric(), captionMetric());
    const QSize size(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    setFixedSize(size);
    setGeometry(QRect(geometry().topLeft(), size));
}

void FrmIcon::ShowImage(const Picture &picture) {
    Image1->setPicture(picture);
    fitAroundImage();
}

void FrmIcon::Unload() {
    SaveFormPos(Reg(), schema::FormIcon, *this);
}

void FrmIcon::closeEvent(QCloseEvent *event) {
    event->ignore();
}

}  // namespace pictavo
