// SPDX-License-Identifier: MIT
#include <sys/sysinfo.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/forms.h"
#include "app/labelfit.h"
#include "controls/panelstatusbar.h"
#include "dialogs/frmaproposa.h"
#include "dialogs/physicalmemory.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Exercises the About box through the running viewer: its layout, its memory figures, the gestures
// that open it and the ways it closes. Each test starts with a temporary meminfo file that the box
// reads in place of the kernel's, so the expected figures are fixed numbers. The box takes its
// figures when it loads, so a test that changes them must rewrite the file before that load.
// Showing the box blocks the caller until it closes, so whatever inspects and closes it is armed
// on a timer beforehand and runs inside the box's own event loop.
QByteArray meminfo(quint64 totalKb, quint64 availableKb) {
    return QStringLiteral("MemTotal: %1 kB\nMemFree: 1 kB\nMemAvailable: %2 kB\n")
        .arg(totalKb)
        .arg(availableKb)
        .toLatin1();
}

// Watches for a modal window while a command runs: notes what it showed and how Escape left
// it, then presses its default button. Nothing opening is a result too, not a hang.
class ModalWatch {
public:
    // Construct this before the command that may open the box. A modal box keeps that command from
    // returning, and its nested event loop is what lets the timer fire. If nothing opens, the
    // command returns at once, the fields keep their defaults and the timer dies with the object.
    ModalWatch() {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<FrmAproposA *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            // Stopped before the key clicks, since a tick during them would run this whole step a
            // second time.
            m_poll.stop();
            opened = true;
            // Read while the box is still open, since closing it unloads it. Label 6 holds the
            // total and label 8 the available memory.
            figures = {box->lbltxt[6]->text(), box->lbltxt[8]->text()};
            QTest::keyClick(box->cmdOk, Qt::Key_Escape);
            openAfterEscape = box->isVisible();
            QTest::keyClick(box->cmdOk, Qt::Key_Return);
        });
        m_poll.start(10);
    }
    bool opened = false;
    bool openAfterEscape = false;
    QStringList figures;

private:
    QTimer m_poll;
};

// A point of the viewer's client area where no control lies.
QPoint backgroundPoint(QWidget &client) {
    // Scans from the bottom right corner upwards; childAt() gives null where no visible child
    // covers the point. A client that is covered completely yields (-1, -1), which the caller must
    // rule out before clicking.
    for (int y = client.height() - 1; y >= 0; --y)
        for (int x = client.width() - 1; x >= 0; --x)
            if (!client.childAt(x, y)) return {x, y};
    return {-1, -1};
}

}  // namespace

