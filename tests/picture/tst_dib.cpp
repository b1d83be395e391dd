// SPDX-License-Identifier: MIT
// The DIB decoder: every header version, depth and compression decodes to the pixels the
// encoder was given; malformed headers are refused with their reason.
#include <sys/stat.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <thread>

#include "picture/dib.h"
#include "picture/picture.h"
#include "support/encoders.h"

using namespace pictavo;
using testsupport::DibSpec;
using Compression = DibSpec::Compression;

namespace {

// The forms in which the decoder takes its bytes: a file with a file header, header and bits in
// one block, or header and bits in two buffers. The data tables carry the value as an int, and
// variants() and paletteLengths() cast or pass it back to decode().
enum class Container { Bmp, Packed, Split };

// The order matters: sample(n) draws from the first n entries only, so an image fits a palette of
// n colours. The first eight have channels of 0 or 255 alone, which lets even a one-bit channel
// hold them exactly.
const QList<QRgb> kColours = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
    0xFF808080, 0xFF804020, 0xFF2040C0, 0xFFC0C0C0, 0xFF400000, 0xFF004000, 0xFF000040, 0xFF102030};

// Odd width so every depth needs row padding; each row shifts the colours, so a flipped or
// mis-strided image shows.
QImage sample(int colours, int width = 7, int height = 3) {
    QImage image(width, height, QImage::Format_ARGB32);
    // With 16 colours the rows start at entries 0, 2 and 4, and pixel (6, 2) takes entry 6 + 4 =
    // 10.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, kColours[(x + 2 * y) % colours]);
    return image;
}

// A 5 x 2 image with alpha 0, 128 and 255 side by side, so the tests can tell kept alpha from
// dropped alpha and from alpha reduced to on or off.
QImage withAlpha() {
    QImage image = sample(4, 5, 2);
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    image.setPixel(2, 1, qRgba(0, 0, 255, 255));
    return image;
}

// The header size selects the header version, as the data tables use it; fields not set here keep
// the defaults of DibSpec, and callers adjust masks, palette or direction afterwards.
DibSpec desc(int headerSize, int bits, Compression compression = Compression::Rgb) {
    DibSpec s;
    s.headerSize = headerSize;
    s.bits = bits;
    s.compression = compression;
    return s;
}

DibImage decode(const QImage &image, const DibSpec &s, Container container) {
    switch (container) {
        case Container::Bmp:
            return decodeBitmapFile(testsupport::encodeBmp(image, s));
        case Container::Packed:
            return decodePackedDib(testsupport::encodeDib(image, s));
        case Container::Split: {
            const testsupport::DibParts parts = testsupport::encodeDibParts(image, s);
            return decodeDib(parts.info, parts.bits);
        }
    }
    // Reached only when an int cast to Container matches none of its values.
    return {};
}

// Compares unpremultiplied pixels; `tolerance` per channel covers depths that cannot hold
// 8-bit colours exactly.
void comparePixels(const QImage &actual, const QImage &expected, int tolerance) {
    // QCOMPARE and QFAIL return from this helper only. The test is marked as failed, but the
    // calling function carries on, so nothing after a call may rely on the images having matched.
    QCOMPARE(actual.size(), expected.size());
    // Both sides go to ARGB32 first, so an RGB32 result reads as alpha 255 and can be held against
    // an expectation that has alpha.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = e.pixel(x, y);
            // Where the expected pixel is fully transparent its colour is ignored, because nobody
            // can see it; the alpha itself must still match within the tolerance.
            const bool same = qAbs(qAlpha(p) - qAlpha(q)) <= tolerance &&
                              (qAlpha(q) == 0 || (qAbs(qRed(p) - qRed(q)) <= tolerance &&
                                                  qAbs(qGreen(p) - qGreen(q)) <= tolerance &&
                                                  qAbs(qBlue(p) - qBlue(q)) <= tolerance));
            if (!same)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(p, 8, 16, QLatin1Char('0'))
                                     .arg(q, 8, 16, QLatin1Char('0'))));
        }
}

