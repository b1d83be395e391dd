// SPDX-License-Identifier: MIT
#include "app/labelfit.h"

#include <QLabel>
#include <QLayout>
#include <algorithm>

namespace pictavo {

namespace {

bool placedByLayout(const QLabel &label) {
    const QWidget *parent = label.parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(&label) >= 0;
}

// The width the text needs (its longest word when it wraps) and the height it then takes.
QSize neededSize(const QLabel &label, int width) {
    if (!label.wordWrap()) return label.sizeHint();
    const int wide = std::max(width, label.minimumSizeHint().width());
    return QSize(wide, label.heightForWidth(wide));
}

// Space kept between a widened label and its parent's right edge, in pixels.
constexpr int RightMargin = 4;

// The narrowest width up to the room beside the label at which its words take no more lines
// than they would in all that room.
int widthWithFewestLines(const QLabel &label, int width) {
    const QWidget *parent = label.parentWidget();
    const int room = parent ? parent->width() - label.x() - RightMargin : width;
    if (room <= width) return width;
    const int fewest = label.heightForWidth(room);
    while (width < room && label.heightForWidth(width) > fewest) ++width;
    return width;
}

// Moves the controls that lie below the label's designed place down by what it grew, so no
// text runs into them; gives the place they now take.
QRect makeRoomBelow(QLabel &label, int designedBottom, int growth) {
    QRect moved;
    const QWidget *parent = label.parentWidget();
    if (!parent) return moved;
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (sibling == &label || sibling->isWindow() || sibling->y() < designedBottom) continue;
        sibling->move(sibling->x(), sibling->y() + growth);
        moved |= QRect(sibling->mapTo(label.window(), QPoint(0, 0)), sibling->size());
    }
    return moved;
}

QRect fitLabel(QLabel &label) {
    if (label.text().isEmpty() || labelShowsWholeText(label)) return {};
    QRect place = label.geometry();
    const bool designedForLines = place.height() >= 2 * label.fontMetrics().lineSpacing();
    if (!label.wordWrap() && designedForLines && label.text().contains(u' '))
        label.setWordWrap(true);
    // A wrapping label takes the room beside it before it takes more lines.
    if (label.wordWrap()) place.setWidth(widthWithFewestLines(label, place.width()));
    const QSize needed = neededSize(label, place.width());
    const int extra = needed.width() - place.width();
    if (extra > 0 && (label.alignment() & Qt::AlignHCenter))
        place.moveLeft(std::max(0, place.left() - extra / 2));
    place.setSize(needed.expandedTo(place.size()));
    const QRect designed = label.geometry();
    label.setGeometry(place);
    const int growth = place.height() - designed.height();
    return growth > 0 ? makeRoomBelow(label, designed.bottom() + 1, growth) : QRect();
}

}  // namespace

bool labelShowsWholeText(const QLabel &label) {
    const QSize needed = neededSize(label, label.width());
    return needed.width() <= label.width() && needed.height() <= label.height();
}

void fitLabelsToText(QWidget &window) {
    QList<QLabel *> labels = window.findChildren<QLabel *>();
    // From the top down, so a label moved by one above it is fitted where it ends up.
    std::stable_sort(labels.begin(), labels.end(), [&window](const QLabel *a, const QLabel *b) {
        return a->mapTo(&window, QPoint(0, 0)).y() < b->mapTo(&window, QPoint(0, 0)).y();
    });
    QRect used = window.rect();
    for (QLabel *label : labels) {
        if (placedByLayout(*label) || label->window() != &window) continue;
        used |= fitLabel(*label);
        used |= QRect(label->mapTo(&window, QPoint(0, 0)), label->size());
    }
    if (used.size() == window.size()) return;
    // Labels only grow right and down, or evenly from their centre within the window.
    const QSize grown = used.size().expandedTo(window.size());
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(grown);
    else
        window.resize(grown);
}

}  // namespace pictavo
