// SPDX-License-Identifier: MIT
// A metafile too large to play at once: the view and the actual-size window show it in part,
// then whole; a copy holds the whole; what the pen drew, a picture shown since and a closed
// window are never overrun by the worker's late result. A bitmap too large to decode at once
// is decoded on the worker while the step returns.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/forms.h"
#include "controls/drawingsurface.h"
#include "dialogs/frmicon.h"
#include "picture/rasterpicture.h"
#include "support/encoders.h"
#include "support/hostilepictures.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// The view as it is now, without waiting for anything.
const QImage &shownNow(FrmView &view) {
    return viewControls(view).Picture1->image();
}

}  // namespace

class TestViewRendering : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TinyWindowShare> m_share;
    std::unique_ptr<ViewerSession> m_session;

    // A viewer on a folder of these pictures (in the order the file list sorts them),
    // showing the first; the actual-size window open first when asked.
    FrmView &show(const QList<std::pair<QString, QByteArray>> &pictures, bool actualSize = false) {
        for (const auto &picture : pictures)
            [&] { QVERIFY(writeFile(m_dir->filePath(picture.first), picture.second)); }();
        m_session = std::make_unique<ViewerSession>();
        FrmView &view = m_session->view();
        if (actualSize) viewControls(view).Toolbar2Buttons[Toolbar2Button::ActualSize]->trigger();
        view.setIconPath(m_dir->path());
        return view;
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_share = std::make_unique<TinyWindowShare>();
    }
    void cleanup() {
        m_session.reset();
        m_share.reset();
        m_dir.reset();
    }

    void viewShowsThePartThenTheWhole() {
        FrmView &view = show({{QStringLiteral("a.emf"), halvesEmf(Qt::red, 2000)}});
        QCOMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("L-"));
        QTRY_COMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("LR"));
        // A new size: in part again; back at a size painted before: whole at once.
        viewMenus(view).MnuZoom[ZoomItem::Quadruple]->trigger();
        QCOMPARE(halvesIn(shownNow(view).copy(0, 0, 128, 128), Qt::red), QStringLiteral("L-"));
        viewMenus(view).MnuZoom[ZoomItem::Eightfold]->trigger();
        QCOMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("LR"));
    }

    void copyHoldsTheWholePicture() {
        FrmView &view = show({{QStringLiteral("a.emf"), halvesEmf(Qt::red, 2000)}});
        QGuiApplication::clipboard()->clear();
        viewMenus(view).MnuEdit[EditItem::Copy]->trigger();
        QCOMPARE(halvesIn(QGuiApplication::clipboard()->image(), Qt::red), QStringLiteral("LR"));
        QCOMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("LR"));
    }

    void penDrawingIsNotPaintedOver() {
        FrmView &view = show({{QStringLiteral("a.emf"), halvesEmf(Qt::red, 2000)}});
        {
            QPainter pen(&viewControls(view).Picture1->image());
            pen.fillRect(QRect(180, 20, 10, 10), Qt::blue);
        }
        finishRenderings(view);
        QCoreApplication::processEvents();
        QCOMPARE(QColor(shownNow(view).pixel(185, 25)), QColor(Qt::blue));
        // Clearing the board shows the whole picture, from the cache.
        viewControls(view).Toolbar1Buttons[Toolbar1Button::Clear]->trigger();
        QCOMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("LR"));
    }

    void pictureShownSinceIsKept() {
        FrmView &view = show({{QStringLiteral("a.emf"), halvesEmf(Qt::red, 200'000)},
                              {QStringLiteral("b.emf"), halvesEmf(Qt::blue, 2000)}});
        QCOMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("L-"));
        QTest::keyClick(&view, Qt::Key_F5);
        QCOMPARE(halvesIn(shownNow(view), Qt::blue), QStringLiteral("L-"));
        finishRenderings(view);
        QCoreApplication::processEvents();  // the first picture's worker is heard last
        QCOMPARE(halvesIn(shownNow(view), Qt::blue), QStringLiteral("LR"));
    }

    void actualSizeWindowShowsThePartThenTheWhole() {
        show({{QStringLiteral("a.emf"), halvesEmf(Qt::red, 2000)}}, true);
        QVERIFY(forms::iconLoaded());
        const NaturalImageBox &box = *forms::Icon().Image1;
        QCOMPARE(halvesIn(box.rendered(), Qt::red), QStringLiteral("L-"));
        QTRY_COMPARE(halvesIn(box.rendered(), Qt::red), QStringLiteral("LR"));
    }

    // The decode of a large bitmap is held: the step onto it returns all the same, with the
    // file named and the view cleared of the picture before; the bitmap follows when the
    // decode is let go.
    void stepReturnsBeforeALargeBitmapIsDecoded() {
        QSemaphore letGo;
        std::atomic<bool> decoding{false};
        setLargeDecodeHook([&] {
            decoding = true;
            letGo.tryAcquire(1, 5000);
        });
        const auto unhook = qScopeGuard([] { setLargeDecodeHook({}); });
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        FrmView &view =
            show({{QStringLiteral("a.ico"), encodeIcon({{red, 32}})},
                  {QStringLiteral("b.bmp"), filledRleBitmap(QSize(2048, 2048), qRgb(0, 0, 255))}});
        QCOMPARE(QColor(shownNow(view).pixel(10, 10)), QColor(Qt::red));

        viewMenus(view).MnuView[ViewItem::NextIcon]->trigger();
        QTRY_VERIFY(decoding);
        QCOMPARE(panelText(view, 1), QStringLiteral("B.Bmp"));
        QCOMPARE(QColor(shownNow(view).pixel(10, 10)), viewControls(view).Picture1->background());
        letGo.release();
        QTRY_COMPARE(QColor(shownNow(view).pixel(10, 10)), QColor(Qt::blue));
    }

    void closingWhileFinishing() {
        FrmView &view = show({{QStringLiteral("a.emf"), halvesEmf(Qt::red, 400'000)}}, true);
        QCOMPARE(halvesIn(shownNow(view), Qt::red), QStringLiteral("L-"));
        m_session.reset();  // the viewer and the actual-size window go while their workers run
        QCoreApplication::processEvents();
        QVERIFY(!forms::iconLoaded());
    }
};

QTEST_MAIN(TestViewRendering)
#include "tst_viewrendering.moc"
