// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <system_error>

#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "support/faultyfiles.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

const QString FlushLoopVariable = QStringLiteral("PICTAVO_TEST_FLUSH_LOOP");
constexpr int LoopKeys = 400;

// The child of the kill test: rewrites every key with the same new generation and flushes,
// for ever.
[[noreturn]] void flushForEver() {
    IniSettingsStore store;
    CReg reg(store);
    reg.setTitle(QStringLiteral("Pictavo"));
    for (qint64 generation = 0;; ++generation) {
        QStringList values;
        for (int k = 0; k < LoopKeys; ++k)
            values << QStringLiteral("/generation/%1/folder %2").arg(generation).arg(k);
        writeNumberedList(reg, QStringLiteral("Favourit"), QStringLiteral("Fav"), values);
        store.flush();
    }
}

}  // namespace

class TestCReg : public QObject {
    Q_OBJECT

private:
    QString iniPath() const { return IniSettingsStore::filePath(QStringLiteral("Pictavo")); }

private slots:
    void init() { QFile::remove(iniPath()); }

    void sectionNamesIgnoreCase() {
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("Startup"));
        QVERIFY(reg.SaveKey(QStringLiteral("Show Actual"), 1));
        reg.setSection(QStringLiteral("StartUp"));
        QCOMPARE(reg.GetKey(QStringLiteral("show actual")), QStringLiteral("1"));

