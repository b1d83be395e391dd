// SPDX-License-Identifier: MIT
// Every section and key the program keeps in its settings store, named once.
#pragma once

#include <QString>

namespace pictavo::schema {

inline const QString Application = QStringLiteral("Pictavo");

inline const QString StartUp = QStringLiteral("StartUp");
// Start-up reads its two keys under this spelling; the store folds case, so it is StartUp.
inline const QString StartupAsRead = QStringLiteral("Startup");
inline const QString ShowActual = QStringLiteral("Show Actual");
inline const QString ShowFavorite = QStringLiteral("Show Favorite");
inline const QString Editor = QStringLiteral("Editor");
inline const QString PenColor = QStringLiteral("PenColor");
inline const QString PenWidth = QStringLiteral("PenWidth");
inline const QString ZoomVal = QStringLiteral("ZoomVal");
inline const QString Speed = QStringLiteral("Speed");
inline const QString File = QStringLiteral("File");
inline const QString Dir = QStringLiteral("Dir");
inline const QString ShowType = QStringLiteral("ShowType");
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");

inline const QString Favourit = QStringLiteral("Favourit");
inline const QString FavPrefix = QStringLiteral("Fav");  // Fav0, Fav1, ...
inline const QString FavSeparator = QStringLiteral("<->");

inline const QString FavouritFolder = QStringLiteral("Favourit Folder");
inline const QString FormIcon = QStringLiteral("Form Icon");

inline const QString Browser = QStringLiteral("Browser");
inline const QString DirPrefix = QStringLiteral("Dir");  // Dir0, Dir1, ...

}  // namespace pictavo::schema
