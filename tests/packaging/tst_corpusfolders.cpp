// SPDX-License-Identifier: MIT
// The test pictures travel with the project: its copy holds only permissively licensed files,
// each with its provenance; a corpus folder named but missing fails every corpus test the same
// way, and an absent extra set is said once per test and skipped.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Compares the project's picture folder with its provenance table in both directions, then starts
// the corpus test programs as child processes with a folder variable pointing at a path that does
// not exist. runTest() collects how a child ended and what it printed; linesStarting() picks out
// the result lines by their first word. The initial values describe a run that did not finish, so
// a program that cannot be started or runs out of time counts as crashed.
struct Run {
    bool crashed = true;
    int exitCode = -1;
    QStringList lines;
};

// The function names go to the child as arguments, which makes a QtTest program run just those, in
// that order. The child inherits this process's environment with the given entries replacing or
// extending it. Both output channels are merged, so messages stay among the result lines. After
// ten minutes (600000 ms) the wait is given up and the default Run is returned.
Run runTest(const QString &program, const QStringList &functions,
            const QMap<QString, QString> &environment) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(program, functions);
    if (!process.waitForFinished(600000)) return {};
    return {process.exitStatus() != QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(process.readAll()).split(u'\n')};
}

// The start is escaped, so its characters are matched literally, and the ^ keeps out lines that
// merely contain the word further on.
QStringList linesStarting(const QStringList &lines, const QString &start) {
    return lines.filter(QRegularExpression(u'^' + QRegularExpression::escape(start)));
}

const QString Missing = QStringLiteral("/nonexistent/pictavo-corpus");

}  // namespace

class TestCorpusFolders : public QObject {
    Q_OBJECT

private slots:
    void projectCopyHasItsProvenance() {
        const QString root = QStringLiteral(PICTAVO_PROJECT_CORPUS);
        QFile table(root + QStringLiteral("/PROVENANCE.tsv"));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList rows =
            QString::fromUtf8(table.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Guards against a nearly empty table, with which the loops below would check next to
        // nothing.
        QVERIFY(rows.size() > 100);
        QSet<QString> listed;
        // The first line is the header. Of the eight cells, 0 is the name, 4 the licence, 6 the
        // size in bytes and 7 the SHA-256 sum.
        for (const QString &row : rows.mid(1)) {
            const QStringList cells = row.split(u'\t');
            QCOMPARE(cells.size(), 8);
            const QString &name = cells[0], &licence = cells[4];
            // The substring also matches LGPL.
            QVERIFY2(!licence.contains(QStringLiteral("GPL")), qPrintable(name + u' ' + licence));
            QFile file(root + u'/' + name);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray bytes = file.readAll();
            QCOMPARE(QString::number(bytes.size()), cells[6]);
            // toHex() gives lower-case digits, so the table has to use them too.
            QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
                     cells[7].toLatin1());
            listed.insert(name);
        }
        // Every picture (a reference rendering goes with its file) has its row.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString name = QDir(root).relativeFilePath(it.next());
            if (name == u"PROVENANCE.tsv" || name == u"README.md") continue;
            // Turns a rendering's name back into that of its source: "reference/a.wmf.png" loses
            // the ten characters of "reference/" and the four of the suffix, leaving "a.wmf",
            // which must be listed.
            if (name.startsWith(u"reference/")) name = name.mid(10).chopped(4);
            QVERIFY2(listed.contains(name), qPrintable(name));
        }
    }

    void missingFolderFailsEveryCorpusTest_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("message");
        // The functions stand in the order they will run, because the failures are matched to them
        // by position. Four programs with two rows each give eight cases.
        const struct {
            const char *program;
            QStringList functions;
        } tests[] = {
            {PICTAVO_TEST_RASTERCORPUS, {"goodFiles", "badFiles"}},
            {PICTAVO_TEST_METAFILECORPUS,
             {"everyFile", "againstReference", "measureTellsDrawingsApart"}},
            {PICTAVO_TEST_CORPUSVIEWER, {"everyFileSteppedThrough", "metafilePaintsAtTheZoom"}},
            {PICTAVO_TEST_CONVERT, {"corpusConvertsOrIsRefused"}},
        };
        for (const auto &test : tests) {
            const QString name = QFileInfo(QString::fromUtf8(test.program)).fileName();
            QTest::addRow("%s, project copy", qPrintable(name))
                << QString::fromUtf8(test.program) << test.functions
                << QStringLiteral("PICTAVO_CORPUS")
                << QStringLiteral("the corpus folder is missing: ") + Missing;
            QTest::addRow("%s, extra set", qPrintable(name))
                << QString::fromUtf8(test.program) << test.functions
                << QStringLiteral("PICTAVO_EXTRA_CORPUS")
                << QStringLiteral("the extra corpus folder is missing: ") + Missing;
        }
    }
    void missingFolderFailsEveryCorpusTest() {
        QFETCH(QString, program);
        QFETCH(QStringList, functions);
        QFETCH(QString, variable);
        QFETCH(QString, message);
        // The optional flag is set to "0" explicitly, because a value inherited from the
        // surrounding environment could turn the expected failure into a skip.
        const Run run = runTest(program, functions,
                                {{variable, Missing}, {"PICTAVO_EXTRA_CORPUS_OPTIONAL", "0"}});
        QVERIFY2(!run.crashed, qPrintable(run.lines.join(u'\n')));
        // A QtTest program exits with its number of failures, so two functions that fail once each
        // give exit code 2 and two FAIL! lines.
        QCOMPARE(run.exitCode, functions.size());
        const QStringList failures = linesStarting(run.lines, QStringLiteral("FAIL!"));
        QCOMPARE(failures.size(), functions.size());
        for (qsizetype i = 0; i < failures.size(); ++i) {
            // The "::" and the opening bracket pin the whole function name, so a longer name that
            // contains it does not match.
            QVERIFY2(failures[i].contains(QStringLiteral("::") + functions[i] + u'('),
                     qPrintable(failures[i]));
            QVERIFY2(failures[i].endsWith(message), qPrintable(failures[i]));
        }
    }

    void absentExtraSetIsOneSkippedRow() {
        const Run run =
            runTest(QStringLiteral(PICTAVO_TEST_RASTERCORPUS), {"goodFiles"},
                    {{"PICTAVO_EXTRA_CORPUS", Missing}, {"PICTAVO_EXTRA_CORPUS_OPTIONAL", "1"}});
        // Skips do not count as failures, so the exit code must be 0 although the extra folder is
        // missing.
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.lines.join(u'\n')));
        const QStringList skips = linesStarting(run.lines, QStringLiteral("SKIP"));
        QCOMPARE(skips.size(), 1);
        QVERIFY2(skips[0].contains(QStringLiteral("the GPL and LGPL test pictures are not at ") +
                                   Missing),
                 qPrintable(skips[0]));
        // The project's copy was read all the same.
        QVERIFY(linesStarting(run.lines, QStringLiteral("PASS")).size() > 50);
    }
};

QTEST_GUILESS_MAIN(TestCorpusFolders)
#include "tst_corpusfolders.moc"
