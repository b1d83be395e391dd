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
        // A box nobody named reads its text as its name, as before.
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
    auto *box = qobject_cast<QComboBox *>(object);
    // Asked for each class from the box's own down to QComboBox: answer the first time. The
    // interface may be asked for before the box has its name.
    if (!box || className != QLatin1String(object->metaObject()->className())) return nullptr;
    return new NamedComboBoxAccessible(box);
}

}  // namespace

void installComboBoxNames() {
    static const bool installed = (QAccessible::installFactory(namedComboBox), true);
    Q_UNUSED(installed);
}

}  // namespace pictavo
