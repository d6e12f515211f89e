#pragma once

#include <QString>
#include <stdexcept>

namespace penmark {

// The base of Penmark's own failures; the message is the user-facing text.
class PenmarkError : public std::runtime_error {
public:
    explicit PenmarkError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Something was used before it was ready (the database before it was opened,
// a holder that must be bound and was not).
class StateError : public PenmarkError {
public:
    using PenmarkError::PenmarkError;
};

// A write refused before it reached the database.
class InvalidDataError : public PenmarkError {
public:
    using PenmarkError::PenmarkError;
};

// One stored row that cannot be turned into its record.
class RowReadError : public PenmarkError {
public:
    using PenmarkError::PenmarkError;
};

// A failure reported by SQLite; code() is the primary result code
// (SQLITE_CORRUPT, SQLITE_BUSY, ...) and extendedCode() the extended one.
class DatabaseError : public PenmarkError {
public:
    DatabaseError(const QString& message, int code, int extendedCode)
        : PenmarkError(message), m_code(code), m_extended(extendedCode) {}
    int code() const { return m_code; }
    int extendedCode() const { return m_extended; }

private:
    int m_code;
    int m_extended;
};

// The text of any exception, for log entries.
QString errorText(const std::exception& e);

} // namespace penmark
