// SPDX-License-Identifier: MIT
// What a screen reader reads of the viewer and the actual-size window, read through the
// same accessibility interfaces the platform bridge uses.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/forms.h"
#include "app/frmsplash.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "dialogs/frmicon.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// The first interface of the role in the tree under the root, depth first.
QAccessibleInterface *findRole(QAccessibleInterface *root, QAccessible::Role role) {
    if (!root) return nullptr;
    if (root->role() == role) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *found = findRole(root->child(i), role)) return found;
    return nullptr;
}

QAccessibleInterface *of(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

class TestAccessibility : public ViewerSessionTest {
    Q_OBJECT

private slots:
    void statusBarReadsItsFivePanelsAfterAClick() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 12);
        FrmView &view = m_session->view();
        viewControls(view).Dir1->setPath(dir.path());
        clickFile(view, 2);

        QAccessibleInterface *bar = findRole(of(&view), QAccessible::StatusBar);
        QVERIFY(bar);
        QCOMPARE(bar->childCount(), 5);
        QStringList texts;
        for (int i = 0; i < 5; ++i) {
            QAccessibleInterface *panel = bar->child(i);
            QCOMPARE(panel->role(), QAccessible::StaticText);
            texts.append(panel->text(QAccessible::Name));
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Icon_02.Ico"),
                                     QStringLiteral("256 \u00d7 256"), QStringLiteral("100%"),
                                     QStringLiteral("000/Min"), QStringLiteral("3/12")}));
    }

    void viewIsNamedAndDescribesTheFileShown() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 3);
        FrmView &view = m_session->view();
        viewControls(view).Dir1->setPath(dir.path());
        clickFile(view, 1);
        QAccessibleInterface *picture = of(viewControls(view).Picture1);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("View"));
        QCOMPARE(picture->text(QAccessible::Description),
                 QStringLiteral("icon_01.ico, 32 \u00d7 32 pixels"));
    }

    void speedBarExposesTheChosenSpeed() {
        FrmView &view = m_session->view();
        QAccessibleInterface *bar = of(viewControls(view).Picture2);
        QCOMPARE(bar->role(), QAccessible::Slider);
        QVERIFY(!bar->text(QAccessible::Name).isEmpty());
        QAccessibleValueInterface *value = bar->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 0);  // no speed chosen yet
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 12);

        viewControls(view)
            .Toolbar1Buttons[Toolbar1Button::SlideShow]
            ->trigger();  // the show runs: the bar takes clicks
        const QPoint sixthBox((885 + 100) / 15, 10);
        QTest::mousePress(viewControls(view).Picture2, Qt::LeftButton, {}, sixthBox);
        QTest::mouseRelease(viewControls(view).Picture2, Qt::LeftButton, {}, sixthBox);
        viewControls(view).Toolbar1Buttons[Toolbar1Button::SlideShow]->trigger();
        QCOMPARE(panelText(view, 4), QStringLiteral("35/Min"));
        QCOMPARE(value->currentValue().toInt(), 6);
    }

    // (The drive list reads as its chosen drive: Qt names combo boxes by their text here.)
    void listsAndSurfacesAreNamed() {
        const ViewControls c = viewControls(m_session->view());
        const QList<QPair<QWidget *, QString>> named = {
            {c.Dir1, QStringLiteral("Folders")},
            {c.File1, QStringLiteral("Files")},
            {c.Pic2, QStringLiteral("Pen sample")},
            {c.Picture1, QStringLiteral("View")},
            {c.Picture2, QStringLiteral("Slide show speed")}};
        for (const auto &[widget, name] : named)
            QCOMPARE(of(widget)->text(QAccessible::Name), name);
    }

    void toolbarButtonsAreNamedByTheirTooltips() {
        FrmView &view = m_session->view();
        int named = 0;
        for (QToolBar *toolbar : {viewControls(view).Toolbar1, viewControls(view).Toolbar2}) {
            for (QAction *action : toolbar->actions()) {
                if (action->toolTip().isEmpty() || action->icon().isNull()) continue;
                QAccessibleInterface *button = of(toolbar->widgetForAction(action));
                QVERIFY(button);
                QCOMPARE(button->text(QAccessible::Name), action->toolTip());
                ++named;
            }
        }
        QCOMPARE(named, 6);
    }

    void actualSizeWindowIsNamed() {
        FrmIcon &icon = forms::Icon();
        QAccessibleInterface *window = of(&icon);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Actual Size"));
    }
    // Menus, combo box pop-ups and the splash are Qt's own windows: they keep the interfaces
    // Qt gives them, which list their items, while our own plain-widget windows read as
    // windows.
    void qtsOwnWindowsKeepTheirInterfaces() {
        FrmView &view = m_session->view();
        const QList<QMenu *> menus = view.menuBar()->findChildren<QMenu *>();
        QVERIFY(menus.size() >= 6);
        for (QMenu *menu : menus) {
            QAccessibleInterface *reader = of(menu);
            QVERIFY(reader);
            QCOMPARE(reader->role(), QAccessible::PopupMenu);
            QCOMPARE(reader->childCount(), int(menu->actions().size()));
        }
        QAccessibleInterface *favourit = of(viewMenus(view).favouritMenu);
        QCOMPARE(favourit->child(0)->text(QAccessible::Name),
                 QStringLiteral("Add New Fav. Folder"));

        QComboBox combo;
        combo.addItems({QStringLiteral("one"), QStringLiteral("two")});
        combo.showPopup();
        QWidget *popup = combo.view()->window();
        QVERIFY(popup != &combo);
        QVERIFY(of(popup)->role() != QAccessible::Window);
        combo.hidePopup();

        FrmSplash splash;
        QCOMPARE(of(&splash)->role(), QAccessible::Dialog);
        QCOMPARE(of(&forms::Icon())->role(), QAccessible::Window);
    }

    // Qt names a combo box on Linux by what it holds; ours say what they are for.
    void driveBoxIsNamedForItsPurpose() {
        DriveList *drives = viewControls(m_session->view()).Drive1;
        QAccessibleInterface *box = of(drives);
        QCOMPARE(box->role(), QAccessible::ComboBox);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Drives"));
        QCOMPARE(box->text(QAccessible::Value), drives->currentText());
        QCOMPARE(box->childCount(), 1);
        QCOMPARE(box->child(0)->childCount(), drives->count());
        QVERIFY(box->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
