#pragma once
// GBK (code page 936) conversion through iconv, and the Base64 coding of
// stored service passwords, which works on the GBK bytes of the text.
#include <QByteArray>
#include <QString>

QByteArray ToGbk(const QString &text);
// ToGbk for many texts in a row (the sort keys of a list column): the
// converter is opened once, not for every text.
class GbkEncoder {
public:
    GbkEncoder();
    ~GbkEncoder();
    GbkEncoder(const GbkEncoder &) = delete;
    GbkEncoder &operator=(const GbkEncoder &) = delete;
    QByteArray encode(QStringView text);

private:
    void *m_cd;
};
QString FromGbk(const QByteArray &bytes);
// Standard Base64 of the GBK bytes, lines of 76 characters joined by CR LF.
QString Base64Encode(const QString &text);
// Ignores every character outside the Base64 alphabet.
QString Base64Decode(const QString &text);
