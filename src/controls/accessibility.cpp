// SPDX-License-Identifier: MIT
#include "controls/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "controls/drawingsurface.h"
#include "controls/panelstatusbar.h"

namespace pictavo {

namespace {

class StatusPanelAccessible : public QAccessibleWidget {
public:
    explicit StatusPanelAccessible(StatusPanel *panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const StatusPanel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

class DrawingSurfaceAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DrawingSurfaceAccessible(DrawingSurface *surface)
        : QAccessibleWidget(surface, QAccessible::Graphic) {}

    QAccessible::Role role() const override {
        return surface()->hasLevel() ? QAccessible::Slider : QAccessible::Graphic;
    }

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && surface()->hasLevel())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return surface()->level(); }
    // The level follows what the window chose; a screen reader only reads it.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return surface()->levelMaximum(); }
    QVariant minimumValue() const override { return surface()->levelMinimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    const DrawingSurface *surface() const { return static_cast<const DrawingSurface *>(widget()); }
};

bool isOwnClass(const QString &className) {
    return className.startsWith(QLatin1String("pictavo::"));
}

// Qt names a combo box on Linux by its current text and leaves the purpose to a label; ours
// have no label beside them, so the name says what the box is for, the value what it holds,
// and its list of choices is its child.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // Unnamed, it reads as what it holds, as Qt's own does.
        if (kind == QAccessible::Value ||
            (kind == QAccessible::Name && widget()->accessibleName().isEmpty()))
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child->object() == combo()->view()) return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit()) return 1;
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        state.editable = combo()->isEditable();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override {
        if (name == showMenuAction() || name == pressAction()) combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *controlInterface(const QString &className, QObject *object) {
    if (auto *panel = qobject_cast<StatusPanel *>(object)) return new StatusPanelAccessible(panel);
    if (auto *bar = qobject_cast<PanelStatusBar *>(object))
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    if (auto *surface = qobject_cast<DrawingSurface *>(object))
        return new DrawingSurfaceAccessible(surface);
    // Our own combo boxes only: Qt's keep Qt's interface.
    if (className == QLatin1String("pictavo::NamedComboBox") ||
        className == QLatin1String("pictavo::DriveList"))
        return new NamedComboBoxAccessible(static_cast<QComboBox *>(object));
    // One of our windows made straight from a plain widget (a floating tool window) would read
    // as a mere client area. Qt's own plain-widget windows (menus, the splash) keep the
    // interfaces Qt gives them, which list their items.
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() && isOwnClass(className) &&
        widget->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void nameToolbar(QToolBar &toolbar, const QString &name) {
    toolbar.setAccessibleName(name);
    // The button Qt shows when the toolbar is too narrow for its buttons.
    if (auto *more = toolbar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QToolBar::tr("More tools"));
}

void installControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace pictavo
