// SPDX-License-Identifier: MIT
// The file writer under every failure a disk can give: the old file stays byte for byte, no
// temporary is left, and the caller gets the system's own words.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <system_error>

#include "files/filewriter.h"
#include "support/encoders.h"
#include "support/faultyfiles.h"

using namespace pictavo;
using namespace pictavo::testsupport;

// Calls FileWriter::write() on ordinary files, links, devices and pipes, and judges it by three
// things: the returned text, which is empty on success, the bytes at the path afterwards, and the
// names left in the folder. Failures come first from FaultyFileSystem, which makes one chosen step
// fail with a chosen error, and then from a file system that is really full. The metatype
// declaration lets a FileStep travel as a column of the test data.
Q_DECLARE_METATYPE(FileStep)

namespace {

// The expected wording is taken from the system at run time, so the comparisons do not depend on
// the language or the C library's phrasing.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

// Hidden catches temporaries whose names start with a dot, and System is needed for pipes and
// device nodes, which QDir otherwise leaves out.
QStringList namesIn(const QTemporaryDir &dir) {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class TestFileWriter : public QObject {
    Q_OBJECT

    const QByteArray m_old = QByteArray("the old file, which must survive");
    const QByteArray m_new = QByteArray(40000, 'n');  // larger than any buffer on the way

private slots:
    void replacesWholeKeepingPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(writeFile(path, m_old));
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

        QCOMPARE(FileWriter().write(path, m_new), QString());
        QCOMPARE(fileBytes(path), m_new);
        // On Unix, Qt reports the current user's rights next to the owner's, so ReadUser and
        // WriteUser are expected although just the owner and group flags were set.
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ReadGroup);
        QCOMPARE(namesIn(dir), QStringList{QStringLiteral("a.png")});
    }

    void aLinkStaysALink() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QFile::remove(target);
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(target, link));
        // Written through the link's name: the link must survive and the new bytes must arrive in
        // its target.
        QCOMPARE(FileWriter().write(link, m_new), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fileBytes(target), m_new);
    }

    void failureKeepsTheOldFile_data() {
        // Each row names the step that fails and the errno it fails with, from opening to the
        // final rename.
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("folder read-only") << FileStep::Open << EROFS;
        QTest::newRow("disk full while writing") << FileStep::Write << ENOSPC;
        QTest::newRow("quota on sync") << FileStep::Fsync << EDQUOT;
        QTest::newRow("device fails on sync") << FileStep::Fsync << EIO;
        QTest::newRow("network file system on close") << FileStep::Close << ENOSPC;
        QTest::newRow("rename refused") << FileStep::Rename << EACCES;
    }
    void failureKeepsTheOldFile() {
        QFETCH(FileStep, step);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pictavo.ini"));
        QVERIFY(writeFile(path, m_old));

        FaultyFileSystem disk;
        disk.failAt(step, error);
        QCOMPARE(FileWriter(disk).write(path, m_new), systemText(error));
        QCOMPARE(fileBytes(path), m_old);
        QCOMPARE(namesIn(dir), QStringList{QStringLiteral("Pictavo.ini")});
    }

    void aFullFileSystemKeepsTheOldFile() {
        FullFolder full(m_old);
        // Mounting usually needs rights a test run may lack, so this is a skip and not a failure.
        if (!full.mounted()) QSKIP("this machine does not let the test mount a file system");
        QCOMPARE(FileWriter().write(full.oldFile(), m_new), systemText(ENOSPC));
        // Small enough to sit in a buffer until the end, where QSaveFile lost the error.
        QCOMPARE(FileWriter().write(full.oldFile(), "x"), systemText(ENOSPC));
        QCOMPARE(fileBytes(full.oldFile()), m_old);
        QCOMPARE(full.names(), QStringList{QStringLiteral("old")});
    }

    void aDeviceIsWrittenThroughNotReplaced() {
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("null"));
        // Major 1, minor 3 is the null device on Linux. Creating a node normally needs privileges,
        // hence the skip.
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("this machine does not let the test make a device node");
        QCOMPARE(FileWriter().write(device, m_new), QString());
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(device).constData(), &status), 0);
        // Had the writer renamed a temporary over the node, a regular file would stand here.
        QVERIFY(S_ISCHR(status.st_mode));
        QCOMPARE(namesIn(dir), QStringList{QStringLiteral("null")});

        // A full device says so.
        QCOMPARE(FileWriter().write(QStringLiteral("/dev/full"), m_new), systemText(ENOSPC));
    }

    void aPipeIsWrittenThroughNotReplaced() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QString error;
        // Opening a pipe for writing blocks until a reader has it open, so the write runs inside
        // the helper while the pipe is being read. The error is carried out through the captured
        // variable.
        QCOMPARE(readPipeWhile(fifo, [&] { error = FileWriter().write(fifo, m_new); }), m_new);
        QCOMPARE(error, QString());
        QVERIFY(!QFileInfo(fifo).isFile());
        QCOMPARE(namesIn(dir), QStringList{QStringLiteral("pipe")});
    }
};

// No window is needed, so the tests run with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
