#include "formats/childsandbox.h"
#include "formats/filekinds.h"
#include "formats/spreadsheetfiles.h"
#include "formats/xlsexport.h"
#include "formats/xlsreader.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlwriter.h"
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class XlsReader : public testing::Test {
protected:
  QString Path(const QString &name) const { return m_dir.filePath(name); }

  // The error reading fileName as a document gives; empty when none.
  static QString DocumentError(const QString &fileName) {
    TDocument doc;
    TLibraries libraries;
    try {
      ReadDocumentByKind(fileName, doc, libraries);
    } catch (const EQuoltError &e) {
      return e.Message();
    }
    return QString();
  }

  QTemporaryDir m_dir;
};

// A sheet whose rows below the title all hold the same long text (filled
// directly: more text than SetCell allows must reach the writer).
TSheet SharedTextSheet(int rows, const QString &text) {
  TSheet sheet;
  sheet.Rows.append(QVariantList{QStringLiteral("Description")});
  for (int r = 1; r <= rows; ++r)
    sheet.Rows.append(QVariantList{text});
  return sheet;
}

// One shared string in every cell is held once, on both sides of the pipe.
TEST_F(XlsReader, CellsOfOneSharedStringShareItsText) {
  // Longer texts the reading library cuts (see the README).
  const QString text = QStringLiteral("x").repeated(4000);
  const QString file = Path(QStringLiteral("shared.xls"));
  WriteXls(SharedTextSheet(2000, text), file);
  const TWorkbook book = ReadXlsFile(file);
  ASSERT_EQ(book.Sheets.size(), 1);
  const TSheet &sheet = book.Sheets[0];
  ASSERT_EQ(sheet.Rows.size(), 2001);
  EXPECT_EQ(sheet.Cell(1, 0).toString(), text);
  EXPECT_EQ(sheet.Cell(1, 0).toString().constData(), sheet.Cell(2000, 0).toString().constData());
}

// A number cell that is not a number stops the reading with the cell named,
// as in the other kinds; it is not taken for an empty cell.
TEST_F(XlsReader, NumberCellsThatAreNoNumberAreRefused) {
  const struct {
    double value;
    const char *says;
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), "cell AB3 of sheet \"Quolt\" holds NaN"},
               {std::numeric_limits<double>::infinity(), "cell AB3 of sheet \"Quolt\" holds infinity"},
               {-std::numeric_limits<double>::infinity(), "cell AB3 of sheet \"Quolt\" holds infinity"}};
  for (const auto &c : cases) {
    TSheet sheet;
    sheet.Name = QStringLiteral("Quolt");
    sheet.Rows = {QVariantList{QStringLiteral("Width")}, QVariantList{1.5}, QVariantList{}};
    for (int column = 0; column < 27; ++column)
      sheet.Rows[2].append(2.0);
    sheet.Rows[2].append(c.value); // column AB
    const QString file = Path(QStringLiteral("nan.xls"));
    WriteXls(sheet, file);
    QString message;
    try {
      ReadXlsFile(file);
    } catch (const EQuoltError &e) {
      message = e.Message();
    }
    EXPECT_TRUE(message.contains(QLatin1String(c.says))) << message.toStdString();
  }
}

// A small file whose cells together hold more text than any packing list:
// refused as too large, not read into gigabytes.
TEST_F(XlsReader, TooMuchTextIsRefusedAsTooLarge) {
  const QString file = Path(QStringLiteral("huge.xls"));
  WriteXls(SharedTextSheet(30000, QStringLiteral("y").repeated(4000)), file);
  EXPECT_LT(QFileInfo(file).size(), 1'000'000);
  const QString message = DocumentError(file);
  EXPECT_TRUE(message.contains(file) && message.contains(QLatin1String("too large")))
      << message.toStdString();
}

