// SPDX-License-Identifier: MIT
// CReg: the program's view of the settings store. It remembers an application name, a
// current section and key and the value last read or written, and works relative to them.
#pragma once

#include <QString>
#include <optional>

#include "settings/settingsstore.h"

namespace pictavo {

// Any value the program writes, turned into the text the store keeps.
class StoreValue {
public:
    StoreValue(const QString &text) : m_text(text) {}
    StoreValue(const char *text) : m_text(QString::fromUtf8(text)) {}
    StoreValue(int number);
    StoreValue(qint64 number);
    StoreValue(double number);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

class CReg {
public:
    explicit CReg(SettingsStore &store) : m_store(&store) {}

    void DeleteKey(const QString &key);
    void DelSection(const QString &section);
    QString GetKey();
    QString GetKey(const StoreValue &key);
    // False when the store could not be written.
    bool SaveKey();
    bool SaveKey(const StoreValue &key);
    bool SaveKey(const StoreValue &key, const StoreValue &result);

    QString Key() const { return m_key; }
    void setKey(const QString &key);
    QString Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString Section() const { return m_section; }
    void setSection(const QString &section) { m_section = section; }

    SettingsStore &store() { return *m_store; }

private:
    SettingsStore *m_store;
    QString m_title;
    QString m_section;
    QString m_key;
    QString m_setting;
};

// The one settings object of the program, created on first use over the user's INI store.
CReg &Reg();
// Puts another store under Reg (tests); the caller keeps it alive.
void useStoreForReg(SettingsStore &store);

}  // namespace pictavo