// Raises every alpha to 255 and leaves the colours alone, so the transparent red pixel of
// withAlpha() becomes solid red. That is what a decoder must give when the header declares no
// alpha.
QImage opaque(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, image.pixel(x, y) | 0xFF000000u);
    return image;
}

// Works on its own copy, so one well-formed file can serve many rows. The caller must leave room
// for four bytes at that offset; nothing is checked here.
QByteArray patch32(QByteArray bytes, int at, quint32 value) {
    qToLittleEndian<quint32>(value, bytes.data() + at);
    return bytes;
}
QByteArray patch16(QByteArray bytes, int at, quint16 value) {
    qToLittleEndian<quint16>(value, bytes.data() + at);
    return bytes;
}

// An 8-bit, 4 x 3 bitmap around a hand-written RLE stream; palette red, green, blue.
QByteArray rleBitmap(const QByteArray &stream, bool rle4 = false) {
    DibSpec s = desc(40, rle4 ? 4 : 8, rle4 ? Compression::Rle4 : Compression::Rle8);
    s.palette = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    s.rawBits = stream;
    return testsupport::encodeBmp(QImage(4, 3, QImage::Format_ARGB32), s);
}

// Rows of an expected 4 x 3 image, top row first: r, g, b colours and '.' left undefined.
QImage expectRows(const QStringList &rows) {
    QImage image(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const QChar c = rows[y][x];
            image.setPixel(x, y,
                           c == 'r'   ? 0xFFFF0000
                           : c == 'g' ? 0xFF00FF00
                           : c == 'b' ? 0xFF0000FF
                                      : 0);
        }
    return image;
}

}  // namespace

// Qt Test calls a slot named with _data first and then runs the slot without that suffix once for
// each row added; the other slots run once.
class TestDib : public QObject {
    Q_OBJECT
private slots:
    void variants_data();
    void variants();
    void paletteLengths_data();
    void paletteLengths();
    void rleStreams_data();
    void rleStreams();
    void unchangedFileIsNotReadAgain();
    void picturesArriveThroughPipes();
    void pipesAndDevicesAreRefusedAsFiles();
    void refusals_data();
    void refusals();
    void truncatedBitsDrawAsFarAsTheyGo();
    void pixelLimitFollowsAllocationLimit();
    void clipboardMasksAfterV5Header();
    void embeddedPng();
    void iconImageKeepsAndMask();
};

