// SPDX-License-Identifier: MIT
#include "settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace pictavo {

namespace {

// QSettings compares names case-sensitively on Linux, so find an existing name whatever its
// case and keep the given spelling for new ones.
QString matchName(const QStringList &names, const QString &wanted) {
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return wanted;
}

QString fold(const QString &name) {
    return name.toCaseFolded();
}

}  // namespace

IniSettingsStore::IniSettingsStore() = default;
IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::filePath(const QString &app) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini");
}

QSettings &IniSettingsStore::settingsFor(const QString &app) {
    const QString key = fold(app);
    auto found = m_files.find(key);
    if (found != m_files.end()) return *found->second;

    const QString path = filePath(app);
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() == QSettings::FormatError) {
        // QSettings would overwrite the whole file at the next write: keep the user's data
        // beside it and start afresh.
        settings.reset();
        const QString aside =
            path + QStringLiteral(".unreadable-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        if (!QFile::rename(path, aside)) m_frozen.insert(key);
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *m_files.emplace(key, std::move(settings)).first->second;
}

bool IniSettingsStore::writable(const QString &app) {
    settingsFor(app);
    // An unreadable file that could not be moved aside would be destroyed by a write.
    return !m_frozen.contains(fold(app));
}

bool IniSettingsStore::commit(QSettings &settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString IniSettingsStore::read(const QString &app, const QString &section, const QString &key) {
    QSettings &settings = settingsFor(app);
    const QString group = matchName(settings.childGroups(), section);
    settings.beginGroup(group);
    const QString name = matchName(settings.childKeys(), key);
    const QString value = settings.value(name).toString();
    settings.endGroup();
    return value;
}

bool IniSettingsStore::write(const QString &app, const QString &section, const QString &key,
                             const QString &value) {
    if (!writable(app)) return false;
    QSettings &settings = settingsFor(app);
    settings.beginGroup(matchName(settings.childGroups(), section));
    settings.setValue(matchName(settings.childKeys(), key), value);
    settings.endGroup();
    return commit(settings);
}

bool IniSettingsStore::deleteKey(const QString &app, const QString &section, const QString &key) {
    if (!writable(app)) return false;
    QSettings &settings = settingsFor(app);
    const QStringList groups = settings.childGroups();
    const QString group = matchName(groups, section);
    if (!groups.contains(group)) return false;
    settings.beginGroup(group);
    const QStringList keys = settings.childKeys();
    const QString name = matchName(keys, key);
    const bool exists = keys.contains(name);
    if (exists) settings.remove(name);
    settings.endGroup();
    return exists && commit(settings);
}

bool IniSettingsStore::deleteSection(const QString &app, const QString &section) {
    if (!writable(app)) return false;
    QSettings &settings = settingsFor(app);
    const QStringList groups = settings.childGroups();
    const QString group = matchName(groups, section);
    if (!groups.contains(group)) return false;
    settings.remove(group);
    return commit(settings);
}

QString MemorySettingsStore::read(const QString &app, const QString &section, const QString &key) {
    return m_data.value(fold(app)).value(fold(section)).value(fold(key));
}

bool MemorySettingsStore::write(const QString &app, const QString &section, const QString &key,
                                const QString &value) {
    if (!m_writable) return false;
    m_data[fold(app)][fold(section)][fold(key)] = value;
    return true;
}

bool MemorySettingsStore::deleteKey(const QString &app, const QString &section,
                                    const QString &key) {
    if (!m_writable) return false;
    auto appIt = m_data.find(fold(app));
    if (appIt == m_data.end()) return false;
    auto sectionIt = appIt->find(fold(section));
    return sectionIt != appIt->end() && sectionIt->remove(fold(key)) > 0;
}

bool MemorySettingsStore::deleteSection(const QString &app, const QString &section) {
    if (!m_writable) return false;
    auto appIt = m_data.find(fold(app));
    return appIt != m_data.end() && appIt->remove(fold(section)) > 0;
}

}  // namespace pictavo
