/*
 * Derives a stem from the id alone, so the same id leads to the same name each time.
 */
#include "data/library/ContentFileName.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace penmark {

QString contentFileStem(const QString& contentId) {
    // \z, unlike $, also refuses an id with a trailing line break.
    static const QRegularExpression kUsable(QStringLiteral(
        "\\A(?:[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}|[0-9A-Fa-f]{32,128})\\z"));
    if (kUsable.match(contentId).hasMatch()) return contentId;
    return QString::fromLatin1(QCryptographicHash::hash(contentId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace penmark
