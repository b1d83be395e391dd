// SPDX-License-Identifier: MIT
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/panelstatusbar.h"
#include "controls/spinbutton.h"

using namespace pictavo;

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // The surface shows its image; the background only where the image leaves the surface
    // uncovered or lets it through.
    void drawingSurfaceShowsBackgroundOnlyWhereTheImageLetsIt() {
        DrawingSurface surface;
        surface.setBackground(Qt::red);
        surface.resize(20, 20);
        QImage part(10, 10, QImage::Format_ARGB32);
        part.fill(Qt::green);
        part.setPixelColor(0, 0, Qt::transparent);
        surface.image() = part.convertToFormat(QImage::Format_RGB32);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        const auto onScreen = [&surface] {
            QCoreApplication::processEvents();
            return surface.screen()->grabWindow(surface.winId()).toImage();
        };
        QImage shown = onScreen();
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(shown.pixelColor(15, 15), QColor(Qt::red));
        surface.image() = part;
        surface.update();
        shown = onScreen();
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(shown.pixelColor(15, 15), QColor(Qt::red));
    }

    // Renderings shown one after another each show whole on screen: what the one before
    // drew is put out, and so is what was drawn on the image in between.
    void drawingSurfaceShowsEachRenderingWhole() {
        DrawingSurface surface;
        surface.resize(40, 40);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        const auto rendering = [](const QRect &drawn, const QColor &colour) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter(&image).fillRect(drawn, colour);
            return image;
        };
        const auto onScreen = [&surface](int x, int y) {
            QCoreApplication::processEvents();
            return surface.screen()->grabWindow(surface.winId()).toImage().pixelColor(x, y);
        };
        const QRect large(0, 0, 30, 30);
        const QRect small(0, 0, 10, 10);
        surface.showRendering(rendering(large, Qt::red), large);
        QCOMPARE(onScreen(25, 25), QColor(Qt::red));
        surface.showRendering(rendering(small, Qt::blue), small);
        QCOMPARE(onScreen(5, 5), QColor(Qt::blue));
        QCOMPARE(onScreen(25, 25), QColor(Qt::white));
        {
            QPainter pen(&surface.image());
            pen.fillRect(QRect(35, 35, 3, 3), Qt::green);
        }
        surface.update();
        QCOMPARE(onScreen(36, 36), QColor(Qt::green));
        surface.showRendering(rendering(small, Qt::red), small);
        QCOMPARE(onScreen(5, 5), QColor(Qt::red));
        QCOMPARE(onScreen(36, 36), QColor(Qt::white));
    }

    // A panel is as wide as its text needs and never under its minimum width; it follows
    // each new text and a new font.
    void statusPanelWidthFollowsTextAndFont() {
        PanelStatusBar bar;
        bar.addPanel(40, Qt::AlignLeft, true, true);
        StatusPanel *position = bar.addPanel(60, Qt::AlignHCenter, true, false);
        bar.resize(400, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        position->setText(QStringLiteral("1/2"));
        QTRY_COMPARE(position->width(), 60);
        const QString wide(40, u'8');
        position->setText(wide);
        QTRY_VERIFY(position->width() > position->fontMetrics().horizontalAdvance(wide));
        const QString fits = QStringLiteral("12/345");
        position->setText(fits);
        QTRY_COMPARE(position->width(), 60);
        // The same text measured again in a font three times the size.
        QFont larger = bar.font();
        larger.setPointSizeF(larger.pointSizeF() * 3);
        bar.setFont(larger);
        QVERIFY(position->fontMetrics().horizontalAdvance(fits) > 60);
        QTRY_VERIFY(position->width() > position->fontMetrics().horizontalAdvance(fits));
    }

    // A panel shows each new text, in each new font, as drawing that text centred in the
    // panel would: the same pixels, at most one row higher or lower.
    void statusPanelShowsEachTextAsDrawn() {
        PanelStatusBar bar;
        StatusPanel *panel = bar.addPanel(40, Qt::AlignLeft, true, true);
        bar.resize(300, 60);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const auto ink = [](const QImage &image, const QRect &area) {
            const QRgb background = image.pixel(area.topLeft());
            QRect box;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
            return box;
        };
        QFont larger = bar.font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            bar.setLayoutDirection(direction);
            for (const QFont &font : {bar.font(), larger}) {
                bar.setFont(font);
                for (const QString &text : {QStringLiteral("1/2"), QStringLiteral("2/2"),
                                            QStringLiteral("Wj|gy icon0001.ico")}) {
                    panel->setText(text);
                    QCoreApplication::processEvents();
                    const QImage shown =
                        panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    const QRect area = panel->contentsRect().adjusted(3, 0, -3, 0);
                    QImage expected(shown.size(), QImage::Format_RGB32);
                    expected.fill(shown.pixel(area.topLeft()));
                    QPainter painter(&expected);
                    painter.setLayoutDirection(direction);
                    painter.setFont(panel->font());
                    painter.setPen(panel->palette().color(QPalette::WindowText));
                    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
                    painter.end();
                    const QRect got = ink(shown, area);
                    const QRect want = ink(expected, area);
                    QVERIFY2(got.left() == want.left() && std::abs(got.top() - want.top()) <= 1 &&
                                 shown.copy(got) == expected.copy(want),
                             qPrintable(text));
                }
            }
        }
    }

    // A new text repaints only inside the panel's frame; what the bar then shows is what
    // painting the whole bar afresh shows, frames, pictures and texts, in both styles.
    void statusPanelsChangingTextLookAsPaintedWhole_data() {
        QTest::addColumn<QString>("styleName");
        for (const char *style : {"fusion", "windows"}) QTest::newRow(style) << style;
    }
    void statusPanelsChangingTextLookAsPaintedWhole() {
        QFETCH(QString, styleName);
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QVERIFY(style);
        PanelStatusBar bar;
        StatusPanel *name = bar.addPanel(40, Qt::AlignLeft, false, true);
        StatusPanel *size = bar.addPanel(70, Qt::AlignHCenter, true, false);
        StatusPanel *position = bar.addPanel(60, Qt::AlignLeft, true, false);
        QImage picture(12, 12, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        size->setPicture(picture);
        position->setPicture(picture);
        bar.setStyle(style.get());
        for (QWidget *child : bar.findChildren<QWidget *>()) child->setStyle(style.get());
        bar.resize(320, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const auto onScreen = [&bar] {
            QCoreApplication::processEvents();
            return bar.screen()->grabWindow(bar.winId()).toImage();
        };
        const QString steps[][3] = {{"icon0001.ico", "32 x 32", "1/20"},
                                    {"icon0002.ico", "256 x 256", "2/20"},
                                    {"a.ico", "8 x 8", "20/20"},
                                    {"", "", ""}};
        for (const auto &step : steps) {
            name->setText(step[0]);
            size->setText(step[1]);
            position->setText(step[2]);
            const QImage shown = onScreen();
            bar.repaint();
            QVERIFY2(shown == onScreen(), qPrintable(step[0] + u' ' + step[1]));
        }
    }

    // A panel shows the window's background: filled by itself under the common styles, so
    // that a new text repaints it alone, and under any other style (which may paint the
    // window's background its own way) what its parent paints beneath it.
    void statusPanelShowsTheWindowsBackground_data() {
        QTest::addColumn<bool>("common");
        QTest::newRow("fusion") << true;
        QTest::newRow("another style") << false;
    }
    void statusPanelShowsTheWindowsBackground() {
        QFETCH(bool, common);
        class PaintedWindow : public QWidget {
        protected:
            void paintEvent(QPaintEvent *) override {
                QPainter(this).fillRect(rect(), Qt::magenta);
            }
        };
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        // A proxy is a style of no name, as a platform's own style is none of the common ones.
        QProxyStyle other(QStyleFactory::create(QStringLiteral("fusion")));
        QStyle *style = common ? fusion.get() : static_cast<QStyle *>(&other);
        PaintedWindow window;
        PanelStatusBar bar(&window);
        StatusPanel *name = bar.addPanel(120, Qt::AlignLeft, false, true);
        bar.setStyle(style);
        for (QWidget *child : bar.findChildren<QWidget *>()) child->setStyle(style);
        bar.resize(200, 24);
        window.resize(200, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        name->setText(QStringLiteral("a.ico"));
        QCoreApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QPoint pastText = name->mapTo(&window, QPoint(name->width() - 3, name->height() / 2));
        QCOMPARE(shown.pixelColor(pastText),
                 common ? name->palette().color(QPalette::Window) : QColor(Qt::magenta));
    }

    // Steps on the press, repeats while held, and adds nothing on the release.
    void spinButtonStepsOnPressAndRepeats_data() {
        QTest::addColumn<bool>("up");
        QTest::newRow("up") << true;
        QTest::newRow("down") << false;
    }
    void spinButtonStepsOnPressAndRepeats() {
        QFETCH(bool, up);
        SpinButton spin;
        spin.resize(20, 30);
        spin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spin));
        QSignalSpy ups(&spin, &SpinButton::spinUp);
        QSignalSpy downs(&spin, &SpinButton::spinDown);
        QSignalSpy &steps = up ? ups : downs;
        QToolButton *arrow = up ? spin.upButton() : spin.downButton();
        const QPoint centre = arrow->rect().center();

        QTest::mousePress(arrow, Qt::LeftButton, {}, centre);
        QCOMPARE(steps.count(), 1);
        QTRY_VERIFY(steps.count() >= 3);  // auto-repeat while held
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, centre);
        const qsizetype held = steps.count();
        QTest::qWait(arrow->autoRepeatInterval() * 3);
        QCOMPARE(steps.count(), held);
        QCOMPARE((up ? downs : ups).count(), 0);

        QTest::mouseClick(arrow, Qt::LeftButton, {}, centre);
        QCOMPARE(steps.count(), held + 1);
    }

    // A volume mounted after start appears when the list opens; the chosen drive stays and
    // nothing is raised.
    void driveListRefreshesWhenItOpens() {
        QStringList volumes{QStringLiteral("/")};
        DriveList drives(nullptr, [&] { return volumes; });
        drives.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drives));
        QCOMPARE(drives.count(), 1);
        QSignalSpy changes(&drives, &DriveList::driveChanged);

        volumes.append(QStringLiteral("/media/stick"));
        drives.showPopup();
        QCOMPARE(drives.findData(QStringLiteral("/media/stick")), 1);
        QCOMPARE(drives.drive(), QStringLiteral("/"));
        drives.hidePopup();

        volumes.removeLast();
        drives.showPopup();
        QCOMPARE(drives.count(), 1);
        drives.hidePopup();
        QCOMPARE(changes.count(), 0);
    }

    // A volume mounted or unmounted while the list is closed shows at once. Mounting needs
    // the right to mount; elsewhere the case is skipped.
    void driveListFollowsMountChanges() {
        QTemporaryDir source, target;
        DriveList drives;
        const QString point = QDir::cleanPath(target.path());
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("--bind"), source.path(), point}) != 0)
            QSKIP("mounting is not permitted here");
        auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {point}); });
        QTRY_VERIFY(drives.findData(point) >= 0);
        unmount.dismiss();
        QCOMPARE(QProcess::execute(QStringLiteral("umount"), {point}), 0);
        QTRY_VERIFY(drives.findData(point) < 0);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
