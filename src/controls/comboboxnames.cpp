// SPDX-License-Identifier: MIT
#include "comboboxnames.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace pictavo {

namespace {

class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // A box nobody named reads its text as its name, as Qt's own does.
        if (kind == QAccessible::Value ||
            (kind == QAccessible::Name && box()->accessibleName().isEmpty()))
            return box()->currentText();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view() && box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *namedComboBox(const QString &className, QObject *object) {
    // Our own classes only: Qt's combo boxes keep Qt's interface.
    if (className != QLatin1String("pictavo::NamedComboBox") &&
        className != QLatin1String("pictavo::DriveList"))
        return nullptr;
    auto *box = qobject_cast<QComboBox *>(object);
    return box ? new NamedComboBoxAccessible(box) : nullptr;
}

}  // namespace

void installComboBoxNames() {
    static const bool installed = (QAccessible::installFactory(namedComboBox), true);
    Q_UNUSED(installed);
}

NamedComboBox::NamedComboBox(QWidget *parent) : QComboBox(parent) {
    installComboBoxNames();
}

}  // namespace pictavo