void TestDib::variants_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<DibSpec>("desc");
    QTest::addColumn<int>("container");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<int>("tolerance");
    // A null expected image means the decoder must return the input unchanged. Rows that lose
    // colour depth or alpha pass their own expectation or a tolerance.
    const auto add = [](const char *name, const QImage &image, const DibSpec &s,
                        Container container = Container::Bmp, QImage expected = {},
                        int tolerance = 0) {
        QTest::newRow(name) << image << s << int(container)
                            << (expected.isNull() ? image : expected) << tolerance;
    };
    add("core 1 bit", sample(2), desc(12, 1));
    add("core 4 bit", sample(16), desc(12, 4));
    add("core 8 bit", sample(16), desc(12, 8));
    add("core 24 bit", sample(16), desc(12, 24));
    add("core packed", sample(16), desc(12, 8), Container::Packed);
    add("os2 v2 16-byte header", sample(16), desc(16, 8));
    add("os2 v2 64-byte header", sample(16), desc(64, 4));
    add("info 1 bit", sample(2), desc(40, 1));
    add("info 2 bit", sample(4), desc(40, 2));
    add("info 4 bit", sample(16), desc(40, 4));
    add("info 8 bit", sample(16), desc(40, 8));
    add("info 24 bit", sample(16), desc(40, 24));
    add("info 24 bit packed", sample(16), desc(40, 24), Container::Packed);
    add("info 8 bit split buffers", sample(16), desc(40, 8), Container::Split);
    DibSpec topDown = desc(40, 8);
    // The flag stays set for the 24-bit row below, which changes only the depth.
    topDown.topDown = true;
    add("top-down 8 bit", sample(16), topDown);
    topDown.bits = 24;
    add("top-down 24 bit", sample(16), topDown);
    // Five bits give 32 levels about 8.2 apart, so the nearest level is at most about 4 away: 128
    // is closest to level 16, which expands to 132.
    add("16 bit 5-5-5", sample(16), desc(40, 16), Container::Bmp, {}, 4);
    DibSpec f565 = desc(40, 16, Compression::Bitfields);
    f565.masks = {0xF800, 0x07E0, 0x001F, 0};
    add("16 bit 5-6-5 bit fields", sample(16), f565, Container::Bmp, {}, 4);
    f565.headerSize = 108;
    add("16 bit 5-6-5 in V4 header", sample(16), f565, Container::Packed, {}, 4);
    DibSpec odd = desc(40, 16, Compression::Bitfields);
    odd.masks = {0xC000, 0x3800, 0x0400, 0};  // 2-3-1: small channels still reach 255
    // Tolerance 0 works because these eight colours use only 0 and 255: a one-bit blue of 1 must
    // expand to 255, as must a two-bit red of 3.
    add("16 bit 2-3-1 bit fields", sample(8), odd, Container::Bmp, {}, 0);
    DibSpec a4444 = desc(124, 16, Compression::Bitfields);
    a4444.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    // Four bits give levels 17 apart. Alpha 128 falls between 119 and 136, so a tolerance of one
    // step accepts rounding either way.
    add("16 bit 4-4-4-4 with alpha in V5", withAlpha(), a4444, Container::Bmp, {}, 17);
    // A 40-byte header without bit fields declares no alpha, so the fourth byte of each pixel must
    // not make anything transparent.
    add("32 bit plain is opaque", withAlpha(), desc(40, 32), Container::Bmp, opaque(withAlpha()));
    DibSpec f32 = desc(56, 32, Compression::Bitfields);
    // Alpha sits in the lowest byte and blue in the highest, the reverse of the usual layout, so a
    // decoder that ignored the masks would show wrong colours.
    f32.masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
    add("32 bit BGRA fields, 56-byte header", withAlpha(), f32);
    // 52 bytes are the 40-byte header and three masks; the fourth mask needs 56. With the same
    // masks requested, the shorter header therefore has no place to declare alpha and the result
    // must be opaque.
    f32.headerSize = 52;
    add("32 bit fields, 52-byte header has no alpha", withAlpha(), f32, Container::Bmp,
        opaque(withAlpha()));
    DibSpec alphaFields = desc(40, 32, Compression::AlphaBitfields);
    alphaFields.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    add("32 bit alpha bit fields after 40-byte header", withAlpha(), alphaFields);
    DibSpec v5 = desc(124, 32, Compression::Bitfields);
    v5.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    add("32 bit V5 with alpha", withAlpha(), v5, Container::Packed);
    // The header declares an alpha mask, yet each pixel has alpha 0. Taken literally the picture
    // would be invisible, so the colours are expected back at full opacity. The expected alpha of
    // 255 also makes comparePixels() check those colours.
    add(
        "32 bit V5 whose alpha is zero everywhere is opaque",
        [] {
            QImage image = sample(16);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, image.pixel(x, y) & 0x00FFFFFFu);
            return image;
        }(),
        v5, Container::Bmp, sample(16));
    DibSpec f111110 = desc(40, 32, Compression::Bitfields);
    f111110.masks = {0xFFE00000, 0x001FFC00, 0x000003FF, 0};
    // Here the channels are wider than eight bits and must be scaled down rather than up; a
    // tolerance of 1 allows for rounding.
    add("32 bit 11-11-10 fields", sample(16), f111110, Container::Bmp, {}, 1);
    // Neighbouring pixels never share a colour in these samples, so there are no long runs of one
    // value to lean on. The RLE4 width of 41 is odd, leaving one pixel without a partner in its
    // byte.
    add("RLE8", sample(16, 40, 5), desc(40, 8, Compression::Rle8));
    add("RLE4", sample(16, 41, 5), desc(40, 4, Compression::Rle4));
    add("RLE8 packed", sample(16, 40, 5), desc(40, 8, Compression::Rle8), Container::Packed);
}