        // One section and one key in the file, spelled as first written.
        QVERIFY(store.flush());
        QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(file.childGroups(), QStringList{QStringLiteral("Startup")});
        QCOMPARE(file.value(QStringLiteral("Startup/Show Actual")).toString(), QStringLiteral("1"));
    }

    void missingKeyReadsEmpty() {
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("No Such Section"));
        QCOMPARE(reg.GetKey(QStringLiteral("Top")), QString());
        QCOMPARE(reg.Key(), QStringLiteral("Top"));
    }

    void deletingWhatIsMissingRaisesNothing() {
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("Keep"));
        reg.SaveKey(QStringLiteral("A"), QStringLiteral("x"));
        reg.DelSection(QStringLiteral("Browser"));
        QCOMPARE(reg.Section(), QStringLiteral("Browser"));
        reg.DeleteKey(QStringLiteral("Nothing"));
        reg.setSection(QStringLiteral("Keep"));
        QCOMPARE(reg.GetKey(QStringLiteral("A")), QStringLiteral("x"));
    }

    void deleteSectionWhateverItsCase() {
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("Favourit"));
        reg.SaveKey(QStringLiteral("Fav0"), QStringLiteral("/home"));
        reg.DelSection(QStringLiteral("FAVOURIT"));
        reg.setSection(QStringLiteral("Favourit"));
        QCOMPARE(reg.GetKey(QStringLiteral("Fav0")), QString());
    }

    void saveKeyWithoutValueWritesTheLastValue() {
        MemorySettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("StartUp"));
        reg.SaveKey(QStringLiteral("Dir"), QStringLiteral("/media/c/ICONS"));
        reg.GetKey(QStringLiteral("Dir"));
        reg.SaveKey(QStringLiteral("Copy"));
        QCOMPARE(reg.GetKey(QStringLiteral("Copy")), QStringLiteral("/media/c/ICONS"));
        reg.setKey(QStringLiteral("Dir"));  // reads the key into the last value
        reg.SaveKey(QStringLiteral("Again"));
        QCOMPARE(reg.GetKey(QStringLiteral("Again")), QStringLiteral("/media/c/ICONS"));
    }

    void valuesBecomeText_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("negative integer") << StoreValue(-12).text() << "-12";
        QTest::newRow("whole double") << StoreValue(3840.0).text() << "3840";
        QTest::newRow("fraction") << StoreValue(0.5).text() << "0.5";
        QTest::newRow("large colour") << StoreValue(qint64(16777215)).text() << "16777215";
        QTest::newRow("path with backslash") << StoreValue("C:\\ICONS").text() << "C:\\ICONS";
    }
    void valuesBecomeText() {
        QFETCH(QString, written);
        QFETCH(QString, stored);
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("StartUp"));
        reg.SaveKey(QStringLiteral("Value"), written);
        QVERIFY(store.flush());
        IniSettingsStore fresh;  // read back through a new store: what the file holds
        CReg again(fresh);
        again.setTitle(QStringLiteral("Pictavo"));
        again.setSection(QStringLiteral("StartUp"));
        QCOMPARE(again.GetKey(QStringLiteral("Value")), stored);
    }

    void numberedListStopsAtFirstGap() {
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        QVERIFY(writeNumberedList(reg, QStringLiteral("Favourit"), QStringLiteral("Fav"),
                                  {QStringLiteral("/home/a"), QStringLiteral("<->")}));
        reg.setSection(QStringLiteral("Favourit"));
        reg.SaveKey(QStringLiteral("Fav3"), QStringLiteral("/after/the/gap"));
        QCOMPARE(readNumberedList(reg, QStringLiteral("Favourit"), QStringLiteral("Fav")),
                 (QStringList{QStringLiteral("/home/a"), QStringLiteral("<->")}));
        // Rewriting a shorter list leaves nothing of the longer one behind.
        writeNumberedList(reg, QStringLiteral("Favourit"), QStringLiteral("Fav"),
                          {QStringLiteral("/x")});
        reg.setSection(QStringLiteral("Favourit"));
        QCOMPARE(reg.GetKey(QStringLiteral("Fav1")), QString());
    }

    void unparseableFileIsMovedAsideNotOverwritten() {
        // A section header without its closing bracket is what QSettings cannot parse.
        const QByteArray garbage("[StartUp\nDir=/media/c/ICONS\nFile=A.ICO\n");
        {
            QDir().mkpath(QFileInfo(iniPath()).absolutePath());
            QFile file(iniPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        IniSettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("StartUp"));
        QCOMPARE(reg.GetKey(QStringLiteral("Dir")), QString());  // a first run
        QVERIFY(reg.SaveKey(QStringLiteral("Dir"), QStringLiteral("/new")));

        const QStringList aside = QDir(QFileInfo(iniPath()).absolutePath())
                                      .entryList({QStringLiteral("Pictavo.ini.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(iniPath()).absolutePath() + u'/' + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
    }

    void textsSurviveTheFile_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks in names") << "Favourit Folder"
                                         << "Show Actual"
                                         << "1";
        QTest::newRow("comma") << "Browser"
                               << "Dir0"
                               << "/home/a, b";
        QTest::newRow("semicolon and equals") << "Browser"
                                              << "Dir0"
                                              << "a;b=c";
        QTest::newRow("outer blanks") << "StartUp"
                                      << "File"
                                      << "  spaced .ico ";
        QTest::newRow("quotes and backslashes") << "StartUp"
                                                << "Editor"
                                                << "\"C:\\x\" \\";
        QTest::newRow("at sign first") << "StartUp"
                                       << "File"
                                       << "@Variant(x)";
        QTest::newRow("line breaks and tabs") << "StartUp"
                                              << "Dir"
                                              << "a\nb\r\tc";
        QTest::newRow("control before hex digit") << "StartUp"
                                                  << "Dir"
                                                  << "a\x01"
                                                     "2b";
        QTest::newRow("letters beyond ASCII")
            << QString::fromUtf16(u"St\u00e4rt") << QString::fromUtf16(u"Gr\u00fc\u00dfe")
            << QString::fromUtf16(u"\u00c4rger \u20ac");
        QTest::newRow("beyond the basic plane") << "StartUp"
                                                << "Dir" << QString::fromUtf16(u"/\U0001F600/b");
        QTest::newRow("slash in a key") << "StartUp"
                                        << "a/b"
                                        << "c";
        QTest::newRow("section named General") << "general"
                                               << "Top"
                                               << "5";
        QTest::newRow("empty") << "StartUp"
                               << "File"
                               << "";
    }
    void textsSurviveTheFile() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            IniSettingsStore store;
            QVERIFY(store.write(QStringLiteral("Pictavo"), section, key, value));
            QVERIFY(store.write(QStringLiteral("Pictavo"), QStringLiteral("Other"),
                                QStringLiteral("Key"), QStringLiteral("kept")));
        }  // flushed as it goes
        IniSettingsStore fresh;
        QCOMPARE(fresh.read(QStringLiteral("Pictavo"), section, key), value);
        QCOMPARE(
            fresh.read(QStringLiteral("Pictavo"), QStringLiteral("other"), QStringLiteral("key")),
            QStringLiteral("kept"));
    }

    void oneWritePerActionWhateverTheKeys() {
        FaultyFileSystem disk;
        IniSettingsStore store{FileWriter(disk)};
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        QStringList favourites;
        for (int k = 0; k < 200; ++k) favourites << QStringLiteral("/home/folder%1").arg(k);
        QVERIFY(
            writeNumberedList(reg, QStringLiteral("Favourit"), QStringLiteral("Fav"), favourites));
        reg.DeleteKey(QStringLiteral("Fav199"));
        // Reads see every change at once, before anything reaches the file.
        QCOMPARE(reg.GetKey(QStringLiteral("Fav198")), QStringLiteral("/home/folder198"));
        QCOMPARE(reg.GetKey(QStringLiteral("Fav199")), QString());
        QCOMPARE(disk.calls(FileStep::Rename), 0);

        QCoreApplication::processEvents();
        QCOMPARE(disk.calls(FileStep::Rename), 1);
        QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Favourit/Fav198")).toString(),
                 QStringLiteral("/home/folder198"));
        QVERIFY(!file.contains(QStringLiteral("Favourit/Fav199")));
        // Nothing changed, nothing written.
        reg.DelSection(QStringLiteral("No Such Section"));
        QCoreApplication::processEvents();
        QCOMPARE(disk.calls(FileStep::Rename), 1);
    }

    void failedWriteIsTriedAgainWithLaterChanges() {
        FaultyFileSystem disk;
        IniSettingsStore store{FileWriter(disk)};
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("StartUp"));
        QVERIFY(reg.SaveKey(QStringLiteral("Dir"), QStringLiteral("/old")));
        QVERIFY(store.flush());
        const QByteArray before = fileBytes(iniPath());

        disk.failAt(FileStep::Write, ENOSPC);
        QVERIFY(reg.SaveKey(QStringLiteral("Dir"), QStringLiteral("/new")));
        QCoreApplication::processEvents();
        QCOMPARE(fileBytes(iniPath()), before);
        QVERIFY(!store.flush());
        QCOMPARE(reg.GetKey(QStringLiteral("Dir")), QStringLiteral("/new"));

        disk.heal();
        QVERIFY(reg.SaveKey(QStringLiteral("File"), QStringLiteral("A.ICO")));
        QCoreApplication::processEvents();
        IniSettingsStore fresh;
        CReg again(fresh);
        again.setTitle(QStringLiteral("Pictavo"));
        again.setSection(QStringLiteral("StartUp"));
        QCOMPARE(again.GetKey(QStringLiteral("Dir")), QStringLiteral("/new"));
        QCOMPARE(again.GetKey(QStringLiteral("File")), QStringLiteral("A.ICO"));
    }

    void aFullFileSystemKeepsTheSettings() {
        const QByteArray before("[StartUp]\nDir=/media/c/ICONS\n");
        FullFolder full(before, QStringLiteral("Pictavo/Pictavo.ini"));
        if (!full.mounted()) QSKIP("this machine does not let the test mount a file system");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(full.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
        {
            IniSettingsStore store;
            CReg reg(store);
            reg.setTitle(QStringLiteral("Pictavo"));
            reg.setSection(QStringLiteral("StartUp"));
            QCOMPARE(reg.GetKey(QStringLiteral("Dir")), QStringLiteral("/media/c/ICONS"));
            QVERIFY(reg.SaveKey(QStringLiteral("PenWidth"), 5));
            QVERIFY(!store.flush());
            QCOMPARE(reg.GetKey(QStringLiteral("PenWidth")), QStringLiteral("5"));
        }
        QCOMPARE(fileBytes(full.oldFile()), before);
        QCOMPARE(full.names(), QStringList{QStringLiteral("Pictavo.ini")});
    }

    void killedWhileWritingLeavesAWholeFile() {
        const QString program = QCoreApplication::applicationFilePath();
        QRandomGenerator random(21);
        for (int round = 0; round < 12; ++round) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(FlushLoopVariable, QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.start(program, {});
            QVERIFY(child.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(iniPath()), 10000);
            QTest::qSleep(random.bounded(1, 40));
            child.kill();  // SIGKILL
            QVERIFY(child.waitForFinished());

            QSettings file(iniPath(), QSettings::IniFormat);
            QCOMPARE(file.status(), QSettings::NoError);
            file.beginGroup(QStringLiteral("Favourit"));
            QCOMPARE(file.childKeys().size(), LoopKeys);
            const QString generation =
                file.value(QStringLiteral("Fav0")).toString().section(u'/', 2, 2);
            for (int k = 0; k < LoopKeys; ++k)
                QCOMPARE(file.value(QStringLiteral("Fav%1").arg(k)).toString(),
                         QStringLiteral("/generation/%1/folder %2").arg(generation).arg(k));
        }
    }

    void failedWriteIsReported() {
        MemorySettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        reg.setSection(QStringLiteral("StartUp"));
        QVERIFY(reg.SaveKey(QStringLiteral("PenWidth"), 3));
        store.setWritable(false);
        QVERIFY(!reg.SaveKey(QStringLiteral("PenWidth"), 5));
        QCOMPARE(store.read(QStringLiteral("Pictavo"), QStringLiteral("StartUp"),
                            QStringLiteral("PenWidth")),
                 QStringLiteral("3"));
    }
};

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("percent") << "200%" << 200.0;
        QTest::newRow("blank first") << "  50%" << 50.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("fraction") << "12.5x" << 12.5;
        QTest::newRow("negative") << "-3 Pixel" << -3.0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(pictavo::leadingNumber(text), value);
    }

    void wholeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "5" << true << 5;
        QTest::newRow("blanks") << " 7 " << true << 7;
        QTest::newRow("half to even down") << "2.5" << true << 2;
        QTest::newRow("half to even up") << "3.5" << true << 4;
        QTest::newRow("negative half") << "-0.5" << true << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("text") << "abc" << false << 0;
        QTest::newRow("trailing text") << "5x" << false << 0;
        QTest::newRow("overflow") << "40000" << false << 0;
        QTest::newRow("largest") << "32767" << true << 32767;
    }
    void wholeNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const std::optional<qint16> result = toInt16(text);
        QCOMPARE(result.has_value(), ok);
        if (ok) QCOMPARE(int(*result), value);
    }

    void truth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // -1 not understood, 0 false, 1 true
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("minus one") << "-1" << 1;
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false word") << "false" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("yes") << "yes" << -1;
    }
    void truth() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> result = toTruth(text);
        QCOMPARE(result ? int(*result) : -1, expected);
    }
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(qPrintable(FlushLoopVariable))) flushForEver();
    int status = 0;
    TestCReg creg;
    status |= QTest::qExec(&creg, argc, argv);
    TestConversions conversions;
    status |= QTest::qExec(&conversions, argc, argv);
    return status;
}

#include "tst_creg.moc"
