/*
 * Implements operator accounts on the ZlUserInfo and ZlUserModule tables through Tdm: login,
 * changing one's own password or recovery question, password recovery, and the checks and writes
 * of the operators-and-rights page. Session state lives in dm.vars() (CurUserCode, CurUserName,
 * CurUserPwd, LastLoginUser); Login sets it, and the later functions read it to decide who may
 * act. Every stored secret goes through StoredSecretFor and is checked with StoredSecretMatches.
 * The Check* functions hold the refusals, and DeleteOperator, SaveRights, AddOperator and
 * UpdateOperator run them before writing. DbError is caught around the database work and turned
 * into an Outcome message.
 */
#include "operators.h"
#include "foundation/columnwidths.h"
#include "foundation/helpers.h"
#include "foundation/inifile.h"
#include "foundation/passwords.h"
#include "foundation/tdm.h"

#include <algorithm>

namespace {
// Caption of every message Login returns.
const QString LoginCaption = QStringLiteral("提示");

// Callers pass lower-case column names, matching the keys under which result rows are read
// throughout this file. A missing column gives an empty string.
QString str(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// " Admin" and "ADMIN" count as the same code here.
bool sameCode(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The stored row of an operator, or nothing.
std::optional<QVariantMap> userRow(Tdm &dm, const QString &code)
{
    // Only the first matching row is used; the code is bound trimmed.
    const auto rows = dm.rows(QStringLiteral("SELECT * FROM ZlUserInfo WHERE UserCode=:sCode"),
                              {{QStringLiteral(":sCode"), code.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// The operator a typed code names, whatever its case: the exact code first,
// else the one code that differs only in case.
std::optional<QVariantMap> userRowAnyCase(Tdm &dm, const QString &code)
{
    // The exact match is tried first, so it wins when codes differing only in case coexist.
    // Otherwise ORDER BY UserCode makes the pick repeatable. Example: typed "ABC" with only "abc"
    // stored misses the first query and finds "abc" in the second.
    if (auto exact = userRow(dm, code))
        return exact;
    const auto rows =
        dm.rows(QStringLiteral("SELECT * FROM ZlUserInfo WHERE UPPER(UserCode)=UPPER(:sCode) ORDER BY UserCode"),
                {{QStringLiteral(":sCode"), code.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// With MaxPasswordLength 20, a 21-character password gets this message after the caller's prefix.
Outcome tooLongPassword(const QString &prefix)
{
    return Outcome::error(prefix + QStringLiteral("密码不能超过%1个字符。").arg(MaxPasswordLength));
}

// The logged-in operator is not the admin and the chosen operator is
// someone else.
bool othersOnly(const Tdm &dm, const QString &chosenCode)
{
    // Example: logged in as "clerk" and choosing "CLERK" gives false, so a non-admin may act on
    // his own row. While the admin is logged in it is always false.
    return !IsAdminLoggedIn(dm) && !sameCode(chosenCode, dm.vars().CurUserCode);
}
} // namespace

QStringList RecoveryQuestions()
{
    // A fresh list of ten questions on each call.
    return {QStringLiteral("我最爱的人是谁"),     QStringLiteral("我爸爸的名字是什么"),
            QStringLiteral("我妈妈的名字是什么"), QStringLiteral("我的家乡在那里"),
            QStringLiteral("我的生日是多少"),     QStringLiteral("我小学的名字是什么"),
            QStringLiteral("我大学的名字是什么"), QStringLiteral("我配偶的名字是什么"),
            QStringLiteral("我的小学老师是谁"),   QStringLiteral("我的中学老师是谁")};
}

// An empty stored value stands for "none set" and matches only an empty entry. The typed text is
// not trimmed here; callers trim it first.
bool StoredSecretMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    return VerifyPassword(stored, typed);
}

QString StoredSecretFor(const QString &plain)
{
    // Throwing DbError lets a hashing failure reach the callers' existing DbError handlers. The
    // call is made while the statement's parameters are built, so nothing is written when it
    // throws.
    const QString hash = HashPassword(plain);
    if (hash.isEmpty())
        throw DbError(QStringLiteral("无法生成密码散列。"));
    return hash;
}

bool IsAdminLoggedIn(const Tdm &dm)
{
    return dm.vars().CurUserCode.trimmed() == AdminUserCode;
}

bool IsAdminCode(const QString &code)
{
    return code.trimmed().compare(AdminUserCode, Qt::CaseInsensitive) == 0;
}

// --- login -------------------------------------------------------------------

std::optional<UserIdentity> FindUserByCode(Tdm &dm, const QString &code)
{
    // The code is bound as given, untrimmed, and only the first row is used.
    const auto rows = dm.rows(QStringLiteral("SELECT UserCode, UserName FROM ZlUserInfo WHERE UserCode=:sCode"),
                              {{QStringLiteral(":sCode"), code}});
    if (rows.isEmpty())
        return std::nullopt;
    return UserIdentity{str(rows.first(), "usercode"), str(rows.first(), "username")};
}

std::optional<UserIdentity> FindUserByName(Tdm &dm, const QString &name)
{
    // When two operators share a name, the first row the database returns wins.
    const auto rows = dm.rows(QStringLiteral("SELECT UserCode, UserName FROM ZlUserInfo WHERE UserName=:sName"),
                              {{QStringLiteral(":sName"), name}});
    if (rows.isEmpty())
        return std::nullopt;
    return UserIdentity{str(rows.first(), "usercode"), str(rows.first(), "username")};
}

QStringList ActiveUserNames(Tdm &dm)
{
    QStringList names;
    // UseState 1 marks an active operator. Names are read with value(), not str(), so they are not
    // trimmed.
    for (const auto &r : dm.rows(QStringLiteral("SELECT UserName FROM ZlUserInfo where UseState=1")))
        names << r.value(QStringLiteral("username")).toString();
    return names;
}

QString InitialLoginCode(const Tdm &dm)
{
    return dm.vars().IfLogin ? dm.vars().LastLoginUser.trimmed() : AdminUserCode;
}

Outcome Login(Tdm &dm, const QString &code, const QString &name, const QString &password)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    // Checks run in order, and the first failure returns: empty code, empty name, unknown code,
    // then inactive operator or wrong password.
    if (c.isEmpty())
        return Outcome::warning(QStringLiteral("请键入用户编码。"), LoginCaption);
    if (n.isEmpty())
        return Outcome::warning(QStringLiteral("用户名称不能为空。"), LoginCaption);
    try {
        const SqlParams byCode{{QStringLiteral(":sCode"), c}};
        // A separate existence query lets an unknown code get its own message, apart from a
        // disabled operator or a wrong password.
        if (dm.rows(QStringLiteral("SELECT UserCode FROM ZlUserInfo WHERE UserCode=:sCode LIMIT 1"), byCode).isEmpty())
            return Outcome::warning(QStringLiteral("此用户编码不存在。"), LoginCaption);
        const auto active = dm.rows(
            QStringLiteral("SELECT UserPassWord FROM ZlUserInfo WHERE UserCode=:sCode AND UseState=1 LIMIT 1"), byCode);
        // A disabled operator (no row with UseState=1) and a wrong password share one message, and
        // both put focus on the password box.
        if (active.isEmpty()
            || !StoredSecretMatches(active.first().value(QStringLiteral("userpassword")).toString(),
                                    password.trimmed()))
            return Outcome::warning(QStringLiteral("登陆失败，用户名或密码错误，请重新输入您的密码。"), LoginCaption)
                .focusing(QStringLiteral("edtPassWord"));
    } catch (const DbError &e) {
        // On a database error nothing in vars() has been changed yet.
        return Outcome::warning(e.message(), LoginCaption);
    }
    // Session values are set only after every check has passed.
    dm.vars().CurUserCode = c;
    dm.vars().CurUserName = n;
    // The lock screen checks against this salted hash, held in memory only:
    // it must unlock even when the database cannot be reached meanwhile.
    dm.vars().CurUserPwd = HashPassword(password.trimmed());
    // InitialLoginCode offers this value when IfLogin is set.
    dm.vars().LastLoginUser = c;
    // Also saved under the SysSet section of the settings file at SysSetPath().
    IniFile::writeValue(dm.vars().SysSetPath(), QStringLiteral("SysSet"), QStringLiteral("LastLoginUser"), c);
    return Outcome::done();
}

bool VerifyCurrentUserPassword(Tdm &dm, const QString &typed)
{
    const QString &held = dm.vars().CurUserPwd;
    // With a hash held, the check needs no database. Otherwise, when CurUserPwd is empty or not a
    // hash, the stored row decides.
    if (IsPasswordHash(held))
        return VerifyPassword(held, typed);
    const auto row = userRow(dm, dm.vars().CurUserCode);
    // An operator missing from the table fails the check. A DbError from userRow is not caught
    // here.
    if (!row)
        return false;
    return StoredSecretMatches(row->value(QStringLiteral("userpassword")).toString(), typed);
}

// --- own password and recovery question ---------------------------------------

Outcome ChangeOwnPassword(Tdm &dm, const QString &oldPassword, const QString &newPassword, const QString &confirmation)
{
    const QString code = dm.vars().CurUserCode.trimmed();
    const QString errPrefix = QStringLiteral("修改失败，错误信息：");
    // Without a logged-in operator, the database is not touched.
    if (code.isEmpty())
        return Outcome::warning(QStringLiteral("当前用户不能为空。"));
    try {
        const auto row = userRow(dm, code);
        if (!row)
            return Outcome::error(errPrefix + QStringLiteral("没有此用户信息。"));
        // The old password is checked against the stored row, not against CurUserPwd.
        if (!StoredSecretMatches(row->value(QStringLiteral("userpassword")).toString(), oldPassword.trimmed()))
            return Outcome::warning(QStringLiteral("旧密码不正确。")).focusing(QStringLiteral("edtOldPwd"));
        // Both entries are trimmed before comparing, so "abc " and "abc" match.
        if (newPassword.trimmed() != confirmation.trimmed())
            return Outcome::warning(QStringLiteral("两次输入的新密码不一致，请重新输入。"))
                .focusing(QStringLiteral("edtNewPwd2"));
        // The length is counted after trimming.
        if (newPassword.trimmed().size() > MaxPasswordLength)
            return tooLongPassword(errPrefix);
        // StoredSecretFor may throw. Its DbError is caught below and shown with the same prefix.
        const int n = dm.execCount(
            QStringLiteral("UPDATE ZlUserInfo SET UserPassWord=:sPassWord WHERE UserCode=:sCode"),
            {{QStringLiteral(":sPassWord"), StoredSecretFor(newPassword.trimmed())}, {QStringLiteral(":sCode"), code}});
        // Zero updated rows means the operator's row no longer matched the code.
        if (n < 1)
            return Outcome::error(errPrefix + QStringLiteral("没有此用户信息。"));
    } catch (const DbError &e) {
        return Outcome::error(errPrefix + e.message());
    }
    // CurUserPwd is renewed only after the update succeeded, so the lock screen accepts the new
    // password.
    dm.vars().CurUserPwd = HashPassword(newPassword.trimmed());
    return Outcome::done(QStringLiteral("已成功修改当前用户密码，请您记住新密码。"));
}

std::optional<QString> UserQuestion(Tdm &dm, const QString &code)
{
    // The lookup ignores case. A DbError propagates to the caller.
    const auto row = userRowAnyCase(dm, code);
    if (!row)
        return std::nullopt;
    return str(*row, "userwenti");
}

Outcome ChangeRecoveryQuestion(Tdm &dm, const QString &operatorText, const QString &password,
                               const QString &oldQuestion, const QString &oldAnswer, const QString &newQuestion,
                               const QString &newAnswer)
{
    if (operatorText.trimmed().isEmpty())
        return Outcome::warning(QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"));
    // An empty key skips the database and falls through to the same refusal as a wrong password.
    const QString code = ParseIdName(operatorText).key;
    try {
        const auto row = code.isEmpty() ? std::nullopt : userRow(dm, code);
        // The password, the old question (compared exactly, case included, after trimming) and the
        // old answer must all match. They share one message, so it does not tell which part was
        // wrong.
        if (!row || !StoredSecretMatches(row->value(QStringLiteral("userpassword")).toString(), password.trimmed())
            || str(*row, "userwenti") != oldQuestion.trimmed()
            || !StoredSecretMatches(row->value(QStringLiteral("userdaan")).toString(), oldAnswer.trimmed()))
            return Outcome::warning(QStringLiteral("密码或密码提示问题错误，请重新输入。"));
        const QString answer = newAnswer.trimmed();
        // Only the question is measured against its column; the answer is stored as a hash.
        const QString tooLong =
            TooLongFieldMessage(QStringLiteral("ZlUserInfo"),
                                {{QStringLiteral("UserWenTi"), newQuestion.trimmed(), QStringLiteral("新的密码问题")}});
        if (!tooLong.isEmpty())
            return Outcome::warning(tooLong);
        // An empty new answer is stored as empty text, meaning "none set." The updated row count
        // is not checked.
        dm.execCount(QStringLiteral("UPDATE ZlUserInfo SET UserWenTi=:sWenTi, UserDaan=:sDaan WHERE UserCode=:sCode"),
                     {{QStringLiteral(":sWenTi"), newQuestion.trimmed()},
                      {QStringLiteral(":sDaan"), answer.isEmpty() ? QStringLiteral("") : StoredSecretFor(answer)},
                      {QStringLiteral(":sCode"), code}});
    } catch (const DbError &e) {
        return Outcome::error(e.message());
    }
    return Outcome::done(QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"));
}

// --- password recovery ----------------------------------------------------------

Outcome CheckRecovery(Tdm &dm, const QString &code, const QString &question, const QString &answer)
{
    const QString c = code.trimmed();
    const QString q = question.trimmed();
    const QString a = answer.trimmed();
    // Each empty entry is refused with focus on its box, in the order code, question, answer.
    if (c.isEmpty())
        return Outcome::warning(QStringLiteral("请输入用户编码。")).focusing(QStringLiteral("edtUserCode"));
    if (q.isEmpty())
        return Outcome::warning(QStringLiteral("请输入密码提示问题。")).focusing(QStringLiteral("edtWen"));
    if (a.isEmpty())
        return Outcome::warning(QStringLiteral("请输入密码提示答案。")).focusing(QStringLiteral("edtTi"));
    try {
        // The code may differ in case. The question must match the stored one exactly, and any
        // mismatch gets one shared message.
        const auto row = userRowAnyCase(dm, c);
        if (!row || str(*row, "userwenti") != q
            || !StoredSecretMatches(row->value(QStringLiteral("userdaan")).toString(), a))
            return Outcome::warning(QStringLiteral("密码找回失败，请正确填入您的信息。"));
    } catch (const DbError &e) {
        return Outcome::error(QStringLiteral("找回失败：") + e.message());
    }
    return Outcome::done();
}

Outcome RecoverPassword(Tdm &dm, const QString &code, const QString &question, const QString &answer,
                        const QString &newPassword, const QString &confirmation)
{
    // The entries are checked again, so this works even without a prior CheckRecovery. Its refusal
    // is returned unchanged.
    Outcome checked = CheckRecovery(dm, code, question, answer);
    if (!checked.ok())
        return checked;
    const QString errPrefix = QStringLiteral("找回失败：");
    // The same trimmed comparison and length limit as ChangeOwnPassword, but with the recovery
    // prefix.
    if (newPassword.trimmed() != confirmation.trimmed())
        return Outcome::warning(QStringLiteral("两次输入的新密码不一致，请重新输入。"))
            .focusing(QStringLiteral("edtNewPwd2"));
    if (newPassword.trimmed().size() > MaxPasswordLength)
        return tooLongPassword(errPrefix);
    try {
        // The code as stored: the one typed may differ in case.
        const auto row = userRowAnyCase(dm, code);
        // If the row has vanished since the check, the typed trimmed code is used. The update then
        // matches nothing and ends in the error below.
        const QString stored = row ? str(*row, "usercode") : code.trimmed();
        const int n =
            dm.execCount(QStringLiteral("UPDATE ZlUserInfo SET UserPassWord=:sPassWord WHERE UserCode=:sCode"),
                         {{QStringLiteral(":sPassWord"), StoredSecretFor(newPassword.trimmed())},
                          {QStringLiteral(":sCode"), stored}});
        if (n < 1)
            return Outcome::error(errPrefix + QStringLiteral("没有此用户信息。"));
    } catch (const DbError &e) {
        return Outcome::error(errPrefix + e.message());
    }
    return Outcome::done(QStringLiteral("恭喜您！密码已重新设置成功，请记住新密码。"));
}

// --- operators and rights -----------------------------------------------------------

QList<OperatorRow> LoadOperators(Tdm &dm)
{
    QList<OperatorRow> out;
    // Sorted by code. useState keeps the raw stored integer.
    for (const auto &r : dm.rows(QStringLiteral("SELECT * FROM ZlUserInfo ORDER BY UserCode")))
        out << OperatorRow{str(r, "usercode"), str(r, "username"), r.value(QStringLiteral("usestate")).toInt(),
                           str(r, "usernote")};
    return out;
}

QList<RightRow> LoadRights(Tdm &dm, const QString &code)
{
    QList<RightRow> out;
    // Sorted by UpKey, then MainKey. canPop is true only for a stored 1.
    const auto rows =
        dm.rows(QStringLiteral("SELECT * FROM ZlUserModule WHERE UserCode=:sCode ORDER BY UpKey, MainKey"),
                {{QStringLiteral(":sCode"), code.trimmed()}});
    for (const auto &r : rows)
        out << RightRow{r.value(QStringLiteral("mainkey")).toInt(), r.value(QStringLiteral("upkey")).toInt(),
                        str(r, "moduleenname"), str(r, "modulechname"), r.value(QStringLiteral("canpop")).toInt() == 1};
    return out;
}

Outcome CheckModifyOperator(const Tdm &dm, bool listEmpty, const QString &chosenCode)
{
    // An empty list is refused before any rights check.
    if (listEmpty)
        return Outcome::warning(QStringLiteral("请选中列表中的用户。"));
    if (othersOnly(dm, chosenCode))
        return Outcome::warning(QStringLiteral("您不是系统管理员，不能修改其它操作员信息。"));
    return Outcome::done();
}

Outcome CheckDeleteOperator(const Tdm &dm, bool listEmpty, const QString &chosenCode)
{
    if (listEmpty)
        return Outcome::warning(QStringLiteral("请选择一个操作员。"));
    // Only the admin may delete anyone. Even then, the built-in code is refused, whatever its
    // case.
    if (!IsAdminLoggedIn(dm))
        return Outcome::warning(QStringLiteral("不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。"));
    if (IsAdminCode(chosenCode))
        return Outcome::warning(QStringLiteral("系统内置的管理员帐号不能删除。"));
    return Outcome::done();
}

Outcome CheckSelectAllRights(const Tdm &dm, const QString &chosenCode)
{
    // The rights check comes before the built-in check. A non-admin choosing the admin therefore
    // sees the rights message.
    if (othersOnly(dm, chosenCode))
        return Outcome::warning(QStringLiteral("您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。"));
    if (IsAdminCode(chosenCode))
        return Outcome::warning(QStringLiteral("当前选中的为系统操作员，已捅有全权，不需再执行此操作。"));
    return Outcome::done();
}

Outcome CheckClearAllRights(const Tdm &dm, const QString &chosenCode)
{
    if (othersOnly(dm, chosenCode))
        return Outcome::warning(QStringLiteral("您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。"));
    if (IsAdminCode(chosenCode))
        return Outcome::warning(QStringLiteral("系经内置的管理员帐号，不能修改权限。"));
    return Outcome::done();
}

Outcome CheckSaveRights(const Tdm &dm, const QString &chosenCode)
{
    // Here the built-in check comes first, so choosing the admin always gets the built-in message,
    // even for a non-admin.
    if (IsAdminCode(chosenCode))
        return Outcome::warning(QStringLiteral("当前选中的为系统管理员，不能更改权限。"));
    if (othersOnly(dm, chosenCode))
        return Outcome::warning(QStringLiteral("您不是系统管理员，不能保存其它操作员信息，请联系管理员来操作。"));
    return Outcome::done();
}

Outcome DeleteOperator(Tdm &dm, const QString &code)
{
    // An empty code counts as an empty list and gets the "choose an operator" warning.
    Outcome refused = CheckDeleteOperator(dm, code.trimmed().isEmpty(), code);
    if (!refused.ok())
        return refused;
    const Outcome failed = Outcome::error(QStringLiteral("删除失败，请重试。"));
    // No transaction is nested. The busy warning is followed by the failure message, so the screen
    // shows both.
    if (dm.inTransaction())
        return Outcome::warning(QStringLiteral("系统正忙。。。请稍后再试。")).followedBy(failed);
    try {
        // commit is reached only when both deletes ran without error. Row counts are not checked,
        // so a code with no rows still ends in the success message.
        DbTransaction tr(dm);
        const SqlParams p{{QStringLiteral(":sUserCode"), code.trimmed()}};
        dm.execCount(QStringLiteral("DELETE FROM ZlUserInfo WHERE UserCode=:sUserCode"), p);
        dm.execCount(QStringLiteral("DELETE FROM ZlUserModule WHERE UserCode=:sUserCode"), p);
        tr.commit();
    } catch (const DbError &) {
        return failed;
    }
    return Outcome::done(QStringLiteral("已成功删除该操作员。"));
}

Outcome SaveRights(Tdm &dm, const QString &code, const QList<QPair<int, bool>> &grants)
{
    Outcome refused = CheckSaveRights(dm, code);
    if (!refused.ok())
        return refused;
    try {
        DbTransaction tr(dm);
        // One UPDATE per pair. A MainKey the operator has no row for changes nothing, and an empty
        // list commits an empty transaction.
        for (const auto &g : grants)
            dm.execCount(QStringLiteral(
                             "UPDATE ZlUserModule SET CanPop=:iCanPop WHERE MainKey=:iMainKey AND UserCode=:sUserCode"),
                         {{QStringLiteral(":iCanPop"), g.second ? 1 : 0},
                          {QStringLiteral(":iMainKey"), g.first},
                          {QStringLiteral(":sUserCode"), code.trimmed()}});
        tr.commit();
    } catch (const DbError &) {
        return Outcome::error(QStringLiteral("保存操作员权限失败，请重试。"));
    }
    // The message tells the user that new rights apply from the operator's next login.
    return Outcome::done(QStringLiteral("操作员权限已分配成功，该操作员在下次登陆系统后设置方可生效。"));
}

// --- operator editor ------------------------------------------------------------------

bool IsUserCodeChar(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters and digits pass; any other character, Chinese included, falls outside the
    // three ranges.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool IsUserPasswordChar(QChar c)
{
    // Passwords also allow the four marks ! . _ ~.
    return IsUserCodeChar(c) || c == QLatin1Char('!') || c == QLatin1Char('.') || c == QLatin1Char('_')
           || c == QLatin1Char('~');
}

std::optional<OperatorRow> LoadOperator(Tdm &dm, const QString &code)
{
    // Exact-code lookup, unlike recovery, which ignores case.
    const auto row = userRow(dm, code);
    if (!row)
        return std::nullopt;
    return OperatorRow{str(*row, "usercode"), str(*row, "username"), row->value(QStringLiteral("usestate")).toInt(),
                       str(*row, "usernote")};
}

Outcome CheckOperatorInput(Tdm &dm, const OperatorInput &in, bool addMode)
{
    const QString code = in.code.trimmed();
    const QString name = in.name.trimmed();
    const QString pwd = in.password.trimmed();
    // The first failing check returns, with focus on the box it concerns.
    if (code.isEmpty())
        return Outcome::warning(QStringLiteral("用户编码不能为空。")).focusing(QStringLiteral("edtCode"));
    // The typing filter stops most bad characters; pasted text is caught here.
    if (addMode && !std::all_of(code.begin(), code.end(), IsUserCodeChar))
        return Outcome::warning(BadUserCodeText).focusing(QStringLiteral("edtCode"));
    if (name.isEmpty())
        return Outcome::warning(QStringLiteral("用户名称不能为空。")).focusing(QStringLiteral("edtName"));
    // The question and answer are required only when adding. In edit mode, empty means "leave
    // unchanged" (see UpdateOperator).
    if (addMode && in.question.trimmed().isEmpty())
        return Outcome::warning(QStringLiteral("请输入密码提示问题，用于找回密码。"))
            .focusing(QStringLiteral("cbbWenTi"));
    if (addMode && in.answer.trimmed().isEmpty())
        return Outcome::warning(QStringLiteral("请输入密码提示问题的回答，用于找回客码。"))
            .focusing(QStringLiteral("edtDaan"));
    // Two empty password boxes pass this check and the character check.
    if (pwd != in.password2.trimmed())
        return Outcome::warning(QStringLiteral("两次输入的用户密码不一致，请重新输入。"))
            .focusing(QStringLiteral("edtPassWord2"));
    if (!std::all_of(pwd.begin(), pwd.end(), IsUserPasswordChar))
        return Outcome::warning(BadPasswordCharText).focusing(QStringLiteral("edtPassWord"));
    // Every field fits its column (pasted text passes the boxes' limits).
    const QString tooLong =
        TooLongFieldMessage(QStringLiteral("ZlUserInfo"),
                            {{QStringLiteral("UserCode"), code, QStringLiteral("用户编码")},
                             {QStringLiteral("UserName"), name, QStringLiteral("用户名称")},
                             {QStringLiteral("UserWenTi"), in.question.trimmed(), QStringLiteral("密码提示问题")},
                             {QStringLiteral("UserNote"), in.note.trimmed(), QStringLiteral("备注")}});
    if (!tooLong.isEmpty())
        return Outcome::warning(tooLong);
    const QString state = in.state.trimmed();
    if (state.isEmpty())
        return Outcome::warning(QStringLiteral("请选择该用户的状态。")).focusing(QStringLiteral("cbbState"));
    // Disabling the built-in operator is refused in both modes.
    if (state == UserStateDisabled && IsAdminCode(code))
        return Outcome::warning(QStringLiteral("系统内置帐号，不能停用。")).focusing(QStringLiteral("cbbState"));
    if (addMode) {
        try {
            // Codes are told apart without regard to case, as the login does.
            const auto same =
                dm.rows(QStringLiteral("SELECT UserCode FROM ZlUserInfo WHERE LOWER(UserCode)=LOWER(:sCode) LIMIT 1"),
                        {{QStringLiteral(":sCode"), code}});
            if (!same.isEmpty())
                return Outcome::warning(QStringLiteral("系统已存在相同的用户编码，请重新输入。"))
                    .focusing(QStringLiteral("edtCode"));
        } catch (const DbError &) {
            return Outcome::error(QStringLiteral("添加用户失败，请关闭该窗口重试。"));
        }
        // The name is compared exactly; the code is compared ignoring case. Focus goes to
        // whichever box matched.
        if (IsAdminCode(code) || name == AdminUserName)
            return Outcome::warning(QStringLiteral("该用户为系统内置帐户，不能添加，请重新输入。"))
                .focusing(IsAdminCode(code) ? QStringLiteral("edtCode") : QStringLiteral("edtName"));
    }
    return Outcome::done();
}

Outcome AddOperator(Tdm &dm, const OperatorInput &in)
{
    Outcome checked = CheckOperatorInput(dm, in, true);
    if (!checked.ok())
        return checked;
    // The code was checked trimmed, so it is stored trimmed too.
    const QString code = in.code.trimmed();
    try {
        DbTransaction tr(dm);
        dm.execCount(
            QStringLiteral(
                "INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UseState, UserWenTi, UserDaan, UserNote) "
                "VALUES (:sCode, :sName, :sPassWord, :iUseState, :sWenTi, :sDaan, :sNote)"),
            {{QStringLiteral(":sCode"), code},
             {QStringLiteral(":sName"), in.name.trimmed()},
             {QStringLiteral(":sPassWord"), StoredSecretFor(in.password.trimmed())},
             {QStringLiteral(":iUseState"), in.state.trimmed() == UserStateActive ? 1 : 0},
             {QStringLiteral(":sWenTi"), in.question.trimmed()},
             {QStringLiteral(":sDaan"), StoredSecretFor(in.answer.trimmed())},
             {QStringLiteral(":sNote"), in.note.trimmed()}});
        // Every module row is copied with CanPop 0, inside the same transaction as the operator
        // row. A failure anywhere leaves neither committed.
        const auto modules = dm.rows(QStringLiteral("SELECT * FROM ZlFunModule"));
        for (const auto &m : modules)
            dm.execCount(
                QStringLiteral(
                    "INSERT INTO ZlUserModule(UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop)"
                    "VALUES(:sUserCode, :iMainKey, :iUpKey, :sModuleEnName, :sModuleChName,:iIfForm, :iCanPop)"),
                {{QStringLiteral(":sUserCode"), code},
                 {QStringLiteral(":iMainKey"), m.value(QStringLiteral("mainkey")).toInt()},
                 {QStringLiteral(":iUpKey"), m.value(QStringLiteral("upkey")).toInt()},
                 {QStringLiteral(":sModuleEnName"), str(m, "moduleenname")},
                 {QStringLiteral(":sModuleChName"), str(m, "modulechname")},
                 {QStringLiteral(":iIfForm"), m.value(QStringLiteral("ifform")).toInt()},
                 {QStringLiteral(":iCanPop"), 0}});
        tr.commit();
    } catch (const DbError &) {
        return Outcome::error(QStringLiteral("添加用户失败，请关闭该窗口重试。"));
    }
    return Outcome::done(QStringLiteral("添加用户成功，请返回用户帐户管理界面赋予该用户权限。"));
}

Outcome UpdateOperator(Tdm &dm, const OperatorInput &in)
{
    // Edit mode has a chosen operator, so listEmpty is false. Rights are checked before the field
    // checks.
    Outcome refused = CheckModifyOperator(dm, false, in.code);
    if (!refused.ok())
        return refused;
    Outcome checked = CheckOperatorInput(dm, in, false);
    if (!checked.ok())
        return checked;
    const QString failed = QStringLiteral("修改用户失败，请关闭该窗口重试");
    try {
        // Optional columns are appended to the SET list only when entered, each with its own
        // parameter, before the WHERE clause.
        QString sql = QStringLiteral("UPDATE ZlUserInfo SET UserName=:sName, UseState=:iUseState, UserNote=:sNote");
        SqlParams p{{QStringLiteral(":sName"), in.name.trimmed()},
                    {QStringLiteral(":iUseState"), in.state.trimmed() == UserStateActive ? 1 : 0},
                    {QStringLiteral(":sNote"), in.note.trimmed()}};
        if (!in.password.trimmed().isEmpty()) {
            sql += QStringLiteral(", UserPassWord=:sPassWord");
            p << qMakePair(QStringLiteral(":sPassWord"), QVariant(StoredSecretFor(in.password.trimmed())));
        }
        if (!in.question.trimmed().isEmpty()) {
            sql += QStringLiteral(", UserWenTi=:sWenTi");
            p << qMakePair(QStringLiteral(":sWenTi"), QVariant(in.question.trimmed()));
        }
        if (!in.answer.trimmed().isEmpty()) {
            sql += QStringLiteral(", UserDaan=:sDaan");
            p << qMakePair(QStringLiteral(":sDaan"), QVariant(StoredSecretFor(in.answer.trimmed())));
        }
        sql += QStringLiteral(" WHERE UserCode=:sCode");
        p << qMakePair(QStringLiteral(":sCode"), QVariant(in.code.trimmed()));
        // Zero rows means no operator has this code exactly; userRow-style matching is not retried
        // in other cases.
        if (dm.execCount(sql, p) < 1)
            return Outcome::error(failed);
    } catch (const DbError &) {
        return Outcome::error(failed);
    }
    // The logged-in operator's own new password unlocks the lock screen.
    if (!in.password.trimmed().isEmpty()
        && in.code.trimmed().compare(dm.vars().CurUserCode.trimmed(), Qt::CaseInsensitive) == 0)
        dm.vars().CurUserPwd = HashPassword(in.password.trimmed());
    // Reached only after the update changed at least one row.
    return Outcome::done(QStringLiteral("修改用户成功，请您记住该用户的新信息。"));
}
