// SPDX-License-Identifier: MIT
// pictavo-convert run as a process, the way a file manager runs it: every picture we read
// becomes a PNG of the right size; everything refused exits non-zero and writes nothing.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <optional>
#include <system_error>

#include "picture/picture.h"
#include "picture/rasterpicture.h"
#include "support/corpus.h"
#include "support/encoders.h"
#include "support/faultyfiles.h"
#include "support/guitest.h"
#include "support/hostilepictures.h"
#include "support/metafilewriter.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// QDir matches these without regard to case unless told otherwise, so PHOTO.BMP is found as well.
// A file with another suffix is passed over, whatever it holds.
const QStringList kPictures = {QStringLiteral("*.ico"), QStringLiteral("*.cur"),
                               QStringLiteral("*.bmp"), QStringLiteral("*.dib"),
                               QStringLiteral("*.wmf"), QStringLiteral("*.emf")};

// The initial values describe a failure, so a run that never got as far as an exit status cannot
// pass for a success or for an orderly refusal.
struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString errors;
    QByteArray output;  // what it wrote to standard output
};

// inChild runs in the converter's process before it starts (limits for it alone).
Run convert(const QStringList &arguments, const std::function<void()> &inChild = {}) {
    QProcess process;
    // The modifier runs in the child between fork and exec, so it may use only async-signal-safe
    // calls such as setrlimit() and signal().
    if (inChild) process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(PICTAVO_CONVERT), arguments);
    Run run;
    // False also when the program could not be started, in which case it returns at once.
    // Otherwise the process is killed and waited for, so that no running child is left when
    // QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("did not finish");
        return run;
    }
    // The exit code means something only after a normal exit, so callers look at crashed as well
    // where the difference matters.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = process.readAllStandardOutput();
    return run;
}

// The size the library says the tool must write, for the natural size or a longer side.
QSize expectedSize(const Picture &picture, int side) {
    // A raster picture can hold several images of different shapes. With a side given, the
    // proportions therefore come from the image the library picks for that side, not from the
    // natural one.
    QSize natural = picture.naturalSize();
    if (const auto *raster = dynamic_cast<const RasterPicture *>(picture.source()); raster && side)
        natural = raster->imageFor(QSize(side, side)).image.size();
    // A side of 0 stands for no --size option, here and in the tests' data.
    if (!side) return natural;
    // The longer side becomes exactly the side asked for and the other is rounded in proportion:
    // 1024 by 768 at 256 gives 256 by 192. A thin picture keeps at least one pixel: 300 by 1 at 32
    // would round to a height of 0 and gives 1.
    const int longer = std::max(natural.width(), natural.height());
    return {std::max(1, qRound(natural.width() * double(side) / longer)),
            std::max(1, qRound(natural.height() * double(side) / longer))};
}

// A folder that does not exist gives an empty list, so a corpus root may lack some of the kinds.
// Sorting by name keeps the order of the runs the same each time.
QStringList filesIn(const QString &folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(kPictures, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Gives the wording for an errno value at run time, so the tests need not spell out a text that
// differs between C libraries.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

// Decodes the bytes instead of looking at the signature alone; naming the format stops another
// image format from being accepted.
bool isPng(const QByteArray &bytes) {
    return !QImage::fromData(bytes, "PNG").isNull();
}

}  // namespace

// The tests run the tool through convert() and judge it by exit code, standard error and what is
// on disk. They share one temporary folder for the whole run, so a test either uses file names of
// its own or removes what an earlier row left.
class TestConvert : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    // The PNG the tool writes for the content at --size side; a null image, and the test
    // failed, when it writes none.
    QImage convertedAt(const QByteArray &content, const QString &side) {
        // The input has no suffix, so the format has to be recognised from the content.
        const QString input = m_out.filePath(QStringLiteral("converted"));
        const QString output = m_out.filePath(QStringLiteral("converted.png"));
        // A PNG left by an earlier row would otherwise be read as this run's result.
        QFile::remove(output);
        // QVERIFY leaves the enclosing function with a plain return, which a function returning
        // QImage cannot contain, so a lambda takes it. A failure is recorded but the code below
        // still runs.
        [&] { QVERIFY(writeFile(input, content)); }();
        const Run run = convert({QStringLiteral("--size"), side, input, output});
        [&] { QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.errors)); }();
        return QImage(output, "PNG");
    }

    // Converts a file the library reads, or checks a refusal, as the library decides.
    void checkAgainstLibrary(const QString &path, int side) {
        const QString output = m_out.filePath(QStringLiteral("out.png"));
        // Both the check that a refusal writes nothing and the corpus test's count of conversions
        // depend on no older file being here.
        QFile::remove(output);
        QStringList arguments;
        if (side) arguments << QStringLiteral("--size") << QString::number(side);
        const Run run = convert(arguments << path << output);
        QVERIFY2(!run.crashed, qPrintable(path + u' ' + run.errors));
        // The library reads the same file in the test's own process, and its verdict decides which
        // outcome the tool must show. QVERIFY leaves this helper alone and not the test, so a
        // caller that loops has to ask QTest::currentTestFailed().
        const Picture::Loaded loaded = Picture::fromFile(path);
        if (!loaded.ok()) {
            QVERIFY2(run.exitCode == 1, qPrintable(path));
            QVERIFY2(run.errors.contains(describe(loaded.error)), qPrintable(run.errors));
            QVERIFY2(!QFile::exists(output), qPrintable(path));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(path + u' ' + run.errors));
        const QImage image(output, "PNG");
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), expectedSize(loaded.picture, side));
    }

