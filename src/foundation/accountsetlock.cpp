/*
 * Implements the account-set lock on top of the platform's file locks: LockFileEx on one byte on
 * Windows and flock elsewhere, both non-blocking. An AccountSetLock opens its lock file on the
 * first lock and keeps the handle until unlock, which closes it and so releases the lock. tryLock
 * converts between modes on the same handle; when a conversion is refused, it tries to take the
 * previous mode again. ExclusiveAccountSetAccess borrows a held lock or owns one, and its
 * destructor restores the earlier mode.
 */
#include "accountsetlock.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_WIN
qintptr openLockFile(const QString &path)
{
    // Read, write and delete are shared so that any number of programs can open the same lock
    // file; OPEN_ALWAYS creates the file when it is missing.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<qintptr>(h);
}
void closeLockFile(qintptr h)
{
    CloseHandle(reinterpret_cast<HANDLE>(h));
}
bool lockFile(qintptr h, bool exclusive)
{
    OVERLAPPED ov = {};
    HANDLE fh = reinterpret_cast<HANDLE>(h);
    // Any lock held on the byte is released first, so taking the new mode is a conversion that can
    // lose the old lock; the unlock result is ignored for the case where nothing was held.
    UnlockFileEx(fh, 0, 1, 0, &ov);
    ov = {};
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(fh, flags, 0, 1, 0, &ov);
}
#else
qintptr openLockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // Opened read-write and created if absent; O_CLOEXEC keeps the descriptor, and so the
        // lock, out of programs started through exec.
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
void closeLockFile(qintptr h)
{
    ::close(static_cast<int>(h));
}
bool lockFile(qintptr h, bool exclusive)
{
    int rc;
    do {
        // LOCK_NB makes the call fail at once on a conflicting lock instead of waiting;
        // interrupted calls are retried.
        rc = ::flock(static_cast<int>(h), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}
#endif
} // namespace

AccountSetLock::AccountSetLock(const QString &accountSetFile) : m_file(accountSetFile) {}

AccountSetLock::~AccountSetLock()
{
    unlock();
}

AccountSetLock::AccountSetLock(AccountSetLock &&other) noexcept
    : m_file(std::move(other.m_file)), m_mode(other.m_mode), m_handle(other.m_handle)
{
    // The moved-from object keeps no handle, so its destructor closes nothing.
    other.m_mode = Mode::None;
    other.m_handle = -1;
}

AccountSetLock &AccountSetLock::operator=(AccountSetLock &&other) noexcept
{
    if (this != &other) {
        unlock();
        m_file = std::move(other.m_file);
        m_mode = other.m_mode;
        m_handle = other.m_handle;
        other.m_mode = Mode::None;
        other.m_handle = -1;
    }
    return *this;
}

QString AccountSetLock::lockFileFor(const QString &accountSetFile)
{
    return accountSetFile + QStringLiteral(".lock");
}

bool AccountSetLock::applyLock(Mode mode)
{
    // The lock file is opened once and reused for every mode change; only unlock closes it.
    if (m_handle < 0) {
        m_handle = openLockFile(lockFileFor(m_file));
        if (m_handle < 0)
            return false;
    }
    return lockFile(m_handle, mode == Mode::Exclusive);
}

bool AccountSetLock::tryLock(Mode mode)
{
    if (mode == Mode::None) {
        unlock();
        return true;
    }
    // A default-constructed lock has no file and cannot lock.
    if (m_file.isEmpty())
        return false;
    // Asking for the mode already held succeeds without touching the file.
    if (mode == m_mode)
        return true;
    const Mode before = m_mode;
    if (applyLock(mode)) {
        m_mode = mode;
        return true;
    }
    // A refused conversion may have dropped the lock held before: take it again.
    if (before != Mode::None && applyLock(before)) {
        m_mode = before;
        return false;
    }
    // When neither mode can be had, the handle is closed and the object is left unlocked.
    unlock();
    return false;
}

void AccountSetLock::unlock()
{
    if (m_handle >= 0)
        closeLockFile(m_handle);
    m_handle = -1;
    m_mode = Mode::None;
}

bool AccountSetLock::isInUse(const QString &accountSetFile)
{
    if (!QFileInfo::exists(lockFileFor(accountSetFile)))
        return false;
    // The probe opens the lock file itself, so any other holder, shared or exclusive, makes its
    // exclusive try fail; the probe's own lock ends when it goes out of scope.
    AccountSetLock probe(accountSetFile);
    return !probe.tryLockExclusive();
}

ExclusiveAccountSetAccess::ExclusiveAccountSetAccess(const QString &accountSetFile, AccountSetLock *held)
{
    // Without a held lock, the access uses its own lock for the file, which is moved into m_own.
    m_lock = held ? held : &m_own;
    if (!held)
        m_own = AccountSetLock(accountSetFile);
    // The mode before the step is remembered for the destructor.
    m_before = m_lock->mode();
    m_granted = m_lock->tryLockExclusive();
}

ExclusiveAccountSetAccess::~ExclusiveAccountSetAccess()
{
    // Only a granted step is undone: an owned lock returns to None and is released, while a
    // borrowed shared lock is converted back to shared.
    if (m_granted && m_lock->mode() != m_before)
        m_lock->tryLock(m_before);
}
