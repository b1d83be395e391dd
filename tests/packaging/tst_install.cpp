// SPDX-License-Identifier: MIT
// An installation into a fresh prefix holds exactly the programs, the desktop integration,
// the manuals, the licence and the samples, and what it installed works from there, also in
// the sandbox a file manager runs the thumbnailer in.
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/metafilewriter.h"

namespace {

// Installs the finished build once into a temporary prefix and then examines that tree: its list
// of files, the desktop and thumbnailer entries, the icons, the manuals and the programs
// themselves. Outside tools and the installed programs are started through run(), which takes away
// the display variables, and are judged by exit code and output. Expected values that several
// tests share stand at the top; the icon sides, for instance, give both the expected file names
// and the expected picture sizes. Tests that write pictures into the prefix remove them again, so
// the tree stays as installed.
const QList<int> kIconSides = {16, 22, 24, 32, 48, 64, 128, 256};
// Compared as one string with the entry's value, so the order and the closing semicolon matter.
const QString kMimeTypes =
    QStringLiteral("image/vnd.microsoft.icon;image/x-win-bitmap;image/bmp;image/wmf;image/emf;");
// gdk-pixbuf's thumbnailer draws icons, cursors and bitmaps; ours takes the metafiles alone.
const QString kThumbnailedTypes = QStringLiteral("image/wmf;image/emf;");
const QString kAppStreamId = QStringLiteral(PICTAVO_APPSTREAM_ID);

// Taken from the build's sample folder, so a new sample is expected in the installation without a
// change here. Sorting by name makes first() give the same file on repeated runs.
QStringList samplesMadeByTheBuild() {
    return QDir(QStringLiteral(PICTAVO_SAMPLES))
        .entryList({"*.ico", "*.cur", "*.bmp", "*.dib", "*.wmf", "*.emf"}, QDir::Files, QDir::Name);
}

// The keys of one group of a desktop-style entry file (QSettings reads ';' as a comment).
QMap<QString, QString> entryKeys(const QString &path, const QString &group) {
    QMap<QString, QString> keys;
    QFile file(path);
    // An unreadable file gives an empty map, and the callers' comparisons then fail on the missing
    // values.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    // A line starting with '[' opens or closes the wanted group, so equal keys in other groups are
    // passed over. Lines are split at the first '=': "Exec=pictavo %f" becomes the key "Exec" with
    // the value "pictavo %f". A line without '=' or with nothing before it is ignored.
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == u'[' + group + u']';
        else if (const qsizetype at = line.indexOf(u'='); inGroup && at > 0)
            keys.insert(line.left(at), line.mid(at + 1));
    }
    return keys;
}

// An exit code of -1 stands for a program that did not start, did not finish in time or crashed.
struct Result {
    int exitCode = -1;
    QString output;
    QString errors;  // when kept apart from the output
};

// Removing the display variables and the platform choice makes the programs prove that they work
// without a desktop session. The wait ends after five minutes. With merged channels the error text
// is part of output and errors stays empty; a caller that must tell them apart passes
// SeparateChannels.
Result run(const QString &program, const QStringList &arguments,
           QProcess::ProcessChannelMode channels = QProcess::MergedChannels) {
    QProcess process;
    process.setProcessChannelMode(channels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            channels == QProcess::MergedChannels
                ? QString()
                : QString::fromLocal8Bit(process.readAllStandardError())};
}

