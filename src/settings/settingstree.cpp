// SPDX-License-Identifier: MIT
#include "settings/settingstree.h"

#include <QSettings>

namespace pictavo {

namespace {

QString fold(const QString &name) {
    return name.toCaseFolded();
}

// QSettings' INI escapes for section and key names: letters, digits and "_-." stand as they
// are, "/" as "\", every other character as %XX or %UXXXX.
void appendName(QByteArray &out, const QString &name) {
    for (const QChar ch : name) {
        const char16_t code = ch.unicode();
        if (code == u'/') {
            out += '\\';
        } else if ((code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') ||
                   (code >= u'0' && code <= u'9') || code == u'_' || code == u'-' || code == u'.') {
            out += char(code);
        } else if (code <= 0xFF) {
            out += '%' + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
        }
    }
}

bool isHexDigit(char16_t code) {
    return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'f') ||
           (code >= u'A' && code <= u'F');
}

// A value in quotes, so commas, semicolons and outer blanks stay text; QSettings reads a text
// that starts with "@" as a typed value unless the "@" is doubled.
void appendValue(QByteArray &out, const QString &value) {
    out += '"';
    if (value.startsWith(u'@')) out += '@';
    bool hexEscapeOpen = false;  // "\x" takes every hex digit that follows
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t code = value.at(i).unicode();
        if (hexEscapeOpen && isHexDigit(code)) {
            out += "\\x" + QByteArray::number(code, 16);
            continue;
        }
        hexEscapeOpen = false;
        switch (code) {
            case u'"':
            case u'\\':
                out += '\\';
                out += char(code);
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (code < 0x20) {
                    out += "\\x" + QByteArray::number(code, 16);
                    hexEscapeOpen = true;
                } else if (value.at(i).isHighSurrogate() && i + 1 < value.size()) {
                    out += QStringView(value).mid(i, 2).toUtf8();
                    ++i;
                } else {
                    out += QStringView(value).mid(i, 1).toUtf8();
                }
        }
    }
    out += '"';
}

}  // namespace

QString SettingsTree::value(const QString &section, const QString &key) const {
    const auto found = m_sections.constFind(fold(section));
    return found == m_sections.cend() ? QString() : found->keys.value(fold(key)).value;
}

void SettingsTree::setValue(const QString &section, const QString &key, const QString &value) {
    Section &named = m_sections[fold(section)];
    if (named.name.isNull()) named.name = section;
    Named &entry = named.keys[fold(key)];
    if (entry.name.isNull()) entry.name = key;
    entry.value = value;
}

bool SettingsTree::removeKey(const QString &section, const QString &key) {
    const auto found = m_sections.find(fold(section));
    return found != m_sections.end() && found->keys.remove(fold(key)) > 0;
}

bool SettingsTree::removeSection(const QString &section) {
    return m_sections.remove(fold(section)) > 0;
}

SettingsTree SettingsTree::fromIni(QSettings &file) {
    SettingsTree tree;
    const auto readKeys = [&](const QString &section, const QStringList &keys) {
        for (const QString &key : keys) tree.setValue(section, key, file.value(key).toString());
    };
    readKeys(QString(), file.childKeys());
    for (const QString &section : file.childGroups()) {
        file.beginGroup(section);
        readKeys(section, file.allKeys());  // a key with a slash reads as a group of its own
        file.endGroup();
    }
    return tree;
}

QByteArray SettingsTree::toIni() const {
    QByteArray out;
    for (const Section &section : m_sections) {
        if (section.keys.isEmpty()) continue;
        if (!out.isEmpty()) out += '\n';
        out += '[';
        if (section.name.isEmpty())
            out += "General";
        else if (fold(section.name) == QLatin1String("general"))
            out += '%' + section.name.toUtf8();  // not the keys outside any section
        else
            appendName(out, section.name);
        out += "]\n";
        for (const Named &key : section.keys) {
            appendName(out, key.name);
            out += '=';
            appendValue(out, key.value);
            out += '\n';
        }
    }
    return out;
}

}  // namespace pictavo
