// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>

#include "app/forms.h"
#include "dialogs/frmicon.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/companions.h"
#include "viewer/frmview.h"
#include "viewer/shownpicture.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Checks that the actual-size window, its menu tick and its toolbar button stay in step, and that
// pictures, minimising, start-up and closing reach the window as they should. The tests drive the
// viewer m_view by key, click, menu or a direct call to CompanionWindows. Where the on/off state
// matters, actualSizeState gathers it from the three places and it is compared with Open or Closed
// as one value. The window itself is reached through forms::Icon(), and stored options through
// Reg(), whose section has to be chosen before a key is read or written.
Picture pictureFrom(const QByteArray &bytes) {
    return Picture::fromBytes(bytes).picture;
}

// The three places that show whether the actual-size window is open.
struct ActualSizeState {
    bool visible, ticked, pressed;
    bool operator==(const ActualSizeState &) const = default;
};

ActualSizeState actualSizeState(FrmView &view) {
    // The short circuit keeps forms::Icon() from being called while no window is loaded, so a
    // window that was never opened counts as not visible.
    return {forms::iconLoaded() && forms::Icon().isVisible(),
            viewMenus(view).MnuView[ViewItem::ActualSize]->isChecked(),
            viewControls(view).Toolbar2Buttons[Toolbar2Button::ActualSize]->isChecked()};
}

// QCOMPARE finds this overload through the argument's namespace and prints its text when two
// states differ. Qt Test releases the result with delete[], which is why it has to come from
// qstrdup.
char *toString(const ActualSizeState &state) {
    return qstrdup(QStringLiteral("visible %1, ticked %2, pressed %3")
                       .arg(state.visible)
                       .arg(state.ticked)
                       .arg(state.pressed)
                       .toLatin1());
}

void clickActualSizeButton(FrmView &view) {
    // The click goes to the widget the toolbar made for the action, so the toggle runs through
    // real mouse handling and not through trigger().
    QWidget *button = viewControls(view).Toolbar2->widgetForAction(
        viewControls(view).Toolbar2Buttons[Toolbar2Button::ActualSize]);
    // A failure here leaves only this helper; the calling test records it and carries on.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A mixed state, such as visible and ticked but not pressed, equals neither constant and so fails
// either comparison.
const ActualSizeState Open{true, true, true};
const ActualSizeState Closed{false, false, false};

}  // namespace

