// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/forms.h"
#include "app/labelfit.h"
#include "dialogs/frmicon.h"
#include "dialogs/frmoption.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/companions.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// A store that also remembers every write, so "nothing stored" can be told from "stored empty".
class RecordingStore : public MemorySettingsStore {
public:
    // Notes the write before passing it on, as section/key=value without the application's name:
    // an empty editor appears as "StartUp/Editor=". Reads still come from the base class.
    bool write(const QString &app, const QString &section, const QString &key,
               const QString &value) override {
        writes.append(section + u'/' + key + u'=' + value);
        return MemorySettingsStore::write(app, section, key, value);
    }
    QStringList writes;
};

// Sends real mouse events instead of calling click(), so a button has to react as it does for the
// user.
void click(QAbstractButton *button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

}  // namespace

// Each test gets an empty RecordingStore behind Reg(), opens the window from the viewer's menu and
// then looks at the controls or at what was written. The window goes away some time after it is
// closed, so the tests wait for forms::optionLoaded() to turn false and do not use the old pointer
// after that.
class TestFrmOption : public ViewerSessionTest {
    Q_OBJECT

    std::unique_ptr<RecordingStore> m_store;

    // Opened as the user opens it, from the Options menu.
    FrmOption *openFromMenu() {
        viewMenus(m_session->view()).MnuOpt[0]->trigger();
        // Null tells the caller that the window did not come up, so each caller checks the pointer
        // before using it.
        if (!forms::optionLoaded()) return nullptr;
        FrmOption &options = forms::Option();
        // Mouse and key events are sent next, so the window has to be on screen first.
        if (!QTest::qWaitForWindowExposed(&options)) return nullptr;
        return &options;
    }
    void store(const QString &key, const QString &value) {
        // SaveKey() is given no section, so the section has to be set beforehand.
        Reg().setSection(schema::StartUp);
        Reg().SaveKey(key, value);
        // Values put in place by a test must not be counted among those the window writes.
        m_store->writes.clear();
    }

private slots:
    void init() {
        // This slot hides the base class's init(), so QTest does not call that one by itself. The
        // same holds for cleanup().
        ViewerSessionTest::init();
        m_store = std::make_unique<RecordingStore>();
        useStoreForReg(*m_store);
    }
    void cleanup() {
        // A test that failed halfway leaves its window open; it has to go before the session and
        // the store it works with.
        if (forms::optionLoaded()) delete &forms::Option();
        ViewerSessionTest::cleanup();
        // The store goes last, so a write made while the session is taken down still has somewhere
        // to go.
        m_store.reset();
    }

