/*
 * Builds recovery results, applies partial changes to the import state, and writes settings,
 * rebuild status and shortcuts as JSON or log maps. SortFilterState leaves its JSON to the record
 * templates, which follow its field list, while ShortcutItem writes and checks its own. Updates
 * return a changed copy and leave the original as it was.
 */
#include "data/records/ResultRecords.h"

namespace penmark {

RecoveryResult RecoveryResult::success(RecoveryMethod method, std::optional<QString> restoredFrom,
                                       std::optional<QString> packagePath) {
    RecoveryResult r;
    r.m_success = true;
    r.m_method = method;
    r.m_restoredFrom = std::move(restoredFrom);
    r.m_packagePath = std::move(packagePath);
    return r;
}

RecoveryResult RecoveryResult::failure(const QString& error) {
    RecoveryResult r;
    // The other members keep their defaults, which is how a failure gets the method none.
    r.m_error = error;
    return r;
}

RecoveryResult RecoveryResult::withRecoveredBooks(qint64 books) const {
    RecoveryResult r = *this;
    r.m_recoveredBooks = books;
    return r;
}

QString RecoveryResult::debugText() const {
    if (m_success)
        return "RecoveryResult.success(method: " + enumName(m_method) +
               ", restoredFrom: " + debugValue(m_restoredFrom) +
               ", packagePath: " + debugValue(m_packagePath) +
               (m_recoveredBooks ? ", recoveredBooks: " + QString::number(*m_recoveredBooks) : QString()) + ')';
    return "RecoveryResult.failure(method: " + enumName(m_method) + ", error: " + m_error +
           ", packagePath: " + debugValue(m_packagePath) + ')';
}

size_t qHash(const RecoveryResult& r, size_t seed) {
    // Each hash seeds the next. The leading :: is needed for plain types, since the qHash
    // overloads in penmark hide Qt's global ones.
    size_t h = ::qHash(r.isSuccess(), seed);
    h = ::qHash(static_cast<int>(r.method()), h);
    h = deepHash(r.restoredFrom(), h);
    h = ::qHash(r.error(), h);
    h = deepHash(r.packagePath(), h);
    return ::qHash(r.recoveredBooks().value_or(-1), h);
}

ImportState ImportState::copyWith(const ImportStateChanges& c) const {
    ImportState r = *this;
    if (c.isImporting) r.isImporting = *c.isImporting;
    if (c.done) r.done = *c.done;
    // Two optionals deep: an empty outer one keeps the old total, say 10, while an outer one
    // holding an empty inner one clears it.
    if (c.total) r.total = *c.total;
    if (c.lastError) r.lastError = *c.lastError;
    return r;
}

QByteArray SortFilterState::toJson() const { return recordToJson(*this); }

SortFilterState SortFilterState::fromJson(const QJsonObject& o) {
    // A missing key does not keep the member's initial value: sortBy becomes EnumMeta's fallback
    // and the sets become empty.
    return recordFromJson<SortFilterState>(o);
}

QVariantMap FtsRebuildStatus::toLogMap() const {
    // An absent optional becomes an invalid QVariant, so its key still appears in the map.
    auto opt = [](const auto& v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    return {{"state", enumName(state)},
            {"timestamp", timestamp.toString(Qt::ISODateWithMs)},
            {"expected_row_count", opt(expectedRowCount)},
            {"actual_row_count", opt(actualRowCount)},
            {"error_message", opt(errorMessage)}};
}

QByteArray ShortcutItem::toJson() const {
    // Written by hand because recordToJson would make the icon a nested object with codePoint and
    // fontFamily.
    QByteArray out("{\"id\":");
    appendJsonValue(out, id);
    out += ",\"icon\":";
    out += QByteArray::number(icon.codePoint);
    out += ",\"label\":";
    appendJsonValue(out, label);
    out += ",\"url\":";
    appendJsonValue(out, url);
    out += '}';
    return out;
}

ShortcutItem ShortcutItem::fromJson(const QJsonObject& o) {
    const auto text = [&o](const char* key) {
        // A missing key gives an undefined value, which is no string and so throws too.
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString()) throw RowReadError(QStringLiteral("shortcut member \"%1\" is not a text").arg(key));
        return v.toString();
    };
    const QJsonValue icon = o.value(QLatin1String("icon"));
    if (!icon.isDouble()) throw RowReadError(QStringLiteral("shortcut member \"icon\" is not a number"));
    // The range is checked before the cast below, as casting a double that does not fit qint64 is
    // undefined. The negated test also refuses NaN, which fails both comparisons.
    const double number = icon.toDouble();
    // A code point outside Unicode is no icon of any font.
    if (!(number >= 0 && number <= 0x10FFFF))
        throw RowReadError(QStringLiteral("shortcut member \"icon\" is not a code point"));
    return ShortcutItem{text("id"), IconGlyph{static_cast<qint64>(number), QStringLiteral("Material Icons")},
                        text("label"), text("url")};
}

} // namespace penmark
