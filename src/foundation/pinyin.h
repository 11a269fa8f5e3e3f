#pragma once
#include <QString>
// Pinyin initial-letter code (拼音简码) of a text: 张三 -> ZS. At most 255
// characters.
QString GetPYCode(const QString &text);
