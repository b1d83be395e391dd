// SPDX-License-Identifier: MIT
#include "favourites/previewframe.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "common/paths.h"
#include "common/twips.h"
#include "controls/unreadablemark.h"
#include "picture/progressiverenderer.h"
#include "settings/conversions.h"

namespace pictavo {

namespace {
constexpr int BoxSide = 480;  // twips
constexpr std::array<int, 4> RowTops = {75, 615, 1155, 1695};
// The lower two rows sit 15 twips further right, as designed.
constexpr std::array<int, 4> UpperLefts = {105, 735, 1365, 1980};
constexpr std::array<int, 4> LowerLefts = {120, 750, 1380, 1995};

class PreviewBoxAccessible : public QAccessibleWidget {
public:
    explicit PreviewBoxAccessible(QWidget *box) : QAccessibleWidget(box, QAccessible::Graphic) {}
};

QAccessibleInterface *previewBoxAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("pictavo::PreviewBox") && object && object->isWidgetType())
        return new PreviewBoxAccessible(static_cast<QWidget *>(object));
    return nullptr;
}
}  // namespace

PreviewBox::PreviewBox(QWidget *parent)
    : QWidget(parent), m_renderer(new ProgressiveRenderer(this)) {
    static const bool installed = (QAccessible::installFactory(previewBoxAccessible), true);
    Q_UNUSED(installed);
    setName(tr("Empty"));
    m_renderer->replaceWhenFinished(m_rendered, this, [this] { update(); });
}

void PreviewBox::setName(const QString &name, const QString &toolTip) {
    setAccessibleName(name);
    setToolTip(toolTip);
}

void PreviewBox::setPicture(const Picture &picture, const QString &fileName) {
    m_unreadable = false;
    // Rendered once at the box's size: icons draw their masks against the box's background.
    m_rendered = m_renderer->render({picture, size(), rect(), palette().color(QPalette::Window)});
    setName(fileName);
    update();
}

void PreviewBox::clearPicture() {
    if (m_rendered.isNull() && !m_unreadable) return;
    m_renderer->stop();  // a picture no longer shown is not finished
    m_rendered = QImage();
    m_unreadable = false;
    setName(tr("Empty"));
    update();
}

void PreviewBox::setUnreadable(const QString &fileName) {
    clearPicture();
    m_unreadable = true;
    const QString text = UnreadableMark::text(fileName);
    setName(text, text);
    update();
}

void PreviewBox::paintEvent(QPaintEvent *) {
    if (m_rendered.isNull() && !m_unreadable) return;
    QPainter painter(this);
    if (m_unreadable)
        UnreadableMark::paint(painter, rect());
    else
        painter.drawImage(0, 0, m_rendered);
}

PreviewFrame::PreviewFrame(QWidget *parent) : QGroupBox(tr("Preview Window"), parent) {
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setGeometry(twipsRect(2745, 255, 240, 2280));
    VScroll1->setRange(0, 10);
    VScroll1->setPageStep(5);
    VScroll1->setSingleStep(1);
    VScroll1->setAccessibleName(tr("Preview rows"));
    // Reached with Tab, it pages the preview with the arrow keys, PgUp, PgDn, Home and End.
    VScroll1->setFocusPolicy(Qt::TabFocus);
    Picture1 = new QWidget(this);
    Picture1->setGeometry(twipsRect(90, 255, 2655, 2295));
    Picture1->setAccessibleName(tr("Preview pictures"));
    for (int i = 0; i < Boxes; ++i) {
        const int row = i / 4, column = i % 4;
        const int left = (row < 2 ? UpperLefts : LowerLefts)[size_t(column)];
        Image1[size_t(i)] = new PreviewBox(Picture1);
        Image1[size_t(i)]->setGeometry(twipsRect(left, RowTops[size_t(row)], BoxSide, BoxSide));
    }
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1Change(); });
}

void PreviewFrame::clearBoxes() {
    for (PreviewBox *box : Image1) box->clearPicture();
}

void PreviewFrame::clear() {
    clearBoxes();
    m_names.clear();
}

void PreviewFrame::setFiles(const QString &folder, const QStringList &names) {
    m_folder = folder;
    m_names = names;
    {
        // The page is shown once below, whatever the range does to the value on the way.
        const QSignalBlocker blocker(VScroll1);
        VScroll1->setRange(1, int(roundHalfEven(names.size() / 4.0 + 1)));
        VScroll1->setValue(1);
    }
    VScroll1Change();
}

void PreviewFrame::VScroll1Change() {
    const qsizetype start = qsizetype(VScroll1->value() - 1) * 4;
    // Each box is emptied or given its new picture once, so a page repaints each box once.
    for (int i = 0; i < Boxes; ++i) {
        PreviewBox &box = *Image1[size_t(i)];
        const QString name = m_names.value(start + i);
        const Picture::Loaded loaded =
            name.isEmpty() ? Picture::Loaded{} : Picture::fromFile(JoinPath(m_folder, name));
        if (loaded.ok())
            box.setPicture(loaded.picture, name);
        else if (!name.isEmpty())
            box.setUnreadable(name);
        else
            box.clearPicture();
    }
}

}  // namespace pictavo
