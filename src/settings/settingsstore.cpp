// SPDX-License-Identifier: MIT
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pictavo {

namespace {

QString fold(const QString &name) {
    return name.toCaseFolded();
}

}  // namespace

IniSettingsStore::IniSettingsStore(const FileWriter &writer)
    : m_writer(writer), m_flushContext(std::make_unique<QObject>()) {
    if (const QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_flushContext.get(),
                         [this] { flush(); });
}

IniSettingsStore::~IniSettingsStore() {
    flush();
}

QString IniSettingsStore::filePath(const QString &app) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini");
}

IniSettingsStore::File &IniSettingsStore::fileFor(const QString &app) {
    const QString key = fold(app);
    auto found = m_files.find(key);
    if (found != m_files.end()) return found->second;

    File file;
    file.path = filePath(app);
    QSettings settings(file.path, QSettings::IniFormat);
    if (settings.status() == QSettings::NoError) {
        file.tree = SettingsTree::fromIni(settings);
    } else if (QFileInfo::exists(file.path)) {
        // Writing would overwrite the whole file: keep the user's data beside it and start
        // afresh.
        const QString aside =
            file.path + QStringLiteral(".unreadable-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        file.frozen = !QFile::rename(file.path, aside);
    }
    return m_files.emplace(key, std::move(file)).first->second;
}

IniSettingsStore::File *IniSettingsStore::writable(const QString &app) {
    File &file = fileFor(app);
    return file.frozen ? nullptr : &file;
}

bool IniSettingsStore::changed(File &file) {
    file.changed = true;
    if (!QCoreApplication::instance()) {
        save(file);  // no event loop will come
    } else if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(
            m_flushContext.get(), [this] { flush(); }, Qt::QueuedConnection);
    }
    return true;
}

bool IniSettingsStore::save(File &file) {
    if (!file.changed) return true;
    QDir().mkpath(QFileInfo(file.path).absolutePath());
    // A failure leaves the old file as it was and the change due, for the next flush.
    file.changed = !m_writer.write(file.path, file.tree.toIni()).isEmpty();
    return !file.changed;
}

bool IniSettingsStore::flush() {
    m_flushQueued = false;
    bool saved = true;
    for (auto &[name, file] : m_files) saved = save(file) && saved;
    return saved;
}

QString IniSettingsStore::read(const QString &app, const QString &section, const QString &key) {
    return fileFor(app).tree.value(section, key);
}

bool IniSettingsStore::write(const QString &app, const QString &section, const QString &key,
                             const QString &value) {
    File *file = writable(app);
    if (!file) return false;
    file->tree.setValue(section, key, value);
    return changed(*file);
}

bool IniSettingsStore::deleteKey(const QString &app, const QString &section, const QString &key) {
    File *file = writable(app);
    return file && file->tree.removeKey(section, key) && changed(*file);
}

bool IniSettingsStore::deleteSection(const QString &app, const QString &section) {
    File *file = writable(app);
    return file && file->tree.removeSection(section) && changed(*file);
}

QString MemorySettingsStore::read(const QString &app, const QString &section, const QString &key) {
    return m_data.value(fold(app)).value(section, key);
}

bool MemorySettingsStore::write(const QString &app, const QString &section, const QString &key,
                                const QString &value) {
    if (!m_writable) return false;
    m_data[fold(app)].setValue(section, key, value);
    return true;
}

bool MemorySettingsStore::deleteKey(const QString &app, const QString &section,
                                    const QString &key) {
    return m_writable && m_data[fold(app)].removeKey(section, key);
}

bool MemorySettingsStore::deleteSection(const QString &app, const QString &section) {
    return m_writable && m_data[fold(app)].removeSection(section);
}

}  // namespace pictavo
