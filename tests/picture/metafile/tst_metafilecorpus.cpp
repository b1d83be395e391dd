// SPDX-License-Identifier: MIT
// Every metafile of the corpus loads and paints, or is refused, without fault; a
// few are compared loosely with another player's rendering.
#include <QDir>
#include <QPainter>
#include <QtTest>

#include "picture/picture.h"
#include "support/corpus.h"

using namespace pictavo;

namespace {
constexpr int kGrid = 24;

bool isInk(QRgb p) {
    return qAlpha(p) > 128 && qGray(p) < 235;
}

QRect inkBox(const QImage &image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// The drawing trimmed to its ink, as the share of ink in each cell of a small grid.
QList<double> inkGrid(const QImage &image) {
    const QRect box = inkBox(image);
    if (box.isEmpty()) return {};
    QList<double> ink(kGrid * kGrid, 0.0), area(kGrid * kGrid, 0.0);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int cell = (y - box.top()) * kGrid / box.height() * kGrid +
                             (x - box.left()) * kGrid / box.width();
            area[cell] += 1;
            ink[cell] += isInk(image.pixel(x, y));
        }
    for (int i = 0; i < ink.size(); ++i) ink[i] = area[i] > 0 ? ink[i] / area[i] : 0;
    return ink;
}

// Weighted overlap of two ink grids: 1 for the same drawing, near 0 for unrelated ones.
double overlap(const QList<double> &a, const QList<double> &b) {
    double low = 0, high = 0;
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        low += std::min(a[i], b[i]);
        high += std::max(a[i], b[i]);
    }
    return high > 0 ? low / high : 1.0;
}

QString referenceOf(const QString &root, const QString &name) {
    return root + QStringLiteral("/reference/") + name + QStringLiteral(".png");
}

QImage paintAt(const Picture &picture, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.paint(painter, image.rect());
    return image;
}
}  // namespace

class TestMetafileCorpus : public QObject {
    Q_OBJECT
private slots:
    void everyFile_data();
    void everyFile();
    void againstReference_data();
    void againstReference();
    void measureTellsDrawingsApart();
};

void TestMetafileCorpus::everyFile_data() {
    testsupport::addCorpusRows(
        {QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("bad")},
        {QStringLiteral("*.wmf"), QStringLiteral("*.emf")});
}

void TestMetafileCorpus::everyFile() {
    PICTAVO_REQUIRE_CORPUS();
    QFETCH(QString, root);
    QFETCH(QString, name);
    const bool mustLoad = !name.startsWith(u"bad/");
    const Picture::Loaded loaded = Picture::fromFile(root + u'/' + name);
    if (!loaded.ok()) {
        QVERIFY2(!mustLoad, qPrintable(describe(loaded.error)));
        QVERIFY(loaded.error != LoadError::None);
        return;
    }
    QCOMPARE(loaded.picture.kind(), PictureKind::Metafile);
    const QSize natural = loaded.picture.naturalSize();
    QVERIFY(natural.width() > 0 && natural.height() > 0);
    QVERIFY(natural.width() <= 4096 && natural.height() <= 4096);
    for (const QSize size : {natural.boundedTo(QSize(600, 600)), QSize(1, 1), QSize(37, 300)})
        paintAt(loaded.picture, size);
}

// Every metafile that has a reference rendering.
void TestMetafileCorpus::againstReference_data() {
    testsupport::addCorpusRows({QStringLiteral("wmf"), QStringLiteral("emf")},
                               {QStringLiteral("*.wmf"), QStringLiteral("*.emf")},
                               [](const QString &root, const QString &name) {
                                   return QFile::exists(referenceOf(root, name));
                               });
}