    void opensModelessWithItsLayout() {
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        QVERIFY(options->isVisible());
        QVERIFY(!options->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(options->windowTitle(), QStringLiteral("General Options"));
        const Qt::WindowFlags flags = options->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(options->minimumSize(), options->maximumSize());
        QCOMPARE(options->geometry().topLeft(), QPoint(96, 93));
        // These are lower bounds, so the window may be larger than this, while the positions
        // checked below are exact.
        QVERIFY(options->width() >= 308 && options->height() >= 125);
        for (const QLabel *label : options->findChildren<QLabel *>())
            QVERIFY2(labelShowsWholeText(*label), qPrintable(label->text()));
        QCOMPARE(options->Label1->text(), QStringLiteral("Icon Editor Command : "));
        QCOMPARE(options->Cmd1->text(), QStringLiteral("..."));
        QCOMPARE(options->Frame1->title(), QStringLiteral("Auto Startup Window"));
        QCOMPARE(options->Check1[0]->text(), QStringLiteral("Actual Size Window."));
        QCOMPARE(options->Check1[1]->text(), QStringLiteral("Favorite Folder Window."));
        // The box's position is relative to its parent, so the numbers on the next line count from
        // the group box and not from the window.
        QCOMPARE(options->Check1[1]->parentWidget(), options->Frame1);
        QCOMPARE(options->Check1[1]->geometry(), QRect(10, 41, 164, 16));
        QCOMPARE(options->Cmd2[0]->text(), QStringLiteral("&OK"));
        QCOMPARE(options->Cmd2[1]->text(), QStringLiteral("&Cancel"));
        QVERIFY(options->Cmd2[0]->isDefault());
        QCOMPARE(options->Cmd2[1]->geometry(), QRect(231, 90, 70, 26));

        // A second choice of the menu item brings up the same window.
        viewMenus(m_session->view()).MnuOpt[0]->trigger();
        // Comparing addresses shows that no second window was made.
        QCOMPARE(&forms::Option(), options);
    }

    void firstRunShowsClearBoxesAndOkStoresThem() {
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        QVERIFY(!options->Check1[0]->isChecked());
        QVERIFY(!options->Check1[1]->isChecked());
        QCOMPARE(options->Text1->text(), QString());
        click(options->Cmd2[0]);
        // The window is removed through the event loop, which this macro keeps running while it
        // waits.
        QTRY_VERIFY(!forms::optionLoaded());
        // The list fixes the number and order of the writes too. An empty editor is written as an
        // empty value, which reading the store back could not tell from a key never written.
        QCOMPARE(m_store->writes, (QStringList{QStringLiteral("StartUp/Show Actual=0"),
                                               QStringLiteral("StartUp/Show Favorite=0"),
                                               QStringLiteral("StartUp/Editor=")}));
    }

    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("stored");
        // The values follow from what closing() does in each row: it ticks the first box, leaves
        // the second and types a path. An empty list means the window must not write at all.
        const QStringList saved = {QStringLiteral("StartUp/Show Actual=1"),
                                   QStringLiteral("StartUp/Show Favorite=0"),
                                   QStringLiteral("StartUp/Editor=/opt/editor")};
        QTest::newRow("OK") << QStringLiteral("ok") << saved;
        QTest::newRow("Enter presses OK") << QStringLiteral("enter") << saved;
        QTest::newRow("Cancel") << QStringLiteral("cancel") << QStringList();
        QTest::newRow("close box") << QStringLiteral("close") << QStringList();
    }
    void closing() {
        QFETCH(QString, how);
        QFETCH(QStringList, stored);
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        click(options->Check1[0]);
        QTest::keyClicks(options->Text1, QStringLiteral("/opt/editor"));
        if (how == QLatin1String("ok")) click(options->Cmd2[0]);
        // The key goes to the text field, so Return has to find its way from there to the default
        // button.
        if (how == QLatin1String("enter")) QTest::keyClick(options->Text1, Qt::Key_Return);
        if (how == QLatin1String("cancel")) click(options->Cmd2[1]);
        if (how == QLatin1String("close")) options->close();
        QTRY_VERIFY(!forms::optionLoaded());
        QCOMPARE(m_store->writes, stored);

        // The next opening starts afresh from the store.
        options = openFromMenu();
        QVERIFY(options);
        // After a close without saving, stored is empty and the box must be clear again; after OK
        // it is ticked from the store.
        QCOMPARE(options->Check1[0]->isChecked(), !stored.isEmpty());
        QCOMPARE(options->Text1->text(),
                 stored.isEmpty() ? QString() : QStringLiteral("/opt/editor"));
    }

    void escapePressesNothing() {
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        click(options->Check1[1]);
        // A QDialog closes on Escape by default; this window must stay open and keep the tick just
        // made.
        QTest::keyClick(options->Check1[1], Qt::Key_Escape);
        // A close that was merely queued has to take effect before the checks, or they would pass
        // too early.
        handlePostedEvents();
        QVERIFY(forms::optionLoaded());
        QVERIFY(options->isVisible());
        QVERIFY(options->Check1[1]->isChecked());
        QCOMPARE(m_store->writes, QStringList());
    }

