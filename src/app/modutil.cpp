// SPDX-License-Identifier: MIT
#include "modutil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/schema.h"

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

bool SaveFormPos(CReg &store, const QString &section, QWidget &window) {
    store.setSection(section);
    const QRect client = window.geometry();
    return store.SaveKey(schema::Top, pixelsToTwips(client.top())) &&
           store.SaveKey(schema::Left, pixelsToTwips(client.left()));
}

void RestoreFormPos(CReg &store, const QString &section, QWidget &window) {
    store.setSection(section);
    QRect client = window.geometry();
    if (const auto top = toNumber(store.GetKey(schema::Top)))
        client.moveTop(int(roundHalfEven(*top / TwipsPerPixel)));
    if (const auto left = toNumber(store.GetKey(schema::Left)))
        client.moveLeft(int(roundHalfEven(*left / TwipsPerPixel)));
    window.setGeometry(client);
}

void CenterForm(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    QRect client = window.geometry();
    const double left = (pixelsToTwips(area.width()) - pixelsToTwips(client.width())) / 2.0;
    const double top = (pixelsToTwips(area.height()) - pixelsToTwips(client.height())) / 2.0;
    client.moveTo(area.left() + int(roundHalfEven(left / TwipsPerPixel)),
                  area.top() + int(roundHalfEven(top / TwipsPerPixel)));
    window.setGeometry(client);
}

}  // namespace pictavo