private slots:
    // With a wrong sample folder filesIn() would return nothing and the sample test would have no
    // rows to run. The number counts files, not one of each kind.
    void initTestCase() { QVERIFY(filesIn(QStringLiteral(PICTAVO_SAMPLES)).size() >= 6); }

    void everySampleConverts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("side");
        for (const QString &path : filesIn(QStringLiteral(PICTAVO_SAMPLES)))
            for (int side : {0, 20, 256})
                QTest::addRow("%s at %d", qPrintable(QFileInfo(path).fileName()), side)
                    << path << side;
    }
    void everySampleConverts() {
        QFETCH(QString, path);
        QFETCH(int, side);
        // checkAgainstLibrary() is also content when library and tool refuse a file alike. A
        // sample has to be readable, so that is settled first.
        const Picture::Loaded loaded = Picture::fromFile(path);
        QVERIFY(loaded.ok());
        checkAgainstLibrary(path, side);
    }

    void corpusConvertsOrIsRefused() {
        PICTAVO_REQUIRE_CORPUS();
        int converted = 0;
        QSet<QString> seen;  // the extra set repeats the project's copy
        for (const QString &root : testsupport::corpusRoots())
            for (const char *folder : {"bmp", "dib", "ico", "cur", "wmf", "emf", "bad"}) {
                for (const QString &path : filesIn(root + u'/' + QLatin1String(folder))) {
                    // The path below the root is the key: ico/a.ico found under two roots is
                    // converted once, from the root that comes first.
                    const QString name = QDir(root).relativeFilePath(path);
                    if (seen.contains(name)) continue;
                    seen.insert(name);
                    checkAgainstLibrary(path, 128);
                    if (QTest::currentTestFailed()) return;
                    // Adds 1 when the output exists. checkAgainstLibrary() removed the old one
                    // first, so the file can only come from this conversion.
                    converted += QFile::exists(m_out.filePath(QStringLiteral("out.png")));
                }
            }
        // If the library refused everything, the tool would agree with it file by file and the
        // loop would pass. This demands at least 101 real conversions.
        QVERIFY(converted > 100);
    }

    void iconGivesTheImageNearestTheSize() {
        // Three images of distinct colours: the result's colour tells which one was taken.
        const auto solid = [](int side, QColor colour) {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(colour);
            return image;
        };
        const QString icon = m_out.filePath(QStringLiteral("three.ico"));
        // The order matters, since --page counts from 0 in the order of the file: page 0 is the
        // red image and page 2 the blue one.
        QVERIFY(writeFile(icon, encodeIcon({{solid(16, Qt::red), 32},
                                            {solid(32, Qt::green), 32},
                                            {solid(48, Qt::blue), 32}})));
        const QString output = m_out.filePath(QStringLiteral("three.png"));
        // At 44 the 48-pixel image is 4 away and the 32-pixel one 12, so blue is due. 256 is
        // beyond them all and enlarges the largest. With --page 2 the size no longer chooses: 24
        // lies nearer to 16 and 32, yet blue must come.
        const struct {
            QStringList options;
            QSize size;
            QColor colour;
        } cases[] = {
            {{}, {32, 32}, Qt::green},  // the natural image, as the viewer picks it
            {{"--size", "16"}, {16, 16}, Qt::red},
            {{"--size", "44"}, {44, 44}, Qt::blue},
            {{"--size", "256"}, {256, 256}, Qt::blue},
            {{"--page", "0"}, {16, 16}, Qt::red},
            {{"--page", "2", "--size", "24"}, {24, 24}, Qt::blue},
        };
        for (const auto &c : cases) {
            // The options are copied because << appends to the list it is given, and the cases are
            // const.
            const Run run = convert(QStringList(c.options) << icon << output);
            QCOMPARE(run.exitCode, 0);
            const QImage image(output);
            QCOMPARE(image.size(), c.size);
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), c.colour);
        }
    }

    // Qt's fonts and image-format plugins start only for the files that need them: text in
    // a metafile, a JPEG inside a bitmap. Without them the first would crash, the second be
    // refused.
    void textAndEmbeddedJpegConvert_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QRgb>("shown");

        WmfWriter text;
        text.setMapMode(8);
        text.setWindowExt(QSize(200, 100));
        // If the window's 200 units span the width, letters 60 units high come to about 19 pixels
        // in a PNG 64 wide, enough for some pixels of nearly the full text colour.
        text.selectObject(text.createFont(-60, "Liberation Sans", 700));
        text.setTextColor(Qt::blue);
        text.setBkMode(1);
        text.textOut(QPoint(10, 10), "HHHH");
        QTest::newRow("metafile text") << text.finish() << QColor(Qt::blue).rgb();

        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // Without a JPEG writer the row is empty, and the test function says so.
        const bool written = buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "JPEG");
        DibSpec layout;
        layout.compression = DibSpec::Compression(4);  // the bits are a JPEG file
        layout.rawBits = jpeg;
        QTest::newRow("JPEG bitmap")
            << (written ? encodeBmp(red, layout) : QByteArray()) << QColor(Qt::red).rgb();
    }
    void textAndEmbeddedJpegConvert() {
        QFETCH(QByteArray, content);
        QFETCH(QRgb, shown);
        // An empty fixture fails here with its cause, before the tool is run on it and reports
        // something misleading.
        QVERIFY2(!content.isEmpty(), "Qt could not write the JPEG this fixture holds");
        const QImage image = convertedAt(content, QStringLiteral("64"));
        QVERIFY(!image.isNull());
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The tolerance allows for JPEG loss and the smoothed edges of letters. It cannot
                // match an empty picture: white differs from blue by 255 in red and green, and
                // black by 255 in blue.
                found = std::abs(c.red() - qRed(shown)) < 40 &&
                        std::abs(c.green() - qGreen(shown)) < 40 &&
                        std::abs(c.blue() - qBlue(shown)) < 40;
            }
        QVERIFY2(found, "the picture's colour is missing from the PNG");
    }

    // The exit codes are kept apart: 1 when the file or the conversion is refused, 2 when the
    // command line is wrong. The reason has to occur somewhere in the standard error text.
    void refusedFilesWriteNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        const QByteArray icon = solidIcon(Qt::red);
        QTest::newRow("not a picture") << QByteArray("hello, world\n") << QStringList() << 1
                                       << describe(LoadError::UnknownFormat);
        QTest::newRow("empty") << QByteArray() << QStringList() << 1
                               << describe(LoadError::UnknownFormat);
        // Half the file still has its beginning, so the format is recognised and the error must be
        // Truncated, not UnknownFormat.
        QTest::newRow("truncated icon")
            << icon.left(icon.size() / 2) << QStringList() << 1 << describe(LoadError::Truncated);
        // Pages count from 0, so for an icon with one image page 1 is the first that does not
        // exist.
        QTest::newRow("no such image")
            << icon << QStringList{"--page", "1"} << 1 << "there is no image 1";
