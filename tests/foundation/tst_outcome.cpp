// Outcomes are shown as they are: the box of their kind, the message with
// its detail, their caption or the kind's own, then the boxes that follow;
// nothing when there is no message. ShowOutcome returns whether the
// operation was carried out.
#include "foundation/outcome.h"
#include "foundation/ui/showoutcome.h"
#include "scriptedprompter.h"

#include <QTest>

// Registering Outcome as a metatype lets it be used as a QTest column type and read back with
// QFETCH.
Q_DECLARE_METATYPE(Outcome)

class TestOutcome : public QObject {
    Q_OBJECT
private slots:
    void show_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        // Kinds are stored as ints, because the columns are declared as int and the comparison
        // casts the prompter's kind the same way.
        const int tip = int(Prompter::Kind::Tip), warning = int(Prompter::Kind::Warning),
                  error = int(Prompter::Kind::Error);
        // A successful outcome with no message returns true and shows no box; its other columns
        // are never read.
        QTest::newRow("done, silent") << Outcome::done() << true << 0 << 0 << QString() << QString();
        QTest::newRow("done, told") << Outcome::done(QStringLiteral("已成功备份当前账套。")) << true << 1 << tip
                                    << QStringLiteral("已成功备份当前账套。") << CaptionTip;
        QTest::newRow("info") << Outcome::info(QStringLiteral("当前没有入库单据。")) << false << 1 << tip
                              << QStringLiteral("当前没有入库单据。") << CaptionTip;
        // An info outcome with an empty message shows nothing, yet still returns false, so callers
        // treat it as not carried out.
        QTest::newRow("info, silent") << Outcome::info(QString()) << false << 0 << 0 << QString() << QString();
        QTest::newRow("warning") << Outcome::warning(QStringLiteral("单据已经处于审核状态，不需执行此操作。")) << false
                                 << 1 << warning << QStringLiteral("单据已经处于审核状态，不需执行此操作。")
                                 << CaptionWarning;
        // The detail is appended straight after the message: "数据备份失败：" plus "disk I/O error" is
        // shown as one text.
        QTest::newRow("error with detail")
            << Outcome::error(QStringLiteral("数据备份失败："), QStringLiteral("disk I/O error")) << false << 1 << error
            << QStringLiteral("数据备份失败：disk I/O error") << CaptionError;
        // followedBy chains two boxes. The first box keeps the warning kind, while the last box
        // carries the error's text and the error caption, so the expected row mixes both.
        QTest::newRow("refusal, then the failure")
            << Outcome::warning(QStringLiteral("系统正忙。。。请稍后再试。"))
                   .followedBy(Outcome::error(QStringLiteral("删除失败，请重试。")))
            << false << 2 << warning << QStringLiteral("删除失败，请重试。") << CaptionError;
        // A caption given to the outcome replaces the kind's default caption.
        QTest::newRow("own caption") << Outcome::warning(QStringLiteral("提示：x"), QStringLiteral("提示")) << false
                                     << 1 << warning << QStringLiteral("提示：x") << QStringLiteral("提示");
    }
    void show()
    {
        QFETCH(Outcome, outcome);
        QFETCH(bool, ok);
        QFETCH(int, boxes);
        // The boxes are read from this prompter after ShowOutcome returns, so it must exist before
        // the call.
        ScriptedPrompter prompter;
        QCOMPARE(ShowOutcome(outcome), ok);
        QCOMPARE(prompter.messages.size(), boxes);
        // Kind, text and caption are only fetched when a box is expected. The kind is checked on
        // the first box and the text and caption on the last.
        if (boxes == 0)
            return;
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QCOMPARE(int(prompter.messages.first().kind), kind);
        QCOMPARE(prompter.last(), text);
        QCOMPARE(prompter.lastCaption(), caption);
    }
};

QTEST_MAIN(TestOutcome)
#include "tst_outcome.moc"
