#pragma once
// Operators (ZlUserInfo) and their rights (ZlUserModule): logging in, the
// password and recovery-question changes, password recovery, and the
// operators-and-rights page's checks and changes. No widgets here: every
// function returns an outcome whose messages the screen shows in order.
//
// Passwords and recovery answers are stored as salted hashes; a typed value
// is checked with VerifyPassword, exactly. A stored empty text means "none
// set" and matches only an empty entry (the built-in operator of an old
// account set, a recovery answer never given).
#include "foundation/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Tdm;

// Code and name of the built-in operator.
inline const QString AdminUserCode = QStringLiteral("admin");
inline const QString AdminUserName = QStringLiteral("超级管理员");

// Texts of the state choice of the operator editor.
inline const QString UserStateActive = QStringLiteral("使用");
inline const QString UserStateDisabled = QStringLiteral("停用");

// The recovery questions offered in the dialogs (the user may type another).
QStringList RecoveryQuestions();

// True when a stored password or answer (hash, or empty for none) matches
// the typed text exactly.
bool StoredSecretMatches(const QString &stored, const QString &typed);
// Hash to store for a typed password or answer; throws DbError when hashing fails.
QString StoredSecretFor(const QString &plain);

// True when the logged-in operator (trimmed CurUserCode) is exactly "admin".
bool IsAdminLoggedIn(const Tdm &dm);
// True when a code is the built-in operator's, without regard to case.
bool IsAdminCode(const QString &code);

// --- login -------------------------------------------------------------

struct UserIdentity {
    QString code;
    QString name;
};

// "SELECT UserCode, UserName FROM ZlUserInfo WHERE UserCode=:sCode"; values trimmed.
std::optional<UserIdentity> FindUserByCode(Tdm &dm, const QString &code);
std::optional<UserIdentity> FindUserByName(Tdm &dm, const QString &name);
// Names of the active operators, in the order the database returns them.
QStringList ActiveUserNames(Tdm &dm);
// Code the login dialog starts with: trimmed LastLoginUser when IfLogin is
// set, "admin" otherwise.
QString InitialLoginCode(const Tdm &dm);

// Checks code, name and password. On success sets CurUserCode and
// CurUserName, keeps a salted hash of the password in CurUserPwd (never
// the password itself) and writes LastLoginUser to SysSet.ini. Messages carry the caption "提示".
Outcome Login(Tdm &dm, const QString &code, const QString &name, const QString &password);

// Whether the typed text (not trimmed) is the logged-in operator's
// password: checked against the hash held since login (or the last own
// password change) without reading the database. Without one, the stored
// password is read (throws DbError when it cannot be).
bool VerifyCurrentUserPassword(Tdm &dm, const QString &typed);

// --- own password and recovery question -----------------------------------

// Longest password the login dialog accepts.
inline constexpr int MaxPasswordLength = 20;

// Changes the logged-in operator's password (CurUserCode) and renews the
// hash the lock screen checks.
Outcome ChangeOwnPassword(Tdm &dm, const QString &oldPassword, const QString &newPassword, const QString &confirmation);

// Trimmed UserWenTi of the operator a code names, whatever the case of the
// code; nothing when there is no such operator. Throws DbError.
std::optional<QString> UserQuestion(Tdm &dm, const QString &code);

// operatorText is "code)name" as the dialog shows it.
Outcome ChangeRecoveryQuestion(Tdm &dm, const QString &operatorText, const QString &password,
                               const QString &oldQuestion, const QString &oldAnswer, const QString &newQuestion,
                               const QString &newAnswer);

// --- password recovery ------------------------------------------------------

// Checks the three entries; ok when the code, question and answer match
// (UseState is not looked at). The caller then asks for a new password.
Outcome CheckRecovery(Tdm &dm, const QString &code, const QString &question, const QString &answer);
// Checks the entries again and stores the new password.
Outcome RecoverPassword(Tdm &dm, const QString &code, const QString &question, const QString &answer,
                        const QString &newPassword, const QString &confirmation);

// --- operators and rights -------------------------------------------------

struct OperatorRow {
    QString code;
    QString name;
    int useState = 0;
    QString note;
};

// Every operator ("SELECT * FROM ZlUserInfo"). Throws DbError.
QList<OperatorRow> LoadOperators(Tdm &dm);

struct RightRow {
    int mainKey = 0;
    int upKey = 0;
    QString enName;
    QString chName;
    bool canPop = false;
};

// The operator's rows of ZlUserModule, parents before children. Throws DbError.
QList<RightRow> LoadRights(Tdm &dm, const QString &code);

// Refusals of the page's commands; chosenCode is the operator of the list's
// current row (empty when the list is empty).
Outcome CheckModifyOperator(const Tdm &dm, bool listEmpty, const QString &chosenCode);
Outcome CheckDeleteOperator(const Tdm &dm, bool listEmpty, const QString &chosenCode);
Outcome CheckSelectAllRights(const Tdm &dm, const QString &chosenCode);
Outcome CheckClearAllRights(const Tdm &dm, const QString &chosenCode);
Outcome CheckSaveRights(const Tdm &dm, const QString &chosenCode);

// Deletes the operator and his rights in one transaction. Refused while a
// transaction runs on the connection.
Outcome DeleteOperator(Tdm &dm, const QString &code);

// Stores the grant of every (MainKey, granted) pair for the operator, in
// one transaction.
Outcome SaveRights(Tdm &dm, const QString &code, const QList<QPair<int, bool>> &grants);

// --- operator editor ----------------------------------------------------------

struct OperatorInput {
    QString code;
    QString name;
    QString password;
    QString password2;
    QString state; // "使用", "停用" or empty
    QString question;
    QString answer;
    QString note;
};

// Characters the code and password fields accept (besides backspace, tab
// and Enter, which are keys rather than text).
bool IsUserCodeChar(QChar c);
bool IsUserPasswordChar(QChar c);
inline const QString BadUserCodeText = QStringLiteral("非法的用户编号。");
inline const QString BadPasswordCharText = QStringLiteral("非法的密码字符。");

// The stored values the editor shows in edit mode (no password: only its
// hash is stored, so the password fields start empty and stay unchanged
// when left empty).
std::optional<OperatorRow> LoadOperator(Tdm &dm, const QString &code);

// The save checks in order; field names are the editor's objectNames
// (edtCode, edtName, edtWenTi, edtDaan, edtPassWord, edtPassWord2, cbbState).
Outcome CheckOperatorInput(Tdm &dm, const OperatorInput &in, bool addMode);
// Adds the operator with a copy of the module catalogue, nothing granted,
// in one transaction. Runs the checks first.
Outcome AddOperator(Tdm &dm, const OperatorInput &in);
// Changes name, state and note; password, question and answer only when
// entered. Runs the checks first.
Outcome UpdateOperator(Tdm &dm, const OperatorInput &in);
