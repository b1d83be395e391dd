// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controls/drawingsurface.h"
#include "controls/spinbutton.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"
#include "viewer/navigation.h"
#include "viewer/pen.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Works the pen of a live viewer window with simulated mouse, key and menu input, then checks what
// arrived on the drawing board, in the pen sample, on the clipboard or in an external editor. Most
// checks count or read pixels, so the helpers turn a stroke into real press, move and release
// events and measure its thickness along one image column. Settings are written through the shared
// registry object, whose section has to be selected before a key is saved or read. Tests that open
// a dialog arm a handler first, because the menu action does not return until the dialog is
// closed.
QWidget *buttonWidget(FrmView &view, int button) {
    return viewControls(view).Toolbar1->widgetForAction(viewControls(view).Toolbar1Buttons[button]);
}

void clickPenButton(FrmView &view) {
    QTest::mouseClick(buttonWidget(view, 6), Qt::LeftButton);
}

// A move with buttons held, which QTest::mouseMove cannot send.
void dragTo(QWidget *widget, QPoint at, Qt::MouseButtons buttons) {
    // The event carries the position twice, relative to the widget and on the screen. A move has
    // no button of its own, so the changed button is NoButton and only the held set is filled.
    // sendEvent delivers at once, so the event may live on the stack.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, {});
    QApplication::sendEvent(widget, &move);
}

// A stroke through the points, held with one mouse button.
void stroke(QWidget *widget, const QList<QPoint> &points, Qt::MouseButton button) {
    // The list must hold at least one point, since first() and last() are undefined on an empty
    // one. A single point gives a press and a release without a move.
    QTest::mousePress(widget, button, {}, points.first());
    for (qsizetype i = 1; i < points.size(); ++i) dragTo(widget, points[i], button);
    QTest::mouseRelease(widget, button, {}, points.last());
}

// How many pixels of one column of an image, from top to bottom, have the colour.
int columnRun(const QImage &image, int x, int top, int bottom, QColor colour) {
    int count = 0;
    // Both end rows count, so rows 80 to 120 are 41 pixels. Only exact matches add 1, so blended
    // edge shades are left out, and matching pixels need not touch each other.
    for (int y = top; y <= bottom; ++y) count += QColor(image.pixel(x, y)) == colour;
    return count;
}

QColor sampleColour(FrmView &view) {
    const QImage &sample = viewControls(view).Pic2->image();
    // The middle column keeps clear of the sample's side edges. Row 9 has to lie on the drawn line
    // at the current width, or the background would be read instead.
    return QColor(sample.pixel(sample.width() / 2, 9));
}

int sampleWidth(FrmView &view, QColor colour) {
    const QImage &sample = viewControls(view).Pic2->image();
    // Takes the full height, so the result is the line's thickness only if nothing else in that
    // column has the colour asked for.
    return columnRun(sample, sample.width() / 2, 0, sample.height() - 1, colour);
}

