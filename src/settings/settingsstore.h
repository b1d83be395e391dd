// SPDX-License-Identifier: MIT
// The per-user settings store under CReg: application, section and key, every value a text.
// Names compare without regard to case; a missing key reads as the empty text.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <memory>

class QSettings;

namespace pictavo {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString &app, const QString &section, const QString &key) = 0;
    // False when the store could not be written; what was on disk stays intact.
    virtual bool write(const QString &app, const QString &section, const QString &key,
                       const QString &value) = 0;
    // False when the key or section does not exist or the store could not be written.
    virtual bool deleteKey(const QString &app, const QString &section, const QString &key) = 0;
    virtual bool deleteSection(const QString &app, const QString &section) = 0;
};

// The program's store: one INI file per application under the user's configuration folder
// ($XDG_CONFIG_HOME/<app>/<app>.ini).
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();
    ~IniSettingsStore() override;
    QString read(const QString &app, const QString &section, const QString &key) override;
    bool write(const QString &app, const QString &section, const QString &key,
               const QString &value) override;
    bool deleteKey(const QString &app, const QString &section, const QString &key) override;
    bool deleteSection(const QString &app, const QString &section) override;

    // The file behind an application's settings.
    static QString filePath(const QString &app);

private:
    QSettings &settingsFor(const QString &app);
    bool writable(const QString &app);
    bool commit(QSettings &settings);

    std::map<QString, std::unique_ptr<QSettings>> m_files;  // by folded application name
    QSet<QString> m_frozen;  // applications whose unreadable file must not be overwritten
};

// A store in memory, for tests.
class MemorySettingsStore : public SettingsStore {
public:
    QString read(const QString &app, const QString &section, const QString &key) override;
    bool write(const QString &app, const QString &section, const QString &key,
               const QString &value) override;
    bool deleteKey(const QString &app, const QString &section, const QString &key) override;
    bool deleteSection(const QString &app, const QString &section) override;

    // Makes every write fail, as a full disk or read-only folder would.
    void setWritable(bool writable) { m_writable = writable; }

private:
    using Section = QMap<QString, QString>;        // folded key -> value
    QMap<QString, QMap<QString, Section>> m_data;  // folded app -> folded section -> keys
    bool m_writable = true;
};

}  // namespace pictavo
