// Seeded mutation of valid workbooks and text files, a fixed number of them
// fed to each reader: every input must end in a table or a SheetError,
// never in a crash, a hang or another exception. The .xlsx mutator also
// rewrites the XML parts inside a fresh (stored) archive, so that the XML
// reading is reached and not only the zip checks.
//
// KUCUN_FUZZ_RUNS sets the number of inputs per reader (default 2000) and
// KUCUN_FUZZ_SEED the seed (default fixed): the same inputs are read on every
// machine however fast it is, so a failure repeats. With KUCUN_FUZZ_KEEP set
// to a file name, each input is written there before it is read, so that an
// input that takes the program down (a sanitizer stop) is left behind.
#include "masterdata/sheetreader.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <random>
#include <zip.h>

namespace {

QByteArray readFixture(const QString &name)
{
    QFile f(QStringLiteral(KUCUN_TEST_DATA "/import/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// One archive member, holding its path and its uncompressed bytes, in the form unzipAll produces
// and storedZip and Mutator::xlsx consume.
struct Entry {
    QByteArray name;
    QByteArray data;
};

// Extracts every member of an archive into memory; a buffer libzip cannot open gives an empty
// list, and a member whose stat or open fails is skipped without ending the walk.
QList<Entry> unzipAll(const QByteArray &bytes)
{
    QList<Entry> entries;
    zip_error_t err;
    zip_error_init(&err);
    // The 0 passed as freep leaves the buffer owned by bytes, so bytes must outlive the archive
    // handle z.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t *z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!z) {
        // zip_open_from_source takes over src only when it succeeds, so on failure the source is
        // freed here.
        if (src)
            zip_source_free(src);
        zip_error_fini(&err);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            continue;
        // The buffer is sized from the stat entry; if zip_fread returns fewer bytes, the rest stay
        // zero.
        QByteArray data(qsizetype(st.size), '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        entries.append({QByteArray(st.name), data});
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(z);
    zip_error_fini(&err);
    return entries;
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, the checksum zip headers carry; the
// empty array gives ~0xFFFFFFFF, that is 0.
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for odd values, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends v little-endian, as zip fields are stored; put32 writes the low half first.
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xff)).append(char(v >> 8));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v & 0xffff));
    put16(b, quint16(v >> 16));
}

// A zip archive of stored (uncompressed) entries.
QByteArray storedZip(const QList<Entry> &entries)
{
    // out collects local headers followed by their data, and central the matching directory
    // records, which need each entry's offset in out and so are built in the same pass.
    QByteArray out, central;
    for (const Entry &e : entries) {
        const quint32 crc = crc32Of(e.data);
        const quint32 offset = quint32(out.size());
        // Local header: version 20, no flags, method 0 (stored), zero time and date, then the CRC
        // and the size twice, since stored data has equal compressed and uncompressed sizes.
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, crc);
        put32(out, quint32(e.data.size()));
        put32(out, quint32(e.data.size()));
        put16(out, quint16(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;
        // Central record mirroring the local header, with zero extra, comment, disk and attribute
        // fields and the offset of the local header.
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, crc);
        put32(central, quint32(e.data.size()));
        put32(central, quint32(e.data.size()));
        put16(central, quint16(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    // The central directory follows all data; the end record gives its entry count, byte size and
    // start offset.
    const quint32 cdOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
}

// Deterministic mutations driven by one mt19937, so the same seed and the same call order give the
// same inputs.
class Mutator {
public:
    explicit Mutator(quint32 seed) : m_rng(seed) {}
    // Returns a value in [0, n), or 0 when n is not positive, so callers can pass the size of an
    // empty list.
    int below(int n) { return n <= 0 ? 0 : int(m_rng() % quint32(n)); }

    QByteArray bytes(QByteArray b)
    {
        // One to four mutations stack on the same buffer, for example a truncation followed by an
        // insert.
        const int rounds = 1 + below(4);
        for (int k = 0; k < rounds; ++k) {
            // An empty buffer has no position to pick, so it gets one random byte instead.
            if (b.isEmpty()) {
                b.append(char(below(256)));
                continue;
            }
            const int at = below(int(b.size()));
            // below(7) picks one of seven operations; only 6 reaches the default branch.
            switch (below(7)) {
            case 0: b[at] = char(b[at] ^ (1 << below(8))); break;
            case 1: b[at] = char(below(256)); break;
            case 2: b.truncate(at); break;
            case 3: b.insert(at, QByteArray(1 + below(8), char(below(256)))); break;
            case 4: b.remove(at, 1 + below(16)); break;
            case 5: { // repeat a piece
                // at is below the size, so the piece is 1 to min(64, size - at) bytes; with size
                // 10 and at 7 it is 1 to 3 bytes, repeated 1 to 4 times and inserted in front of
                // itself.
                const int len = 1 + below(std::min<int>(64, int(b.size()) - at));
                b.insert(at, b.mid(at, len).repeated(1 + below(4)));
                break;
            }
            default: { // a digit run in place of a number: large indexes, rows, columns
                static const char *const tokens[] = {"99999999", "-1",   "1048577", "XFD", "0",        "\"",
                                                     "<",        "&#0;", "&amp;",   "]]>", "\xff\xfe", ","};
                const char *t = tokens[below(int(sizeof tokens / sizeof *tokens))];
                b.insert(at, t);
                break;
            }
            }
        }
        return b;
    }

    // Mutates one member's bytes and, one time in eight, drops a random member, which may be the
    // mutated one; the repack computes fresh CRCs. An empty list gives an empty array.
    QByteArray xlsx(const QList<Entry> &entries)
    {
        QList<Entry> e = entries;
        if (e.isEmpty())
            return {};
        const int which = below(int(e.size()));
        e[which].data = bytes(e[which].data);
        if (below(8) == 0)
            e.removeAt(below(int(e.size())));
        return storedZip(e);
    }

private:
    std::mt19937 m_rng;
};

// Reads every sheet; true when it ended in a table or a SheetError.
bool readAll(const QByteArray &input, const QString &name, QString *what)
{
    // A SheetError counts as an accepted refusal; any other std::exception fails the input, with
    // its message passed back through what.
    try {
        const Workbook wb = Workbook::fromBytes(input, name);
        // Each sheet is read, not only listed, so the reading of its contents is exercised as
        // well.
        for (const QString &s : wb.sheetNames())
            wb.sheet(s);
    } catch (const SheetError &) {
    } catch (const std::exception &e) {
        *what = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// An unset, non-numeric, zero or negative KUCUN_FUZZ_RUNS falls back to 2000.
int fuzzRuns()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KUCUN_FUZZ_RUNS", &ok);
    return ok && n > 0 ? n : 2000;
}

// Any integer is accepted, and negatives wrap to large unsigned seeds: -1 becomes 4294967295.
quint32 fuzzSeed()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("KUCUN_FUZZ_SEED", &ok);
    return ok ? quint32(s) : 20240601u;
}

} // namespace

class TestReaderFuzz : public QObject {
    Q_OBJECT
private slots:
    void reader_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("corpus");
        QTest::newRow("xlsx") << QStringLiteral("xlsx")
                              << QStringList{QStringLiteral("products_lo.xlsx"), QStringLiteral("products_typed.xlsx"),
                                             QStringLiteral("formulas.xlsx"), QStringLiteral("partners.xlsx"),
                                             QStringLiteral("employees.xlsx")};
        QTest::newRow("xls") << QStringLiteral("xls")
                             << QStringList{QStringLiteral("products_lo.xls"), QStringLiteral("employees_lo.xls")};
        QTest::newRow("csv") << QStringLiteral("csv")
                             << QStringList{QStringLiteral("partners_bom.csv"), QStringLiteral("partners_gbk.csv")};
    }
    void reader()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, corpus);
        QList<QByteArray> seeds;
        QList<QList<Entry>> parts;
        // parts is filled only for xlsx, one entry per seed, so parts.at(i) belongs to
        // seeds.at(i).
        for (const QString &f : corpus) {
            seeds << readFixture(f);
            QVERIFY2(!seeds.last().isEmpty(), qPrintable(f));
            if (kind == QLatin1String("xlsx"))
                parts << unzipAll(seeds.last());
        }
        // The seeds themselves read cleanly, also re-packed.
        for (int i = 0; i < seeds.size(); ++i) {
            QString what;
            QVERIFY(readAll(seeds.at(i), QStringLiteral("seed.") + kind, &what));
            // The repacked members must still give a workbook with sheets, so a failure in the
            // loop below points at the mutation and not at storedZip.
            if (kind == QLatin1String("xlsx")) {
                const Workbook wb = Workbook::fromBytes(storedZip(parts.at(i)), QStringLiteral("x.xlsx"));
                QVERIFY(!wb.sheetNames().isEmpty());
            }
        }
        // Adding the kind's hash gives each row its own sequence, still reproducible from the one
        // seed.
        Mutator m(fuzzSeed() + quint32(qHash(kind)));
        const QString keepEach = qEnvironmentVariable("KUCUN_FUZZ_KEEP");
        const int runs = fuzzRuns();
        for (int run = 0; run < runs; ++run) {
            const int i = m.below(int(seeds.size()));
            QByteArray input;
            // For xlsx, three runs in four mutate one member and repack; the remaining xlsx runs
            // and every xls and csv run mutate the raw file bytes.
            if (kind == QLatin1String("xlsx") && m.below(4) != 0)
                input = m.xlsx(parts.at(i));
            else
                input = m.bytes(seeds.at(i));
            // The keep file is overwritten on each run, so after a crash it holds the input that
            // was being read.
            if (!keepEach.isEmpty()) {
                QFile keep(keepEach);
                if (keep.open(QIODevice::WriteOnly))
                    keep.write(input);
            }
            QString what;
            if (!readAll(input, QStringLiteral("input.") + kind, &what)) {
                // The failing input goes to a fixed name per kind in the temp directory, replacing
                // any earlier one.
                const QString keep = QDir::temp().filePath(QStringLiteral("kucun-fuzz-failure.") + kind);
                QFile f(keep);
                if (f.open(QIODevice::WriteOnly))
                    f.write(input);
                QFAIL(qPrintable(QStringLiteral("unexpected exception (%1), input kept in %2").arg(what, keep)));
            }
        }
        qInfo("%s: %d inputs", qPrintable(kind), runs);
    }
};

QTEST_GUILESS_MAIN(TestReaderFuzz)
#include "tst_readerfuzz.moc"
