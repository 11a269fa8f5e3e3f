#pragma once
// Advisory lock of one local account-set file, held in a small file beside it
// ("<file>.lock"). Every program that works on an account set holds the lock
// shared for as long as it has the set open; restore, compaction and deletion
// take it exclusively, so they are refused while any other program still has
// the set open (its later work would otherwise be silently lost), and a
// program cannot open a set while such a maintenance step runs.
//
// The lock belongs to the open lock file, not to the process: two
// AccountSetLock objects on the same set exclude each other even inside one
// process. The operating system drops it when the program ends, also after a
// crash, so a stale lock never blocks a set. The lock file itself stays.
#include <QString>

class AccountSetLock {
public:
    enum class Mode { None, Shared, Exclusive };

    AccountSetLock() = default;
    // file is the account-set file (data/<name>.db); nothing is locked yet.
    explicit AccountSetLock(const QString &accountSetFile);
    ~AccountSetLock();
    AccountSetLock(const AccountSetLock &) = delete;
    AccountSetLock &operator=(const AccountSetLock &) = delete;
    AccountSetLock(AccountSetLock &&other) noexcept;
    AccountSetLock &operator=(AccountSetLock &&other) noexcept;

    // Takes (or converts to) the lock of the given mode without waiting.
    // False when another holder prevents it or the lock file cannot be
    // created; a failed change from shared to exclusive keeps the shared lock
    // when it can still be had.
    bool tryLock(Mode mode);
    bool tryLockShared() { return tryLock(Mode::Shared); }
    bool tryLockExclusive() { return tryLock(Mode::Exclusive); }
    // Releases the lock (closes the lock file).
    void unlock();

    Mode mode() const { return m_mode; }
    bool isLocked() const { return m_mode != Mode::None; }
    const QString &accountSetFile() const { return m_file; }

    // "<file>.lock".
    static QString lockFileFor(const QString &accountSetFile);
    // Whether some program holds the set open (any lock). A set without a
    // lock file is free.
    static bool isInUse(const QString &accountSetFile);

private:
    bool applyLock(Mode mode);

    QString m_file;
    Mode m_mode = Mode::None;
    qintptr m_handle = -1;
};

// Holds the set exclusively for one maintenance step and gives the previous
// lock back afterwards. With `held` (the lock the program already has on the
// set, or nullptr when it has none) the step converts that lock instead of
// taking a second one.
class ExclusiveAccountSetAccess {
public:
    ExclusiveAccountSetAccess(const QString &accountSetFile, AccountSetLock *held);
    ~ExclusiveAccountSetAccess();
    ExclusiveAccountSetAccess(const ExclusiveAccountSetAccess &) = delete;
    ExclusiveAccountSetAccess &operator=(const ExclusiveAccountSetAccess &) = delete;
    // False when another program has the set open.
    bool granted() const { return m_granted; }

private:
    AccountSetLock m_own;
    AccountSetLock *m_lock = nullptr;
    AccountSetLock::Mode m_before = AccountSetLock::Mode::None;
    bool m_granted = false;
};

class Tdm;
// The lock the data module holds on its local account-set file (shared from
// its first connect until it ends), or nullptr (network mode, not yet
// connected).
AccountSetLock *HeldAccountSetLock(const Tdm &dm);

// Message of a maintenance step refused because the set is open elsewhere.
inline const QString AccountSetInUseHint = QStringLiteral("可能数据文件已经被占用，请稍后再试。");