void TestDib::variants() {
    QFETCH(QImage, image);
    QFETCH(DibSpec, desc);
    QFETCH(int, container);
    QFETCH(QImage, expected);
    QFETCH(int, tolerance);
    const DibImage dib = decode(image, desc, Container(container));
    QVERIFY2(dib.ok(), qPrintable(describe(dib.error)));
    QCOMPARE(dib.bitCount, desc.bits);
    comparePixels(dib.image, expected, tolerance);
    // True when some expected pixel is not fully opaque. QImage counts a different format as a
    // difference, so both sides are ARGB32 before they are compared.
    const bool translucent =
        !opaque(expected).operator==(expected.convertToFormat(QImage::Format_ARGB32));
    // The format is part of the contract: alpha is announced only when a pixel uses it, so the V5
    // row with zero alpha everywhere must come back as RGB32.
    QCOMPARE(dib.image.format(), translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void TestDib::paletteLengths_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("coloursUsed");
    QTest::addColumn<int>("container");
    QTest::newRow("short table in a file") << 3 << 3 << int(Container::Bmp);
    QTest::newRow("short table, packed") << 3 << 3 << int(Container::Packed);
    // A count of 0 normally means the full 256 entries at 8 bits. Only the offset to the bits in
    // the file header shows that three are stored, and a packed DIB has no such offset, so this
    // case exists for files alone.
    QTest::newRow("short table, colours-used 0 but offset says short")
        << 3 << 0 << int(Container::Bmp);
    // An 8-bit pixel can reach 256 entries at most; the other 44 still occupy space before the
    // bits.
    QTest::newRow("300 entries in a file") << 300 << 300 << int(Container::Bmp);
    QTest::newRow("300 entries, packed") << 300 << 300 << int(Container::Packed);
}

// Entries a short table lacks draw black; a table longer than the depth allows is skipped
// over to reach the bits.
void TestDib::paletteLengths() {
    QFETCH(int, entries);
    QFETCH(int, coloursUsed);
    QFETCH(int, container);
    DibSpec s = desc(40, 8);
    s.palette = kColours.mid(0, 8);
    s.paletteEntries = entries;
    s.coloursUsed = coloursUsed;
    const QImage image = sample(8);
    const DibImage dib = decode(image, s, Container(container));
    QVERIFY2(dib.ok(), qPrintable(describe(dib.error)));
    QImage expected = image;
    // With three entries, pixels of index 3 to 7 are expected black. With 300 entries no index
    // reaches the limit, so the expectation stays equal to the input.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (s.palette.indexOf(image.pixel(x, y)) >= entries)
                expected.setPixel(x, y, 0xFF000000);
    comparePixels(dib.image, expected, 0);
}

void TestDib::rleStreams_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    // Two reds fill x 0 and 1 of the bottom row, then the delta moves one right and one up from x
    // 2, so the single green lands at x 3 of the middle row.
    QTest::newRow("delta leaves pixels undefined") << rleBitmap(QByteArray::fromHex("0200"
                                                                                    "00020101"
                                                                                    "0101"
                                                                                    "0001"))
                                                   << expectRows({"....", "...g", "rr.."});
    // After one blue, 0003 opens an absolute run of three: 01, 00, 00 and a padding byte. The
    // first 0000 that follows the 0100 is thus the end of that run, and only the second ends the
    // line.
    QTest::newRow("every pixel drawn") << rleBitmap(QByteArray::fromHex("0401"
                                                                        "0000"
                                                                        "010200030100"
                                                                        "0000"
                                                                        "0000"
                                                                        "0400"
                                                                        "0001"))
                                       << expectRows({"rrrr", "bgrr", "gggg"});
    QTest::newRow("end of line") << rleBitmap(QByteArray::fromHex("0102"
                                                                  "0000"
                                                                  "0201"
                                                                  "0001"))
                                 << expectRows({"....", "gg..", "b..."});
    // Six greens meet a row of four. The two left over are dropped, and the end of line then moves
    // up exactly one row, where the blue is drawn.
    QTest::newRow("run past the row is clipped, not wrapped")
        << rleBitmap(QByteArray::fromHex("0601"
                                         "0000"
                                         "0102"
                                         "0001"))
        << expectRows({"....", "b...", "gggg"});
    // Five indices are stored and padded to six bytes. The fifth is not drawn, but it and the
    // padding must still be consumed, or the following pairs would be read from the wrong place.
    QTest::newRow("absolute run past the row is clipped")
        << rleBitmap(QByteArray::fromHex("0005000102000100"
                                         "0000"
                                         "0401"
                                         "0001"))
        << expectRows({"....", "gggg", "rgbr"});
    QTest::newRow("no end of bitmap, stream just stops") << rleBitmap(QByteArray::fromHex("0402"
                                                                                          "0000"
                                                                                          "0201"))
                                                         << expectRows({"....", "gg..", "bbbb"});
    // The run promises four indices and only two arrive; those two are drawn and decoding still
    // succeeds.
    QTest::newRow("absolute run cut by the end of the data")
        << rleBitmap(QByteArray::fromHex("00040102")) << expectRows({"....", "....", "gb.."});
    // The delta moves up by 255 rows in a bitmap of three, so the blue run after it draws nothing.
    QTest::newRow("delta past the top ends the picture") << rleBitmap(QByteArray::fromHex("0401"
                                                                                          "000200ff"
                                                                                          "0402"))
                                                         << expectRows({"....", "....", "gggg"});
    // 0512 gives five pixels alternating 1 and 2, of which four fit: green, blue, green, blue. The
    // absolute run 0120 then holds indices 0, 1, 2 and one unused half byte.
    QTest::newRow("RLE4 run alternates two indices") << rleBitmap(QByteArray::fromHex("0512"
                                                                                      "0000"
                                                                                      "00030120"
                                                                                      "0001"),
                                                                  true)
                                                     << expectRows({"....", "rgb.", "gbgb"});
}

