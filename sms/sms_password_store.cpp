/*
 * Turns QtKeychain's asynchronous jobs into calls that wait for the desktop keyring. Each method
 * builds a job with the member ID as key, lets runJob wait for it and translates its error through
 * statusOf. A finished job belongs to the method, which deletes it; one that timed out deletes
 * itself later and must not be touched again.
 */
#include "sms/sms_password_store.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// Runs job to its end or the time-out; returns false on time-out (the job
// then deletes itself whenever it finishes).
bool runJob(QKeychain::Job *job, int timeoutMs)
{
    // The callers read error() and the text after the job has finished, so it must outlive its
    // finished signal.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // If the job finished inside start(), its quit() reached a loop that was not running yet and
    // had no effect; exec() would then wait out the whole time-out.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The handler refers to locals of this function, so it must not outlive them.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    }
    return finished;
}

SmsPasswordStore::Status statusOf(QKeychain::Job *job)
{
    switch (job->error()) {
    case QKeychain::NoError: return SmsPasswordStore::Status::Ok;
    case QKeychain::EntryNotFound: return SmsPasswordStore::Status::NotFound;
    default: return SmsPasswordStore::Status::Unavailable;
    }
}

} // namespace

QString KeyringSmsPasswordStore::serviceName()
{
    return QStringLiteral("gwcrm-sms");
}

SmsPasswordStore::Status KeyringSmsPasswordStore::read(const QString &memberId, QString &password)
{
    password.clear();
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(memberId);
    if (!runJob(job, m_timeoutMs))
        return Status::Unavailable;
    const Status status = statusOf(job);
    if (status == Status::Ok)
        password = job->textData();
    delete job;
    return status;
}

SmsPasswordStore::Status KeyringSmsPasswordStore::write(const QString &memberId, const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(memberId);
    job->setTextData(password);
    if (!runJob(job, m_timeoutMs))
        return Status::Unavailable;
    const Status status = statusOf(job);
    delete job;
    // Callers of write get only Ok or Unavailable.
    return status == Status::NotFound ? Status::Unavailable : status;
}

SmsPasswordStore::Status KeyringSmsPasswordStore::remove(const QString &memberId)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    job->setKey(memberId);
    if (!runJob(job, m_timeoutMs))
        return Status::Unavailable;
    const Status status = statusOf(job);
    delete job;
    return status;
}
