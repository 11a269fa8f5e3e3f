#!/usr/bin/env python3
"""Generate src/foundation/pinyintable.inc, the pinyin reading table of GetPYCode.

For every GBK double-byte cell (lead 0x81-0xFE, trail 0x40-0xFE without 0x7F,
126 x 191 cells) the table holds the index of one toneless pinyin syllable, or
0xFFFF when the cell has no reading (punctuation, kana, symbols, unassigned).

Readings come from the Unicode Han database (Debian package unicode-data,
/usr/share/unicode/Unihan_Readings.txt.bz2): the first kMandarin reading, with
kHanyuPinlu, kXHC1983, kHanyuPinyin and kTGHZ2013 as fallbacks.  A few
characters get the reading customary in trade and in names instead (OVERRIDES).

Usage: python3 scripts/gen_pinyin.py [Unihan_Readings.txt.bz2] [output.inc]
Standard library only.
"""

import bz2
import os
import re
import sys
import unicodedata

DEFAULT_UNIHAN = '/usr/share/unicode/Unihan_Readings.txt.bz2'
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              '..', 'src', 'foundation', 'pinyintable.inc')

# Toneless syllables in alphabetical order, followed by the forms kept apart in
# the traditional list.  Syllables the data needs beyond these are appended.
SYLLABLES = '''
a ai an ang ao
ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce ceng cha chai chan chang chao che chen cheng chi chong
chou chu chua chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo
da dai dan dang dao de den deng di dian diao die ding diu dong dou du duan dui dun
duo
e en eng er
fa fan fang fei fen feng fiao fo fou fu
ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo
ha hai han hang hao he hei hen heng hm hong hou hu hua huai huan huang hui hun huo
ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun
ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo
la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long
lou lu luan lue lun luo
ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu
na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong
nu nuan nue nun nuo
o ou
pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu
qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun
ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo
sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi
shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo
ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu
xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun
ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun
za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhen zheng zhi
zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui
zun zuo
ei m n dia cen nou jv qv xv lv nv
'''.split()

# Readings preferred over the database's first reading: the one used in trade
# texts and names (银行 háng, 曾 as a surname zēng).
OVERRIDES = {
    '行': 'hang',
    '曾': 'zeng',
    # Unit characters missing from the database.
    '兙': 'shi',   # decagram
    '兡': 'bai',   # hectogram
    '嗧': 'jia',   # gallon
    '瓧': 'shi',   # decalitre
    '瓰': 'fen',   # decilitre
    '瓱': 'mao',   # millilitre
    '瓼': 'li',    # litre
    '甅': 'li',    # centilitre
}

FIELDS = ('kMandarin', 'kHanyuPinlu', 'kXHC1983', 'kHanyuPinyin', 'kTGHZ2013')

NONE = 0xFFFF


def toneless(reading):
    """'lǜ' -> 'lv', 'zhāng' -> 'zhang', 'ê̄' -> 'e'."""
    text = unicodedata.normalize('NFD', reading.lower())
    # lüe and nüe are spelt lue and nue; lü and nü become lv and nv.
    text = text.replace('u\u0308e', 'ue').replace('u\u0308', 'v')
    text = ''.join(c for c in text if not unicodedata.combining(c))
    return text


def first_reading(field, value):
    """The first syllable of a Unihan reading field."""
    if field == 'kMandarin':
        word = value.split()[0]
    elif field == 'kHanyuPinlu':
        word = value.split()[0].split('(')[0]
    else:
        # "0442.080:háng 0443.050:hàng" or "20811.060:háng,xìng"
        word = value.split()[0].split(':', 1)[1].split(',')[0]
    word = toneless(word)
    if not re.fullmatch(r'[a-z]+', word):
        raise ValueError('unexpected reading %r in %s' % (value, field))
    return word


def load_readings(path):
    fields = {}
    with bz2.open(path, 'rt', encoding='utf-8') as f:
        for line in f:
            if not line.startswith('U+'):
                continue
            code, field, value = line.rstrip('\n').split('\t', 2)
            if field in FIELDS:
                fields.setdefault(int(code[2:], 16), {})[field] = value
    readings = {}
    for code, values in fields.items():
        for field in FIELDS:
            if field in values:
                readings[code] = first_reading(field, values[field])
                break
    return readings


def reading_of(ch, readings):
    if ch in OVERRIDES:
        return OVERRIDES[ch]
    syllable = readings.get(ord(ch))
    if syllable is None:
        # Compatibility ideographs (GBK FD9C-FE4F) read like their unified form.
        unified = unicodedata.normalize('NFKC', ch)
        if len(unified) == 1 and unified != ch:
            syllable = readings.get(ord(unified))
    return syllable


def main():
    unihan = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_UNIHAN
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    readings = load_readings(unihan)

    syllables = list(SYLLABLES)
    index = {s: i for i, s in enumerate(syllables)}
    cells = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            value = NONE
            if trail != 0x7F:
                try:
                    ch = bytes([lead, trail]).decode('gbk')
                except UnicodeDecodeError:
                    ch = None
                syllable = reading_of(ch, readings) if ch else None
                if syllable:
                    if syllable not in index:
                        index[syllable] = len(syllables)
                        syllables.append(syllable)
                    value = index[syllable]
            cells.append(value)
    assert len(cells) == 126 * 191

    with_reading = sum(1 for v in cells if v != NONE)
    out = []
    out.append('// Pinyin reading table of the GBK double-byte characters.\n')
    out.append('// Generated by scripts/gen_pinyin.py from the Unicode Han database;\n')
    out.append('// do not edit by hand.\n')
    out.append('// %d cells, %d with a reading, %d syllables.\n\n'
               % (len(cells), with_reading, len(syllables)))
    out.append('static const char *const kPinyinSyllables[%d] = {\n' % len(syllables))
    line = '   '
    for s in syllables:
        item = ' "%s",' % s
        if len(line) + len(item) > 80:
            out.append(line + '\n')
            line = '   '
        line += item
    out.append(line + '\n};\n\n')
    out.append('// Syllable index per cell, (lead - 0x81) * 191 + (trail - 0x40);\n')
    out.append('// 0xFFFF: no reading.\n')
    out.append('static const unsigned short kPinyinCells[126 * 191] = {\n')
    for lead in range(126):
        row = cells[lead * 191:(lead + 1) * 191]
        out.append('// lead 0x%02X\n' % (0x81 + lead))
        for start in range(0, 191, 16):
            chunk = row[start:start + 16]
            out.append(','.join('0xFFFF' if v == NONE else str(v) for v in chunk) + ',\n')
    out.append('};\n')
    with open(output, 'w', encoding='ascii', newline='\n') as f:
        f.write(''.join(out))
    print('%s: %d cells with a reading, %d syllables' % (output, with_reading, len(syllables)))


if __name__ == '__main__':
    main()
