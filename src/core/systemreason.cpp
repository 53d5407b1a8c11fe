/*
 * Turns an errno code into a reason text. A handful of common file errors get a fixed French
 * phrase, and every other code gets the C library's strerror text, decoded from the local 8-bit
 * encoding. The two-argument form swaps a Qt message for the French phrase only when that message
 * contains the strerror text of the same code.
 */
#include "systemreason.h"

#include <cerrno>
#include <cstring>

namespace {

QString frenchReason(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
        return QStringLiteral("il n'y a plus de place sur le disque");
    case EDQUOT:
        return QStringLiteral("le quota de ce compte sur le disque est dépassé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EACCES:
    case EPERM:
        return QStringLiteral("l'accès est refusé (droits insuffisants)");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier et non un fichier");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques (une boucle de liens ?)");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case ENOENT:
        return QStringLiteral("ce fichier ou ce dossier n'existe pas");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie sur le disque");
    default:
        // A default-built QString is null, and both callers test isNull to fall back on other
        // text.
        return {};
    }
}

QString systemText(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

} // namespace

QString systemReason(int errorCode)
{
    const QString french = frenchReason(errorCode);
    // ENOSPC gives the disk-full phrase, while EBADF, which has no case, gives strerror's own
    // words.
    return french.isNull() ? systemText(errorCode) : french;
}

QString systemReason(const QString &qtText, int errorCode)
{
    const QString french = frenchReason(errorCode);
    // If Qt's text lacks strerror(errorCode), the code belongs to another call, so replacing the
    // text would give the wrong reason.
    if (french.isNull() || !qtText.contains(systemText(errorCode)))
        return qtText;
    return french;
}