void TestDib::rleStreams() {
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    const DibImage dib = decodeBitmapFile(file);
    QVERIFY2(dib.ok(), qPrintable(describe(dib.error)));
    comparePixels(dib.image, expected, 0);
    // Transparent only where the stream drew nothing.
    bool undrawn = false;
    // A single undrawn pixel requires an alpha channel; a fully drawn bitmap must come back
    // without one.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) undrawn |= qAlpha(expected.pixel(x, y)) == 0;
    QCOMPARE(dib.image.hasAlphaChannel(), undrawn);
}

// Loading the same unchanged file again gives the picture already made; a changed file is
// read again.
void TestDib::unchangedFileIsNotReadAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    // Both calls write the same dimensions and depth, so the two files differ in content but not
    // in length.
    const auto write = [&](QColor colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        return testsupport::writeFile(path, testsupport::encodeBmp(image, 24)) &&
               testsupport::ageModificationTime(path);
    };
    QVERIFY(write(Qt::red));
    const Picture first = Picture::fromFile(path).picture;
    QVERIFY(!first.isEmpty());
    QVERIFY(Picture::fromFile(path).picture == first);
    QVERIFY(write(Qt::blue));  // the same size and, to the second, the same time
    const Picture second = Picture::fromFile(path).picture;
    QVERIFY(!(second == first));
    QImage out(4, 4, QImage::Format_RGB32);
    QPainter painter(&out);
    second.paint(painter, out.rect());
    painter.end();
    // Inequality alone would not show that the new bytes were read; the painted pixel does.
    QCOMPARE(out.pixel(1, 1), QColor(Qt::blue).rgb());
    // Once the file is gone, a picture kept from earlier loads must not be handed out in its
    // place.
    QFile::remove(path);
    QCOMPARE(Picture::fromFile(path).error, LoadError::Unreadable);
}

