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
    if (c.total) r.total = *c.total;
    if (c.lastError) r.lastError = *c.lastError;
    return r;
}

QByteArray SortFilterState::toJson() const { return recordToJson(*this); }

SortFilterState SortFilterState::fromJson(const QJsonObject& o) {
    return recordFromJson<SortFilterState>(o);
}

QVariantMap FtsRebuildStatus::toLogMap() const {
    auto opt = [](const auto& v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    return {{"state", enumName(state)},
            {"timestamp", timestamp.toString(Qt::ISODateWithMs)},
            {"expected_row_count", opt(expectedRowCount)},
            {"actual_row_count", opt(actualRowCount)},
            {"error_message", opt(errorMessage)}};
}

} // namespace penmark
