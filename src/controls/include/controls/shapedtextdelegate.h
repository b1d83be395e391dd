// SPDX-License-Identifier: MIT
// Paints a list's rows as the style's own item painting does, with each row's text shaped
// once rather than on every paint: shaping is most of what a row costs, and a step through
// a folder repaints two or three rows. Only for styles whose item geometry does not depend
// on the text (checked pixel for pixel against the style); any other row, style or option
// is painted by the style as usual.
#pragma once

#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace pictavo {

class ShapedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // One row's text laid out in its width, elided as the style elides it.
    struct ShapedText {
        QTextLayout layout;
        QSize size;
        QString elided;  // null when the text fits
    };
    // What the cached layouts were made for; anything else empties the cache.
    struct Context {
        QFont font;
        int width = -1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::Alignment alignment;
        Qt::TextElideMode elideMode = Qt::ElideRight;
        bool operator==(const Context &) const = default;
    };

    static bool paintsLikeStyle(const QStyleOptionViewItem &option, const QStyle *style);
    const ShapedText &shaped(const QString &text, const Context &context) const;

    mutable QCache<QString, ShapedText> m_shaped{256};
    mutable Context m_context;
};

}  // namespace pictavo
