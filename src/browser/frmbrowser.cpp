// SPDX-License-Identifier: MIT
// The browser's client area (twips; 15 to a pixel):
//
//   +------------------------------------------------------------+
//   | [browse][append] | [previous][next] | [close]    Toolbar1   |
//   +--------------------------------------------------------+---+
//   | [0] [1] [2] [3] [4] [5] [6]   Picture1, 4140 x 660:     |VS1|
//   |                               seven slots of 32 x 32    |   |
//   +--------------------------------------------------------+---+
#include "browser/frmbrowser.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include "browser/browserslot.h"
#include "browser/pagescrollbar.h"
#include "browser/slotframes.h"
#include "common/twips.h"
#include "common/windowplace.h"
#include "controls/accessibility.h"
#include "controls/drawingsurface.h"
#include "controls/toolbarkeys.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"

namespace pictavo {

namespace {

// Designed place and size of the client area, twips.
constexpr int DesignLeft = 1425;
constexpr int DesignTop = 1455;
constexpr int DesignWidth = 4410;
constexpr int DesignHeight = 1050;
constexpr int SlotGap = 6;  // pixels between neighbouring slots

// The pictures of the toolbar's image list, by their numbers there, each 16 x 16.
QIcon toolbarPicture(int number) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    const auto folder = [&p] {
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(
            QPolygonF({{1.5, 4.5}, {6, 4.5}, {7.5, 6}, {14.5, 6}, {14.5, 13.5}, {1.5, 13.5}}));
    };
    switch (number) {
        case 1:  // previous page
            p.setBrush(QColor(0, 90, 180));
            p.drawPolygon(QPolygonF({{11, 2}, {4, 8}, {11, 14}}));
            break;
        case 2:  // next page
            p.setBrush(QColor(0, 90, 180));
            p.drawPolygon(QPolygonF({{5, 2}, {12, 8}, {5, 14}}));
            break;
        case 3:  // browse: an open folder
            folder();
            break;
        case 4:  // append: a folder and a plus
            folder();
            p.setPen(QPen(QColor(0, 130, 0), 2));
            p.drawLine(QPointF(11, 1), QPointF(11, 9));
            p.drawLine(QPointF(7, 5), QPointF(15, 5));
            break;
        default:  // close
            p.setPen(QPen(QColor(180, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
    }
    return QIcon(QPixmap::fromImage(image));
}

// The busy pointer and the two folder buttons disabled while a folder is listed.
class ListingGuard {
public:
    explicit ListingGuard(const QList<QAction *> &buttons) : m_buttons(buttons) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        for (QAction *button : m_buttons) button->setEnabled(false);
    }
    ~ListingGuard() {
        QGuiApplication::restoreOverrideCursor();
        for (QAction *button : m_buttons) button->setEnabled(true);
    }
    ListingGuard(const ListingGuard &) = delete;
    ListingGuard &operator=(const ListingGuard &) = delete;

private:
    QList<QAction *> m_buttons;
};

}  // namespace

FrmBrowser::FrmBrowser(FolderChooser chooseFolder, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_chooseFolder(std::move(chooseFolder)) {
    setWindowTitle(tr("Multi Icon Browser"));
    setMouseTracking(true);  // moves over the window's own background put the frame away
    // It opens without taking the keyboard; its toolbar's tips must show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    buildControls();
    Load();
}

FrmBrowser::~FrmBrowser() = default;

void FrmBrowser::buildControls() {
    setGeometry(twipsRect(DesignLeft, DesignTop, DesignWidth, DesignHeight));
    setFixedSize(size());

    Toolbar1 = new QToolBar(this);
    Toolbar1->setGeometry(twipsRect(0, 0, DesignWidth, 390));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    nameToolbar(*Toolbar1, tr("Browser toolbar"));
    Toolbar1->layout()->setContentsMargins(0, 0, 0, 0);
    const auto addButton = [this](int index, int picture, const QString &tooltip) {
        QAction *action = Toolbar1->addAction(toolbarPicture(picture), tooltip);
        action->setToolTip(tooltip);
        connect(action, &QAction::triggered, this, [this, index] { Toolbar1ButtonClick(index); });
        Toolbar1Buttons[index] = action;
    };
    addButton(BrowseButton, 3, tr("Browse ..."));
    addButton(AppendButton, 4, tr("Append ..."));
    Toolbar1Buttons[3] = Toolbar1->addSeparator();
    addButton(PreviousButton, 1, tr("Previous Page"));
    addButton(NextButton, 2, tr("Next Page"));
    Toolbar1Buttons[6] = Toolbar1->addSeparator();
    addButton(CloseButton, 7, tr("Close"));
    reachWithTab(*Toolbar1);
    Toolbar1->installEventFilter(this);
    for (QAction *action : std::as_const(Toolbar1Buttons))
        if (QWidget *button = Toolbar1->widgetForAction(action)) button->installEventFilter(this);

    Picture1 = new DrawingSurface(this);
    Picture1->setBackground(palette().color(QPalette::Button));
    Picture1->setGeometry(twipsRect(0, 390, 4140, 660));
    Picture1->setMouseTracking(true);
    Picture1->setAccessibleName(tr("Pictures"));
    Picture1->clear();
    for (int i = 0; i < SlotCount; ++i) {
        auto *slot = new BrowserSlot(Picture1);
        slot->setGeometry(twipsRect(60, 60, 480, 480));
        connect(slot, &BrowserSlot::mouseMoved, this,
                [this, i](Qt::MouseButtons buttons) { m_frames->slotMouseMove(i, buttons); });
        connect(slot, &BrowserSlot::mouseUp, this, [this, i] { m_frames->slotMouseUp(i); });
        connect(slot, &BrowserSlot::clicked, this, [this, i] { Image1Click(i); });
        connect(slot, &BrowserSlot::left, this, [this] { m_frames->erase(); });
        Image1[size_t(i)] = slot;
    }
    connect(Picture1, &DrawingSurface::mouseMove, this,
            [this] { m_frames->backgroundMouseMove(); });

    VS1 = new PageScrollBar(this);
    VS1->setGeometry(twipsRect(4140, 390, 240, 660));
    VS1->setAccessibleName(tr("Pages"));
    VS1->setRange(1, 1);
    VS1->setValue(1);
    VS1->hide();
    connect(VS1, &QScrollBar::valueChanged, this, [this](int value) { ImgRefresh(value); });

    m_frames = std::make_unique<SlotFrames>(*Picture1, Image1);
}

CBorder3D &FrmBrowser::Border3D() {
    return m_frames->Border3D();
}

void FrmBrowser::Load() {
    // Each slot stands six pixels right of its neighbour.
    for (int i = 1; i < SlotCount; ++i) {
        const QRect previous = Image1[size_t(i - 1)]->geometry();
        Image1[size_t(i)]->move(previous.right() + 1 + SlotGap, Image1[size_t(i)]->y());
    }
    RestoreFormPos(Reg(), schema::Browser, *this);
    GetDirs();
    ImgRefresh(1);
}

void FrmBrowser::AddPics(const QString &DirPath) {
    const ListingGuard busy({Toolbar1Buttons[BrowseButton], Toolbar1Buttons[AppendButton]});
    m_lists.addFolder(DirPath);
    const int pages = m_lists.pageCount();
    VS1->setMaximum(pages);
    VS1->setMinimum(1);
    VS1->setVisible(pages > 1);
}

void FrmBrowser::GetDirs() {
    for (const QString &folder : readNumberedList(Reg(), schema::Browser, schema::DirPrefix))
        AddPics(folder);
}

void FrmBrowser::SaveDirs() {
    writeNumberedList(Reg(), schema::Browser, schema::DirPrefix, m_lists.DirList());
}

void FrmBrowser::ImgRefresh(int PageNum) {
    // A frame raised on the page before would stand around another picture, or none.
    m_frames->erase();
    for (BrowserSlot *slot : Image1) slot->setPicture(EmptyPic);
    const qsizetype base = qsizetype(PageNum - 1) * SlotCount;
    for (int j = 0; j < SlotCount; ++j) {
        const qsizetype k = base + j;
        if (k > m_lists.imgCount() - 1) break;
        if (k < 0) continue;
        // A file that is not a loadable picture leaves its slot empty.
        const Picture::Loaded loaded = Picture::fromFile(m_lists.picturePath(k));
        if (loaded.ok())
            Image1[size_t(j)]->setPicture(loaded.picture, m_lists.imgName(k),
                                          m_lists.picturePath(k));
        else
            Image1[size_t(j)]->setUnreadable(m_lists.imgName(k));
    }
    // The page is on show already: moving the bar must not load it a second time.
    const QSignalBlocker quiet(VS1);
    VS1->setValue(PageNum);
}

void FrmBrowser::Toolbar1ButtonClick(int button) {
    switch (button) {
        case BrowseButton:
        case AppendButton: {
            const QString folder = m_chooseFolder();
            if (folder.isEmpty()) return;
            if (button == BrowseButton) m_lists.clear();
            AddPics(folder);
            ImgRefresh(button == BrowseButton ? 1 : VS1->value());
            break;
        }
        case PreviousButton:
            if (VS1->value() - 1 >= VS1->minimum()) ImgRefresh(VS1->value() - 1);
            break;
        case NextButton:
            if (VS1->value() + 1 <= VS1->maximum()) ImgRefresh(VS1->value() + 1);
            break;
        case CloseButton:
            close();
            break;
        default:
            break;
    }
}

void FrmBrowser::Image1Click(int index) {
    // The slot keeps only its rendering: the picture is loaded again, as the file is now.
    const QString &path = Image1[size_t(index)]->path();
    emit pictureChosen(path.isEmpty() ? EmptyPic : Picture::fromFile(path).picture);
    emit statusText(tr("Browser Icon [%1]").arg(qint64(VS1->value() - 1) * SlotCount + index));
}

void FrmBrowser::Unload() {
    SaveDirs();
    SaveFormPos(Reg(), schema::Browser, *this);
    m_unloaded = true;
    emit closed();
}

void FrmBrowser::closeEvent(QCloseEvent *event) {
    if (!m_unloaded) Unload();
    event->accept();
    // The lists go with the window; the next reference loads a fresh one from the store.
    deleteLater();
}

void FrmBrowser::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
            Toolbar1ButtonClick(PreviousButton);
            break;
        case Qt::Key_PageDown:
            Toolbar1ButtonClick(NextButton);
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (const int page = event->key() == Qt::Key_Home ? VS1->minimum() : VS1->maximum();
                page != VS1->value())
                ImgRefresh(page);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void FrmBrowser::mouseMoveEvent(QMouseEvent *) {
    m_frames->backgroundMouseMove();
}

bool FrmBrowser::eventFilter(QObject *watched, QEvent *event) {
    // A press on the toolbar forgets the frame state; the frame itself stays painted.
    if (event->type() == QEvent::MouseButtonPress) m_frames->resetState();
    return QWidget::eventFilter(watched, event);
}

}  // namespace pictavo
