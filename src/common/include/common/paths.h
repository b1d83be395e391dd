// SPDX-License-Identifier: MIT
// Name casing and path texts shared by the windows.
#pragma once

#include <QString>
#include <optional>

namespace pictavo {

inline constexpr QChar PathSeparator = u'/';

// First character upper case, the rest lower case; nothing for the empty text.
std::optional<QString> ProperCase(const QString &text);
// Upper case at the start of every word, lower case elsewhere ("3D-ICON" gives "3d-Icon").
QString TitleCaseName(const QString &text);
// The folder and the name joined by one separator.
QString JoinPath(const QString &folder, const QString &fileName);
// What follows the last separator, or the whole text when there is none.
QString AfterLast(const QString &text, const QString &separator);
// A favourite folder's caption in the menu and the organizer: its last name, first letter
// capital.
QString folderCaption(const QString &path);

}  // namespace pictavo
