#pragma once
// Text, date and number helpers shared by every subsystem.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Part before / after the first occurrence of sep; empty when sep is absent.
// TextAfter skips one character after the start of sep (callers pass ")").
QString TextBefore(const QString &text, const QString &sep);
QString TextAfter(const QString &text, const QString &sep);
// "3)主仓库" from 3 and 主仓库.
QString IdNameText(int id, const QString &name);
// The two parts of an "ID)名称" text ("3)主仓库", "K0001)客户甲"): the key
// before the first ")" and the name after it, both trimmed; both empty when
// the text has no ")". The one reader of the form IdNameText writes.
struct IdName {
    QString key;
    QString name;
    // The key as a number; nullopt when it is empty or not a number.
    std::optional<int> id() const;
};
IdName ParseIdName(const QString &text);
// Cuts at each sep: non-empty pieces upper-cased; the remainder after the last
// sep unchanged (also when empty).
QStringList SplitToUpperList(const QString &text, const QString &sep);
// Upper-cased text before the first WHERE, or the statement unchanged.
QString SqlBeforeWhere(const QString &sql);
// 'text' with inner single quotes doubled.
QString QuotedStr(const QString &text);
bool IsIPv4Address(const QString &text);
// Trimmed text parses as yyyy-mm-dd.
bool IsValidDate(const QString &text);
QDate LastDayOfMonth(const QDate &date);
// Amount in Chinese capital numerals: 1234.56 -> 壹仟贰佰叁拾肆元伍角陆分.
QString SmallToBig(double amount);
// Number of bytes of the text in GBK (a Chinese character counts 2).
int GbkLength(const QString &text);
