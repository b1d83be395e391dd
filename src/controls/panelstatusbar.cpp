// SPDX-License-Identifier: MIT
#include "controls/panelstatusbar.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "controls/accessibility.h"
#include "controls/commonstyles.h"

namespace pictavo {

namespace {
constexpr int Padding = 3;
constexpr int PictureGap = 2;
constexpr qreal UnlimitedLineWidth = 0x01000000;
}  // namespace

StatusPanel::StatusPanel(int minimumWidth, Qt::Alignment alignment, bool inset, QWidget *parent)
    : QFrame(parent), m_minimumWidth(minimumWidth), m_alignment(alignment) {
    setFrameStyle(inset ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    fillOwnBackground();
}

// The window's background, filled here, so that a new text repaints the panel alone and not
// the window, the client area and the bar beneath it as well; a style that may paint the
// window's background its own way shows it through the panel.
void StatusPanel::fillOwnBackground() {
    setAutoFillBackground(isCommonStyle(style()));
}

void StatusPanel::setText(const QString &text) {
    if (text == m_text) return;
    const QSize before = sizeHint();
    m_text = text;
    layOut();
    // A new size asks the status bar to lay out again; most texts fit the panel as it is.
    if (sizeHint() != before) updateGeometry();
    // The frame stays as it is: drawing its bevel costs as much as the text.
    update(contentsRect());
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void StatusPanel::setPicture(const QImage &picture) {
    m_picture = picture;
    updateGeometry();
    update();
}

void StatusPanel::layOut() {
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(layoutDirection());
    // Placed in the panel by the painting below, in either direction.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    m_layout.setTextOption(option);
    m_layout.setFont(font());
    // A file name may hold line breaks; they end lines, as they would in drawn text.
    m_layout.setText(QString(m_text).replace(u'\n', QChar::LineSeparator));
    m_layout.setCacheEnabled(true);
    qreal width = 0;
    m_textHeight = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(UnlimitedLineWidth);
        line.setPosition(QPointF(0, m_textHeight));
        m_textHeight += line.height();
        width = std::max(width, line.horizontalAdvance());
    }
    m_layout.endLayout();
    m_textAdvance = width;
    m_textWidth = qRound(width);
}

void StatusPanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutDirectionChange)
        layOut();
    if (event->type() == QEvent::StyleChange) fillOwnBackground();
    QFrame::changeEvent(event);
}

QSize StatusPanel::sizeHint() const {
    int content = m_textWidth + 2 * Padding + 2 * frameWidth();
    if (!m_picture.isNull()) content += m_picture.width() + PictureGap;
    return QSize(std::max(m_minimumWidth, content), fontMetrics().height() + 2 * frameWidth());
}

void StatusPanel::paintEvent(QPaintEvent *event) {
    if (!contentsRect().contains(event->rect())) QFrame::paintEvent(event);
    QPainter painter(this);
    QRect area = contentsRect().adjusted(Padding, 0, -Padding, 0);
    const int pictureWidth = m_picture.isNull() ? 0 : m_picture.width() + PictureGap;
    int left = area.left();
    if (m_alignment & Qt::AlignHCenter) left += (area.width() - m_textWidth - pictureWidth) / 2;
    if (!m_picture.isNull()) {
        painter.drawImage(QPoint(left, area.center().y() - m_picture.height() / 2 + 1), m_picture);
        left += pictureWidth;
    }
    // Centred on whole pixels, cut off at the panel's edges; right to left, the text ends at
    // the panel's right edge.
    painter.setClipRect(QRect(left, area.top(), area.right() - left + 1, area.height()));
    const qreal textLeft =
        layoutDirection() == Qt::RightToLeft ? area.right() + 1 - m_textAdvance : left;
    m_layout.draw(&painter,
                  QPointF(textLeft, area.top() + std::floor((area.height() - m_textHeight) / 2)));
}

void StatusPanel::mouseReleaseEvent(QMouseEvent *event) {
    if (rect().contains(event->position().toPoint())) emit clicked();
}

PanelStatusBar::PanelStatusBar(QWidget *parent) : QFrame(parent) {
    installControlAccessibility();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(2);
}

StatusPanel *PanelStatusBar::addPanel(int minimumWidth, Qt::Alignment alignment, bool inset,
                                      bool spring) {
    auto *panel = new StatusPanel(minimumWidth, alignment, inset, this);
    panel->setSizePolicy(spring ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                         QSizePolicy::Preferred);
    static_cast<QHBoxLayout *>(layout())->addWidget(panel, spring ? 1 : 0);
    m_panels.append(panel);
    const int number = int(m_panels.size());
    connect(panel, &StatusPanel::clicked, this, [this, number] { emit panelClicked(number); });
    return panel;
}

}  // namespace pictavo