// Gives an empty string when the program is not on the PATH; the callers check for that and name
// the missing tool.
QString tool(const char *name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A metafile whose text needs the fonts: what makes the converter start fontconfig and Qt's
// platform plugin, the part a sandbox takes away.
QByteArray wmfWithText() {
    using namespace pictavo::testsupport;
    WmfWriter w;
    // The window is as large as the frame, 2880 by 1440, so the text at (100, 300) with a height
    // of 600 falls inside the picture.
    w.setPlaceable(QRect(0, 0, 2880, 1440), 1440);
    w.setWindowOrg(QPoint(0, 0));
    w.setWindowExt(QSize(2880, 1440));
    w.selectObject(w.createFont(-600, "Arial", 700));
    w.setBkMode(1);
    w.textOut(QPoint(100, 300), "Pictavo");
    return w.finish();
}

// The argument list bwrap gets from GNOME's thumbnailer (gnome-desktop): the system's /usr
// and font cache read-only, no /etc (so no /etc/fonts), no network, an empty /tmp that is a
// folder of the caller, the input file read-only in it. The installation stands in /opt for
// the packaged one in /usr.
QStringList gnomeSandbox(const QString &prefix, const QString &tmp, const QString &input,
                         const QString &inSandbox) {
    // The "-try" forms accept a missing source; a plain --ro-bind would make bwrap stop.
    QStringList args = {"--ro-bind",       "/usr", "/usr", "--ro-bind-try", "/etc/ld.so.cache",
                        "/etc/ld.so.cache"};
    // On systems with a merged /usr these folders are links, and they are made again as links into
    // the /usr bound above. Elsewhere they are real folders and are bound themselves. Absent ones,
    // often lib32, are left out because binding them would fail.
    for (const char *dir : {"bin", "lib", "lib64", "lib32", "sbin"}) {
        const QFileInfo info(u'/' + QLatin1String(dir));
        if (!info.exists()) continue;
        if (info.isSymLink())
            args << "--symlink"
                 << "/usr/" + QLatin1String(dir) << info.filePath();
        else
            args << "--ro-bind" << info.filePath() << info.filePath();
    }
    // bwrap carries out its arguments in order, so /tmp has to be bound before the input file is
    // placed inside it. PATH starts with the installation's bin folder, which lets the bare
    // program name in the thumbnailer entry resolve. The caller appends the command to run.
    args << "--ro-bind-try"
         << "/var/cache/fontconfig"
         << "/var/cache/fontconfig"
         << "--proc"
         << "/proc"
         << "--dev"
         << "/dev"
         << "--chdir"
         << "/"
         << "--setenv"
         << "GIO_USE_VFS"
         << "local"
         << "--unshare-all"
         << "--die-with-parent"
         << "--ro-bind" << prefix << "/opt/pictavo"
         << "--setenv"
         << "PATH"
         << "/opt/pictavo/bin:/usr/bin"
         << "--bind" << tmp << "/tmp"
         << "--ro-bind" << input << inSandbox;
    return args;
}

// How many pixels of two images of one size differ by more than a little in any channel.
int differingPixels(const QImage &a, const QImage &b) {
    // Bringing both to one format gives the channels the same meaning, whatever the files were
    // stored as.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    // Walks the size of the first image, so the caller must have checked that the second is as
    // large.
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // Adds the comparison's result, 0 or 1, for the channel that differs most: values 100
            // and 140 differ by 40 and do not count, 100 and 141 do.
            count += std::max({qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                               qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))}) > 40;
        }
    return count;
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    // Paths are given relative to the prefix, as in "bin/pictavo".
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

