// SPDX-License-Identifier: MIT
#include "controls/shapedtextdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "controls/commonstyles.h"

namespace pictavo {

void ShapedTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = item.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    if (!paintsLikeStyle(item, style)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
    const ShapedText &text = shaped(item.text, {item.font, textRect.width(), item.direction,
                                                item.displayAlignment, item.textElideMode});
    if (text.layout.lineCount() != 1) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The steps of the common style's item painting, with the text from the cache.
    painter->save();
    painter->setClipRect(item.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    QPalette::ColorGroup group =
        item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(item.palette.color(
        group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QPointF position =
        QStyle::alignedRect(item.direction, item.displayAlignment, text.size, textRect).topLeft();
    const QTextLine line = text.layout.lineAt(0);
    if (text.elided.isNull()) {
        line.draw(painter, position);
    } else {
        painter->setFont(item.font);
        painter->drawText(position + QPointF(line.x(), line.y() + line.ascent()), text.elided);
    }
    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(item);
        focus.rect = item.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup focusGroup =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            item.palette.color(focusGroup, item.state & QStyle::State_Selected ? QPalette::Highlight
                                                                               : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

// In these styles a row whose selection covers the whole row, with neither check box nor
// icon, puts its text, highlight and focus frame on the row's own rectangle.
bool ShapedTextDelegate::paintsLikeStyle(const QStyleOptionViewItem &option, const QStyle *style) {
    return isCommonStyle(style) && option.showDecorationSelected && !option.text.isEmpty() &&
           !(option.features &
             (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
              QStyleOptionViewItem::WrapText)) &&
           !(option.state & QStyle::State_Editing);
}

// Lays out and elides as the common style does, once per text; a text of more than one
// line is left to the style.
const ShapedTextDelegate::ShapedText &ShapedTextDelegate::shaped(const QString &text,
                                                                 const Context &context) const {
    if (!(context == m_context)) {
        m_shaped.clear();
        m_context = context;
    }
    if (const ShapedText *known = m_shaped.object(text)) return *known;

    auto *result = new ShapedText;
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(context.direction);
    textOption.setAlignment(QStyle::visualAlignment(context.direction, context.alignment));
    QTextLayout &layout = result->layout;
    layout.setTextOption(textOption);
    layout.setFont(context.font);
    layout.setText(text);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(context.width);
    layout.endLayout();
    if (layout.lineCount() == 1) {
        const QTextLine line = layout.lineAt(0);
        qreal width = line.width();
        if (line.naturalTextWidth() > context.width) {
            result->elided =
                QFontMetricsF(context.font).elidedText(text, context.elideMode, context.width);
            width = context.width;
        }
        result->size = QSize(int(width), int(line.height()));
    }
    m_shaped.insert(text, result);
    return *m_shaped.object(text);
}

}  // namespace pictavo
