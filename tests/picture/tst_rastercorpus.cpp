// SPDX-License-Identifier: MIT
// Bitmaps, icons and cursors made by other projects: every good file opens and matches the
// reference rendering where one exists; every broken one is refused or drawn without fault.
#include <QDir>
#include <QPainter>
#include <QtTest>

#include "picture/picture.h"
#include "picture/rasterpicture.h"
#include "support/corpus.h"

using namespace pictavo;

namespace {

const QStringList kFolders = {QStringLiteral("bmp"), QStringLiteral("dib"), QStringLiteral("ico"),
                              QStringLiteral("cur")};

QImage onWhite(const QImage &image) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

QImage paintedOnWhite(const Picture &picture) {
    const QSize size = picture.naturalSize();
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    picture.paint(painter, QRect(QPoint(0, 0), size));
    return out;
}

// Where a reference and the file's own structure disagree, the structure decides; these are
// the cases and how the comparison accounts for them.
enum class Quirk { None, ReferenceDropsColours, UndefinedPixelsOurs, ReferenceIgnoresXor };
Quirk quirkOf(const QString &name) {
    // Its alpha mask is set but every alpha bit is 0: a picture no writer means to be
    // invisible. We show the colours opaque; the reference keeps it fully transparent.
    if (name == QLatin1String("image-rs__V3_A1_R5_G5_B5.bmp")) return Quirk::ReferenceDropsColours;
    // Deltas and early line ends leave pixels the stream never sets: we leave them
    // transparent (the background shows), the reference paints them black.
    if (name == QLatin1String("image-rs__pal4rlecut.bmp")) return Quirk::UndefinedPixelsOurs;
    // Around the shape the AND mask is 1 and the colour image white: AND-then-XOR inverts
    // what lies beneath there (black over our white). The reference calls those pixels
    // transparent, so only the shape itself is compared.
    if (name == QLatin1String("image-rs__bmp-24bpp-mask.ico")) return Quirk::ReferenceIgnoresXor;
    return Quirk::None;
}

}  // namespace

class TestRasterCorpus : public QObject {
    Q_OBJECT
private slots:
    void goodFiles_data();
    void goodFiles();
    void badFiles_data();
    void badFiles();
};

void TestRasterCorpus::goodFiles_data() {
    testsupport::addCorpusRows(kFolders);
}

void TestRasterCorpus::goodFiles() {
    PICTAVO_REQUIRE_CORPUS();
    QFETCH(QString, root);
    QFETCH(QString, name);
    const Picture::Loaded loaded = Picture::fromFile(root + '/' + name);
    QVERIFY2(loaded.ok(), qPrintable(describe(loaded.error)));
    QCOMPARE(loaded.picture.kind(), PictureKind::Raster);

    const QString referencePath =
        root + QStringLiteral("/reference/") + name + QStringLiteral(".png");
    if (!QFile::exists(referencePath)) return;
    QImage reference(referencePath);
    QVERIFY(!reference.isNull());
    QCOMPARE(loaded.picture.naturalSize(), reference.size());
    const Quirk quirk = quirkOf(QFileInfo(name).fileName());
    if (quirk == Quirk::ReferenceDropsColours)
        reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage expected = onWhite(reference);
    const QImage actual = paintedOnWhite(loaded.picture);
    const QImage ours = dynamic_cast<const RasterPicture *>(loaded.picture.source())
                            ->naturalImage()
                            .image.convertToFormat(QImage::Format_ARGB32);
    // A small tolerance: decoders round bit-field channels a little differently.
    constexpr int kTolerance = 3;
    int worst = 0;
    QPoint where;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (quirk == Quirk::UndefinedPixelsOurs && qAlpha(ours.pixel(x, y)) == 0) continue;
            if (quirk == Quirk::ReferenceIgnoresXor && qAlpha(reference.pixel(x, y)) == 0) continue;
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int d = std::max(
                {qAbs(qRed(a) - qRed(e)), qAbs(qGreen(a) - qGreen(e)), qAbs(qBlue(a) - qBlue(e))});
            if (d > worst) {
                worst = d;
                where = QPoint(x, y);
            }
        }
    QVERIFY2(
        worst <= kTolerance,
        qPrintable(
            QStringLiteral("differs by %1 at %2,%3").arg(worst).arg(where.x()).arg(where.y())));
}

void TestRasterCorpus::badFiles_data() {
    testsupport::addCorpusRows({QStringLiteral("bad")},
                               {QStringLiteral("*.bmp"), QStringLiteral("*.dib"),
                                QStringLiteral("*.ico"), QStringLiteral("*.cur")});
}

// Refused with a reason, or opened and painted at a few sizes; the sanitizer build is what
// catches a read of memory these files do not own.
void TestRasterCorpus::badFiles() {
    PICTAVO_REQUIRE_CORPUS();
    QFETCH(QString, root);
    QFETCH(QString, name);
    const QString path = root + '/' + name;
    const Picture::Loaded loaded = Picture::fromFile(path);
    if (!loaded.ok()) {
        QVERIFY(loaded.error != LoadError::None);
        QVERIFY(loaded.picture.isEmpty());
        return;
    }
    const QSize natural = loaded.picture.naturalSize();
    QVERIFY(!natural.isEmpty());
    QVERIFY(qint64(natural.width()) * natural.height() <= 64 * 1024 * 1024);
    for (int side : {16, 32, 256}) {
        QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::white);
        QPainter painter(&out);
        loaded.picture.paint(painter, QRect(0, 0, side, side));
    }
}

QTEST_GUILESS_MAIN(TestRasterCorpus)
#include "tst_rastercorpus.moc"
