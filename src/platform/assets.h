#pragma once

#include <QString>
#include <QStringList>

// The pictures of the client are compiled in as Qt resources under ":/assets/"; the fonts are files placed at
// install time and found on disk.

// ":/assets/<name>" for "morvantil.png" as well as for the path the screens name, "assets/morvantil.png".
QString assetPath(const QString &name);

// Folders that may hold an assets/ folder on disk, in the order they are tried: the executable's folder and its
// parents (a build tree inside the repository, or an installed copy) and the working directory (scripts/run starts
// from the repository root).
QStringList assetSearchRoots();

// The first existing file <root>/<relativePath> over assetSearchRoots(), or an empty string.
QString findAssetFile(const QString &relativePath);
