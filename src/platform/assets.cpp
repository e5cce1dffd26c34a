#include "platform/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString assetPath(const QString &name)
{
    QString relative = name;
    if (relative.startsWith(QLatin1String(":/")))
        return relative;
    if (relative.startsWith(QLatin1String("assets/")))
        relative = relative.mid(7);
    return QStringLiteral(":/assets/") + relative;
}

QStringList assetSearchRoots()
{
    QStringList roots;
    auto add = [&roots](const QString &path) {
        if (path.isEmpty())
            return;
        const QString clean = QDir::cleanPath(QDir(path).absolutePath());
        if (!roots.contains(clean))
            roots.append(clean);
    };
    if (QCoreApplication::instance()) {
        QDir dir(QCoreApplication::applicationDirPath());
        for (int level = 0; level < 4; ++level) {
            add(dir.path());
            if (!dir.cdUp())
                break;
        }
    }
    add(QDir::currentPath());
    return roots;
}

QString findAssetFile(const QString &relativePath)
{
    for (const QString &root : assetSearchRoots()) {
        const QFileInfo file(QDir(root).filePath(relativePath));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}