// A picture that arrives through a pipe is read to its end when a stream is asked for; a
// folder is no picture.
void TestDib::picturesArriveThroughPipes() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.bmp"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    // Opening a pipe blocks until the other end is opened too, so writer and reader need separate
    // threads. The lambda refers to locals of this function.
    std::thread writer([&] { testsupport::writeFile(pipe, testsupport::encodeBmp(image, 24)); });
    const Picture::Loaded piped = Picture::fromStream(pipe);
    // Join before any check: a failing QVERIFY2 returns at once, and destroying a thread that is
    // still joinable terminates the program.
    writer.join();
    QVERIFY2(piped.ok(), qPrintable(describe(piped.error)));
    QCOMPARE(piped.picture.naturalSize(), QSize(3, 2));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    QCOMPARE(Picture::fromFile(dir.filePath(QStringLiteral("folder.bmp"))).error,
             LoadError::Unreadable);
}

// Where a file is expected, a pipe or a device is refused at once: no waiting for a writer,
// no reading without end. A stream of zeros is no picture, known from its first bytes.
void TestDib::pipesAndDevicesAreRefusedAsFiles() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("waiting.bmp"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Nobody ever writes to this pipe, so opening it for reading in the ordinary way would hang
    // the test.
    QCOMPARE(Picture::fromFile(pipe).error, LoadError::NotAFile);
    QCOMPARE(Picture::fromFile(QStringLiteral("/dev/zero")).error, LoadError::NotAFile);
    // The device never ends, so the format has to be judged before the stream is read to its end.
    QCOMPARE(Picture::fromStream(QStringLiteral("/dev/zero")).error, LoadError::UnknownFormat);
}

