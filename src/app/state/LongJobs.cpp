/*
 * Admits one long job at a time and frees the gate when that job's token ends. start() numbers the
 * job and gives its caller a handle; copies of the handle share one token, which calls finish()
 * from end() or from its destructor.
 */
#include "app/state/LongJobs.h"

#include "data/log/Log.h"

namespace penmark::state {

struct LongJobs::Job::Token {
    // Becomes null when the gate is destroyed, so a handle that outlives it ends without calling
    // finish().
    QPointer<LongJobs> gate;
    quint64 id = 0;
    bool ended = false;
    void end() {
        if (ended) return;
        // Set before finish(), whose changed() may lead a listener back here.
        ended = true;
        if (gate) gate->finish(id);
    }
    ~Token() { end(); }
};

void LongJobs::Job::end() {
    if (m_token) m_token->end();
}

bool LongJobs::Job::running() const { return m_token && !m_token->ended; }

QString LongJobs::refusal(const QString& running) {
    return "Please wait: " + running + " is still running. Try again when it has finished.";
}

void LongJobs::ensureIdle() const {
    if (busy()) throw PenmarkError(refusal(m_what));
}

LongJobs::Job LongJobs::start(const QString& what) {
    if (busy()) {
        logInfo("long_job_refused", {{"running", m_what}, {"requested", what}});
        throw PenmarkError(refusal(m_what));
    }
    // Ids begin at 1 because 0 in m_current means idle.
    m_current = ++m_lastId;
    m_what = what;
    Job job;
    job.m_token = std::make_shared<Job::Token>();
    job.m_token->gate = this;
    job.m_token->id = m_current;
    emit changed();
    return job;
}

void LongJobs::finish(quint64 id) {
    if (id != m_current) return;
    m_current = 0;
    m_what.clear();
    emit changed();
}

const Provider<LongJobs> longJobsProvider("longJobsProvider",
                                          [](Container&) { return std::make_unique<LongJobs>(); });

} // namespace penmark::state
