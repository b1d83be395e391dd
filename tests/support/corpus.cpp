// SPDX-License-Identifier: MIT
#include "corpus.h"

#include <QDir>
#include <QFileInfo>

namespace pictavo::testsupport {

namespace {

constexpr char ExtraAbsentTag[] = "extra set";

// The test's environment names the folders; a program run by hand (a benchmark) gets the
// build's folders.
QString setting(const char *variable, const char *buildDefault) {
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable)
                                               : QString::fromUtf8(buildDefault);
}

bool extraIsOptional() {
    return setting("PICTAVO_EXTRA_CORPUS_OPTIONAL", PICTAVO_DEFAULT_EXTRA_CORPUS_OPTIONAL) == u"1";
}

QString namedExtraFolder() {
    return setting("PICTAVO_EXTRA_CORPUS", PICTAVO_DEFAULT_EXTRA_CORPUS);
}

bool extraAbsent() {
    return !namedExtraFolder().isEmpty() && extraIsOptional() && !QDir(namedExtraFolder()).exists();
}

// Why no row of the corpus can run: empty when they can.
CorpusCheck folderCheck() {
    const QString corpus = corpusFolder();
    if (corpus.isEmpty())
        return {CorpusCheck::Skip,
                QStringLiteral("no corpus folder configured (PICTAVO_CORPUS_DIR)")};
    if (!QDir(corpus).exists())
        return {CorpusCheck::Fail, QStringLiteral("the corpus folder is missing: ") + corpus};
    const QString extra = namedExtraFolder();
    if (!extra.isEmpty() && !extraIsOptional() && !QDir(extra).exists())
        return {CorpusCheck::Fail, QStringLiteral("the extra corpus folder is missing: ") + extra};
    return {};
}

// A row that carries no picture: the one that stands for a corpus that cannot be read, or for
// the absent extra set.
void addPlaceholderRow(const char *tag, int columns) {
    QTestData &row = QTest::newRow(tag);
    for (int i = 0; i < columns; ++i) row << QString();
}

}  // namespace

QString corpusFolder() {
    return setting("PICTAVO_CORPUS", PICTAVO_DEFAULT_CORPUS);
}

QString extraCorpusFolder() {
    return extraAbsent() ? QString() : namedExtraFolder();
}

QStringList corpusRoots() {
    QStringList roots;
    for (const QString &root : {corpusFolder(), extraCorpusFolder()})
        if (!root.isEmpty() && QDir(root).exists() && !roots.contains(QDir(root).canonicalPath()))
            roots << QDir(root).canonicalPath();
    return roots;
}

QString corpusFile(const QString &name) {
    for (const QString &root : corpusRoots())
        if (QFileInfo(root + u'/' + name).isFile()) return root + u'/' + name;
    return {};
}

CorpusCheck checkCorpus() {
    if (const CorpusCheck check = folderCheck(); check.verdict != CorpusCheck::Ready) return check;
    if (qstrcmp(QTest::currentDataTag(), ExtraAbsentTag) == 0)
        return {CorpusCheck::Skip,
                QStringLiteral("the GPL and LGPL test pictures are not at %1: only the "
                               "project's copy (%2) was read")
                    .arg(QDir::cleanPath(namedExtraFolder()), QDir::cleanPath(corpusFolder()))};
    return {};
}

void addCorpusRows(const QStringList &subfolders, const QStringList &patterns,
                   const std::function<bool(const QString &, const QString &)> &keep) {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("name");
    if (folderCheck().verdict != CorpusCheck::Ready) return addPlaceholderRow("corpus", 2);
    QStringList seen;
    for (const QString &root : corpusRoots())
        for (const QString &subfolder : subfolders) {
            const QDir dir(root + u'/' + subfolder);
            for (const QString &file : dir.entryList(patterns, QDir::Files, QDir::Name)) {
                const QString name = subfolder + u'/' + file;
                if (seen.contains(name) || (keep && !keep(root, name))) continue;
                seen << name;
                QTest::newRow(qPrintable(name)) << root << name;
            }
        }
    if (extraAbsent()) addPlaceholderRow(ExtraAbsentTag, 2);
}

void addCorpusFolderRows(const QStringList &subfolders) {
    QTest::addColumn<QString>("folder");
    if (folderCheck().verdict != CorpusCheck::Ready) return addPlaceholderRow("corpus", 1);
    const QStringList roots = corpusRoots();
    for (const QString &root : roots)
        for (const QString &subfolder : subfolders) {
            const QString folder = root + u'/' + subfolder;
            if (!QDir(folder).exists()) continue;
            const QString tag =
                root == roots.first() ? subfolder : QStringLiteral("extra ") + subfolder;
            QTest::newRow(qPrintable(tag)) << folder;
        }
    if (extraAbsent()) addPlaceholderRow(ExtraAbsentTag, 1);
}

}  // namespace pictavo::testsupport