private slots:
    // cmake --install copies what has been built already, so the build must be complete
    // beforehand. If this fails, QtTest runs none of the test functions.
    void initTestCase() {
        const Result result = run(QStringLiteral(PICTAVO_CMAKE),
                                  {QStringLiteral("--install"), QStringLiteral(PICTAVO_BUILD_DIR),
                                   QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    }

    void holdsExactlyTheExpectedFiles() {
        QStringList expected = {
            "bin/pictavo",
            "bin/pictavo-convert",
            "share/applications/pictavo.desktop",
            "share/metainfo/" + kAppStreamId + ".metainfo.xml",
            "share/thumbnailers/pictavo.thumbnailer",
            "share/man/man1/pictavo.1.gz",
            "share/man/man1/pictavo-convert.1.gz",
            "share/doc/pictavo/copyright",
            "share/doc/pictavo/changelog.gz",
            "share/icons/hicolor/scalable/apps/pictavo.svg",
            "share/pictavo/fonts.conf",
        };
        // One arg() fills both places of %1, so 48 gives "48x48".
        for (int side : kIconSides)
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/pictavo.png").arg(side);
        const QStringList samples = samplesMadeByTheBuild();
        // Without a lower bound, an empty sample folder would make expected and installed samples
        // agree on nothing.
        QVERIFY(samples.size() >= 6);
        for (const QString &name : samples) expected << "share/pictavo/samples/" + name;

        QStringList found;
        // Hidden files are included, so a stray dot file also counts as unexpected.
        QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QDir(m_prefix.path()).relativeFilePath(it.next());
        // The folder walk has no fixed order, so both lists are sorted; comparing them whole then
        // reports missing and surplus files alike.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(QFileInfo(installed("bin/pictavo")).isExecutable());
        QVERIFY(QFileInfo(installed("bin/pictavo-convert")).isExecutable());
    }

    void desktopEntryIsValid() {
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing tool is a failure here, not a skip, so the check cannot drop out unnoticed.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: run scripts/setup");
        const QString entry = installed("share/applications/pictavo.desktop");
        const Result result = run(validator, {entry});
        // The validator can print warnings and still exit with 0, so its output has to be empty as
        // well.
        QVERIFY2(result.exitCode == 0 && result.output.trimmed().isEmpty(),
                 qPrintable(result.output));
        const auto desktop = entryKeys(entry, QStringLiteral("Desktop Entry"));
        QCOMPARE(desktop.value("Exec"), QStringLiteral("pictavo %f"));
        QCOMPARE(desktop.value("Icon"), QStringLiteral("pictavo"));
        QCOMPARE(desktop.value("Categories"), QStringLiteral("Graphics;Viewer;"));
        QCOMPARE(desktop.value("MimeType"), kMimeTypes);
    }

    void thumbnailerRunsTheConverter() {
        const auto entry = entryKeys(installed("share/thumbnailers/pictavo.thumbnailer"),
                                     QStringLiteral("Thumbnailer Entry"));
        QCOMPARE(entry.value("TryExec"), QStringLiteral("pictavo-convert"));
        // %s, %i and %o are the places for the size, the input and the output; the sandbox test
        // fills them in as a file manager would.
        QCOMPARE(entry.value("Exec"), QStringLiteral("pictavo-convert --size %s %i %o"));
        QCOMPARE(entry.value("MimeType"), kThumbnailedTypes);
    }

    void thumbnailsInGnomesSandbox_data() {
        // A row names an installed file or carries bytes the test function writes, where a
        // failed write can be reported.
        QTest::addColumn<QString>("installedInput");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("extension");
        QTest::newRow("WMF with text") << QString() << wmfWithText() << "wmf";
        // The prefix is already filled at this point, because initTestCase() runs before the data
        // functions.
        QTest::newRow("EMF sample with text")
            << installed(QStringLiteral("share/pictavo/samples/text.emf")) << QByteArray() << "emf";
    }
    void thumbnailsInGnomesSandbox() {
        QFETCH(QString, installedInput);
        QFETCH(QByteArray, written);
        QFETCH(QString, extension);
        QTemporaryDir source;
        QString input = installedInput;
        if (input.isEmpty()) {
            input = source.filePath("input." + extension);
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(written) == written.size());
        }
        const QString bwrap = tool("bwrap");
        QVERIFY2(!bwrap.isEmpty(), "bwrap is missing: run scripts/setup");
        QTemporaryDir tmp;  // GNOME's per-thumbnail folder, the sandbox's /tmp
        const QString inSandbox = "/tmp/gnome-desktop-file-to-thumbnail." + extension;
        const QString outSandbox = QStringLiteral("/tmp/gnome-desktop-thumbnailer.png");
        // The command comes from the installed entry, so the test runs what a desktop would run.
        // It is split into arguments before the places are filled, which keeps a path in one piece
        // whatever it contains: the list becomes pictavo-convert, --size, 256, the input path and
        // the output path.
        QStringList exec =
            QProcess::splitCommand(entryKeys(installed("share/thumbnailers/pictavo.thumbnailer"),
                                             QStringLiteral("Thumbnailer Entry"))
                                       .value("Exec"));
        exec.replaceInStrings("%s", "256").replaceInStrings("%i", inSandbox);
        exec.replaceInStrings("%o", outSandbox);
        // The channels are kept apart so that a failure can show the error text by itself.
        const Result result =
            run(bwrap, gnomeSandbox(m_prefix.path(), tmp.path(), input, inSandbox) + exec,
                QProcess::SeparateChannels);
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        // A file manager logs every line the thumbnailer writes.
        QVERIFY2(result.errors.isEmpty() && result.output.isEmpty(), qPrintable(result.errors));
        // Nothing but the thumbnail and the mount point of the input is left in /tmp.
        QCOMPARE(QDir(tmp.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({QFileInfo(inSandbox).fileName(), QFileInfo(outSandbox).fileName()}));
        // The sandbox's /tmp is this folder, so the thumbnail is read under its file name from
        // outside.
        const QImage thumbnail(tmp.filePath(QFileInfo(outSandbox).fileName()));
        // The size is a limit for the longer side; for the WMF, with its frame of 2880 by 1440,
        // that is the width.
        QCOMPARE(std::max(thumbnail.width(), thumbnail.height()), 256);
        // The fonts are the system's, as outside the sandbox: the same thumbnail.
        const QString outside = tmp.filePath(QStringLiteral("outside.png"));
        // Written after the folder's contents were compared, or outside.png would have shown up
        // there as a leftover.
        QCOMPARE(run(installed("bin/pictavo-convert"), {"--size", "256", input, outside}).exitCode,
                 0);
        // Images are compared pixel by pixel, so a substituted font would show as a difference.
        QCOMPARE(thumbnail, QImage(outside));
    }

    void metainfoIsValid() {
        const QString validator = tool("appstreamcli");
        QVERIFY2(!validator.isEmpty(), "appstreamcli is missing: run scripts/setup");
        const Result result =
            run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                            installed("share/metainfo/" + kAppStreamId + ".metainfo.xml")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // Lines marked "I: " are informational hints that leave the exit code at 0; they are
        // refused too.
        QVERIFY2(!result.output.contains(QStringLiteral("I: ")), qPrintable(result.output));
    }

    void scalableIconIsTheIcon() {
        const QString renderer = tool("rsvg-convert");
        QVERIFY2(!renderer.isEmpty(), "rsvg-convert is missing: run scripts/setup");
        const QString png = m_prefix.filePath(QStringLiteral("scalable.png"));
        const Result result =
            run(renderer, {"-w", "256", "-h", "256", "-o", png,
                           installed("share/icons/hicolor/scalable/apps/pictavo.svg")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        const QImage drawn(installed("share/icons/hicolor/256x256/apps/pictavo.png"));
        const QImage scalable(png);
        // Removed before the comparisons, since a failing one returns at once and would leave the
        // file in the prefix.
        QFile::remove(png);
        // differingPixels() relies on equal sizes. The limit below is one pixel in a hundred:
        // 65536 / 100 gives 655 in whole numbers, so up to 654 may differ.
        QCOMPARE(scalable.size(), drawn.size());
        // Edges are smoothed a little differently; the drawing is the same.
        QVERIFY2(differingPixels(scalable, drawn) < 256 * 256 / 100,
                 qPrintable(QString::number(differingPixels(scalable, drawn))));
    }

    void programsCarryNoRunpath() {
        const QString readelf = tool("readelf");
        QVERIFY2(!readelf.isEmpty(), "readelf is missing: run scripts/setup");
        for (const char *program : {"bin/pictavo", "bin/pictavo-convert"}) {
            const Result result =
                run(readelf, {QStringLiteral("-d"), installed(QString::fromLatin1(program))});
            QCOMPARE(result.exitCode, 0);
            // Both tags are looked for by name, because "RUNPATH" does not contain "RPATH". Either
            // one would make the loader search a path written into the program.
            QVERIFY2(!result.output.contains(QStringLiteral("RUNPATH")) &&
                         !result.output.contains(QStringLiteral("RPATH")),
                     qPrintable(result.output));
        }
    }

    void iconsHaveTheirSizes() {
        for (int side : kIconSides) {
            const QImage icon(
                installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/pictavo.png").arg(side)));
            // A file that cannot be read gives a null image of size 0 by 0, so it fails here as
            // well.
            QCOMPARE(icon.size(), QSize(side, side));
            QVERIFY(icon.hasAlphaChannel());
        }
    }

    void installedProgramsRun() {
        Result result = run(installed("bin/pictavo"), {QStringLiteral("--version")});
        QCOMPARE(result.exitCode, 0);
        // Output and errors are merged here, so a stray warning would also break this exact match.
        QCOMPARE(result.output, QStringLiteral("Pictavo " PICTAVO_VERSION "\n"));
        const QString sample =
            installed("share/pictavo/samples/" + samplesMadeByTheBuild().first());
        const QString png = m_prefix.filePath(QStringLiteral("thumbnail.png"));
        result = run(installed("bin/pictavo-convert"), {"--size", "128", sample, png});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(std::max(QImage(png).width(), QImage(png).height()), 128);
        // Keeps the prefix to what was installed.
        QFile::remove(png);
    }

    void manualsAreReadable() {
        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        // Reading manuals is not needed to build the project, so a missing man skips the test.
        if (man.isEmpty()) QSKIP("man is not installed");
        for (const char *page :
             {"share/man/man1/pictavo.1.gz", "share/man/man1/pictavo-convert.1.gz"}) {
            // -l formats the given file instead of searching the system's manuals, which could
            // hold another installation's page.
            const Result result = run(man, {QStringLiteral("-l"), QStringLiteral("-Tutf8"),
                                            installed(QString::fromLatin1(page))});
            // Bold and underline come as overstrikes: a character, a backspace, a character.
            const QString text = QString(result.output).remove(QRegularExpression(".\x08"));
            QVERIFY2(result.exitCode == 0 && text.contains(QStringLiteral("SYNOPSIS")) &&
                         !text.contains(QStringLiteral("warning")),
                     qPrintable(result.output));
            // Every file of the installation a manual names is there.
            static const QRegularExpression path(QStringLiteral("/usr/share/\\S+"));
            for (const auto &match : path.globalMatch(text)) {
                // The pattern runs up to the next blank and so takes in punctuation that ends a
                // sentence: "/usr/share/pictavo/fonts.conf." loses its dot here. mid(5) then drops
                // "/usr/", and "share/pictavo/fonts.conf" is looked up in the prefix.
                const QString named = match.captured().remove(QRegularExpression("[.,;]$"));
                QVERIFY2(QFileInfo::exists(installed(named.mid(5))), qPrintable(named));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
