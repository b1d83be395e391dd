// SPDX-License-Identifier: MIT
// The per-user settings store under CReg: application, section and key, every value a text.
// Names compare without regard to case; a missing key reads as the empty text.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

#include "files/filewriter.h"
#include "settings/settingstree.h"

namespace pictavo {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString &app, const QString &section, const QString &key) = 0;
    // False when the store cannot be written; what was on disk stays intact.
    virtual bool write(const QString &app, const QString &section, const QString &key,
                       const QString &value) = 0;
    // False when the key or section does not exist or the store cannot be written.
    virtual bool deleteKey(const QString &app, const QString &section, const QString &key) = 0;
    virtual bool deleteSection(const QString &app, const QString &section) = 0;
    // Makes every change so far last now instead of when the event loop next runs; false when
    // it could not be written (it is tried again at the next flush).
    virtual bool flush() { return true; }
};

// The program's store: one INI file per application under the user's configuration folder
// ($XDG_CONFIG_HOME/<app>/<app>.ini). Changes are made in memory at once and written to the
// file together when control returns to the event loop, and at flush(): one action that
// rewrites a whole list costs one write, not one per key.
class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(const FileWriter &writer = FileWriter());
    ~IniSettingsStore() override;
    QString read(const QString &app, const QString &section, const QString &key) override;
    bool write(const QString &app, const QString &section, const QString &key,
               const QString &value) override;
    bool deleteKey(const QString &app, const QString &section, const QString &key) override;
    bool deleteSection(const QString &app, const QString &section) override;
    bool flush() override;

    // The file behind an application's settings.
    static QString filePath(const QString &app);

private:
    struct File {
        QString path;
        SettingsTree tree;
        bool frozen = false;  // an unreadable file that could not be moved aside: never written
        bool changed = false;
    };
    File &fileFor(const QString &app);
    // The application's file unless it is frozen.
    File *writable(const QString &app);
    // Marks the file to be written when the event loop next runs; true.
    bool changed(File &file);
    bool save(File &file);

    FileWriter m_writer;
    std::map<QString, File> m_files;  // by folded application name
    // Owns the queued flush, so a store that is gone is not flushed.
    std::unique_ptr<QObject> m_flushContext;
    bool m_flushQueued = false;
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
    QMap<QString, SettingsTree> m_data;  // by folded application name
    bool m_writable = true;
};

}  // namespace pictavo
