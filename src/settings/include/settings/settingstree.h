// SPDX-License-Identifier: MIT
// One application's settings in memory: sections of keys of texts. Names compare without
// regard to case and keep the spelling they were first written with.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class QSettings;

namespace pictavo {

class SettingsTree {
public:
    QString value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // False when there was nothing to remove.
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    // Everything an INI file read by QSettings holds; keys outside any section go to the
    // section with the empty name.
    static SettingsTree fromIni(QSettings &file);
    // The INI text QSettings reads back as this tree.
    QByteArray toIni() const;

private:
    struct Named {
        QString name;  // as first written
        QString value;
    };
    struct Section {
        QString name;
        QMap<QString, Named> keys;  // by folded name
    };
    QMap<QString, Section> m_sections;  // by folded name
};

}  // namespace pictavo
