/*
 * Stateless text helpers: two tests on strings, a printer for database rows and a filter for
 * number fields.
 */
#include "app/startup/Utilities.h"

#include <QRegularExpression>

namespace penmark {

bool isPathHash(const QString& text) {
    // Anchored as a whole: "$" alone would also match before a final line feed.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    // Upper-case hex does not match, nor does a hash with a space around it.
    return re.match(text).hasMatch();
}

bool isLogFile(const QString& path) { return path.endsWith(QLatin1String(".log")); }

QString joinRowValues(const SqlRow& row) {
    QStringList parts;
    for (int i = 0; i < row.size(); ++i) {
        const SqlValue& v = row.at(i);
        if (std::holds_alternative<std::monostate>(v)) parts << QStringLiteral("null");
        else if (const auto* n = std::get_if<qint64>(&v)) parts << QString::number(*n);
        else if (const auto* d = std::get_if<double>(&v)) parts << QString::number(*d);
        else if (const auto* s = std::get_if<QString>(&v)) parts << *s;
        else parts << QString::fromLatin1(std::get<QByteArray>(v).toHex());
    }
    return parts.join(QStringLiteral(", "));
}

QString acceptWholeNumberEdit(const QString& previous, const QString& next) {
    if (next.isEmpty()) return next;
    bool ok = false;
    // Letters or a qint64 overflow leave ok false, so after "12" the text "12a" falls back to
    // "12".
    const qint64 value = next.toLongLong(&ok);
    return ok && value <= 10'000'000 ? next : previous;
}

} // namespace penmark