class TestCompanions : public ViewerSessionTest {
    Q_OBJECT

private slots:
    void toggleKeepsWindowTickAndButtonTogether_data() {
        QTest::addColumn<QString>("via");
        QTest::newRow("Ctrl+T") << QStringLiteral("key");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("menu") << QStringLiteral("menu");
    }
    void toggleKeepsWindowTickAndButtonTogether() {
        QFETCH(QString, via);
        FrmView &view = *m_view;
        const Picture shown = pictureFrom(solidIcon(Qt::red, 16));
        view.setShowedIcon(shown);
        // Any value other than "key" or "button" takes the menu path.
        const auto toggle = [&] {
            if (via == QLatin1String("key"))
                QTest::keyClick(&view, Qt::Key_T, Qt::ControlModifier);
            else if (via == QLatin1String("button"))
                clickActualSizeButton(view);
            else
                viewMenus(view).MnuView[ViewItem::ActualSize]->trigger();
        };
        QCOMPARE(actualSizeState(view), Closed);

        toggle();
        QCOMPARE(actualSizeState(view), Open);
        FrmIcon &icon = forms::Icon();
        // isVisible() turns true as soon as the window is shown, before the window system has put
        // it on screen. Waiting here lets the later check of the active window see the settled
        // result.
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        QVERIFY(icon.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(icon.Image1->picture() == shown);
        // Fitted around the 16 x 16 picture by the sizing rule.
        QCOMPARE(icon.Image1->size(), QSize(18, 18));
        // The rule works in twips, 15 to a pixel: the 18-pixel image control gives 18 * 15 = 270,
        // and the window's pixel size is multiplied by 15 to match.
        QCOMPARE(icon.size() * 15,
                 actualSizeWindowTwips(QSize(270, 270), icon.borderMetric(), icon.captionMetric()));

        QVERIFY(view.isActiveWindow());  // the viewer keeps the keyboard for the next Ctrl+T
        // Hidden, it still receives the picture of the moment the toggle runs.
        view.setShowedIcon(pictureFrom(solidIcon(Qt::blue, 24)));
        toggle();
        QCOMPARE(actualSizeState(view), Closed);
        QVERIFY(icon.Image1->picture() == viewerPart<ShownPicture>(view).picture());
        QCOMPARE(icon.Image1->size(), QSize(26, 26));
    }

    void shownPicturesReachOnlyAVisibleWindow() {
        FrmView &view = *m_view;
        view.setShowedIcon(pictureFrom(solidIcon(Qt::red, 16)));
        // Either no window is loaded yet or it holds no picture; both show that the red icon did
        // not reach it while it was closed.
        QVERIFY(!forms::iconLoaded() || forms::Icon().Image1->picture().isEmpty());

        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        const Picture next = pictureFrom(solidBitmap(Qt::green, 40, 20));
        view.setShowedIcon(next);
        QVERIFY(forms::Icon().Image1->picture() == next);
        // Each side gains 2 pixels on its own: 40 + 2 = 42 and 20 + 2 = 22.
        QCOMPARE(forms::Icon().Image1->size(), QSize(42, 22));

        // An empty picture changes nothing, here or there.
        view.setShowedIcon(Picture());
        QVERIFY(forms::Icon().Image1->picture() == next);
    }

    void togglingKeepsTheWindowsPlace() {
        FrmView &view = *m_view;
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        FrmIcon &icon = forms::Icon();
        // The size is passed back unchanged, so only the position moves.
        icon.setGeometry(QRect(QPoint(410, 220), icon.size()));
        // The first call hides the window and the second shows it again. The reference icon is
        // used after both, so toggling must not destroy the window.
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        QCOMPARE(icon.geometry().topLeft(), QPoint(410, 220));
    }

    void minimiseHidesAndRestoreShowsTheTicked() {
        FrmView &view = *m_view;
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        QCOMPARE(actualSizeState(view), Open);

        // Here the state is deliberately neither Open nor Closed: the window is hidden while its
        // tick stays, and restoring goes by that tick.
        view.showMinimized();
        QVERIFY(!forms::Icon().isVisible());
        QVERIFY(
            viewMenus(view).MnuView[ViewItem::ActualSize]->isChecked());  // the tick remembers it
        view.showNormal();
        QCOMPARE(actualSizeState(view), Open);

        // The second round starts with the tick off, so the same minimise and restore must leave
        // the window closed.
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        view.showMinimized();
        view.showNormal();
        QCOMPARE(actualSizeState(view), Closed);
    }

    // After a restore the window shows what the viewer shows now, not what it showed when
    // it was hidden (the slide show kept going meanwhile).
    void restoredWindowShowsTheCurrentPicture() {
        FrmView &view = *m_view;
        view.setShowedIcon(pictureFrom(solidIcon(Qt::red, 16)));
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        view.showMinimized();
        QVERIFY(!forms::Icon().isVisible());
        const Picture meanwhile = pictureFrom(solidBitmap(Qt::green, 40, 20));
        // Sent while the window is hidden, so this picture can only appear in it if restoring the
        // viewer hands it over.
        view.setShowedIcon(meanwhile);
        view.showNormal();
        QVERIFY(forms::Icon().isVisible());
        QVERIFY(forms::Icon().Image1->picture() == meanwhile);
        QCOMPARE(forms::Icon().Image1->size(), QSize(42, 22));
    }

    void browserEntryTogglesItsTick() {
        FrmView &view = *m_view;
        QAction *browser = viewMenus(view).MnuView[ViewItem::Browser];
        browser->trigger();
        QVERIFY(browser->isChecked());
        browser->trigger();
        QVERIFY(!browser->isChecked());
    }

    // Only a stored 0 or False keeps the window closed. A missing key and text that is no truth
    // value both open it, so open is the default; -1 opens it as a number other than zero.
    void startUpOption_data() {
        QTest::addColumn<QString>("stored");  // empty: no key at all
        QTest::addColumn<bool>("opens");
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("on") << QStringLiteral("1") << true;
        QTest::newRow("off") << QStringLiteral("0") << false;
        QTest::newRow("any other number") << QStringLiteral("-1") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("not a truth value") << QStringLiteral("maybe") << true;
    }
    void startUpOption() {
        QFETCH(QString, stored);
        QFETCH(bool, opens);
        if (!stored.isEmpty()) {
            Reg().setSection(schema::StartUp);  // where the options dialog writes it
            // The option has to be stored before showArmedAtStartUp reads it below.
            QVERIFY(Reg().SaveKey(schema::ShowActual, stored));
        }
        FrmView &view = *m_view;
        viewerPart<CompanionWindows>(view).showActualAtStartUp();
        QCOMPARE(actualSizeState(view), opens ? Open : Closed);
        if (opens)
            QVERIFY(forms::Icon().Image1->picture() == viewerPart<ShownPicture>(view).picture());
    }

    void closingTheViewerSavesTheWindowsPlace() {
        FrmView &view = *m_view;
        viewerPart<CompanionWindows>(view).Toolbar2ButtonClick();
        forms::Icon().setGeometry(QRect(QPoint(200, 100), forms::Icon().size()));
        QVERIFY(view.close());
        // The window is unloaded by now, so its place can only be read from the settings.
        QVERIFY(!forms::iconLoaded());
        Reg().setSection(schema::FormIcon);
        // Places are stored in twips: y 100 * 15 = 1500 and x 200 * 15 = 3000. The two differ, so
        // swapped keys would be noticed.
        QCOMPARE(Reg().GetKey(schema::Top), QStringLiteral("1500"));
        QCOMPARE(Reg().GetKey(schema::Left), QStringLiteral("3000"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it.
QTEST_MAIN(TestCompanions)
#include "tst_companions.moc"
