#pragma once

#include "ui/SnackBarSink.h"

#include <QList>
#include <QString>

// Binds itself as the short-message sink for its life and records what
// reaches it; the sink bound before comes back afterwards.
class SnackBarRecorder : public penmark::ui::SnackBarSink {
public:
    struct Shown {
        QString text;
        int durationMs;
    };

    SnackBarRecorder() : m_previous(penmark::ui::snackBarSink()) { penmark::ui::setSnackBarSink(this); }
    ~SnackBarRecorder() override {
        if (penmark::ui::snackBarSink() == this) penmark::ui::setSnackBarSink(m_previous);
    }
    SnackBarRecorder(const SnackBarRecorder&) = delete;
    SnackBarRecorder& operator=(const SnackBarRecorder&) = delete;

    void showSnackBar(const QString& text, int durationMs) override { shown.append({text, durationMs}); }
    void hideSnackBar() override { ++hides; }

    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown) out << s.text;
        return out;
    }

    QList<Shown> shown;
    int hides = 0;

private:
    penmark::ui::SnackBarSink* m_previous;
};