void TestMetafileCorpus::againstReference() {
    PICTAVO_REQUIRE_CORPUS();
    QFETCH(QString, root);
    QFETCH(QString, name);
    const Picture::Loaded loaded = Picture::fromFile(root + u'/' + name);
    QVERIFY(loaded.ok());
    const QImage reference(referenceOf(root, name));
    QVERIFY(!reference.isNull());
    // Drawn so its ink is as wide as the reference's: strokes and text then have the
    // weight they have there.
    const QSize natural = loaded.picture.naturalSize();
    QImage ours = paintAt(loaded.picture, natural.boundedTo(QSize(1000, 1000)));
    const QRect ourInk = inkBox(ours), theirInk = inkBox(reference);
    if (!ourInk.isEmpty() && !theirInk.isEmpty()) {
        const qreal scale =
            qreal(ours.width()) / natural.width() * theirInk.width() / ourInk.width();
        const QSize size = (QSizeF(natural) * scale).toSize();
        if (size.width() > 0 && size.height() > 0 && size.width() <= 3000 && size.height() <= 3000)
            ours = paintAt(loaded.picture, size);
    }
    // For looking at the two side by side.
    if (const QString out = qEnvironmentVariable("PICTAVO_CORPUS_OUT"); !out.isEmpty())
        ours.save(out + u'/' + QFileInfo(name).fileName() + QStringLiteral(".png"));
    const QList<double> a = inkGrid(ours), b = inkGrid(reference);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    // Peers differ in fonts, hairline widths and trimming; most of the ink must agree. The
    // files below hold today's score as their floor: the reference is trimmed or drawn
    // differently, or a gap remains. A floor only ever rises.
    static const QHash<QString, double> floors = {
        {QStringLiteral("emf/libemf2svg__test-082.emf"), 0.6},
        {QStringLiteral("emf/libemf2svg__test-156.emf"), 0.65},
        {QStringLiteral("emf/libemf2svg__test-166.emf"), 0.55},
        {QStringLiteral("emf/libemf2svg__test-182.emf"), 0.15},
        {QStringLiteral("emf/libemf2svg__test-183.emf"), 0.55},
        // Its reference draws none of its EMF+ bitmaps of 16 bits and fewer, which we do.
        {QStringLiteral("emf/libuemf__test_libuemf_p_ref.emf"), 0.7},
        {QStringLiteral("emf/poi__SimpleEMF_mac.emf"), 0.65},
        {QStringLiteral("emf/poi__SimpleEMF_windows.emf"), 0.65},
        {QStringLiteral("emf/wmf2svg__fulltest.emf"), 0.65},
        {QStringLiteral("wmf/libuemf__test_libuemf_ref.wmf"), 0.5},
        {QStringLiteral("wmf/libwmf__formula1.wmf"), 0.5},
        {QStringLiteral("wmf/libwmf__text.wmf"), 0.3},
        {QStringLiteral("wmf/poi__64716_image1.wmf"), 0.5},
        {QStringLiteral("wmf/poi__64716_image3.wmf"), 0.85},
        {QStringLiteral("wmf/runtime-assets__gdiwmfboundariesbug.wmf"), 0.6},
        {QStringLiteral("wmf/wmf2svg__symbol-font-tables.wmf"), 0.65},
        {QStringLiteral("wmf/wmfemfviewer__image130.wmf"), 0.6},
    };
    const double score = overlap(a, b);
    qInfo("%s: %.2f", qPrintable(name), score);
    QVERIFY2(score > floors.value(name, 0.75), qPrintable(QString::number(score)));
}

void TestMetafileCorpus::measureTellsDrawingsApart() {
    PICTAVO_REQUIRE_CORPUS();
    // The comparison above means something only if unrelated drawings score low on it.
    const QString path = testsupport::corpusFile(QStringLiteral("wmf/poi__santa.wmf"));
    const QString other =
        testsupport::corpusFile(QStringLiteral("reference/wmf/pillow__drawing.wmf.png"));
    QVERIFY(!path.isEmpty() && !other.isEmpty());
    const Picture::Loaded loaded = Picture::fromFile(path);
    QVERIFY(loaded.ok());
    const double score = overlap(inkGrid(paintAt(loaded.picture, loaded.picture.naturalSize())),
                                 inkGrid(QImage(other)));
    QVERIFY2(score < 0.6, qPrintable(QString::number(score)));
}

QTEST_MAIN(TestMetafileCorpus)
#include "tst_metafilecorpus.moc"