// Offsets count from the start of the file, where 14 bytes of file header come first: the header
// size is at 14, width at 18, height at 22, planes at 26, depth at 28 and compression at 30.
void TestDib::refusals_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<LoadError>("error");
    const QByteArray good = testsupport::encodeBmp(sample(16), desc(40, 8));
    const QByteArray good24 = testsupport::encodeBmp(sample(16), desc(40, 24));
    QTest::newRow("zero width") << patch32(good, 18, 0) << LoadError::Corrupt;
    QTest::newRow("negative width") << patch32(good, 18, quint32(-5)) << LoadError::Corrupt;
    QTest::newRow("zero height") << patch32(good, 22, 0) << LoadError::Corrupt;
    // This height has no positive counterpart in 32 bits, so it cannot simply be negated as other
    // top-down heights are.
    QTest::newRow("height INT_MIN") << patch32(good, 22, 0x80000000u) << LoadError::Corrupt;
    QTest::newRow("3 bits per pixel") << patch16(good, 28, 3) << LoadError::Corrupt;
    QTest::newRow("planes 2") << patch16(good, 26, 2) << LoadError::Corrupt;
    QTest::newRow("header size 66") << patch32(good, 14, 66) << LoadError::Corrupt;
    QTest::newRow("unknown compression") << patch32(good, 30, 0x99000000u) << LoadError::Corrupt;
    QTest::newRow("CMYK compression") << patch32(good, 30, 12) << LoadError::Unsupported;
    QTest::newRow("RLE8 at 24 bits") << patch32(good24, 30, 1) << LoadError::Corrupt;
    QTest::newRow("bit fields at 8 bits") << patch32(good, 30, 3) << LoadError::Corrupt;
    // The same compression value 3 means bit fields after a 40-byte header and Huffman after the
    // 64-byte one. The header version therefore decides between Corrupt in the row above and
    // Unsupported here.
    QTest::newRow("OS/2 Huffman") << patch32(testsupport::encodeBmp(sample(2), desc(64, 1)), 30, 3)
                                  << LoadError::Unsupported;
    // The image is three rows high, so -3 changes only the direction, which run-length data may
    // not have.
    QTest::newRow("RLE top-down") << patch32(testsupport::encodeBmp(sample(16),
                                                                    desc(40, 8, Compression::Rle8)),
                                             22, quint32(-3))
                                  << LoadError::Corrupt;
    QTest::newRow("3,000,000 x 2,000,000")
        << patch32(patch32(good24, 18, 3000000), 22, 2000000) << LoadError::TooLarge;
    // One row would take (2^30 + 1) x 4 = 2^32 + 4 bytes, which is 4 when kept in 32 bits; the
    // size must be refused before such a product is trusted.
    QTest::newRow("width 2^30 + 1 at 32 bits")
        << patch16(patch32(patch32(good24, 18, 0x40000001), 22, 1), 28, 32) << LoadError::TooLarge;
    QTest::newRow("header cut short") << good.left(30) << LoadError::Truncated;
    // The cut falls at byte 118, after both headers and 16 palette entries. Having no bits is an
    // error, whereas having some is not, as truncatedBitsDrawAsFarAsTheyGo() shows.
    QTest::newRow("no bits at all") << good.left(14 + 40 + 16 * 4) << LoadError::Truncated;
    QTest::newRow("not BM") << QByteArray("XM").append(good.mid(2)) << LoadError::UnknownFormat;
    QTest::newRow("empty") << QByteArray() << LoadError::Truncated;
}

void TestDib::refusals() {
    QFETCH(QByteArray, file);
    QFETCH(LoadError, error);
    const DibImage dib = decodeBitmapFile(file);
    QCOMPARE(dib.error, error);
    QVERIFY(dib.image.isNull());
}

void TestDib::truncatedBitsDrawAsFarAsTheyGo() {
    const QImage image = sample(16, 8, 6);
    const QByteArray file = testsupport::encodeBmp(image, desc(40, 24));
    const int rowBytes = 8 * 3;
    // The cut takes 53 bytes: two whole rows of 24 and five bytes of a third. That third row keeps
    // 19 of its bytes, yet it is expected to stay undrawn as a whole.
    const DibImage dib = decodeBitmapFile(file.left(file.size() - 2 * rowBytes - 5));
    QVERIFY(dib.ok());
    QCOMPARE(dib.image.format(), QImage::Format_ARGB32);
    // Bottom-up: the three bottom rows are complete, the rest never arrived.
    QImage expected = image;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) expected.setPixel(x, y, 0);
    comparePixels(dib.image, expected, 0);
    // A packed DIB whose table announces more than there is cannot be read at all.
    QByteArray packed = testsupport::encodeDib(image, desc(40, 8));
    // Without a file header the colours-used field is at 32. The table it announces would take
    // 0x10000000 x 4 bytes, and in a packed DIB its length is what locates the bits.
    QCOMPARE(decodePackedDib(patch32(packed, 32, 0x10000000)).error, LoadError::Truncated);
}