#ifndef PICTAVO_SANITIZED  // the sanitizer build leaves memory to the sanitizer
        // A square picture with a side of 16384 takes 1 GiB at four bytes a pixel, so the limit is
        // passed although the icon itself is tiny.
        QTest::newRow("more than the memory limit")
            << icon << QStringList{"--size", "16384", "--max-memory", "16"} << 1
            << "not enough memory";
#endif
        QTest::newRow("size zero") << icon << QStringList{"--size", "0"} << 2 << "--size";
        QTest::newRow("size not a number") << icon << QStringList{"--size", "big"} << 2 << "--size";
        QTest::newRow("unknown option") << icon << QStringList{"--colour"} << 2 << "colour";
    }
    void refusedFilesWriteNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        const QString input = m_out.filePath(QStringLiteral("input"));
        QVERIFY(writeFile(input, content));
        // What was there before stays whole.
        const QString output = m_out.filePath(QStringLiteral("kept.png"));
        QVERIFY(writeFile(output, "earlier"));
        const Run run = convert(options << input << output);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
        QFile kept(output);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier"));
        // A temporary named after the output, such as kept.png.abc, would raise this count to 2.
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files).filter(QStringLiteral("kept")).size(),
                 1);
    }

    // Qt shrinks a bitmap this large on a pool of threads; each must start under the cap, or
    // the conversion waits for ever (here: until its time limit).
    void aPhotoShrinksUnderATightMemoryLimit() {
        // A single colour survives averaging unchanged, so the pixel in the middle can be compared
        // exactly however the picture is shrunk.
        QImage photo(1024, 768, QImage::Format_RGB32);
        photo.fill(QColor(40, 90, 200));
        const QString input = m_out.filePath(QStringLiteral("photo.bmp"));
        QVERIFY(writeFile(input, encodeBmp(photo, 24)));
        const QString output = m_out.filePath(QStringLiteral("photo.png"));
        const Run run = convert({QStringLiteral("--max-memory"), QStringLiteral("48"),
                                 QStringLiteral("--size"), QStringLiteral("256"), input, output});
        // Demands silence as well as success: Qt reports a thread it cannot start as a warning on
        // standard error, which the exit code alone would not show.
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        const QImage converted(output);
        QCOMPARE(converted.size(), QSize(256, 192));
        QCOMPARE(converted.pixelColor(128, 96), QColor(40, 90, 200));
    }

    void missingInputAndUnwritableOutputFail() {
        const QString icon = m_out.filePath(QStringLiteral("red.ico"));
        QVERIFY(writeFile(icon, solidIcon(Qt::red)));
        Run run = convert({m_out.filePath(QStringLiteral("gone.ico")), m_out.filePath("a.png")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFile::exists(m_out.filePath("a.png")));
        // The tool is expected to fail when the output's folder does not exist.
        run = convert({icon, m_out.filePath(QStringLiteral("no/such/folder/a.png"))});
        QCOMPARE(run.exitCode, 1);
    }

    // Files that ask for far more than they hold (a font of tens of thousands of pixels, PNGs
    // of millions inside a metafile, a pen's outline hundreds of thousands of pixels long)
    // convert within the default limits and time and do not crash.
    void hostilePicturesConvert_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("size");
        for (const auto &[name, bytes] : hostilePictures())
            for (const char *size : {"32", "256", "2048"})
                QTest::newRow(qPrintable(name + QStringLiteral(" at ") + QLatin1String(size)))
                    << bytes << QString::fromLatin1(size);
    }
    void hostilePicturesConvert() {
        QFETCH(QByteArray, content);
        QFETCH(QString, size);
        // --size sets the longer side, so this holds for pictures at least as wide as they are
        // high; a new hostile picture has to keep to that. A failed conversion gives a null image,
        // whose width is 0.
        QCOMPARE(convertedAt(content, size).width(), size.toInt());
    }

    // A device that never ends is known for no picture from its first bytes.
    void endlessDeviceIsRefusedAtOnce() {
        const QString output = m_out.filePath(QStringLiteral("zero.png"));
        const Run run = convert({QStringLiteral("/dev/zero"), output});
        QVERIFY(!run.crashed);
        // Code 1 tells a refusal from a run cut short, which would end with 3 at the tool's time
        // limit or with -1 at the one in convert().
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(describe(LoadError::UnknownFormat)), qPrintable(run.errors));
    }

    // A full disk, or a file-size limit, anywhere on the way: the old output stays whole, no
    // temporary is left, and the system says why.
    void fullDiskKeepsTheOldOutput_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("full file system") << "full";
        QTest::newRow("file size limit") << "limit";
    }
    void fullDiskKeepsTheOldOutput() {
        QFETCH(QString, where);
        const QString icon = m_out.filePath(QStringLiteral("red.ico"));
        QVERIFY(writeFile(icon, solidIcon(Qt::red)));
        const QByteArray old = QByteArray("an earlier thumbnail");
        // Filled only for the row that needs it, as mounting a file system takes rights many
        // machines do not grant; the test is then skipped.
        std::optional<FullFolder> full;
        QTemporaryDir dir;
        QString output = dir.filePath(QStringLiteral("thumb.png"));
        QStringList names;
        Run run;
        if (where == QLatin1String("full")) {
            full.emplace(old, QStringLiteral("thumb.png"));
            if (!full->mounted()) QSKIP("this machine does not let the test mount a file system");
            output = full->oldFile();
            run = convert({icon, output});
            // The whole of standard error is compared: program name, output path and the system's
            // reason, with nothing before or after.
            QCOMPARE(run.errors.trimmed(),
                     "pictavo-convert: " + output + QStringLiteral(": ") + systemText(ENOSPC));
            names = full->names();
        } else {
            QVERIFY(writeFile(output, old));
            run = convert({icon, output}, [] {
                // The soft and hard limits are 4 bytes, less than the signature that opens a PNG.
                // SIGXFSZ would by default end the process; ignored, which lasts across exec, it
                // lets the write fail with EFBIG. The limit does not touch pipes, so the error
                // message still gets out.
                const rlimit fileSize{4, 4};
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
                ::signal(SIGXFSZ, SIG_IGN);
            });
            QCOMPARE(run.errors.trimmed(),
                     "pictavo-convert: " + output + QStringLiteral(": ") + systemText(EFBIG));
            // Hidden files are listed too, so a temporary whose name starts with a dot would be
            // noticed.
            names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        }
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(fileBytes(output), old);
        QCOMPARE(names, QStringList{QStringLiteral("thumb.png")});
    }

    void pipesAndDevicesAreWrittenThroughNotReplaced() {
        const QString icon = m_out.filePath(QStringLiteral("red.ico"));
        QVERIFY(writeFile(icon, solidIcon(Qt::red)));

        // QProcess gives the child a pipe as standard output, so both spellings must deliver the
        // PNG in run.output.
        for (const QString &output : {QStringLiteral("-"), QStringLiteral("/dev/stdout")}) {
            const Run run = convert({icon, output});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(isPng(run.output), qPrintable(output));
        }

        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
        Run run;
        // Opening a pipe for writing blocks until someone opens it for reading, so the reading has
        // to go on while the converter runs.
        QVERIFY(isPng(readPipeWhile(fifo, [&] { run = convert({icon, fifo}); })));
        QCOMPARE(run.exitCode, 0);
        // Writing a temporary and renaming it over the pipe would leave a regular file here.
        QVERIFY(!QFileInfo(fifo).isFile());

        const QString device = dir.filePath(QStringLiteral("null"));
        // Creating a device node needs privileges, so this part runs only where mknod() succeeds.
        // The type is read again afterwards, since an exit code of 0 would not reveal a node that
        // was replaced.
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
            QCOMPARE(convert({icon, device}).exitCode, 0);
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(device).constData(), &status), 0);
            QVERIFY(S_ISCHR(status.st_mode));
        }
        // Expects the pipe, plus the device if it could be made, and no temporary. QDir::System is
        // needed for pipes and devices to be listed at all.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .size(),
            QFileInfo::exists(device) ? 2 : 1);

        // /dev/full can be opened but fails writes with ENOSPC, so the error arises while writing
        // and not on opening.
        const Run full = convert({icon, QStringLiteral("/dev/full")});
        QCOMPARE(full.exitCode, 1);
        QVERIFY2(full.errors.contains(systemText(ENOSPC)), qPrintable(full.errors));
    }

    void fileSystemErrorsInTheSystemsWords_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "gone.ico" << systemText(ENOENT);
        // The dot names the temporary folder itself. On Linux a folder can be opened for reading,
        // and it is the read that fails with EISDIR.
        QTest::newRow("a folder") << "." << systemText(EISDIR);
    }
    void fileSystemErrorsInTheSystemsWords() {
        QFETCH(QString, input);
        QFETCH(QString, reason);
        const QString path = m_out.filePath(input);
        const QString output = m_out.filePath(QStringLiteral("never.png"));
        const Run run = convert({path, output});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errors.trimmed(),
                 QStringLiteral("pictavo-convert: ") + path + QStringLiteral(": ") + reason);
        QVERIFY(!QFile::exists(output));
    }

    void readThatNeverEndsIsCutShort() {
        // A pipe nobody writes to blocks the reader for ever, like a stalled network mount.
        const QString fifo = m_out.filePath(QStringLiteral("stalled.ico"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString output = m_out.filePath(QStringLiteral("stalled.png"));
        // The tool's own limit of one second has to end this run. Its exit code 3 differs from a
        // refusal and from a wrong command line, and the 60 seconds in convert() are never
        // reached.
        const Run run =
            convert({QStringLiteral("--max-seconds"), QStringLiteral("1"), fifo, output});
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.errors.contains(QStringLiteral("time limit")), qPrintable(run.errors));
        QVERIFY(!QFile::exists(output));
        QFile::remove(fifo);
    }
};

// A QCoreApplication is enough here, as the test handles images with QImage and opens no window.
QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