// A compound file whose sector table contradicts itself is an error naming
// the file, never an empty packing list.
TEST_F(XlsReader, DamagedSectorTablesAreErrors) {
  TSheet sheet;
  const QStringList titles = {QStringLiteral("Quantity"), QStringLiteral("Width mm"),
                              QStringLiteral("Depth mm"), QStringLiteral("Height mm")};
  for (int c = 0; c < titles.size(); ++c)
    sheet.SetCell(0, c, titles[c]), sheet.SetCell(1, c, 3.0 + c);
  const QByteArray good = SheetToXls(sheet);
  auto u32 = [](const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
  const quint32 fatSector = u32(good, 76), dirSector = u32(good, 48);
  auto fatEntry = [&](quint32 sector) { return int(512 * (fatSector + 1) + 4 * sector); };
  ASSERT_EQ(u32(good, fatEntry(0)), 1u); // the workbook stream starts at sector 0 and runs on
  const struct {
    const char *name;
    int at;
    quint32 value;
  } cases[] = {
      {"stream chain loops", fatEntry(1), 0},
      {"stream chain loops on itself", fatEntry(3), 3},
      {"directory chain loops", fatEntry(dirSector), dirSector},
      {"stream chain ends early", fatEntry(1), 0xFFFFFFFE},
      {"stream chain leaves the file", fatEntry(1), 0x00FFFFFF},
      {"sector table outside the file", 76, 0x00FFFFFF},
      {"directory outside the file", 48, 0x00FFFFFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bad = good;
    qToLittleEndian(c.value, bad.data() + c.at);
    const QString file = Path(QStringLiteral("patched.xls"));
    WriteFileSafely(file, bad);
    const QString message = DocumentError(file);
    EXPECT_TRUE(message.contains(file) && message.contains(QLatin1String("damaged")))
        << message.toStdString();
  }
  const QString file = Path(QStringLiteral("good.xls"));
  WriteFileSafely(file, good);
  EXPECT_EQ(DocumentError(file), QString());
}

// The reading child's restriction: what reading needs still works (the
// readings above all went through it), anything else ends the process at
// once, before the call does anything.
TEST(ReaderChildRestriction, AllowsReadingMemoryAndItsPipeOnly) {
  const struct {
    const char *name;
    bool opening, allowed;
    std::function<void(int pipe, int file)> act;
  } cases[] = {
      {"read and seek the open file, take memory, write the pipe", false, true,
       [](int pipe, int file) {
         char head[4];
         if (::read(file, head, sizeof head) != 4 || ::lseek(file, 0, SEEK_SET) != 0)
           ::_exit(4);
         std::vector<char> large(64 << 20, 'x');
         if (::write(pipe, "ok", 2) != 2 || large.back() != 'x')
           ::_exit(5);
       }},
      {"open another file", false, false, [](int, int) { ::open("/etc/hostname", O_RDONLY); }},
      {"write elsewhere", false, false, [](int, int) { (void)!::write(STDERR_FILENO, "x", 1); }},
      {"start a program", false, false, [](int, int) { ::execl("/bin/true", "true", nullptr); }},
      {"reach the network", false, false, [](int, int) { ::socket(AF_INET, SOCK_STREAM, 0); }},
      {"make memory executable", false, false,
       [](int, int) { ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0); }},
      {"signal another process", false, false, [](int, int) { ::kill(::getppid(), 0); }},
      // While the library opens its file: files for reading, nothing more.
      {"open a file for reading while opening", true, true,
       [](int pipe, int) {
         if (::open("/etc/hostname", O_RDONLY) < 0 || ::write(pipe, "ok", 2) != 2)
           ::_exit(4);
       }},
      {"open a file for writing while opening", true, false,
       [](int, int) { ::open("/tmp/quolt-sandbox-test", O_WRONLY | O_CREAT, 0600); }},
      {"start a program while opening", true, false, [](int, int) { ::execl("/bin/true", "true", nullptr); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int file = ::open("/proc/self/exe", O_RDONLY);
    ASSERT_GE(file, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      if (!RestrictToReadingAndWriting(fds[1], c.opening))
        ::_exit(3);
      c.act(fds[1], file);
      ::_exit(0);
    }
    ::close(fds[1]);
    ::close(file);
    char said[8] = {};
    const ssize_t n = ::read(fds[0], said, sizeof said);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "no filter on this kernel";
    if (c.allowed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      EXPECT_EQ(QByteArray(said, int(std::max<ssize_t>(n, 0))), QByteArray("ok"));
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "status " << status;
    }
  }
}

} // namespace