    void storedValuesAtLoad_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("favourite");
        QTest::addColumn<bool>("actualTicked");
        QTest::addColumn<bool>("favouriteTicked");
        QTest::newRow("both on") << "1"
                                 << "1" << true << true;
        QTest::newRow("off and on") << "0"
                                    << "1" << false << true;
        QTest::newRow("empty stays clear") << ""
                                           << "1" << false << true;
        QTest::newRow("not a number stays clear") << "yes"
                                                  << "x1" << false << false;
        // 1.4 rounds to 1 and ticks the box, 0.4 rounds to 0 and leaves it clear.
        QTest::newRow("a fraction rounds to a state") << "1.4"
                                                      << "0.4" << true << false;
        // A box knows the states 0, 1 and 2, so 7 and -1 fall outside and are treated as clear.
        QTest::newRow("no state of a box stays clear") << "7"
                                                       << "-1" << false << false;
    }
    void storedValuesAtLoad() {
        QFETCH(QString, actual);
        QFETCH(QString, favourite);
        QFETCH(bool, actualTicked);
        QFETCH(bool, favouriteTicked);
        // The window reads the store when it loads, so the values have to be there before it is
        // opened.
        store(schema::ShowActual, actual);
        store(schema::ShowFavorite, favourite);
        store(schema::Editor, QStringLiteral("/usr/bin/some editor"));
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        QCOMPARE(options->Check1[0]->isChecked(), actualTicked);
        QCOMPARE(options->Check1[1]->isChecked(), favouriteTicked);
        QCOMPARE(options->Text1->text(), QStringLiteral("/usr/bin/some editor"));
    }

    // A stored 2 is a box's grey state: it shows grey, and OK writes back what the box shows.
    // A click ticks a grey box, as a click always ticks or clears it.
    void aGreyBoxKeepsItsState_data() {
        // Starting from grey (2), the first click ticks (1), the second clears (0) and the third
        // ticks again (1). Grey never comes back by clicking, unlike in a three-state QCheckBox
        // left to itself.
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("stored");
        QTest::newRow("left alone") << 0 << "2";
        QTest::newRow("clicked once") << 1 << "1";
        QTest::newRow("clicked twice") << 2 << "0";
        QTest::newRow("clicked three times") << 3 << "1";
    }
    void aGreyBoxKeepsItsState() {
        QFETCH(int, clicks);
        QFETCH(QString, stored);
        store(schema::ShowActual, QStringLiteral("2"));
        store(schema::ShowFavorite, QStringLiteral("1"));
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        QCOMPARE(options->Check1[0]->checkState(), Qt::PartiallyChecked);
        // A screen reader learns of the grey state through this flag, so it is checked apart from
        // what the box shows.
        QVERIFY(QAccessible::queryAccessibleInterface(options->Check1[0])->state().checkStateMixed);
        QCOMPARE(options->Check1[1]->checkState(), Qt::Checked);
        for (int i = 0; i < clicks; ++i) click(options->Check1[0]);
        click(options->Cmd2[0]);
        QTRY_VERIFY(!forms::optionLoaded());
        // The section is set again because the window may have used Reg() for its own reads and
        // writes since.
        Reg().setSection(schema::StartUp);
        QCOMPARE(Reg().GetKey(schema::ShowActual), stored);
        QCOMPARE(Reg().GetKey(schema::ShowFavorite), QStringLiteral("1"));
    }

    void nextStartHonoursTheChoices_data() {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<bool>("favourite");
        QTest::newRow("actual size on") << true << false;
        QTest::newRow("favourites on") << false << true;
    }
    void nextStartHonoursTheChoices() {
        QFETCH(bool, actual);
        QFETCH(bool, favourite);
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        options->Check1[0]->setChecked(actual);
        options->Check1[1]->setChecked(favourite);
        click(options->Cmd2[0]);
        QTRY_VERIFY(!forms::optionLoaded());

        // The windows already open are left alone; the next start reads the choice.
        forms::discardIcon();
        FrmView &view = m_session->reopen();
        // The step that shows the companion window is called by hand, after the viewer has been
        // reopened and before the results are checked.
        viewerPart<CompanionWindows>(view).showActualAtStartUp();
        // iconLoaded() is asked first, so that forms::Icon() is not called when there is no such
        // window.
        QCOMPARE(forms::iconLoaded() && forms::Icon().isVisible(), actual);
        QCOMPARE(viewMenus(view).MnuView[0]->isChecked(), actual);
        options = openFromMenu();
        QVERIFY(options);
        QCOMPARE(options->Check1[0]->isChecked(), actual);
        QCOMPARE(options->Check1[1]->isChecked(), favourite);
    }

    void browse_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void browse() {
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString editor = dir.filePath(QStringLiteral("icon-editor"));
        QVERIFY(writeFile(editor, "#!/bin/sh\n"));
        // The dialog lists program files only, and a script without the execute permission is not
        // one.
        QVERIFY(QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeUser));
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        options->Text1->setText(QStringLiteral("/kept/as/it/was"));

        QString title;
        QStringList filters;
        // Registered before the click, because a modal dialog keeps the click from returning until
        // it is closed. Title and filters are copied out, as the dialog may be gone afterwards; if
        // it never appears they stay empty and the checks below fail.
        whenModalShown([&](QWidget &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            title = files.windowTitle();
            filters = files.nameFilters();
            if (chosen) {
                chooseFile(files, editor);
            } else {
                files.reject();
            }
        });
        click(options->Cmd1);
        QCOMPARE(title, QStringLiteral("Browse"));
        QCOMPARE(filters.size(), 1);
        QVERIFY(filters[0].startsWith(QStringLiteral("Program Files")));
        QCOMPARE(options->Text1->text(), chosen ? editor : QStringLiteral("/kept/as/it/was"));
        QVERIFY(options->isVisible());
    }

    // A Linux program has no ".exe": the one filter shows what the user may run, the Windows
    // programs a compatibility layer runs, and folders.
    void browseShowsProgramFiles() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("tools")));
        // Three files, of which the editor alone is made executable below. The text file has
        // neither the permission nor the .exe suffix, so it is the one that must be missing from
        // the list.
        for (const char *name : {"editor", "notes.txt", "setup.exe"})
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
        const QString editor = dir.filePath(QStringLiteral("editor"));
        QVERIFY(QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeUser));
        FrmOption *options = openFromMenu();
        QVERIFY(options);

        QStringList shown;
        whenModalShown([&](QWidget &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            files.setDirectory(dir.path());
            // This is the object name Qt gives the list inside its own file dialog. Without such a
            // list nothing is collected, and the last comparison fails.
            auto *list = files.findChild<QListView *>(QStringLiteral("listView"));
            const auto names = [&] {
                QStringList found;
                const QModelIndex root = list->rootIndex();
                for (int row = 0; row < list->model()->rowCount(root); ++row)
                    found.append(list->model()->index(row, 0, root).data().toString());
                // Sorted, so that the order in which the dialog shows folders and files does not
                // matter.
                found.sort();
                return found;
            };
            // The dialog lists the folder on its own thread.
            const QStringList expected{"editor", "setup.exe", "tools"};
            if (list) QTRY_COMPARE_WITH_TIMEOUT(names(), expected, 10000);
            if (list) shown = names();
            files.reject();
        });
        click(options->Cmd1);
        QCOMPARE(shown, (QStringList{"editor", "setup.exe", "tools"}));
    }

    // A name is shown if it is a folder, has the execute permission or ends in .exe in either
    // case. One of these is enough: editor.exe meets two, setup.exe one and setup.exe.txt none.
    void programFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a program") << "editor" << true << true;
        QTest::newRow("a program named the Windows way") << "editor.exe" << true << true;
        QTest::newRow("a plain file") << "notes.txt" << false << false;
        QTest::newRow("a Windows program, run through a compatibility layer")
            << "setup.exe" << false << true;
        QTest::newRow("the same in capitals") << "SETUP.EXE" << false << true;
        QTest::newRow("a name that only contains .exe") << "setup.exe.txt" << false << false;
        // The slash at the end tells programFiles() to make a folder instead of a file.
        QTest::newRow("a folder, to move through") << "folder/" << false << true;
    }
    void programFiles() {
        QFETCH(QString, name);
        QFETCH(bool, executable);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(writeFile(path, "x"));
            if (executable)
                QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeUser));
        }
        // Calls the filter's rule directly, so each case is checked without opening a dialog.
        QCOMPARE(isProgramFile(QFileInfo(path)), shown);
    }

    void everyControlHasAName() {
        FrmOption *options = openFromMenu();
        QVERIFY(options);
        options->Text1->setText(QStringLiteral("/usr/bin/editor"));
        const auto nameOf = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(unnamedControls(*options), QStringList());
        QCOMPARE(unnamedOrEmptyButtons(*options), QStringList());
        // The label reads "Icon Editor Command : "; the name a screen reader speaks must come
        // without the colon and the spaces around it.
        QCOMPARE(nameOf(options->Text1), QStringLiteral("Icon Editor Command"));
        QCOMPARE(QAccessible::queryAccessibleInterface(options->Text1)->text(QAccessible::Value),
                 QStringLiteral("/usr/bin/editor"));
        // The button shows three dots, which say nothing when read aloud, so it needs a name of
        // its own. The OK button's name must lose the ampersand that marks its shortcut.
        QCOMPARE(nameOf(options->Cmd1), QStringLiteral("Browse"));
        QCOMPARE(nameOf(options->Cmd2[0]), QStringLiteral("OK"));
        QCOMPARE(nameOf(options->Check1[0]), QStringLiteral("Actual Size Window."));
        QCOMPARE(QAccessible::queryAccessibleInterface(options->Check1[0])->role(),
                 QAccessible::CheckBox);
    }
};

QTEST_MAIN(TestFrmOption)
#include "tst_frmoption.moc"