class TestFrmAproposA : public ViewerSessionTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Affects only a box loaded afterwards. A failed write marks the test as failed, but QVERIFY
    // returns only from this helper, so the caller carries on.
    void setMemory(quint64 totalKb, quint64 availableKb) {
        QVERIFY(
            writeFile(m_dir->filePath(QStringLiteral("meminfo")), meminfo(totalKb, availableKb)));
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // Redirected and filled before the viewer starts, so a box loaded at any point finds 16384
        // kB in total and 8192 kB available.
        setMeminfoFile(m_dir->filePath(QStringLiteral("meminfo")));
        setMemory(16384, 8192);
        ViewerSessionTest::init();
    }
    void cleanup() {
        forms::unloadAboutBox();
        forms::discardView();
        ViewerSessionTest::cleanup();
        // The path outlives the single test, so it is put back rather than left pointing into a
        // temporary folder.
        setMeminfoFile(QStringLiteral("/proc/meminfo"));
    }

    void loadsHiddenWithItsLayout() {
        // Drops any viewer already loaded, so the check below that one is loaded can only be met
        // by loading the box.
        forms::discardView();
        FrmAproposA &box = forms::AboutBox();
        QVERIFY(!box.isVisible());
        // Its icon is the viewer's, so loading it loads the viewer.
        QVERIFY(forms::viewLoaded());
        QCOMPARE(box.picIcon->pixmap().toImage(),
                 forms::View().windowIcon().pixmap(32, 32).toImage());
        QCOMPARE(box.windowTitle(), QStringLiteral("About..."));
        const Qt::WindowFlags flags = box.windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Designed at 4305 x 2670 twips; it grows only if a text would not fit this font.
        QVERIFY(box.width() >= 287 && box.height() >= 178);
        // At 15 twips to the pixel the design comes to 4305 / 15 = 287 by 2670 / 15 = 178 pixels,
        // the lower bounds above. Equal minimum and maximum sizes keep the user from resizing the
        // box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        for (const QLabel *label : box.findChildren<QLabel *>())
            QVERIFY2(labelShowsWholeText(*label), qPrintable(label->text()));
        const QRect screen = box.screen()->geometry();
        // One pixel of slack, because QRect::center() has to round when a side is even.
        QVERIFY(qAbs(box.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(box.geometry().center().y() - screen.center().y()) <= 1);
        // No icon of its own on the title bar.
        const QImage ownIcon = box.windowIcon().pixmap(16, 16).toImage();
        QCOMPARE(ownIcon.pixelColor(8, 8).alpha(), 0);

        QCOMPARE(box.lbltxt[0]->text(), QStringLiteral("Pictavo 1.1x"));
        QVERIFY(box.lbltxt[0]->font().bold());
        QVERIFY(!box.lbltxt[1]->text().isEmpty());
        QVERIFY(!box.lbltxt[2]->text().isEmpty());
        QCOMPARE(box.lbltxt[3]->text(), QStringLiteral("Physical Memory"));
        QVERIFY(box.lbltxt[3]->font().bold() && box.lbltxt[3]->font().underline());
        QCOMPARE(box.lbltxt[4]->text(), QString());
        QCOMPARE(box.lbltxt[5]->text(), QStringLiteral("Total :"));
        QCOMPARE(box.lbltxt[7]->text(), QStringLiteral("Available :"));
        // The labels pair up as caption and figure: 3 with 4, 5 with 6 and 7 with 8. Label 4,
        // beside the heading, is the empty one.
        for (const int caption : {3, 5, 7}) {
            QCOMPARE(box.lbltxt[caption]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            // Each figure stands to the right of its caption, on its line.
            QCOMPARE(box.lbltxt[caption + 1]->y(), box.lbltxt[caption]->y());
            QVERIFY(box.lbltxt[caption + 1]->x() > box.lbltxt[caption]->geometry().right());
        }
        QCOMPARE(box.lbltxt[6]->text(), QStringLiteral("16384Kb"));
        QCOMPARE(box.lbltxt[8]->text(), QStringLiteral("8192Kb"));
        QCOMPARE(box.cmdOk->text(), QStringLiteral("OK"));
        QVERIFY(box.cmdOk->isDefault());
        QCOMPARE(box.Label1->geometry(), QRect(1, 80, 286, 3));
    }

    // 4 GiB is 4194304 kB, so both amounts exceed what a 32-bit count of bytes can hold. The
    // shifts turn GiB into kB: 64 << 20 is 67108864 and 5 << 20 is 5242880.
    void figuresAbove4GiB() {
        setMemory(64ull << 20, 5ull << 20);  // 64 GiB, 5 GiB available
        FrmAproposA &box = forms::AboutBox();
        QCOMPARE(box.lbltxt[6]->text(), QStringLiteral("67108864Kb"));
        QCOMPARE(box.lbltxt[8]->text(), QStringLiteral("5242880Kb"));
    }

    void figuresOfTheKernel() {
        setMeminfoFile(QStringLiteral("/proc/meminfo"));
        struct sysinfo kernel {};
        QCOMPARE(sysinfo(&kernel), 0);
        // sysinfo() counts memory in blocks of mem_unit bytes. Widening before the multiplication
        // keeps the product in 64 bits, and dividing by 1024 below gives the unit that the box
        // prints.
        const quint64 total = quint64(kernel.totalram) * kernel.mem_unit;
        FrmAproposA &box = forms::AboutBox();
        QCOMPARE(box.lbltxt[6]->text(), QString::number(total / 1024) + QStringLiteral("Kb"));
        QVERIFY(box.lbltxt[8]->text().endsWith(QStringLiteral("Kb")));
        bool ok = false;
        // Dropping the two letters of the unit must leave digits alone, or ok turns false.
        // Available memory changes from moment to moment, so it is held to a range instead of an
        // exact value.
        const quint64 available = box.lbltxt[8]->text().chopped(2).toULongLong(&ok);
        QVERIFY(ok);
        QVERIFY(available > 0 && available <= total / 1024);
    }

    void figuresTakenAtLoadAndFreshAtEachShowing() {
        // Loaded at start-up, before it is ever shown.
        forms::AboutBox();
        // The box already holds 16384 and 8192, so this change must not show until another box is
        // loaded.
        setMemory(32768, 1000);
        ModalWatch first;
        viewMenus(m_session->view()).MnuHelp[3]->trigger();
        QVERIFY(first.opened);
        QCOMPARE(first.figures, (QStringList{QStringLiteral("16384Kb"), QStringLiteral("8192Kb")}));
        // Closing unloaded the box, which is why the second menu choice loads a new one and reads
        // the file again.
        QVERIFY(!forms::aboutBoxLoaded());

        ModalWatch second;
        viewMenus(m_session->view()).MnuHelp[3]->trigger();
        QVERIFY(second.opened);
        QCOMPARE(second.figures,
                 (QStringList{QStringLiteral("32768Kb"), QStringLiteral("1000Kb")}));
    }

    void enterClosesEscapeDoesNot() {
        ModalWatch watch;
        viewMenus(m_session->view()).MnuHelp[3]->trigger();
        QVERIFY(watch.opened);
        QVERIFY(watch.openAfterEscape);
        QVERIFY(!forms::aboutBoxLoaded());
    }

    void okAndCloseBoxUnload_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("OK") << false;
        QTest::newRow("close box") << true;
    }
    void okAndCloseBoxUnload() {
        QFETCH(bool, closeBox);
        bool shown = false;
        // Queued before the call below, which blocks while the box is open. The captured locals
        // are still alive when the timer fires, because this function is waiting in that call.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<FrmAproposA *>(QApplication::activeModalWidget());
            shown = box && box->isVisible();
            if (!box) return;
            if (closeBox)
                box->close();
            else
                QTest::mouseClick(box->cmdOk, Qt::LeftButton);
        });
        forms::showAboutBox();
        QVERIFY(shown);
        QVERIFY(!forms::aboutBoxLoaded());
    }

    // The key needs Ctrl, and the click needs the left button with Shift as its sole modifier.
    // Each row that expects nothing changes one part of a gesture that works.
    void opensFrom_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("About menu item") << "menu" << true;
        QTest::newRow("Ctrl+F1") << "ctrl+f1" << true;
        QTest::newRow("F1 alone") << "f1" << false;
        QTest::newRow("Shift + left click on the background") << "shift-left" << true;
        QTest::newRow("left click on the background") << "left" << false;
        QTest::newRow("Ctrl + Shift + left click") << "ctrl-shift-left" << false;
        QTest::newRow("Shift + right click") << "shift-right" << false;
    }
    void opensFrom() {
        QFETCH(QString, how);
        QFETCH(bool, opens);
        FrmView &view = m_session->view();
        QWidget &client = *view.centralWidget();
        const QPoint background = backgroundPoint(client);
        QVERIFY(background.x() >= 0);
        ModalWatch watch;
        if (how == QLatin1String("menu")) viewMenus(view).MnuHelp[3]->trigger();
        if (how == QLatin1String("ctrl+f1"))
            QTest::keyClick(&view, Qt::Key_F1, Qt::ControlModifier);
        if (how == QLatin1String("f1")) QTest::keyClick(&view, Qt::Key_F1);
        if (how == QLatin1String("shift-left"))
            QTest::mouseClick(&client, Qt::LeftButton, Qt::ShiftModifier, background);
        if (how == QLatin1String("left"))
            QTest::mouseClick(&client, Qt::LeftButton, {}, background);
        if (how == QLatin1String("ctrl-shift-left"))
            QTest::mouseClick(&client, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                              background);
        if (how == QLatin1String("shift-right"))
            QTest::mouseClick(&client, Qt::RightButton, Qt::ShiftModifier, background);
        // The result can be read at once: had the box opened, the gesture would have blocked until
        // the watch closed it.
        QCOMPARE(watch.opened, opens);
        QVERIFY(!forms::aboutBoxLoaded());
    }

    // Only the window's own background opens it, not a control the press fell through.
    void shiftClickOnAControlOpensNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("status panel") << "panel";
        QTest::newRow("toolbar's empty space") << "toolbar";
    }
    void shiftClickOnAControlOpensNothing() {
        QFETCH(QString, control);
        FrmView &view = m_session->view();
        QWidget *target = nullptr;
        QPoint at;
        if (control == QLatin1String("panel")) {
            target = viewControls(view).SBar1->panel(1);
            at = target->rect().center();
        } else {
            target = viewControls(view).Toolbar1;
            // The bottom right corner, with a check that no button lies there, since the press has
            // to land on the toolbar itself.
            at = QPoint(target->width() - 1, target->height() - 1);
            QVERIFY(!target->childAt(at));
        }
        ModalWatch watch;
        QTest::mouseClick(target, Qt::LeftButton, Qt::ShiftModifier, at);
        QVERIFY(!watch.opened);
        QVERIFY(!forms::aboutBoxLoaded());
    }

    void closingTheViewerUnloadsIt() {
        forms::AboutBox();
        QVERIFY(forms::aboutBoxLoaded());
        // The box was loaded but not shown, so it is the viewer's closing that has to unload it.
        QVERIFY(m_session->view().close());
        QVERIFY(!forms::aboutBoxLoaded());
    }

    void everyControlHasAName() {
        FrmAproposA &box = forms::AboutBox();
        QCOMPARE(unnamedControls(box), QStringList());
        const auto nameOf = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        // The figures are read with their captions.
        QCOMPARE(nameOf(box.lbltxt[6]), QStringLiteral("Total : 16384Kb"));
        QCOMPARE(nameOf(box.lbltxt[8]), QStringLiteral("Available : 8192Kb"));
        QCOMPARE(nameOf(box.lbltxt[0]), QStringLiteral("Pictavo 1.1x"));
        // The heading is read once: its empty column has nothing to say.
        QCOMPARE(nameOf(box.lbltxt[3]), QStringLiteral("Physical Memory"));
        QStringList readNames;
        // isVisibleTo() asks whether a label would show if the box did, which works here although
        // the box stays hidden. Labels hidden on their own account are left out of the count.
        for (QLabel *label : box.lbltxt)
            if (label->isVisibleTo(&box)) readNames.append(nameOf(label));
        QCOMPARE(readNames.count(QStringLiteral("Physical Memory")), 1);
        QCOMPARE(unnamedOrEmptyButtons(box), QStringList());
        QCOMPARE(nameOf(box.cmdOk), QStringLiteral("OK"));
        QCOMPARE(QAccessible::queryAccessibleInterface(box.cmdOk)->role(), QAccessible::Button);
    }
};

QTEST_MAIN(TestFrmAproposA)
#include "tst_frmaproposa.moc"
