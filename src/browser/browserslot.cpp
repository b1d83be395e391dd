// SPDX-License-Identifier: MIT
#include "browser/browserslot.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/unreadablemark.h"

namespace pictavo {

namespace {

class SlotAccessible : public QAccessibleWidget {
public:
    explicit SlotAccessible(BrowserSlot *slot) : QAccessibleWidget(slot, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        const BrowserSlot *slot = static_cast<const BrowserSlot *>(widget());
        if (t == QAccessible::Name) return slot->accessibleText();
        if (t == QAccessible::Description)
            return BrowserSlot::tr("Shows the picture enlarged in the viewer");
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override {
        if (action == pressAction()) static_cast<BrowserSlot *>(widget())->click();
    }
};

QAccessibleInterface *slotAccessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("pictavo::BrowserSlot") && object->isWidgetType())
        return new SlotAccessible(static_cast<BrowserSlot *>(object));
    return nullptr;
}

}  // namespace

BrowserSlot::BrowserSlot(QWidget *parent) : QWidget(parent) {
    static const bool registered = (QAccessible::installFactory(slotAccessibleFactory), true);
    Q_UNUSED(registered);
    setMouseTracking(true);  // hovering raises a frame
    // Reached with the Tab key too, and clicked with Space or Enter.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrowserSlot::setPicture(const Picture &picture, const QString &fileName, const QString &path) {
    m_fileName = picture.isEmpty() ? QString() : fileName;
    m_path = picture.isEmpty() ? QString() : path;
    m_unreadable.clear();
    setToolTip(QString());
    render(picture);
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void BrowserSlot::setUnreadable(const QString &fileName) {
    setPicture(Picture());
    m_unreadable = fileName;
    setToolTip(accessibleText());
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString BrowserSlot::accessibleText() const {
    if (!m_unreadable.isEmpty()) return UnreadableMark::text(m_unreadable);
    return m_fileName.isEmpty() ? tr("Empty") : m_fileName;
}

// Drawn into an image first, so an icon's mask and inverted pixels meet the background.
void BrowserSlot::render(const Picture &picture) {
    m_rendered = QImage(size(), QImage::Format_RGB32);
    m_rendered.fill(parentWidget() ? parentWidget()->palette().color(QPalette::Button)
                                   : palette().color(QPalette::Button));
    QPainter painter(&m_rendered);
    picture.paint(painter, m_rendered.rect());
}

const QImage &BrowserSlot::rendered() {
    // A slot given another size draws its file again.
    if (m_rendered.size() != size())
        render(m_path.isEmpty() ? Picture() : Picture::fromFile(m_path).picture);
    return m_rendered;
}

void BrowserSlot::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, rendered());
    if (!m_unreadable.isEmpty()) UnreadableMark::paint(painter, rect());
    if (hasFocus()) {
        // A dotted frame on the edge: a style's focus tint would change the picture's colours.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void BrowserSlot::mouseMoveEvent(QMouseEvent *event) {
    emit mouseMoved(event->buttons());
}

// Taking the press keeps the mouse on the slot until the release, as the click needs.
void BrowserSlot::mousePressEvent(QMouseEvent *) {}

void BrowserSlot::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void BrowserSlot::mouseReleaseEvent(QMouseEvent *event) {
    emit mouseUp();
    // As on the classic image control, a release over the slot completes the click; only
    // the left button clicks.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void BrowserSlot::leaveEvent(QEvent *) {
    emit left();
}

}  // namespace pictavo