void TestDib::pixelLimitFollowsAllocationLimit() {
    const int saved = QImageReader::allocationLimit();
    // The limit is shared by the whole process. Both decodes run before it is restored and the
    // checks come after, so a failing check cannot leave 1 MB in force for later tests.
    QImageReader::setAllocationLimit(1);  // 1 MB: 262,144 pixels
    // 600 x 600 is 360,000 pixels and over the limit; 500 x 500 is 250,000 and under it. At one
    // bit per pixel the larger file holds only about 45 KB of bits, so it is the decoded size that
    // counts.
    const QByteArray big = testsupport::encodeBmp(sample(2, 600, 600), desc(40, 1));
    const QByteArray fits = testsupport::encodeBmp(sample(2, 500, 500), desc(40, 1));
    const DibImage refused = decodeBitmapFile(big);
    const DibImage accepted = decodeBitmapFile(fits);
    QImageReader::setAllocationLimit(saved);
    QCOMPARE(refused.error, LoadError::TooLarge);
    QVERIFY(accepted.ok());
    DibOptions options;
    options.pixelLimit = 100;
    // 11 x 10 is 110 pixels, just over the limit of 100 given through the options.
    QCOMPARE(decodePackedDib(testsupport::encodeDib(sample(2, 11, 10), desc(40, 1)), options).error,
             LoadError::TooLarge);
}

void TestDib::clipboardMasksAfterV5Header() {
    DibSpec s = desc(124, 32, Compression::Bitfields);
    s.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    const QImage image = sample(16);
    testsupport::DibParts parts = testsupport::encodeDibParts(image, s);
    QByteArray masks;
    // Each mask becomes four little-endian bytes, 12 in all, repeating what the header already
    // holds.
    for (int i = 0; i < 3; ++i) masks += patch32(QByteArray(4, '\0'), 0, s.masks[i]);
    // If the repeated masks were not skipped, they would be read as the first three pixels and the
    // picture would be shifted by three.
    const DibImage dib = decodePackedDib(parts.info + masks + parts.bits);
    QVERIFY(dib.ok());
    comparePixels(dib.image, image, 0);
}

void TestDib::embeddedPng() {
    const QImage image = withAlpha();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    DibSpec s = desc(40, 24);
    s.rawBits = png;
    QByteArray file = testsupport::encodeBmp(image, s);
    // The file is first built as a plain 24-bit one and then relabelled: depth 0, because the PNG
    // states its own, and compression 5 for PNG.
    file = patch32(patch16(file, 28, 0), 30, 5);
    const DibImage dib = decodeBitmapFile(file);
    QVERIFY2(dib.ok(), qPrintable(describe(dib.error)));
    comparePixels(dib.image, image, 1);
    // The header's size is what the viewer lays out and chooses by before the PNG is read;
    // one past the pixel limit is refused there, as it is for any bitmap.
    const QByteArray claimsMore = patch32(file, 22, quint32(-2147483634));
    QCOMPARE(probeBitmapFile(claimsMore).error, LoadError::TooLarge);
    QCOMPARE(Picture::fromBytes(claimsMore).error, LoadError::TooLarge);
}

void TestDib::iconImageKeepsAndMask() {
    // Nine columns carry each mask row past one byte. The two transparent pixels sit in opposite
    // corners, so a flipped mask would put its bits elsewhere.
    QImage image = sample(4, 9, 4);
    image.setPixel(0, 0, 0);
    image.setPixel(8, 3, 0x00FFFFFF);
    const QByteArray data = testsupport::encodeIconDib(image, desc(40, 8));
    DibOptions options;
    options.iconImage = true;
    const DibImage dib = decodePackedDib(data, options);
    QVERIFY(dib.ok());
    // An icon's header counts colour rows and mask rows together; the decoded image must report
    // only the four colour rows.
    QCOMPARE(dib.image.size(), QSize(9, 4));
    QCOMPARE(dib.andMask.format(), QImage::Format_Mono);
    // A mask bit of 1 marks a pixel where the background shows through, 0 one that is drawn.
    QCOMPARE(dib.andMask.pixelIndex(0, 0), 1);
    QCOMPARE(dib.andMask.pixelIndex(8, 3), 1);
    QCOMPARE(dib.andMask.pixelIndex(1, 0), 0);
    QCOMPARE(dib.image.pixel(8, 3), 0xFFFFFFFFu);  // the XOR colour, kept for inverting
}

// Painting on a QImage needs no window system here, so a core application is enough. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDib)
#include "tst_dib.moc"
