#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

namespace penmark {

// One SQLite value: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
using SqlParams = QList<SqlValue>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

inline SqlValue sqlText(const QString& s) { return SqlValue(s); }
inline SqlValue sqlInt(qint64 v) { return SqlValue(v); }

// A readable rendering for log lines and messages.
QString sqlValueToText(const SqlValue& v);

} // namespace penmark
