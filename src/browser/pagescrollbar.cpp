// SPDX-License-Identifier: MIT
#include "browser/pagescrollbar.h"

#include <QAccessibleWidget>
#include <QProxyStyle>

namespace pictavo {

namespace {

// The shortest thumb, in pixels: the style's own minimum fills a 44-pixel bar's track.
constexpr int ShortestThumb = 6;

class ShortThumbStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override {
        if (metric == PM_ScrollBarSliderMin) return ShortestThumb;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class PageScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PageScrollBarAccessible(PageScrollBar *bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return bar()->pageText();
        return QAccessibleWidget::text(kind);
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant &value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    PageScrollBar *bar() const { return static_cast<PageScrollBar *>(widget()); }
};

QAccessibleInterface *pageScrollBarAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("pictavo::PageScrollBar") && object->isWidgetType())
        return new PageScrollBarAccessible(static_cast<PageScrollBar *>(object));
    return nullptr;
}

}  // namespace

PageScrollBar::PageScrollBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {
    static const bool installed = (QAccessible::installFactory(pageScrollBarAccessible), true);
    Q_UNUSED(installed);
    auto *thumbStyle = new ShortThumbStyle;
    thumbStyle->setParent(this);
    setStyle(thumbStyle);
    // One page a step, also for PgUp and PgDn.
    setSingleStep(1);
    setPageStep(1);
    const auto tell = [this] { setToolTip(pageText()); };
    connect(this, &QScrollBar::valueChanged, this, tell);
    connect(this, &QScrollBar::rangeChanged, this, tell);
    tell();
}

QString PageScrollBar::pageText() const {
    return tr("Page %1 of %2").arg(value()).arg(maximum());
}

}  // namespace pictavo