void setEditor(const QString &editor) {
    CReg &reg = Reg();
    reg.setSection(schema::StartUp);
    // A failing QVERIFY leaves only this helper. The test is marked as failed, but the calling
    // function carries on.
    QVERIFY(reg.SaveKey(schema::Editor, editor));
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one, so a caller that must tell them
    // apart checks for existence first.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The base class supplies the window in m_view and the session in m_session. The tests count on
// starting with the pen off and black, and one that reopens the viewer has to store the new window
// in m_view.
class TestPen : public ViewerSessionTest {
    Q_OBJECT

private slots:
    void strokesTakeColourAndWidth_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("colour");
        // The rows pair each mouse button with a width and a colour, since either button draws
        // with the same pen. Widths 1, 9 and 4 cover the thinnest line, an odd one and an even
        // one.
        QTest::newRow("left, thin, red") << Qt::LeftButton << 1 << QColor(255, 0, 0);
        QTest::newRow("right, fat, blue") << Qt::RightButton << 9 << QColor(0, 0, 255);
        QTest::newRow("left, 4, olive") << Qt::LeftButton << 4 << QColor(128, 128, 0);
    }
    void strokesTakeColourAndWidth() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, width);
        QFETCH(QColor, colour);
        FrmView &view = *m_view;
        viewerPart<PenControl>(view).setColour(bgrFromColour(colour));
        viewerPart<PenControl>(view).setWidthValue(qint16(width));
        clickPenButton(view);
        DrawingSurface *board = viewControls(view).Picture1;

        // An L-shaped stroke: right along row 100 from column 20 to 120, then down column 120 to
        // row 200. The two pixels checked first are the middles of its legs.
        stroke(board, {QPoint(20, 100), QPoint(120, 100), QPoint(120, 200)}, button);
        const QImage &image = board->image();
        QCOMPARE(QColor(image.pixel(70, 100)), colour);
        QCOMPARE(QColor(image.pixel(120, 150)), colour);
        // Column 70 crosses the horizontal leg only, so the pixels found in rows 80 to 120 are its
        // thickness. The other leg, even 9 wide, stays far to the right.
        QCOMPARE(columnRun(image, 70, 80, 120, colour), width);
        // Row 112 is 12 below the line, more than the widest pen here reaches, and column 10 lies
        // left of the start. Both must still be background.
        QCOMPARE(QColor(image.pixel(70, 112)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(10, 150)), QColor(Qt::white));
        QVERIFY(!viewerPart<PenControl>(view).drawing());
    }

    // Start-up applies the stored pen to the sample before the window is first shown.
    void storedPenIsShownAtStart() {
        CReg &reg = Reg();
        // The keys must be in place before the viewer is reopened, because the pen is read at
        // start-up.
        reg.setSection(schema::StartUp);
        QVERIFY(reg.SaveKey(schema::PenColor, QStringLiteral("255")));  // &H000000FF& red
        QVERIFY(reg.SaveKey(schema::PenWidth, QStringLiteral("6")));
        // Runs on every way out, including the early return of a failed check, so the stored pen
        // does not outlast this test. The section is selected again because start-up shares the
        // same registry object and may have moved it.
        const auto forget = qScopeGuard([&] {
            reg.setSection(schema::StartUp);
            reg.DeleteKey(schema::PenColor);
            reg.DeleteKey(schema::PenWidth);
        });
        // The reference is bound after reopening, so it means the new window and not the earlier
        // one.
        m_view = &m_session->reopen();
        FrmView &view = *m_view;
        QCOMPARE(sampleColour(view), QColor(Qt::red));
        QCOMPARE(sampleWidth(view, Qt::red), 6);

        clickPenButton(view);
        stroke(viewControls(view).Picture1, {QPoint(20, 100), QPoint(120, 100)}, Qt::LeftButton);
        // The board has to agree with the sample: the stored width and colour must reach the
        // strokes and not just the preview.
        QCOMPARE(columnRun(viewControls(view).Picture1->image(), 70, 80, 120, Qt::red), 6);
    }

    void penOffDrawsNothing() {
        FrmView &view = *m_view;
        DrawingSurface *board = viewControls(view).Picture1;
        // A QImage copy shares its pixels until one side is written to, so this keeps the board as
        // it was before the stroke.
        const QImage before = board->image();
        stroke(board, {QPoint(20, 100), QPoint(120, 100)}, Qt::LeftButton);
        QCOMPARE(board->image(), before);

        // Switched on and off again from the button: still nothing.
        clickPenButton(view);
        clickPenButton(view);
        stroke(board, {QPoint(20, 100), QPoint(120, 100)}, Qt::LeftButton);
        QCOMPARE(board->image(), before);
    }

    void ctrlPAndTheButtonKeepInStep() {
        FrmView &view = *m_view;
        QAction *entry = viewMenus(view).MnuEdit[EditItem::Pen];
        QAction *button = viewControls(view).Toolbar1Buttons[Toolbar1Button::Pen];
        // Ctrl+P is a shortcut and reaches its action only in the active window. Without the wait
        // the key press could be lost.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));

        // Four toggles: on by key, off by button, on by button, off by key. Each route thus
        // switches the pen both ways, and the two separate actions have to agree after each step.
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(button->isChecked());
        QVERIFY(entry->isChecked());
        clickPenButton(view);
        QVERIFY(!button->isChecked());
        QVERIFY(!entry->isChecked());
        clickPenButton(view);
        QVERIFY(entry->isChecked());
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!button->isChecked());
        QVERIFY(!entry->isChecked());
    }

    // Steps: a digit picks "1/2/4/8 Pixel", F and T the menu's Fatter and Thinner, u and d
    // the spin button's arrows.
    void widthSteps_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("width");
        QTest::newRow("8 then fatter") << "8F" << 9;
        // From 8 the steps give 9, 10 and 10 again, so the last one must be ignored. In the same
        // way "2dd" goes to 1 and stays there.
        QTest::newRow("fatter stops at 10") << "8FFF" << 10;
        QTest::newRow("spin up stops at 10") << "8uuu" << 10;
        QTest::newRow("thinner stops at 1") << "1T" << 1;
        QTest::newRow("spin down stops at 1") << "2dd" << 1;
        QTest::newRow("4 then thinner") << "4T" << 3;
    }
    void widthSteps() {
        QFETCH(QString, steps);
        FrmView &view = *m_view;
        // Maps a step letter to its index in the width menu. Reading a const map with an unknown
        // key yields 0, so a mistyped letter would silently act as "Fatter".
        const QMap<QChar, int> widthEntry = {{u'F', 0}, {u'T', 1}, {u'1', 4},
                                             {u'2', 5}, {u'4', 6}, {u'8', 7}};
        SpinButton &spin = *viewControls(view).Spin1;
        for (QChar step : steps) {
            if (step == u'u')
                QTest::mouseClick(spin.upButton(), Qt::LeftButton);
            else if (step == u'd')
                QTest::mouseClick(spin.downButton(), Qt::LeftButton);
            else
                viewMenus(view).MnuWidth[widthEntry[step]]->trigger();
        }
        // QTEST compares with the column's own type, hence the conversion to int.
        QTEST(int(viewerPart<PenControl>(view).width()), "width");
        // No colour was chosen, so the sample is drawn in the starting black and is measured in
        // that.
        QTEST(sampleWidth(view, QColor(Qt::black)), "width");
        // No row ends on 8 pixels, so the tick must be gone even in the rows that began by picking
        // that entry.
        QVERIFY(!viewMenus(view).MnuWidth[WidthItem::EightPixels]->isChecked());
    }

    void blackIsNeverTaken() {
        FrmView &view = *m_view;
        QColor offered;
        // Armed before the action is triggered, since the dialog blocks until it is closed. The
        // cast is unchecked and relies on the modal widget being a QColorDialog.
        whenModalShown([&](QWidget &dialog) {
            auto &colours = static_cast<QColorDialog &>(dialog);
            offered = colours.currentColor();
            colours.setCurrentColor(QColor(0, 128, 255));
            colours.accept();
        });
        viewMenus(view).MnuEdit[EditItem::PenColour]->trigger();
        QCOMPARE(offered, QColor(Qt::black));
        // The pen holds blue in the high byte and red in the low one: red 0, green 128 and blue
        // 255 become 0xFF8000.
        QCOMPARE(viewerPart<PenControl>(view).colour(), qint32(0xFF8000));
        QCOMPARE(sampleColour(view), QColor(0, 128, 255));

        // From the sample's double-click: black is refused, as is a cancel.
        whenModalShown([&](QWidget &dialog) {
            auto &colours = static_cast<QColorDialog &>(dialog);
            offered = colours.currentColor();
            colours.setCurrentColor(Qt::black);
            colours.accept();
        });
        QTest::mouseDClick(viewControls(view).Pic2, Qt::LeftButton, {}, QPoint(5, 5));
        // The dialog opens on the colour accepted before, so the first choice was really taken
        // over.
        QCOMPARE(offered, QColor(0, 128, 255));
        QCOMPARE(viewerPart<PenControl>(view).colour(), qint32(0xFF8000));

        whenModalShown([&](QWidget &dialog) {
            static_cast<QColorDialog &>(dialog).setCurrentColor(Qt::red);
            static_cast<QColorDialog &>(dialog).reject();
        });
        viewMenus(view).MnuEdit[EditItem::PenColour]->trigger();
        QCOMPARE(viewerPart<PenControl>(view).colour(), qint32(0xFF8000));
        QCOMPARE(sampleColour(view), QColor(0, 128, 255));
    }

    void clearBoardErasesStrokesOnly() {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.ico")), solidIcon(Qt::green)));
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        DrawingSurface *board = viewControls(view).Picture1;
        // Taken after the picture is shown and before the stroke, so it is the state that clearing
        // has to bring back, picture included.
        const QImage clean = board->image();
        viewerPart<PenControl>(view).setColour(bgrFromColour(Qt::red));
        clickPenButton(view);
        stroke(board, {QPoint(10, 10), QPoint(200, 200)}, Qt::LeftButton);
        // Proves that the stroke left a mark. Without it the comparison after clearing would also
        // pass if nothing had been drawn.
        QVERIFY(board->image() != clean);

        viewMenus(view).MnuEdit[EditItem::ClearBoard]->trigger();
        QCOMPARE(board->image(), clean);
        QVERIFY(viewControls(view)
                    .Toolbar1Buttons[Toolbar1Button::Pen]
                    ->isChecked());  // the pen stays on
    }

    void copyTakesPictureAndStrokes() {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.ico")), solidIcon(Qt::green)));
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        viewerPart<PenControl>(view).setColour(bgrFromColour(Qt::blue));
        clickPenButton(view);
        DrawingSurface *board = viewControls(view).Picture1;
        stroke(board, {QPoint(5, 100), QPoint(250, 100)}, Qt::LeftButton);

        // Emptied first, so the image read below can only come from this Copy.
        QGuiApplication::clipboard()->clear();
        viewMenus(view).MnuEdit[EditItem::Copy]->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), board->size());
        // Three pixels stand for three layers: the picture, the stroke across it and the bare
        // board beside it. The matching size shows that the whole board was copied.
        QCOMPARE(QColor(copied.pixel(10, 10)), QColor(Qt::green));
        QCOMPARE(QColor(copied.pixel(100, 100)), QColor(Qt::blue));
        QCOMPARE(QColor(copied.pixel(258, 258)), QColor(Qt::white));
    }

    void editorGetsThePathWhole_data() {
        QTest::addColumn<QString>("folder");  // empty: no picture shown
        // Blanks, a semicolon, $( ) and & would be split or run by a shell. They must arrive as
        // part of one argument.
        QTest::newRow("blanks and shell characters") << "my icons; $(echo x) & more";
        QTest::newRow("no picture yet") << "";
    }
    void editorGetsThePathWhole() {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("arguments"));
        const QString editor = dir.filePath(QStringLiteral("editor"));
        // Each argument on a line of its own, written under another name and then moved,
        // so the test never reads half a file.
        QVERIFY(writeFile(editor, QStringLiteral("#!/bin/sh\n"
                                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                                                 " > '%1.part'\nmv '%1.part' '%1'\n")
                                      .arg(record)
                                      .toUtf8()));
        // The script needs the execute permission to be started at all.
        QVERIFY(
            QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        setEditor(editor);
        FrmView &view = *m_view;
        QString path;  // of the picture shown
        if (!folder.isEmpty()) {
            // The folder does not exist yet, so the test relies on writeFile to create it along
            // with the icon.
            folder = dir.filePath(folder);
            path = folder + QStringLiteral("/a b.ico");
            QVERIFY(writeFile(path, solidIcon(Qt::green)));
            view.setIconPath(folder);
        } else {
            viewerPart<ViewNavigation>(view).rememberIconPath(
                QString());  // start-up may have joined an empty folder and name
        }
        QCOMPARE(view.IconPath(), path);

        viewMenus(view).MnuEdit[EditItem::EditSource]->trigger();
        // The editor runs as a process of its own, so its record appears some time after the
        // action returns. The check is repeated until then or until it times out.
        QTRY_VERIFY(QFile::exists(record));
        // A path passed whole gives exactly one line, while one split at its blanks would give
        // several. Without a picture the editor must get no argument at all, not an empty one.
        QCOMPARE(readAll(record), path.isEmpty() ? QByteArray() : (path + u'\n').toUtf8());
    }

    void editorThatIsNoFile_data() {
        QTest::addColumn<QString>("editor");
        // The three rows fail for different reasons: nothing is there, the whole text is taken as
        // one file name and so "/bin/sh -c true" is not found, or the path exists but is a folder.
        QTest::newRow("missing") << "/no/such/editor";
        QTest::newRow("with an argument") << "/bin/sh -c true";
        QTest::newRow("a folder") << "/tmp";
    }
    void editorThatIsNoFile() {
        QFETCH(QString, editor);
        setEditor(editor);
        QString title, text;
        // Starts at a value the check below rejects, so a box that never appears fails the test.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModalShown([&](QWidget &dialog) {
            auto &box = static_cast<QMessageBox &>(dialog);
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            box.button(QMessageBox::Ok)->click();
        });
        viewMenus(*m_view).MnuEdit[EditItem::EditSource]->trigger();
        QCOMPARE(title, QStringLiteral("File Not Found"));
        QCOMPARE(text, QStringLiteral("Cannot find this file. \nPlease reset the editor's "
                                      "command line."));
        QCOMPARE(icon, QMessageBox::Critical);
        // The section is selected again, as the menu action may have changed it. The refused
        // setting must still be stored unchanged.
        Reg().setSection(schema::StartUp);
        QCOMPARE(Reg().GetKey(schema::Editor), editor);
    }

    void editorThatCannotStartIsReported() {
        QTemporaryDir dir;
        const QString editor = dir.filePath(QStringLiteral("not executable"));
        QVERIFY(writeFile(editor, "#!/bin/sh\n"));
        // The file exists, so it gets past the "File Not Found" case, but it lacks the execute
        // permission and fails when started. That leads to a box with a different title.
        QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner));
        setEditor(editor);
        QString title, text;
        whenModalShown([&](QWidget &dialog) {
            auto &box = static_cast<QMessageBox &>(dialog);
            title = box.windowTitle();
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        viewMenus(*m_view).MnuEdit[EditItem::EditSource]->trigger();
        QCOMPARE(title, QStringLiteral("Edit Source"));
        // Only the editor's path is required in the text, not the exact wording. The full text is
        // printed if it is missing.
        QVERIFY2(text.contains(editor), qPrintable(text));
        // A failed start must leave the viewer open and its title as it was.
        QVERIFY(m_view->isVisible());
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Pictavo"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include that follows is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestPen)
#include "tst_pen.moc"
