// SPDX-License-Identifier: MIT
#include "viewerpictures.h"
#include "support/viewerparts.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>

#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "encoders.h"
#include "guitest.h"
#include "picture/progressiverenderer.h"
#include "viewer/frmview.h"

namespace pictavo::testsupport {

QColor iconColour(int i) {
    return QColor(QColor::fromHsv(i * 30 % 360, 255, 230).rgb());
}

void writeColourIcons(const QString &folder, int count) {
    for (int i = 0; i < count; ++i)
        QVERIFY(writeFile(QStringLiteral("%1/icon_%2.ico").arg(folder).arg(i, 2, 10, QChar(u'0')),
                          solidIcon(iconColour(i))));
}

void clickFile(FrmView &view, int row) {
    FileList &list = *viewControls(view).File1;
    list.scrollTo(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(row, 0)).center());
}

void finishRenderings(QObject &window) {
    for (ProgressiveRenderer *renderer : window.findChildren<ProgressiveRenderer *>())
        renderer->finish();
}

void drainRenderers() {
    // What a delivery repaints may ask for another rendering: a few rounds see those through.
    for (int round = 0; round < 10; ++round) {
        QList<QPointer<ProgressiveRenderer>> renderers;
        for (QWidget *window : QApplication::topLevelWidgets())
            for (ProgressiveRenderer *renderer : window->findChildren<ProgressiveRenderer *>())
                renderers.append(renderer);
        for (ProgressiveRenderer *renderer : std::as_const(renderers)) renderer->waitForWorker();
        QCoreApplication::sendPostedEvents();
        if (std::none_of(renderers.begin(), renderers.end(),
                         [](const auto &renderer) { return renderer && renderer->finishing(); }))
            return;
    }
    QFAIL("the renderers kept asking for more renderings");
}

const QImage &viewImage(FrmView &view) {
    finishRenderings(view);
    return viewControls(view).Picture1->image();
}

QRgb viewPixel(FrmView &view, int x, int y) {
    return viewImage(view).pixel(x, y) | 0xFF000000u;
}

TinyWindowShare::TinyWindowShare() {
    const metafile::PlaybackBudget saved = ProgressiveRenderer::windowShare();
    m_records = saved.records;
    m_milliseconds = saved.milliseconds;
    ProgressiveRenderer::setWindowShare({Records, saved.milliseconds});
}

TinyWindowShare::~TinyWindowShare() {
    ProgressiveRenderer::setWindowShare({m_records, m_milliseconds});
}

}  // namespace pictavo::testsupport
