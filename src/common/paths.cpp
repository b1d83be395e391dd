// SPDX-License-Identifier: MIT
#include "common/paths.h"

namespace pictavo {

std::optional<QString> ProperCase(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString TitleCaseName(const QString &text) {
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        result += wordStart ? c.toUpper() : c.toLower();
        const char16_t code = c.unicode();
        // "@" counts with the capitals, so the letter after it stays small.
        const bool wordChar = (code >= u'@' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
                              (code >= u'0' && code <= u'9');
        wordStart = !wordChar;
    }
    return result;
}

QString JoinPath(const QString &folder, const QString &fileName) {
    if (folder.endsWith(PathSeparator)) return folder + fileName;
    return folder + PathSeparator + fileName;
}

QString AfterLast(const QString &text, const QString &separator) {
    const qsizetype last = text.lastIndexOf(separator);
    return last < 0 ? text : text.mid(last + 1);
}

QString folderCaption(const QString &path) {
    // A root folder has no last name; its path is the most telling caption.
    return ProperCase(AfterLast(path, QString(PathSeparator))).value_or(path);
}

}  // namespace pictavo
