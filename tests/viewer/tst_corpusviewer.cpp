// SPDX-License-Identifier: MIT
// Every picture others made, good or hostile, stepped through in the viewer as a user would.
#include <QAction>
#include <QDir>
#include <QTest>

#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "support/corpus.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

class TestCorpusViewer : public QObject {
    Q_OBJECT

    static QString corpus() { return testsupport::corpusFolder(); }

private slots:
    void everyFileSteppedThrough_data() {
        QTest::addColumn<QString>("folder");
        for (const char *folder : {"bmp", "dib", "ico", "cur", "wmf", "emf", "bad"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }
    void everyFileSteppedThrough() {
        QFETCH(QString, folder);
        const QString path = corpus() + u'/' + folder;
        PICTAVO_REQUIRE_CORPUS();
        if (!QDir(path).exists()) QSKIP("this folder of the corpus is absent");
        ViewerSession session;
        FrmView &view = session.view();
        view.menus().MnuZoom[5]->trigger();  // 800%: the largest painting
        view.setIconPath(path);
        const int count = view.controls().File1->listCount();
        QVERIFY(count > 0);
        for (int i = 1; i < count; ++i) {
            QTest::keyClick(&view, Qt::Key_F5);
            QCOMPARE(view.controls().File1->listIndex(), i);
            QCOMPARE(view.panelText(5), QStringLiteral("%1/%2").arg(i + 1).arg(count));
        }
        // Metafiles also at the smallest zoom, where their mapping is most squeezed.
        view.menus().MnuZoom[0]->trigger();
        QTest::keyClick(&view, Qt::Key_F5);
        QCOMPARE(view.controls().File1->listIndex(), 0);
    }

    void metafilePaintsAtTheZoom() {
        const QString path = corpus() + QStringLiteral("/wmf");
        PICTAVO_REQUIRE_CORPUS();
        if (!QDir(path).exists()) QSKIP("this folder of the corpus is absent");
        ViewerSession session;
        FrmView &view = session.view();
        view.menus().MnuZoom[2]->trigger();  // 64 pixels
        view.setIconPath(path);
        const QImage &image = viewImage(view);
        bool inkInside = false, inkOutside = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
                (x < 64 && y < 64 ? inkInside : inkOutside) = true;
            }
        QVERIFY(inkInside);
        QVERIFY(!inkOutside);
    }
};

QTEST_MAIN(TestCorpusViewer)
#include "tst_corpusviewer.moc"
