#pragma once

#include "app/state/Container.h"

#include <QPointer>
#include <QString>
#include <memory>

// The one long job that may run at a time: an import, a reorganisation, a
// bulk status change or a delete. Such jobs run in steps that hand the event
// loop a turn between them, so a second one started meanwhile would write
// between the first one's steps, each working from a state the other is
// changing. It is refused instead, with a message the screen shows.
namespace penmark::state {

class LongJobs : public HolderBase {
    Q_OBJECT
public:
    // Held while a job runs. The job ends with end() or when the last copy
    // goes, whichever comes first.
    class Job {
    public:
        Job() = default;
        void end();
        bool running() const;

    private:
        friend class LongJobs;
        struct Token;
        std::shared_ptr<Token> m_token;
    };

    bool busy() const { return m_current != 0; }
    // What runs now ("an import"), empty when nothing does.
    const QString& running() const { return m_what; }

    // Starts a job described by what (as running() gives it), or throws
    // PenmarkError with refusal() when another one runs. changed() tells of
    // every start and end.
    Job start(const QString& what);
    // Throws the refusal when a job runs; for flows that check before they ask
    // the writer anything.
    void ensureIdle() const;
    static QString refusal(const QString& running);

private:
    void finish(quint64 id);

    quint64 m_current = 0;
    quint64 m_lastId = 0;
    QString m_what;
};

// The names of the jobs, as the refusal shows them.
inline const QString kImportJob = QStringLiteral("an import");
inline const QString kReorganizeJob = QStringLiteral("a reorganisation of the library");
inline const QString kStatusJob = QStringLiteral("a status change");
inline const QString kDeleteJob = QStringLiteral("a deletion");

// The gate shared by the services of one container.
extern const Provider<LongJobs> longJobsProvider;

} // namespace penmark::state
