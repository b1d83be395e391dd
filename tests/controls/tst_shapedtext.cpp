// SPDX-License-Identifier: MIT
// The file list's rows painted from cached text layouts must look exactly as the style paints
// them itself, in every state a row can be in, for texts that fit, are elided or need the
// style's own handling.
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTest>

#include "controls/shapedtextdelegate.h"

using namespace pictavo;

namespace {

// Makes the protected initViewItemOption() callable, so that both delegates get the font, palette
// and direction the view itself would pass.
class OptionView : public QListView {
public:
    QStyleOptionViewItem rowOption(int row) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // initViewItemOption() knows nothing of the row, so the rectangle comes from visualRect(),
        // in viewport coordinates. It follows the width and direction the view has at this moment.
        option.rect = visualRect(model()->index(row, 0));
        return option;
    }
};

struct RowState {
    const char *name;
    QStyle::State state;
};

}  // namespace

class TestShapedText : public QObject {
    Q_OBJECT

private slots:
    void rowsLookAsTheStylePaintsThem_data() {
        QTest::addColumn<QString>("styleName");
        for (const char *style : {"fusion", "windows"}) QTest::newRow(style) << style;
    }

    void rowsLookAsTheStylePaintsThem() {
        QFETCH(QString, styleName);
        // setStyle() does not take ownership, so the style is declared before the view and
        // destroyed after it. create() gives null for a style name Qt does not have.
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QVERIFY(style);
        const QStringList texts = {
            QStringLiteral("icon0001.ico"),
            QStringLiteral("a rather long file name that cannot fit the list.ico"),
            QStringLiteral("  spaced  name .cur"),
            QStringLiteral("tab\there.ico"),
            QStringLiteral("مرحبا بالعالم.ico"),
            QStringLiteral("Größe – ÆØÅ ĳ ﬁ.bmp"),
            QStringLiteral("two") + QChar(QChar::LineSeparator) + QStringLiteral("lines.ico"),
        };
        QStringListModel model(texts);
        OptionView view;
        view.setStyle(style.get());
        view.setModel(&model);
        view.resize(160, 200);
        // A layout kept from one font, width or direction and reused for another would show as a
        // difference between the two images.
        ShapedTextDelegate shaped;  // one delegate across fonts, widths and states
        QStyledItemDelegate plain;
        const RowState states[] = {
            {"plain", QStyle::State_Enabled | QStyle::State_Active},
            {"selected", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected},
            {"focused", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected |
                            QStyle::State_HasFocus},
            {"inactive", QStyle::State_Enabled | QStyle::State_Selected},
            {"disabled", QStyle::State_None},
        };
        // Where this family is not installed Qt substitutes another. The comparison still holds,
        // as both delegates are given the same option.
        QFont large(QStringLiteral("Liberation Serif"));
        large.setPointSizeF(13.5);
        for (const auto &[direction, font] :
             {std::pair(Qt::LeftToRight, view.font()), std::pair(Qt::LeftToRight, large),
              std::pair(Qt::RightToLeft, view.font())}) {
            view.setLayoutDirection(direction);
            view.setFont(font);
            for (const int width : {160, 90}) {
                view.resize(width, 200);
                for (int row = 0; row < model.rowCount(); ++row) {
                    for (const RowState &state : states) {
                        QStyleOptionViewItem option = view.rowOption(row);
                        // Replaces the view's state as a whole, so whether the test window has
                        // focus or is active does not reach the result.
                        option.state = state.state;
                        // The image has two spare pixels on each side, so paint that strays
                        // outside the row is compared too. A row at (0, 17) of 150 by 17 gives an
                        // image of 154 by 21 and a shift of (2, -15), which puts the row's corner
                        // at (2, 2).
                        const auto paint = [&](const QStyledItemDelegate &delegate) {
                            QImage image(option.rect.size() + QSize(4, 4), QImage::Format_RGB32);
                            // A new QImage holds undefined pixels, which could make two equal
                            // paintings compare unequal.
                            image.fill(option.palette.base().color());
                            QPainter painter(&image);
                            painter.translate(2 - option.rect.left(), 2 - option.rect.top());
                            delegate.paint(&painter, option, model.index(row));
                            return image;
                        };
                        QVERIFY2(paint(shaped) == paint(plain),
                                 qPrintable(QStringLiteral("%1%2, %3 px, %4, %5")
                                                .arg(font.family())
                                                .arg(direction == Qt::RightToLeft ? " (rtl)" : "")
                                                .arg(width)
                                                .arg(texts[row], state.name)));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(TestShapedText)
#include "tst_shapedtext.moc"
