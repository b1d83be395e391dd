// SPDX-License-Identifier: MIT
// An installation into a fresh prefix holds exactly the programs, the desktop integration,
// the manuals, the licence and the samples, and what it installed works from there.
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QList<int> kIconSides = {16, 22, 24, 32, 48, 64, 128, 256};
const QString kMimeTypes =
    QStringLiteral("image/vnd.microsoft.icon;image/x-win-bitmap;image/bmp;image/wmf;image/emf;");

QStringList samplesMadeByTheBuild() {
    return QDir(QStringLiteral(PICTAVO_SAMPLES))
        .entryList({"*.ico", "*.cur", "*.bmp", "*.dib", "*.wmf", "*.emf"}, QDir::Files, QDir::Name);
}

// The keys of one group of a desktop-style entry file (QSettings reads ';' as a comment).
QMap<QString, QString> entryKeys(const QString &path, const QString &group) {
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == u'[' + group + u']';
        else if (const qsizetype at = line.indexOf(u'='); inGroup && at > 0)
            keys.insert(line.left(at), line.mid(at + 1));
    }
    return keys;
}

struct Result {
    int exitCode = -1;
    QString output;
};

Result run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

private slots:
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
            "share/thumbnailers/pictavo.thumbnailer",
            "share/man/man1/pictavo.1.gz",
            "share/man/man1/pictavo-convert.1.gz",
            "share/doc/pictavo/copyright",
        };
        for (int side : kIconSides)
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/pictavo.png").arg(side);
        const QStringList samples = samplesMadeByTheBuild();
        QVERIFY(samples.size() >= 6);
        for (const QString &name : samples) expected << "share/pictavo/samples/" + name;

        QStringList found;
        QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QDir(m_prefix.path()).relativeFilePath(it.next());
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(QFileInfo(installed("bin/pictavo")).isExecutable());
        QVERIFY(QFileInfo(installed("bin/pictavo-convert")).isExecutable());
    }

    void desktopEntryIsValid() {
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: run scripts/setup");
        const QString entry = installed("share/applications/pictavo.desktop");
        const Result result = run(validator, {entry});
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
        QCOMPARE(entry.value("Exec"), QStringLiteral("pictavo-convert --size %s %i %o"));
        QCOMPARE(entry.value("MimeType"), kMimeTypes);
    }

    void iconsHaveTheirSizes() {
        for (int side : kIconSides) {
            const QImage icon(
                installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/pictavo.png").arg(side)));
            QCOMPARE(icon.size(), QSize(side, side));
            QVERIFY(icon.hasAlphaChannel());
        }
    }

    void installedProgramsRun() {
        Result result = run(installed("bin/pictavo"), {QStringLiteral("--version")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, QStringLiteral("Pictavo " PICTAVO_VERSION "\n"));
        const QString sample =
            installed("share/pictavo/samples/" + samplesMadeByTheBuild().first());
        const QString png = m_prefix.filePath(QStringLiteral("thumbnail.png"));
        result = run(installed("bin/pictavo-convert"), {"--size", "128", sample, png});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(std::max(QImage(png).width(), QImage(png).height()), 128);
        QFile::remove(png);
    }

    void manualsAreReadable() {
        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        if (man.isEmpty()) QSKIP("man is not installed");
        for (const char *page :
             {"share/man/man1/pictavo.1.gz", "share/man/man1/pictavo-convert.1.gz"}) {
            const Result result = run(man, {QStringLiteral("-l"), QStringLiteral("-Tutf8"),
                                            installed(QString::fromLatin1(page))});
            // Bold and underline come as overstrikes: a character, a backspace, a character.
            const QString text = QString(result.output).remove(QRegularExpression(".\x08"));
            QVERIFY2(result.exitCode == 0 && text.contains(QStringLiteral("SYNOPSIS")) &&
                         !text.contains(QStringLiteral("warning")),
                     qPrintable(result.output));
        }
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
