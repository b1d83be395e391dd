// SPDX-License-Identifier: MIT
// Every picture others made, good or hostile, stepped through in the viewer as a user would.
#include <QAction>
#include <QDir>
#include <QTest>

#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "support/corpus.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

// Opens a viewer session of its own in each test, picks a zoom from the menu and then points the
// viewer at a corpus folder, so the first picture is already painted at that zoom. One test walks
// through whole folders by key and checks list position and counter; the other scans the painted
// pixels of a single metafile.
class TestCorpusViewer : public QObject {
    Q_OBJECT

private slots:
    void everyFileSteppedThrough_data() {
        addCorpusFolderRows({"bmp", "dib", "ico", "cur", "wmf", "emf", "bad"});
    }
    void everyFileSteppedThrough() {
        PICTAVO_REQUIRE_CORPUS();
        QFETCH(QString, folder);
        ViewerSession session;
        FrmView &view = session.view();
        viewMenus(view).MnuZoom[5]->trigger();  // 800%: the largest painting
        view.setIconPath(folder);
        const int count = viewControls(view).File1->listCount();
        QVERIFY(count > 0);
        // setIconPath has already selected row 0, so stepping starts at 1. The panel counts from
        // one: in a folder of 9, row 1 reads "2/9".
        for (int i = 1; i < count; ++i) {
            QTest::keyClick(&view, Qt::Key_F5);
            QCOMPARE(viewControls(view).File1->listIndex(), i);
            QCOMPARE(panelText(view, 5), QStringLiteral("%1/%2").arg(i + 1).arg(count));
        }
        // Metafiles also at the smallest zoom, where their mapping is most squeezed.
        viewMenus(view).MnuZoom[0]->trigger();
        // From the last file, F5 wraps round to the first.
        QTest::keyClick(&view, Qt::Key_F5);
        QCOMPARE(viewControls(view).File1->listIndex(), 0);
    }

    void metafilePaintsAtTheZoom() {
        PICTAVO_REQUIRE_CORPUS();
        const QString path = corpusFolder() + QStringLiteral("/wmf");
        ViewerSession session;
        FrmView &view = session.view();
        viewMenus(view).MnuZoom[2]->trigger();  // 64 pixels
        view.setIconPath(path);
        const QImage &image = viewImage(view);
        bool inkInside = false, inkOutside = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The mask drops the alpha byte, so everything but pure white counts as ink. Pixel
                // 63 is still inside the square, 64 is outside.
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
                (x < 64 && y < 64 ? inkInside : inkOutside) = true;
            }
        QVERIFY(inkInside);
        QVERIFY(!inkOutside);
    }
};

QTEST_MAIN(TestCorpusViewer)
#include "tst_corpusviewer.moc"
